#include "log/AtomicFile.h"

namespace lvk9::log {

std::filesystem::path temporaryPathFor(const std::filesystem::path& target)
{
    // A fixed name: a temporary left by a crash is simply overwritten by the next save.
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    return tmp;
}

} // namespace lvk9::log
