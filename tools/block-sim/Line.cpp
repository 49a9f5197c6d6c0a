/*
 * Models the blocks on the line as a state machine driven by the host. hostByte takes each host
 * byte and either treats it as a page request of an acknowledged download or passes it to the
 * frame parser in frameByte. A complete frame goes to startDownload, readProgramme or
 * writeProgramme, which build OutByte replies and hand them to schedule. schedule stamps each byte
 * with its arrival time and queues it in m_out, from which takeBytes hands bytes to the caller.
 * m_sender and m_awaitingRequest keep a download going between page requests, and every new frame
 * abandons what is still queued.
 */
#include "block-sim/Line.h"

#include "block-sim/LineTiming.h"
#include "protocol/LinkChecksum.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lvk9::sim {

namespace {

constexpr std::uint8_t kDownloadCode = 0x02;
constexpr std::uint8_t kReadProgrammeCode = 0x03;
constexpr std::uint8_t kWriteProgrammeCode = 0x04;
constexpr std::uint8_t kLogRequest = 0x08;
constexpr std::uint8_t kAcknowledge = 0xA5;
constexpr std::uint8_t kWrongAcknowledge = 0x5A;
// Preamble bytes carry the values 0..7 and go out ahead of page 0 of an acknowledged download.
constexpr std::size_t kPreambleBytes = 8;
// A programme write frame carries the record plus its two checksum bytes, low first, so
// Parse::Data collects 27 bytes.
constexpr std::size_t kProgrammeFrameBytes = kParamBlockBytes + 2;
// Under logPage0ShortChecksum the checksum of log page 0 starts at this byte, skipping the page's
// first two bytes.
constexpr std::size_t kLogPage0ShortStart = 2;
// Where a damaged or dropped byte sits in its page: well inside the data.
constexpr std::size_t kFaultOffset = 100;

std::uint8_t complement(std::uint8_t b)
{
    return static_cast<std::uint8_t>(~b);
}

std::string blockName(int block)
{
    return std::string("block ") + static_cast<char>(blockCharacter(block));
}

} // namespace

// Blocks with a number outside 0..15, or with a number already taken, are dropped; among
// duplicates the first one wins. m_index maps a block number to its slot in m_blocks, with -1
// meaning absent. m_blocks is filled only here, so pointers into it such as m_sender stay valid
// for the life of the Line.
Line::Line(LineConfig config) : m_config(std::move(config))
{
    m_index.fill(-1);
    for (auto& block : m_config.blocks) {
        if (block.number < 0 || block.number >= static_cast<int>(kBlockCount) || m_index[block.number] >= 0)
            continue;
        m_index[block.number] = static_cast<int>(m_blocks.size());
        m_blocks.push_back(BlockState{std::move(block)});
    }
    // The configs were moved out, so the empty shells are cleared; m_config keeps only the pacing
    // and the answer delay.
    m_config.blocks.clear();
}

bool Line::hasBlock(int block) const
{
    return find(block) != nullptr;
}

const BlockMemory* Line::memory(int block) const
{
    const BlockState* state = find(block);
    return state ? &state->config.memory : nullptr;
}

// The range is checked first so that m_index is never read out of bounds; for example, block 16 or
// -1 gives nullptr.
Line::BlockState* Line::find(int block)
{
    if (block < 0 || block >= static_cast<int>(kBlockCount) || m_index[block] < 0)
        return nullptr;
    return &m_blocks[m_index[block]];
}

const Line::BlockState* Line::find(int block) const
{
    return const_cast<Line*>(this)->find(block);
}

void Line::setTraceSink(TraceSink sink)
{
    m_trace = std::move(sink);
}

void Line::trace(std::uint64_t atUs, TraceDirection direction, std::uint8_t byte, std::string meaning) const
{
    if (m_trace)
        m_trace(TraceEvent{atUs, direction, byte, std::move(meaning)});
}

std::optional<std::uint64_t> Line::nextByteUs() const
{
    if (m_out.empty())
        return std::nullopt;
    return m_out.front().atUs;
}

// Bytes leave in queue order, which is also arrival order, because schedule only appends times
// that are no earlier than the queue's end.
std::size_t Line::takeBytes(std::uint64_t untilUs, std::vector<std::uint8_t>& out, std::size_t maxBytes)
{
    std::size_t count = 0;
    while (count < maxBytes && !m_out.empty() && m_out.front().atUs <= untilUs) {
        const OutByte& b = m_out.front();
        out.push_back(b.value);
        // Bytes are traced when taken, not when scheduled, so bytes dropped by an abandoned
        // transfer never show in the trace; the check avoids building the description when no sink
        // is set.
        if (m_trace)
            trace(b.atUs, TraceDirection::BlockToHost, b.value, describe(b.meaning));
        m_out.pop_front();
        ++count;
    }
    return count;
}

void Line::hostBytes(std::span<const std::uint8_t> bytes, std::uint64_t atUs)
{
    for (std::uint8_t b : bytes)
        hostByte(b, atUs);
}

void Line::hostByte(std::uint8_t b, std::uint64_t atUs)
{
    // If more than kFrameGapUs passes between host bytes, a half-parsed frame is thrown away and
    // this byte is parsed as if from Idle.
    if (m_parse != Parse::Idle && atUs - m_lastHostUs > kFrameGapUs)
        m_parse = Parse::Idle;
    m_lastHostUs = atUs;

    // The line counts as busy while block bytes are still queued, or while the last queued byte
    // has not yet finished arriving at atUs.
    const bool sending = !m_out.empty() || atUs < m_lastAtUs;
    // Only a keepSending block ignores the host. The byte is traced but is neither parsed nor used
    // as a page request, although the frame-gap clock has already been updated.
    if (m_sender && m_sender->config.faults.keepSending && sending) {
        trace(atUs, TraceDirection::HostToBlock, b,
              "ignored: " + blockName(m_sender->config.number) + " is sending and does not listen");
        return;
    }
    if (m_awaitingRequest) {
        // An acknowledged download gives up kRequestWaitUs after the later of the last request and
        // the end of its last reply byte, so a long page still in flight does not count against
        // the wait. Example: with the wait starting at 2 s and the last byte at 5 s, a byte at
        // 15.2 s comes 10.2 s later and ends the download.
        const std::uint64_t fromUs = std::max(m_requestWaitFromUs, m_lastAtUs);
        if (atUs > fromUs && atUs - fromUs > kRequestWaitUs) {
            m_awaitingRequest = false;
            m_sender = nullptr;
        }
    }
    // Page requests are the single bytes 0..8 outside a frame; they cannot be mistaken for an
    // address, whose characters are '0'..'9' or 'A'..'F'.
    if (m_parse == Parse::Idle && m_awaitingRequest && b <= kLogRequest) {
        trace(atUs, TraceDirection::HostToBlock, b, pageRequest(b, atUs));
        return;
    }
    trace(atUs, TraceDirection::HostToBlock, b, frameByte(b, atUs));
}

std::string Line::frameByte(std::uint8_t b, std::uint64_t atUs)
{
    // The parser walks through the address, the address complement, the command and the command
    // complement, then takes a chamber byte for programme commands and 27 data bytes for a write.
    // Any wrong byte returns it to Idle, and a frame is acted on only in frameComplete.
    switch (m_parse) {
    case Parse::Idle:
    case Parse::Address:
        // The complement of a hex character is never itself a hex character, so this test and the
        // address test below cannot both match.
        if (m_parse == Parse::Address && b == complement(m_address)) {
            m_parse = Parse::Code;
            startFrame(atUs);
            return "address complement";
        }
        // A second address character replaces the first, so "1B" followed by the complement of 'B'
        // addresses block 11. Frames to absent blocks are still parsed, and still abandon a
        // transfer, but get no reply.
        if (const auto block = blockFromCharacter(b)) {
            m_parse = Parse::Address;
            m_address = b;
            return std::string("address \"") + static_cast<char>(b) + "\"" + (hasBlock(*block) ? "" : " (no such block)");
        }
        m_parse = Parse::Idle;
        return "ignored: not part of a frame";
    case Parse::Code:
        // Only the three known commands advance; any other byte here drops the frame.
        if (b == kDownloadCode || b == kReadProgrammeCode || b == kWriteProgrammeCode) {
            m_code = b;
            m_parse = Parse::CodeComplement;
            return b == kDownloadCode ? "command download" : b == kReadProgrammeCode ? "command programme read" : "command programme write";
        }
        m_parse = Parse::Idle;
        return "ignored: unknown command";
    case Parse::CodeComplement:
        if (b != complement(m_code)) {
            m_parse = Parse::Idle;
            return "ignored: command complement wrong";
        }
        // A download frame ends with its command complement, while the programme commands go on to
        // a chamber byte.
        if (m_code == kDownloadCode) {
            m_parse = Parse::Idle;
            frameComplete(atUs);
        } else {
            m_parse = Parse::Chamber;
        }
        return "command complement";
    case Parse::Chamber:
        // The chamber is taken as sent; readProgramme and writeProgramme reject values of
        // kChamberCount and above.
        m_chamber = b;
        if (m_code == kReadProgrammeCode) {
            m_parse = Parse::Idle;
            frameComplete(atUs);
        } else {
            m_parse = Parse::Data;
            m_data.clear();
        }
        return "chamber " + std::to_string(b);
    case Parse::Data: {
        m_data.push_back(b);
        // i is the index of the byte just stored: 0..24 are the record, 25 is the checksum low
        // byte and 26 the high byte.
        const std::size_t i = m_data.size() - 1;
        std::string meaning = i < kParamBlockBytes ? "programme byte " + std::to_string(i)
                                                   : std::string("programme checksum ") + (i == kParamBlockBytes ? "low" : "high");
        if (m_data.size() == kProgrammeFrameBytes) {
            m_parse = Parse::Idle;
            frameComplete(atUs);
        }
        return meaning;
    }
    }
    return {};
}

// The host has started a frame: whatever a block was sending, the host no longer listens.
void Line::startFrame(std::uint64_t atUs)
{
    abandonTransfer(atUs);
}

void Line::abandonTransfer(std::uint64_t atUs)
{
    // Paced, what had arrived when the host spoke, and the byte then on the wire, were sent;
    // unpaced, nothing counts as sent before it is taken.
    const std::uint64_t cutUs = atUs + lineTimeUs(1);
    while (!m_out.empty() && (!m_config.paced || m_out.back().atUs > cutUs))
        m_out.pop_back();
    // With nothing left to send, the next reply must not queue behind the abandoned one.
    m_lastAtUs = m_out.empty() ? std::min(m_lastAtUs, cutUs) : m_out.back().atUs;
    m_sender = nullptr;
    m_awaitingRequest = false;
}

void Line::frameComplete(std::uint64_t atUs)
{
    // The lookup yields nullptr when the addressed number has no configured block, and such a
    // frame is then simply dropped.
    const auto number = blockFromCharacter(m_address);
    BlockState* block = number ? find(*number) : nullptr;
    if (!block)
        return;
    switch (m_code) {
    case kDownloadCode:
        startDownload(*block, atUs);
        break;
    case kReadProgrammeCode:
        readProgramme(*block, atUs);
        break;
    case kWriteProgrammeCode:
        writeProgramme(*block, atUs);
        break;
    default:
        break;
    }
}

void Line::startDownload(BlockState& block, std::uint64_t atUs)
{
    // m_sender is set even for a plain block, so a keepSending plain block still ignores the host
    // while its stream is queued.
    m_sender = &block;
    const std::uint64_t answerUs = atUs + m_config.answerDelayUs;
    const bool acknowledged = block.config.variant == DownloadVariant::Acknowledged;
    if (acknowledged) {
        std::vector<OutByte> preamble;
        for (std::size_t i = 0; i < kPreambleBytes; ++i)
            preamble.push_back({0, static_cast<std::uint8_t>(i), {ByteMeaning::Kind::Preamble, std::uint8_t(block.config.number), 0, std::uint16_t(i), 0}});
        schedule(preamble, answerUs);
    }
    // A stalled or keep-sending block runs through the whole reply on its own.
    const bool stream = !acknowledged || block.config.faults.keepSending;
    // Pages 0..7 are the channels and 8..15 the log pages; stopAfterChannels ends the stream after
    // page 7.
    const int lastPage = block.config.faults.stopAfterChannels ? kLogPageBase - 1 : kPageCount - 1;
    // With a preamble queued, answerUs is no later than the preamble's end, so schedule continues
    // the same burst and page 0 follows it directly.
    sendPage(block, 0, answerUs);
    if (stream) {
        // Each streamed page asks for m_lastAtUs, so it joins the running burst back to back,
        // unless a stall moves it later.
        for (int page = 1; page <= lastPage; ++page)
            sendPage(block, page, m_lastAtUs);
        return;
    }
    // Otherwise only page 0 goes out now, and hostByte routes the next bare bytes 0..8 to
    // pageRequest.
    m_awaitingRequest = true;
    m_requestWaitFromUs = atUs;
}

std::string Line::pageRequest(std::uint8_t request, std::uint64_t atUs)
{
    // Reached only while m_awaitingRequest holds, and that flag is only set together with
    // m_sender.
    BlockState& block = *m_sender;
    m_requestWaitFromUs = atUs;
    // An answer never starts before the current reply ends, nor sooner than the turnaround after
    // the request.
    const std::uint64_t answerUs = std::max(atUs + m_config.answerDelayUs, m_lastAtUs);
    // Requests 0..7 send that channel page and keep the download open, so the host can ask for the
    // same page again, for instance after a bad checksum.
    if (request < kLogRequest) {
        sendPage(block, request, answerUs);
        return "request of channel page " + std::to_string(request);
    }
    // Request 8 ends the download: the log pages 8..15 go out in one run and the block stops
    // listening for requests.
    m_awaitingRequest = false;
    m_sender = nullptr;
    // With stopAfterChannels the log request ends the download without any reply.
    if (block.config.faults.stopAfterChannels)
        return "request of the log (not answered)";
    sendPage(block, kLogPageBase, answerUs);
    for (int page = kLogPageBase + 1; page < kPageCount; ++page)
        sendPage(block, page, m_lastAtUs);
    return "request of the log";
}

void Line::sendPage(BlockState& block, int page, std::uint64_t earliestUs)
{
    const BlockMemory& memory = block.config.memory;
    const Faults& faults = block.config.faults;
    const auto number = static_cast<std::uint8_t>(block.config.number);
    const bool channel = page < kLogPageBase;
    // q is the channel number for pages 0..7 and the log page number 0..7 for pages 8..15.
    const int q = channel ? page : page - kLogPageBase;

    std::span<const std::uint8_t> data = channel
        ? std::span<const std::uint8_t>(memory.channels[q])
        : std::span<const std::uint8_t>(memory.log).subspan(std::size_t(q) * process::kLogPageBytes, process::kLogPageBytes);

    std::uint16_t checksum = 0;
    if (channel) {
        // The acknowledged variant folds the page number in ahead of the data.
        const std::uint16_t start = block.config.variant == DownloadVariant::Acknowledged
            ? protocol::ChecksumUpdate(0, static_cast<std::uint8_t>(q)) : 0;
        checksum = protocol::linkChecksum(data, start);
    } else if (q == 0 && faults.logPage0ShortChecksum) {
        checksum = protocol::linkChecksum(data.subspan(kLogPage0ShortStart));
    } else {
        checksum = protocol::linkChecksum(data);
    }

    const auto dataKind = channel ? ByteMeaning::Kind::ChannelData : ByteMeaning::Kind::LogData;
    const auto sumKind = channel ? ByteMeaning::Kind::ChannelChecksum : ByteMeaning::Kind::LogChecksum;
    std::vector<OutByte> bytes;
    bytes.reserve(data.size() + 2);
    for (std::size_t i = 0; i < data.size(); ++i)
        bytes.push_back({0, data[i], {dataKind, number, std::uint8_t(q), std::uint16_t(i), checksum}});
    // The checksum word follows the data, low byte first, so a page goes out as its data size plus
    // two bytes.
    bytes.push_back({0, std::uint8_t(checksum & 0xFF), {sumKind, number, std::uint8_t(q), 0, checksum}});
    bytes.push_back({0, std::uint8_t(checksum >> 8), {sumKind, number, std::uint8_t(q), 1, checksum}});

    // Damage is applied after the checksum is computed, so the checksum sent belongs to the
    // undamaged data. Bit 0 of byte 100 is flipped; for example, 0x37 goes out as 0x36.
    if (faults.damagedPage == page && (faults.damagedPageEveryTime || !block.damageDone)) {
        block.damageDone = true;
        bytes[kFaultOffset].value ^= 0x01;
    }
    if (faults.dropPage == page && !block.dropDone) {
        block.dropDone = true;
        // The drop is clamped to the bytes from offset 100 to the end, checksum included, so a
        // large dropCount just truncates the page.
        const std::size_t count = std::min<std::size_t>(faults.dropCount, bytes.size() - kFaultOffset);
        bytes.erase(bytes.begin() + kFaultOffset, bytes.begin() + kFaultOffset + count);
    }
    if (faults.stallPage == page && !block.stallDone) {
        block.stallDone = true;
        // Starting after the later of the requested time and the queue's end forces a new burst,
        // which leaves a gap of stallMs on the line; the default 3500 ms adds 3,500,000 µs.
        earliestUs = std::max(earliestUs, m_lastAtUs) + std::uint64_t(faults.stallMs) * 1000;
    }
    schedule(bytes, earliestUs);
}

void Line::readProgramme(BlockState& block, std::uint64_t atUs)
{
    // A chamber number of kChamberCount or above gets no reply.
    if (m_chamber >= kChamberCount)
        return;
    const ParamBlock& programme = block.config.memory.programmes[m_chamber];
    // The checksum is seeded with the chamber number, as in writeProgramme, so a record checked
    // against the wrong chamber fails.
    std::uint16_t checksum = protocol::linkChecksum(programme, protocol::ChecksumUpdate(0, m_chamber));
    if (block.config.faults.programmeBadChecksum)
        checksum = static_cast<std::uint16_t>(checksum ^ 0x0101);
    const auto number = static_cast<std::uint8_t>(block.config.number);
    std::vector<OutByte> bytes;
    for (std::size_t i = 0; i < programme.size(); ++i)
        bytes.push_back({0, programme[i], {ByteMeaning::Kind::ProgrammeData, number, m_chamber, std::uint16_t(i), checksum}});
    bytes.push_back({0, std::uint8_t(checksum & 0xFF), {ByteMeaning::Kind::ProgrammeChecksum, number, m_chamber, 0, checksum}});
    bytes.push_back({0, std::uint8_t(checksum >> 8), {ByteMeaning::Kind::ProgrammeChecksum, number, m_chamber, 1, checksum}});
    // A cut reply keeps its first bytes; a limit above 27 leaves the reply whole.
    if (block.config.faults.programmeReplyBytes)
        bytes.resize(std::min(bytes.size(), *block.config.faults.programmeReplyBytes));
    schedule(bytes, atUs + m_config.answerDelayUs);
}

void Line::writeProgramme(BlockState& block, std::uint64_t atUs)
{
    if (m_chamber >= kChamberCount)
        return;
    // Called only after Parse::Data has collected kProgrammeFrameBytes, so m_data holds the record
    // and both checksum bytes.
    const std::span<const std::uint8_t> programme(m_data.data(), kParamBlockBytes);
    const std::uint16_t expected = protocol::linkChecksum(programme, protocol::ChecksumUpdate(0, m_chamber));
    // The received word is little-endian: byte 25 is the low byte and byte 26 the high byte.
    const std::uint16_t received = static_cast<std::uint16_t>(m_data[kParamBlockBytes] | (m_data[kParamBlockBytes + 1] << 8));
    // A record that arrived damaged is neither kept nor acknowledged.
    if (expected != received)
        return;
    // The record is stored before the acknowledge fault is looked at, so with a Missing or Wrong
    // acknowledge the new programme is still in memory.
    std::copy(programme.begin(), programme.end(), block.config.memory.programmes[m_chamber].begin());
    const AckFault ack = block.config.faults.ack;
    if (ack == AckFault::Missing)
        return;
    const OutByte reply{0, ack == AckFault::Wrong ? kWrongAcknowledge : kAcknowledge,
                        {ByteMeaning::Kind::Acknowledge, std::uint8_t(block.config.number), m_chamber, 0, 0}};
    schedule(std::span<const OutByte>(&reply, 1), atUs + m_config.answerDelayUs);
}

// Bytes join the current burst when the queue is not empty and they may start no later than its
// end; otherwise a new burst starts at the later of earliestUs and the previous end. Arrival times
// are counted from the burst start by byte count, so the k-th paced byte arrives at the start plus
// lineTimeUs(k): 573 µs for the first byte and 1146 µs for the second. Unpaced, every byte of a
// burst arrives at its start.
void Line::schedule(std::span<const OutByte> bytes, std::uint64_t earliestUs)
{
    if (bytes.empty())
        return;
    const bool continues = !m_out.empty() && earliestUs <= m_lastAtUs;
    if (!continues) {
        m_burstStartUs = std::max(earliestUs, m_lastAtUs);
        m_burstBytes = 0;
    }
    for (const OutByte& b : bytes) {
        OutByte placed = b;
        ++m_burstBytes;
        placed.atUs = m_config.paced ? m_burstStartUs + lineTimeUs(m_burstBytes) : m_burstStartUs;
        m_out.push_back(placed);
    }
    // Later replies queue behind this arrival time.
    m_lastAtUs = m_out.back().atUs;
}

std::string describe(const Line::ByteMeaning& m)
{
    using Kind = Line::ByteMeaning::Kind;
    const std::string who = blockName(m.block) + ", ";
    // Room for "0x", four hex digits and the terminator.
    char sum[16];
    std::snprintf(sum, sizeof sum, "0x%04X", m.checksum);
    // offset is read as the low or high half; this is meaningful only for the checksum kinds.
    const std::string half = m.offset == 0 ? "low" : "high";
    switch (m.kind) {
    case Kind::Preamble:
        return who + "preamble byte " + std::to_string(m.offset);
    case Kind::ChannelData:
        return who + "channel page " + std::to_string(m.page) + " byte " + std::to_string(m.offset);
    case Kind::ChannelChecksum:
        return who + "channel page " + std::to_string(m.page) + " checksum " + half + " (" + sum + ")";
    case Kind::LogData:
        return who + "log page " + std::to_string(m.page) + " byte " + std::to_string(m.offset);
    case Kind::LogChecksum:
        return who + "log page " + std::to_string(m.page) + " checksum " + half + " (" + sum + ")";
    case Kind::ProgrammeData:
        return who + "programme of chamber " + std::to_string(m.page) + " byte " + std::to_string(m.offset);
    case Kind::ProgrammeChecksum:
        return who + "programme of chamber " + std::to_string(m.page) + " checksum " + half + " (" + sum + ")";
    case Kind::Acknowledge:
        return who + "write acknowledge of chamber " + std::to_string(m.page);
    }
    return who;
}

} // namespace lvk9::sim
