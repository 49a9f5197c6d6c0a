#pragma once

#include "platform/Utf8Path.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace lvk9::testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it. The
// name is random: ctest runs test processes side by side.
class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        do {
            m_root = std::filesystem::temp_directory_path()
                / ("lvk9-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(m_root));
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    const std::filesystem::path& path() const { return m_root; }
    // The path of `name` in the folder (the folder itself for an empty name), as text.
    std::string str(const std::string& name = {}) const
    {
        return platform::pathUtf8(name.empty() ? m_root : m_root / platform::utf8Path(name));
    }
    std::string path(const std::string& name) const { return str(name); }

    // Text files written and read whole.
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(m_root / platform::utf8Path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(m_root / platform::utf8Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_root;
};

} // namespace lvk9::testsupport

namespace lvk9::test {
using TempDir = testsupport::TempDir;
}
