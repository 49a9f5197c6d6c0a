#pragma once

namespace lvk9::app {

// Report header options and the cooling mode, kept in section "Config" under the same names.
// These are the values before the start-up read.
struct HeaderFlags {
    bool FlagFirmNameToHeader = true;
    bool FlagChamberNumToHeader = true;
    bool FlagDateToHeader = true;
    bool FlagCommentToHeader = true;
    bool CoolMode54321 = false;
};

} // namespace lvk9::app
