#pragma once

#include <cstdint>

namespace lvk9::serial {

// State of the line shared by the port selection, the link layer and the exchanges on it.
struct LineState {
    bool PortFailed = false;          // the port may not be used; exchanges are refused
    bool CancelRequested = false;     // "Отмена" was pressed; every wait of the link stops
    bool DownloadBusy = false;        // a download runs; a second start is ignored
    std::uint32_t LastDownloadTick = 0;  // when the last download command went out
};

} // namespace lvk9::serial
