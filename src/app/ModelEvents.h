#pragma once

#include "app/Line.h"
#include "app/Signal.h"

namespace lvk9::app {

// What changed in the model. A window subscribes to the kinds it shows and reads the model
// again when told; the events carry only which part changed.

// A channel's processes were decoded (download or file): selector items, selected process,
// table and the save commands may have changed. Also sent when one process was placed in the
// channel from a file.
struct ChannelDecoded {
    int channel = 0;  // 0 .. 7
};
// The channel has no processes any more: no selector items, comment or table cells.
struct ChannelCleared {
    int channel = 0;
};
// Another process of the channel was chosen: its table and curves were filled.
struct ProcessShown {
    int channel = 0;
};
struct CommentChanged {
    int channel = 0;
};
// The page the main window shows. During a download and while a file opens the tabs follow
// the decoding.
struct ActiveChannelChanged {
    int channel = 0;
};
struct BlockChanged {
    int block = 0;
};
// The firm name list or the line shown (the current firm).
struct FirmsChanged {};
// The chamber names of the shown block (the tab captions).
struct ChamberNamesChanged {};
// The report header flags or the cooling mode.
struct HeaderFlagsChanged {};
// The COM port list or the configured port.
struct PortsChanged {};

struct Notifications {
    Signal<ChannelDecoded> channelDecoded;
    Signal<ChannelCleared> channelCleared;
    Signal<ProcessShown> processShown;
    Signal<CommentChanged> commentChanged;
    Signal<ActiveChannelChanged> activeChannelChanged;
    Signal<BlockChanged> blockChanged;
    Signal<FirmsChanged> firmsChanged;
    Signal<ChamberNamesChanged> chamberNamesChanged;
    Signal<HeaderFlagsChanged> headerFlagsChanged;
    Signal<PortsChanged> portsChanged;
    // LineBusyChanged is the line's own: Line::busyChanged().
};

} // namespace lvk9::app
