#pragma once

#include <string>
#include <vector>

namespace lvk9::cli {

// The arguments after the program name, in UTF-8 whatever the system's own encoding.
std::vector<std::string> commandLineUtf8(int argc, char** argv);

// Progress goes to the error stream only when someone watches it.
bool errorStreamIsTerminal();

// Output as the dump promises it: UTF-8 bytes with "\n" line ends, also on a console that
// would translate them.
void prepareConsole();

} // namespace lvk9::cli
