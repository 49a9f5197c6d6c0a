#pragma once

#include "process/ArchiveDecoder.h"
#include "process/BlockData.h"
#include "process/ProcessTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lvk9::process {

// The long part of the selectors' hint, shown in status panel 0 when a selector gets focus.
inline constexpr std::string_view kProcessSelectorHint = "Выбор процесса из имеющегося списка";

struct ChannelDecode {
    DecodeResult decode;
    // The newest process's table, present when the channel yielded at least one process
    // (the save buttons are then enabled).
    std::optional<ProcessTable> table;
};

// Decodes one ChannelArchive (the first 4096 bytes of `archive`, so a page buffer with its
// checksum behind will do) into channel `channel` of the block data and fills the newest
// process's rows and curves.
//
// The window makes the channel's tab the active page first (during a download the tabs follow
// the decoding), then: without an end marker it leaves the selector and table as they are;
// otherwise it replaces the selector's items by the captions, makes `selected` current, shows
// the table when there is one and enables the save buttons.
[[nodiscard]] ChannelDecode DecodeChannelArchive(BlockData& data, std::size_t channel,
                                                 std::span<const std::uint8_t> archive,
                                                 const TableContext& context);

// The data part of emptying a channel view: the channel has no processes any more. Its curves
// and CurrentChamberTitle stay as the last fill left them. The window then clears the
// selector's items, the comment edit and columns 1 to 4 of the table, and runs its layout,
// which writes the column titles again.
void ClearChannelView(BlockData& data, std::size_t channel);

} // namespace lvk9::process
