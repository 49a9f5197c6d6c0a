#pragma once

#include <cstdint>

namespace lvk9::serial {

class TThreadComm;

// The five special characters of the line settings. A change is applied to the owner's open
// port at once.
class TCommEventChars {
public:
    static constexpr int kXOnIndex = 1;
    static constexpr int kXOffIndex = 2;
    static constexpr int kErrorIndex = 3;
    static constexpr int kEofIndex = 4;
    static constexpr int kEvtIndex = 5;

    explicit TCommEventChars(TThreadComm* owner = nullptr) : m_owner(owner) {}
    virtual ~TCommEventChars() = default;
    TCommEventChars(const TCommEventChars&) = delete;
    TCommEventChars& operator=(const TCommEventChars&) = delete;

    // Copies the five bytes; the owner's settings are not touched.
    virtual void Assign(const TCommEventChars& source);

    // Index 1 .. 5 as above; any other index reads 0 and writes nothing.
    std::uint8_t GetEventChar(int index) const;
    void SetEventChar(int index, std::uint8_t value);

    std::uint8_t XOnChar() const { return m_xon; }
    std::uint8_t XOffChar() const { return m_xoff; }
    std::uint8_t ErrorChar() const { return m_error; }
    std::uint8_t EofChar() const { return m_eof; }
    std::uint8_t EvtChar() const { return m_evt; }
    void SetXOnChar(std::uint8_t value) { SetEventChar(kXOnIndex, value); }
    void SetXOffChar(std::uint8_t value) { SetEventChar(kXOffIndex, value); }
    void SetErrorChar(std::uint8_t value) { SetEventChar(kErrorIndex, value); }
    void SetEofChar(std::uint8_t value) { SetEventChar(kEofIndex, value); }
    void SetEvtChar(std::uint8_t value) { SetEventChar(kEvtIndex, value); }

private:
    TThreadComm* m_owner;
    std::uint8_t m_xon = 17;
    std::uint8_t m_xoff = 19;
    std::uint8_t m_error = 0;
    std::uint8_t m_eof = 0;
    std::uint8_t m_evt = 0;
};

} // namespace lvk9::serial
