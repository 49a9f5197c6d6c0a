#pragma once

#include "../support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lvk9::test {

// The shared temporary folder, with text files written and read whole.
class TempDir : public testsupport::TempDir {
public:
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(root() / name, std::ios::binary) << bytes;
        return path(name);
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(root() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

} // namespace lvk9::test
