#pragma once

#include "app/WindowPlacement.h"
#include "platform/Dialogs.h"
#include "programming/ProgrammeExchange.h"

#include <string_view>

namespace lvk9::app {

class Line;
class ProgramModel;

// The programme read and write on the line, each behind the busy gate: while another exchange
// holds the line nothing is sent and LineBusy comes back.
programming::ReadResult readProgramme(Line& line, int block, int chamber, platform::DialogParent parent = {});
programming::ProgrammeOutcome writeProgramme(Line& line, int block, int chamber,
    const programming::ParamBlock& params, platform::DialogParent parent = {});

// The programming window's place in section "frmControl": left, top and state, read 25
// characters long; it keeps its own size.
constexpr std::string_view kControlSection = "frmControl";
PlacementKeys controlPlacementKeys();

class ControlSettings {
public:
    explicit ControlSettings(const ProgramModel& model);
    // Centred on the screen when nothing is stored.
    WindowPlacement readPlacement(WindowRect current, ScreenSize screen) const;
    void writePlacement(const WindowPlacement& placement);

private:
    platform::SettingsFile m_settings;
};

} // namespace lvk9::app
