#pragma once

#include "process/ChannelView.h"
#include "process/ProcessTable.h"

#include <string>

namespace lvk9::app {

class TForm1;

// The system's decimal separator, which the tables and the log's programme texts use.
std::string systemDecimalSeparator();

// Chamber title (the tab caption), cooling mode and decimal separator for a channel's table.
process::TableContext tableContext(const TForm1& form, int channel);

// Shows what decoding channel `channel` (0..7) gave: its tab becomes the active page, the
// selector takes the captions and the newest process, the table its rows; saving becomes
// possible once a channel yields a process. Without an end marker the views stay as they are.
void showDecodedChannel(TForm1& form, int channel, const process::ChannelDecode& decoded);

// The selector of `channel` holds only `caption`, selected; the table shows `table`.
void showSingleProcess(TForm1& form, int channel, const std::string& caption,
    const process::ProcessTable& table);

} // namespace lvk9::app
