/*
 * Checks writeProcessFile and readProcessFile against fixed bytes. Layout B files start with a
 * 12-byte signature whose last digit is the channel plus one, followed by the 30-byte header and
 * the samples. Layout A files have no signature and carry the channel in header word 14. An
 * optional comment follows as the tag Text and at most 251 single-byte characters. Damaged files
 * fail with one shared message and a code that tells which part broke.
 */
#include "files/ProcessFile.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace lvk9::files {
namespace {

using test::Bytes;

// "Партия 7" in Windows-1251.
const Bytes kCommentCp1251 = {0xCF, 0xE0, 0xF0, 0xF2, 0xE8, 0xFF, 0x20, 0x37};

// Fills the archive with 0x1111, so any word copied beyond the process would show in the output,
// then puts the layout B process at the given word.
process::ChannelData channelWithB(std::size_t position)
{
    process::ChannelData channel;
    channel.linearArchive.fill(0x1111);
    test::placeProcess(channel, position, test::kHeaderB, test::kSamplesB);
    return channel;
}

// Same as channelWithB, for the layout A process.
process::ChannelData channelWithA(std::size_t position)
{
    process::ChannelData channel;
    channel.linearArchive.fill(0x1111);
    test::placeProcess(channel, position, test::kHeaderA, test::kSamplesA);
    return channel;
}

TEST(ProcessFileWrite, LayoutBIsSignatureHeaderSamplesAndComment)
{
    const auto channel = channelWithB(37);
    // Channel 2 becomes signature digit 3, and the comment is encoded one byte per character.
    const Bytes file = writeProcessFile(2, channel.linearArchive, 37, "Партия 7");
    EXPECT_EQ(file, test::concat({test::ascii("lvk9channel3"), test::kHeaderBBytes, test::kSamplesBBytes,
                        test::ascii("Text"), kCommentCp1251}));
}

TEST(ProcessFileWrite, EmptyCommentWritesNoBlock)
{
    const auto channel = channelWithB(0);
    // An empty comment leaves out even the Text tag; channel 7 gives digit 8.
    const Bytes file = writeProcessFile(7, channel.linearArchive, 0, "");
    EXPECT_EQ(file, test::concat({test::ascii("lvk9channel8"), test::kHeaderBBytes, test::kSamplesBBytes}));
}

TEST(ProcessFileWrite, LayoutAHasNoSignatureAndTheChannelInWord14)
{
    const auto channel = channelWithA(100);
    // Word 14 of kHeaderA is replaced by channel 5 as a little-endian word. The stage counts 2 + 3
    // + 1 give the six samples that are written.
    const Bytes file = writeProcessFile(5, channel.linearArchive, 100, "");
    EXPECT_EQ(file, test::concat({test::kHeaderABytesWithoutMark, {0x05, 0x00}, test::kSamplesABytes}));
}

TEST(ProcessFileWrite, CommentIsCutTo251Characters)
{
    const auto channel = channelWithB(0);
    std::string comment;
    for (int i = 0; i < 300; ++i)
        comment += "Ж";
    // Three hundred characters, one byte each, are cut to 251.
    const Bytes file = writeProcessFile(0, channel.linearArchive, 0, comment);
    const Bytes expectedBlock = test::concat({test::ascii("Text"), Bytes(251, 0xC6)});
    // Signature 12, header 30, four samples 8, tag 4 and comment 251 bytes: 305 in all.
    ASSERT_EQ(file.size(), 12 + 30 + 8 + 4 + 251u);
    EXPECT_EQ(Bytes(file.end() - 255, file.end()), expectedBlock);
}

// The newest process may declare more samples than the LinearArchive holds behind it.
TEST(ProcessFileWrite, SamplesBeyondTheArchiveAreWrittenAsEndOfData)
{
    process::ChannelData channel;
    auto header = test::kHeaderB;
    header[14] = 300;  // SampleCount
    // Only two sample words fit between this header and the end of the archive, while the header
    // declares 300.
    const std::size_t position = process::kLinearArchiveWords - 15 - 2;
    std::copy(header.begin(), header.end(), channel.linearArchive.begin() + position);
    channel.linearArchive[position + 15] = 211;
    channel.linearArchive[position + 16] = 212;

    const Bytes file = writeProcessFile(0, channel.linearArchive, position, "");
    // The file still holds all 300 declared samples.
    ASSERT_EQ(file.size(), 12 + 30 + 2 * 300u);
    // Offset 42 is right after the signature and the header.
    EXPECT_EQ(file[42], 211);
    EXPECT_EQ(file[44], 212);
    // The remaining 298 samples are the word 0xF555, low byte first.
    for (std::size_t i = 46; i < file.size(); i += 2) {
        ASSERT_EQ(file[i], 0x55) << i;
        ASSERT_EQ(file[i + 1], 0xF5) << i;
    }
}

TEST(ProcessFileRead, BothFormsReadBackWhatWasWritten)
{
    struct Case {
        const char* name;
        process::ChannelData channel;
        int channelNumber;
        std::string comment;
        bool signature;
        std::vector<std::uint16_t> samples;
        std::uint16_t word14;
    };
    const Case cases[] = {
        {"layout B with comment", channelWithB(40), 2, "Партия 7", true,
            {test::kSamplesB.begin(), test::kSamplesB.end()}, 4},
        {"layout A without comment", channelWithA(9), 6, "", false,
            {test::kSamplesA.begin(), test::kSamplesA.end()}, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must match the positions given to channelWithB and channelWithA above.
        const std::size_t position = c.signature ? 40 : 9;
        const Bytes file = writeProcessFile(c.channelNumber, c.channel.linearArchive, position, c.comment);
        const auto read = readProcessFile(file);
        ASSERT_TRUE(read.ok()) << read.error().message;
        const ProcessFileContent& content = read.value();
        EXPECT_EQ(content.signature, c.signature);
        EXPECT_EQ(content.channel, c.channelNumber);
        EXPECT_EQ(content.samples, c.samples);
        EXPECT_EQ(content.comment, c.comment);
        // Header words 0..13 come back exactly as stored in the archive.
        for (std::size_t w = 0; w < 14; ++w)
            EXPECT_EQ(content.header[2 * w] | (content.header[2 * w + 1] << 8), c.channel.linearArchive[position + w]) << w;
        // Word 14 reads back as 4 for layout B and 0xFFFF for layout A, so the channel that a
        // layout A file keeps there is not returned in the header.
        EXPECT_EQ(content.header[28] | (content.header[29] << 8), c.word14);
        // The returned header is longer than 30 bytes: its bytes 30..31 hold the first sample.
        EXPECT_EQ(content.header[30] | (content.header[31] << 8), c.samples.front());
    }
}

TEST(ProcessFileRead, CommentEndsAtAZeroByteAndAfter251Bytes)
{
    const Bytes base = test::concat({test::ascii("lvk9channel1"), test::kHeaderBBytes, test::kSamplesBBytes});
    struct Case {
        const char* name;
        Bytes tail;
        std::string comment;
    };
    // Reading stops at a zero byte or after 251 bytes. Without a full Text tag, or with nothing
    // after it, the comment is empty.
    const Case cases[] = {
        {"zero byte", test::concat({test::ascii("Text"), kCommentCp1251, {0x00, 0x41}}), "Партия 7"},
        {"over 251 bytes", test::concat({test::ascii("Text"), Bytes(251, 'x'), test::ascii("yz")}), std::string(251, 'x')},
        {"no Text tag", test::ascii("Note abc"), ""},
        {"tag only", test::ascii("Text"), ""},
        {"tag cut short", test::ascii("Tex"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readProcessFile(test::concat({base, c.tail}));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value().comment, c.comment);
    }
}

TEST(ProcessFileRead, DamagedFilesGiveTheFormatMessage)
{
    const Bytes signedFile = test::concat({test::ascii("lvk9channel1"), test::kHeaderBBytes, test::kSamplesBBytes});
    const Bytes plainFile = test::concat({test::kHeaderABytesWithoutMark, {0x03, 0x00}, test::kSamplesABytes});
    auto with = [](Bytes bytes, std::size_t offset, std::uint8_t value) {
        bytes[offset] = value;
        return bytes;
    };
    auto cut = [](const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); };

    struct Case {
        const char* name;
        Bytes file;
        FileErrorCode code;
    };
    // Offsets past 12 point into the header of the signed file. Signature digits 0 and 9, a plain
    // channel of 8 and a plain channel word with its high byte set give BadChannel. Byte 15 spoils
    // the second magic word, and word 6 is the period. Word 14 is set to 2048 samples, and stage
    // word 4 is set to 2043, so 2 + 3 + 2043 = 2048.
    const Case cases[] = {
        {"empty", {}, FileErrorCode::ShortHeader},
        {"signature cut short", test::ascii("lvk9chan"), FileErrorCode::ShortHeader},
        {"signed, header cut short", cut(signedFile, 12 + 29), FileErrorCode::ShortHeader},
        {"plain, header cut short", cut(plainFile, 29), FileErrorCode::ShortHeader},
        {"signature digit 0", with(signedFile, 11, '0'), FileErrorCode::BadChannel},
        {"signature digit 9", with(signedFile, 11, '9'), FileErrorCode::BadChannel},
        {"plain, channel 8", with(plainFile, 28, 8), FileErrorCode::BadChannel},
        {"plain, channel high byte set", with(plainFile, 29, 1), FileErrorCode::BadChannel},
        {"bad magic", with(signedFile, 12 + 3, 0xF1), FileErrorCode::InvalidHeader},
        {"period 0", with(with(signedFile, 12 + 12, 0), 12 + 13, 0), FileErrorCode::InvalidHeader},
        {"SampleCount 2048", with(with(signedFile, 12 + 28, 0x00), 12 + 29, 0x08), FileErrorCode::InvalidHeader},
        {"stage counts sum to 2048", with(with(plainFile, 8, 0xFB), 9, 0x07), FileErrorCode::InvalidHeader},
        {"one sample byte missing", cut(signedFile, signedFile.size() - 1), FileErrorCode::ShortSamples},
        {"plain, samples missing", cut(plainFile, 30 + 10), FileErrorCode::ShortSamples},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readProcessFile(c.file);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code, c.code);
        // Every error code shares the same format message.
        EXPECT_EQ(read.error().message,
            "Информация в выбранном файле не соответствует формату .lvk-файла.\nВозможно, файл испорчен.");
    }
}

} // namespace
} // namespace lvk9::files
