/*
 * Replaces this process with the program through execv, passing the program path as argument zero.
 */
#include "cli/HandOver.h"

#include <unistd.h>

namespace lvk9::cli {

int handOver(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> all;
    all.push_back(program.string());
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    // execv needs a null-terminated array. The pointers point into all, which stays alive across
    // the call.
    argv.push_back(nullptr);
    ::execv(all.front().c_str(), argv.data());
    return -1;  // only when it could not be started
}

} // namespace lvk9::cli
