/*
 * POSIX console seams: arguments are copied as given, the terminal test asks isatty about standard
 * error, and the console needs no preparation.
 */
#include "cli/ConsolePlatform.h"

#include <unistd.h>

namespace lvk9::cli {

std::vector<std::string> commandLineUtf8(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool errorStreamIsTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

void prepareConsole() {}

} // namespace lvk9::cli
