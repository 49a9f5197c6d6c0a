#pragma once

#include "process/ChannelView.h"
#include "process/ProcessTable.h"

#include <string>

namespace lvk9::files {

// What opening and saving need of the main window's channel tabs and block selector. The
// window implements it on its controls; tests implement it as a recorder. Channels are 0..7.
// The data side (BlockData, decoding, the table rows) is done by the caller.
class ProcessFilesView {
public:
    virtual ~ProcessFilesView() = default;

    virtual int activeChannel() const = 0;  // the active tab of PageControl1
    virtual void setActiveChannel(int channel) = 0;
    virtual int selectedProcess(int channel) const = 0;  // current item of the selector, -1: none
    virtual std::string commentText(int channel) const = 0;  // Edit1..Edit8
    virtual void setCommentText(int channel, const std::string& text) = 0;

    // Chamber title, cooling mode and decimal separator for the channel's table; the strings
    // it refers to must outlive the call that uses it.
    virtual process::TableContext tableContext(int channel) const = 0;

    // The window part of ClearChannelView: selector items, comment, columns 1 to 4 of the
    // table, and the resize layout that writes the column titles again.
    virtual void clearChannelView(int channel) = 0;

    // Shows what decoding a channel gave: the selector items and current item (left as they
    // are when no end marker was found), the newest process's table, and the save buttons
    // enabled when there is a table.
    virtual void showDecodedChannel(int channel, const process::ChannelDecode& decoded) = 0;

    // Makes `caption` the selector's only item, selects it and shows `table`; the save buttons
    // are not touched.
    virtual void showSingleProcess(int channel, const std::string& caption,
        const process::ProcessTable& table) = 0;

    // Shows `block` (0..15) in ComboBoxNumRS485 without running its change handler, so the
    // tab captions and the stored "NumRS485" stay as they are.
    virtual void showBlockNumber(int block) = 0;
};

} // namespace lvk9::files
