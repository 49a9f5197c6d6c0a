/*
 * Gives each test a private program folder under the system temp directory, with a ports subfolder
 * whose entries are symlinks naming ports. The whole tree is removed when the object is destroyed.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace lvk9::serial::test {

// A program folder of its own with a `ports` folder, removed at the end.
class TempProgramDir {
public:
    TempProgramDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lvk9-serial-XXXXXX").string();
        // mkdtemp rewrites the six X characters in place, so pattern then holds the unique folder
        // name.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_dir = pattern;
        std::filesystem::create_directory(ports());
    }
    ~TempProgramDir()
    {
        // The error_code overload keeps the destructor from throwing if removal fails.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TempProgramDir(const TempProgramDir&) = delete;
    TempProgramDir& operator=(const TempProgramDir&) = delete;

    const std::filesystem::path& path() const { return m_dir; }
    std::filesystem::path ports() const { return m_dir / "ports"; }

    // ports/<name> -> target, replacing an entry of that name.
    void link(const std::string& name, const std::filesystem::path& target) const
    {
        std::error_code ec;
        // An absent entry is ignored here. create_symlink fails on an existing name, and the
        // target need not exist, so dangling links are allowed.
        std::filesystem::remove(ports() / name, ec);
        std::filesystem::create_symlink(target, ports() / name);
    }
    // Unlike link, this overload throws on a filesystem error.
    void unlink(const std::string& name) const { std::filesystem::remove(ports() / name); }
    void writeFile(const std::filesystem::path& relative, const std::string& text) const
    {
        // The parent folders are made first; the temporary stream is flushed and closed at the end
        // of the statement.
        std::filesystem::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative) << text;
    }

private:
    std::filesystem::path m_dir;
};

} // namespace lvk9::serial::test
