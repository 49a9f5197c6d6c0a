#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace lvk9::cli {

// `lvk9-cli programme read|write ...`: the programme of one chamber as key=value lines.
// `args` are the arguments after "programme". Returns the exit status; the one-line reason of
// a failure goes to `err`. `interrupted` is asked while the exchange waits.
int runProgramme(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
    std::ostream& err, std::function<bool()> interrupted = {});

std::string programmeUsageText();

} // namespace lvk9::cli
