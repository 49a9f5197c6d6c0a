/*
 * Keeps a set of enumerators as one 32-bit mask in which the enumerator with ordinal n owns bit n.
 * The list constructor, insert and erase set or clear those bits, fromBits and bits convert to and
 * from the raw mask, and equality compares the masks.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lvk9::serial {

// A set of enumerators with ordinals below 32, as the component's set properties are.
template <typename Enum>
class EnumSet {
public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Enum> members)
    {
        for (Enum member : members)
            m_bits |= bit(member);
    }

    // Any mask is taken as it stands, including bits that no enumerator names.
    static constexpr EnumSet fromBits(std::uint32_t bits)
    {
        EnumSet set;
        set.m_bits = bits;
        return set;
    }

    constexpr bool contains(Enum member) const { return (m_bits & bit(member)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr std::uint32_t bits() const { return m_bits; }

    constexpr EnumSet& insert(Enum member)
    {
        m_bits |= bit(member);
        return *this;
    }
    constexpr EnumSet& erase(Enum member)
    {
        m_bits &= ~bit(member);
        return *this;
    }

    friend constexpr bool operator==(EnumSet, EnumSet) = default;

private:
    static constexpr std::uint32_t bit(Enum member)
    {
        // Ordinals must stay below 32 for the shift to fit the mask; ordinal 3, for example, gives
        // 0b1000.
        return std::uint32_t{1} << static_cast<unsigned>(member);
    }

    std::uint32_t m_bits = 0;
};

} // namespace lvk9::serial
