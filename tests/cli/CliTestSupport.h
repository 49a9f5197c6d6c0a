#pragma once

#include "platform/Host.h"

#include "../support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lvk9::cli::test {

using TempDir = testsupport::TempDir;

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Remembers message boxes and answers Ok, or No to questions.
class QuietHost final : public platform::Host {
public:
    std::vector<platform::MessageBoxRequest> boxes;
    std::vector<std::string> panel0;

    void pumpMessages() override {}
    void setLinkLamp(platform::LampColor color) override { m_lamp = color; }
    platform::LampColor linkLamp() const override { return m_lamp; }
    void setStatusText(int panel, const std::string& text) override
    {
        if (panel == 0)
            panel0.push_back(text);
    }
    void setProgressVisible(bool) override {}
    bool progressVisible() const override { return false; }
    void setProgressRange(int, int) override {}
    void setProgressPosition(int) override {}
    int progressPosition() const override { return 0; }
    void setCancelVisible(bool) override {}
    platform::MsgResult messageBox(const platform::MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        return request.buttons == platform::MsgButtons::Ok ? platform::MsgResult::Ok : platform::MsgResult::No;
    }

private:
    platform::LampColor m_lamp = platform::LampColor::ButtonFace;
};

} // namespace lvk9::cli::test
