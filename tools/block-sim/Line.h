#pragma once

#include "block-sim/BlockMemory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lvk9::sim {

enum class DownloadVariant { Plain, Acknowledged };
enum class AckFault { None, Wrong, Missing };

// Pages as the faults name them: 0..7 are the channel pages, 8..15 the log pages 0..7.
constexpr int kLogPageBase = 8;
constexpr int kPageCount = 16;

struct Faults {
    // One data byte of this page goes out wrong (its checksum is that of the right data):
    // the first time the page is sent, or every time.
    std::optional<int> damagedPage;
    bool damagedPageEveryTime = false;
    // The first time this page is due, the block pauses this long before it.
    std::optional<int> stallPage;
    std::uint32_t stallMs = 3500;
    // The first time this page is sent, `dropCount` of its bytes never reach the line.
    std::optional<int> dropPage;
    unsigned dropCount = 1;
    // No log pages follow the channel pages (the acknowledged block ignores the final 0x08).
    bool stopAfterChannels = false;
    // The checksum word of log page 0 covers only its bytes 2..255.
    bool logPage0ShortChecksum = false;
    AckFault ack = AckFault::None;
    // A programme reply cut to this many of its 27 bytes.
    std::optional<std::size_t> programmeReplyBytes;
    // A programme reply whose checksum word does not match its record.
    bool programmeBadChecksum = false;
    // Deaf while sending: a download runs to its end in one stream, whatever the host sends.
    // Without it, a frame from the host stops a transfer at once.
    bool keepSending = false;
};

struct BlockConfig {
    int number = 1;  // 0..15
    DownloadVariant variant = DownloadVariant::Plain;
    BlockMemory memory;
    Faults faults;
};

struct LineConfig {
    std::vector<BlockConfig> blocks;
    // Paced: block bytes arrive one line byte time apart. Unpaced: a reply arrives all at
    // once, still after the answer delay.
    bool paced = true;
    // The turnaround of a block: the host switches its driver off and purges its input
    // after sending, so an answer must not start at once.
    std::uint64_t answerDelayUs = 80'000;
};

enum class TraceDirection { HostToBlock, BlockToHost };

struct TraceEvent {
    std::uint64_t atUs = 0;
    TraceDirection direction = TraceDirection::HostToBlock;
    std::uint8_t byte = 0;
    std::string meaning;
};

using TraceSink = std::function<void(const TraceEvent&)>;

// One RS-485 line with up to sixteen blocks, seen from the host's side. Time is whatever
// the caller says it is: the model has no clock and no threads, so a test can run it on
// virtual time and the simulator on the real clock.
class Line {
public:
    explicit Line(LineConfig config);

    // Bytes the host put on the line, complete at `atUs`. Times never go backwards.
    void hostBytes(std::span<const std::uint8_t> bytes, std::uint64_t atUs);
    // Appends every block byte that has fully arrived by `untilUs`, at most `maxBytes`;
    // returns how many. Bytes not taken yet count as not sent when the host interrupts.
    std::size_t takeBytes(std::uint64_t untilUs, std::vector<std::uint8_t>& out, std::size_t maxBytes = SIZE_MAX);
    // When the next block byte will have arrived; nothing when the blocks are silent.
    std::optional<std::uint64_t> nextByteUs() const;

    bool hasBlock(int block) const;
    // The block's memory as it stands now (programmes written by the host included).
    const BlockMemory* memory(int block) const;

    void setTraceSink(TraceSink sink);

    // Inter-byte gap after which a half-received frame is forgotten.
    static constexpr std::uint64_t kFrameGapUs = 1'000'000;
    // How long an acknowledged block waits for the next page request before it gives up.
    static constexpr std::uint64_t kRequestWaitUs = 10'000'000;

    struct ByteMeaning {
        enum class Kind : std::uint8_t {
            Preamble, ChannelData, ChannelChecksum, LogData, LogChecksum,
            ProgrammeData, ProgrammeChecksum, Acknowledge,
        };
        Kind kind = Kind::Preamble;
        std::uint8_t block = 0;
        std::uint8_t page = 0;     // page or chamber
        std::uint16_t offset = 0;  // byte within the page, programme or checksum (0 low, 1 high)
        std::uint16_t checksum = 0;
    };

private:
    struct OutByte {
        std::uint64_t atUs;
        std::uint8_t value;
        ByteMeaning meaning;
    };
    struct BlockState {
        BlockConfig config;
        bool damageDone = false;
        bool stallDone = false;
        bool dropDone = false;
    };
    enum class Parse { Idle, Address, Code, CodeComplement, Chamber, Data };

    void hostByte(std::uint8_t b, std::uint64_t atUs);
    std::string frameByte(std::uint8_t b, std::uint64_t atUs);
    void startFrame(std::uint64_t atUs);
    void frameComplete(std::uint64_t atUs);
    void startDownload(BlockState& block, std::uint64_t atUs);
    std::string pageRequest(std::uint8_t request, std::uint64_t atUs);
    void sendPage(BlockState& block, int page, std::uint64_t earliestUs);
    void readProgramme(BlockState& block, std::uint64_t atUs);
    void writeProgramme(BlockState& block, std::uint64_t atUs);
    void schedule(std::span<const OutByte> bytes, std::uint64_t earliestUs);
    void abandonTransfer(std::uint64_t atUs);
    BlockState* find(int block);
    const BlockState* find(int block) const;
    void trace(std::uint64_t atUs, TraceDirection direction, std::uint8_t byte, std::string meaning) const;

    LineConfig m_config;  // pacing and answer delay; the blocks live in m_blocks
    std::vector<BlockState> m_blocks;
    std::array<int, kBlockCount> m_index{};
    TraceSink m_trace;

    std::deque<OutByte> m_out;
    std::uint64_t m_burstStartUs = 0;
    std::uint64_t m_burstBytes = 0;
    std::uint64_t m_lastAtUs = 0;

    // The block whose download is under way, and whether it waits for a page request.
    BlockState* m_sender = nullptr;
    bool m_awaitingRequest = false;
    std::uint64_t m_requestWaitFromUs = 0;

    Parse m_parse = Parse::Idle;
    std::uint64_t m_lastHostUs = 0;
    std::uint8_t m_address = 0;
    std::uint8_t m_code = 0;
    std::uint8_t m_chamber = 0;
    std::vector<std::uint8_t> m_data;
};

std::string describe(const Line::ByteMeaning& meaning);

} // namespace lvk9::sim
