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

// Decodes one ChannelArchive (the first 4096 bytes of `archive`) into channel `channel` of
// the block data and fills the newest process's rows and curves.
[[nodiscard]] ChannelDecode DecodeChannelArchive(BlockData& data, std::size_t channel,
                                                 std::span<const std::uint8_t> archive,
                                                 const TableContext& context);

// The data part of emptying a channel view: the channel has no processes any more. Its curves
// and CurrentChamberTitle stay as the last fill left them.
void ClearChannelView(BlockData& data, std::size_t channel);

} // namespace lvk9::process
