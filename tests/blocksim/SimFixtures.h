/*
 * Builds the byte streams the block simulator tests expect to see. patternMemory fills every
 * channel, log and programme byte of a BlockMemory with a value made from its position and the
 * block number, so a byte read from the wrong place shows as a mismatch. channelPage and logPage
 * copy one page and append its two-byte checksum, and logPages and plainDownload put pages
 * together in download order. frame and programmeFrame build what the host sends: a command behind
 * the block's address pair, or a parameter block with a checksum seeded by the chamber.
 */
#pragma once

#include "block-sim/BlockMemory.h"
#include "protocol/LinkChecksum.h"

#include <cstdint>
#include <vector>

namespace lvk9::sim::testing {

// A memory whose every byte says where it came from, so a byte out of place shows.
inline BlockMemory patternMemory(int block)
{
    BlockMemory m;
    for (std::size_t c = 0; c < m.channels.size(); ++c)
        for (std::size_t i = 0; i < m.channels[c].size(); ++i)
            m.channels[c][i] = static_cast<std::uint8_t>(i * 7 + c * 31 + block);
    for (std::size_t i = 0; i < m.log.size(); ++i)
        m.log[i] = static_cast<std::uint8_t>(i * 13 + block);
    // Overwritten after the log loop, so the first two log bytes hold the same
    // character-and-complement pair that frame() puts in front of a command.
    m.log[0] = blockCharacter(block);
    m.log[1] = static_cast<std::uint8_t>(~m.log[0]);
    for (std::size_t c = 0; c < m.programmes.size(); ++c)
        for (std::size_t i = 0; i < m.programmes[c].size(); ++i)
            m.programmes[c][i] = static_cast<std::uint8_t>(c * 25 + i);
    return m;
}

inline void appendWord(std::vector<std::uint8_t>& out, std::uint16_t w)
{
    // Low byte first: the word 0x1234 is appended as 0x34 then 0x12.
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
}

// The channel page as the host must receive it, written out from the line rules.
inline std::vector<std::uint8_t> channelPage(const BlockMemory& m, int page, bool acknowledged)
{
    std::vector<std::uint8_t> out(m.channels[page].begin(), m.channels[page].end());
    // An acknowledged page folds its page number into the checksum before the data: page 3 starts
    // from ChecksumUpdate(0, 3) instead of 0.
    std::uint16_t sum = acknowledged ? protocol::ChecksumUpdate(0, static_cast<std::uint8_t>(page)) : 0;
    for (std::uint8_t b : m.channels[page])
        sum = protocol::ChecksumUpdate(sum, b);
    appendWord(out, sum);
    return out;
}

inline std::vector<std::uint8_t> logPage(const BlockMemory& m, int page, std::size_t sumFrom = 0)
{
    // Page q is log bytes q*256 up to q*256+255, so page 2 covers 512..767; the log must hold at
    // least (page+1)*256 bytes.
    std::vector<std::uint8_t> out(m.log.begin() + page * 256, m.log.begin() + page * 256 + 256);
    std::uint16_t sum = 0;
    // Bytes before sumFrom are still sent but left out of the checksum; the default of 0 sums all
    // 256.
    for (std::size_t i = sumFrom; i < 256; ++i)
        sum = protocol::ChecksumUpdate(sum, out[i]);
    appendWord(out, sum);
    return out;
}

inline std::vector<std::uint8_t> logPages(const BlockMemory& m)
{
    std::vector<std::uint8_t> out;
    // Eight pages of 256 data bytes plus a 2-byte checksum each give 2064 bytes.
    for (int q = 0; q < 8; ++q) {
        const auto page = logPage(m, q);
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

inline std::vector<std::uint8_t> plainDownload(const BlockMemory& m)
{
    std::vector<std::uint8_t> out;
    // A plain download is the eight channel pages without acknowledgement, followed by the eight
    // log pages.
    for (int p = 0; p < 8; ++p) {
        const auto page = channelPage(m, p, false);
        out.insert(out.end(), page.begin(), page.end());
    }
    const auto log = logPages(m);
    out.insert(out.end(), log.begin(), log.end());
    return out;
}

inline std::vector<std::uint8_t> frame(int block, std::vector<std::uint8_t> command)
{
    // Built in place: g++ 12 at -O2 sees a false overflow in inserting behind a 2-byte vector.
    const std::uint8_t a = blockCharacter(block);
    command.insert(command.begin(), {a, static_cast<std::uint8_t>(~a)});
    return command;
}

inline std::vector<std::uint8_t> programmeFrame(const ParamBlock& p, std::uint8_t chamber)
{
    std::vector<std::uint8_t> out(p.begin(), p.end());
    // The checksum covers only the parameter bytes, but it starts from the chamber byte already
    // folded in.
    appendWord(out, protocol::linkChecksum(p, protocol::ChecksumUpdate(0, chamber)));
    return out;
}

} // namespace lvk9::sim::testing
