#include "cli/CliOptions.h"
#include "cli/Commands.h"
#include "cli/ExitCodes.h"

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <io.h>
#define LVK9_ISATTY(fd) _isatty(fd)
#else
#include <unistd.h>
#define LVK9_ISATTY(fd) isatty(fd)
#endif

int main(int argc, char** argv)
{
    using namespace lvk9::cli;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const ParseResult parsed = parseCliOptions(args);
    if (!parsed.ok) {
        std::cerr << "lvk9-cli: " << parsed.message << "\n(lvk9-cli --help shows the usage)\n";
        return kExitUsage;
    }
    switch (parsed.options.command) {
    case Command::Help:
        std::cout << usageText();
        return kExitOk;
    case Command::Version:
        std::cout << "lvk9-cli " << LVK9_VERSION << '\n';
        return kExitOk;
    case Command::Download:
        return runDownload(parsed.options, std::cerr, LVK9_ISATTY(2) != 0);
    case Command::Dump:
        return runDump(parsed.options, std::cout, std::cerr);
    }
    return kExitUsage;
}
