#pragma once

#include "process/BlockData.h"

#include <cstdint>
#include <span>
#include <string>

namespace lvk9::files {

// What opening and saving need of the main window's channel tabs. The window implements it
// by forwarding to its controls and to the decoding and table operations of the process data;
// tests implement it as a recorder. Channels are 0..7.
class ProcessFilesView {
public:
    virtual ~ProcessFilesView() = default;

    virtual int activeChannel() const = 0;  // the active tab of PageControl1
    virtual void setActiveChannel(int channel) = 0;
    virtual int selectedProcess(int channel) const = 0;  // current item of the selector, -1: none
    virtual std::string commentText(int channel) const = 0;  // Edit1..Edit8
    virtual void setCommentText(int channel, const std::string& text) = 0;

    virtual void ClearChannelView(int channel) = 0;
    virtual void DecodeChannelArchive(int channel,
        std::span<const std::uint16_t, process::kChannelArchiveWords> archive) = 0;
    // Makes `caption` the selector's only item and selects it.
    virtual void setSingleProcessItem(int channel, const std::string& caption) = 0;
    virtual void FillProcessTable(int channel, int entry) = 0;

    // Shows `block` (0..15) in ComboBoxNumRS485 without running its change handler, so the
    // tab captions and the stored "NumRS485" stay as they are.
    virtual void showBlockNumber(int block) = 0;
};

} // namespace lvk9::files
