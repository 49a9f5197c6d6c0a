/*
 * Forwards each step of a download's data handling to the process and log functions, binding the
 * BlockData, log months, host, program folder and decimal separator given at construction.
 * Negative channels are dropped before forwarding. StoreLogPages also keeps its outcome until
 * forget().
 */
#include "protocol/BlockReceiver.h"

#include <utility>

namespace lvk9::protocol {

BlockReceiver::BlockReceiver(process::BlockData& block, log::LogMonths& months, platform::Host& host,
    std::filesystem::path programDir, std::string decimalSeparator)
    : m_block(block)
    , m_months(months)
    , m_host(host)
    , m_programDir(std::move(programDir))
    , m_decimalSeparator(std::move(decimalSeparator))
{
}

void BlockReceiver::ClearChannelView(int channel)
{
    if (channel >= 0)
        process::ClearChannelView(m_block, static_cast<std::size_t>(channel));
}

process::ChannelDecode BlockReceiver::DecodeChannelArchive(int channel,
    std::span<const std::uint8_t> archive, const process::TableContext& context)
{
    if (channel < 0)
        return {};
    return process::DecodeChannelArchive(m_block, static_cast<std::size_t>(channel), archive, context);
}

log::LogStoreOutcome BlockReceiver::StoreLogPages(std::string_view firmName)
{
    // Kept before returning, so lastStoreOutcome reports this store.
    m_lastOutcome = log::StoreLogPages(m_block, m_months, m_programDir, firmName, m_decimalSeparator, m_host);
    return *m_lastOutcome;
}

} // namespace lvk9::protocol
