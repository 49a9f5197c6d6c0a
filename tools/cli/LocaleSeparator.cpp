/*
 * Reads the decimal separator of the user's locale. It switches LC_NUMERIC to the environment's
 * locale for the query and restores the previous setting afterwards.
 */
#include "cli/SystemText.h"

#include <clocale>

namespace lvk9::cli {

std::string localeDecimalSeparator()
{
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied before the switch, because the next setlocale call may overwrite the
    // returned text.
    const std::string previous = current ? current : "C";
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* conv = std::localeconv();
        // A missing or empty separator leaves the point as the default.
        if (conv && conv->decimal_point && conv->decimal_point[0] != '\0')
            separator = conv->decimal_point;
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
    return separator;
}

} // namespace lvk9::cli
