/*
 * Stores the five special characters of the line settings and pushes each change made through
 * SetEventChar to the owning port.
 */
#include "serial/CommEventChars.h"

#include "serial/Comm.h"

namespace lvk9::serial {

void TCommEventChars::Assign(const TCommEventChars& source)
{
    m_xon = source.m_xon;
    m_xoff = source.m_xoff;
    m_error = source.m_error;
    m_eof = source.m_eof;
    m_evt = source.m_evt;
}

std::uint8_t TCommEventChars::GetEventChar(int index) const
{
    switch (index) {
    case kXOnIndex: return m_xon;
    case kXOffIndex: return m_xoff;
    case kErrorIndex: return m_error;
    case kEofIndex: return m_eof;
    case kEvtIndex: return m_evt;
    default: return 0;
    }
}

void TCommEventChars::SetEventChar(int index, std::uint8_t value)
{
    switch (index) {
    case kXOnIndex: m_xon = value; break;
    case kXOffIndex: m_xoff = value; break;
    case kErrorIndex: m_error = value; break;
    case kEofIndex: m_eof = value; break;
    case kEvtIndex: m_evt = value; break;
    default: return;
    }
    // UpdateDataControlBlock does nothing on a closed port and can throw CommException on an open
    // one; an unknown index has already returned above.
    if (m_owner != nullptr)
        m_owner->UpdateDataControlBlock();
}

} // namespace lvk9::serial
