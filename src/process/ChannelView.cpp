/*
 * Joins the archive decoder to the table fill for one channel, and empties a channel by zeroing
 * its process count.
 */
#include "process/ChannelView.h"

namespace lvk9::process {

ChannelDecode DecodeChannelArchive(BlockData& data, std::size_t channel,
                                   std::span<const std::uint8_t> archive,
                                   const TableContext& context)
{
    ChannelDecode out;
    // An out-of-range channel gives an empty result: no end marker and no table.
    if (channel >= data.channels.size())
        return out;
    out.decode = decodeArchive(data.channels[channel], archive);
    // Only a decode that found a process fills a table, and selected is the newest entry's index.
    if (out.decode.selected >= 0)
        out.table = FillProcessTable(data, channel, static_cast<std::size_t>(out.decode.selected),
                                     context);
    return out;
}

void ClearChannelView(BlockData& data, std::size_t channel)
{
    if (channel < data.channels.size())
        data.channels[channel].processCount = 0;
}

} // namespace lvk9::process
