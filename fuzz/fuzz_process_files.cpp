// Any bytes, as a one-process file and as an all-processes file, through everything opening
// does with them: the readers, the channel placement and the table of the opened process.
#include "files/AllProcessesFile.h"
#include "files/FileNaming.h"
#include "files/ProcessFile.h"
#include "process/ChannelView.h"
#include "process/ProcessCaption.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lvk9;
    const std::span<const std::uint8_t> bytes(data, size);
    (void)files::decideFileKind("fuzz.bin", size);

    const auto one = files::readProcessFile(bytes);
    if (one) {
        const files::ProcessFileContent& content = one.value();
        if (content.channel < 0 || content.channel > 7 || content.samples.size() > 2047 || content.comment.size() > 4 * 251)
            std::abort();
        process::BlockData block;
        block.channels[std::size_t(content.channel)].linearArchive.fill(291);
        files::placeProcessInChannel(block.channels[std::size_t(content.channel)], content);
        (void)process::FormatProcessCaption(block.channels[std::size_t(content.channel)].processIndex[0]);
        (void)process::FillProcessTable(block, std::size_t(content.channel), 0, {});
        // Written back, the process reads the same.
        const auto again = files::readProcessFile(files::writeProcessFile(content.channel,
            block.channels[std::size_t(content.channel)].linearArchive, 0, content.comment));
        if (!again || again.value().samples != content.samples || again.value().header != content.header)
            std::abort();
    }

    const auto all = files::readAllProcessesFile(bytes);
    if (all) {
        process::BlockData block;
        for (std::size_t ch = 0; ch < 8; ++ch)
            (void)process::DecodeChannelArchive(block, ch, all.value().archives[ch], {});
        (void)files::blockFromLogImage(all.value().logImage[0]);
    }
    return 0;
}
