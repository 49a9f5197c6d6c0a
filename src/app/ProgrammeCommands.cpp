/*
 * Runs programme reads and writes on the line only while holding a Programme lease. It also keeps
 * the programming window's placement in the settings file under its own section. The lease lives
 * until the exchange returns, so the line stays reserved for the whole read or write.
 */
#include "app/ProgrammeCommands.h"

#include "app/Line.h"
#include "app/ProgramModel.h"

namespace lvk9::app {

programming::ReadResult readProgramme(Line& line, int block, int chamber, platform::DialogParent parent)
{
    const auto lease = line.tryAcquire(Exchange::Programme);
    // With no lease nothing is sent, and the result carries no parameters.
    if (!lease)
        return {programming::ProgrammeOutcome::LineBusy, std::nullopt};
    return programming::ReadProgramme(line.link(), block, chamber, parent);
}

programming::ProgrammeOutcome writeProgramme(Line& line, int block, int chamber,
    const programming::ParamBlock& params, platform::DialogParent parent)
{
    const auto lease = line.tryAcquire(Exchange::Programme);
    if (!lease)
        return programming::ProgrammeOutcome::LineBusy;
    return programming::WriteProgramme(line.link(), block, chamber, params, parent);
}

PlacementKeys controlPlacementKeys()
{
    PlacementKeys keys;
    keys.section = std::string(kControlSection);
    keys.readLength = 25;
    keys.hasMaximized = true;
    return keys;
}

// Keeps its own handle on the settings file, derived from the model's program folder.
ControlSettings::ControlSettings(const ProgramModel& model)
    : m_settings(platform::settingsFilePath(model.programDir()))
{
}

WindowPlacement ControlSettings::readPlacement(WindowRect current, ScreenSize screen) const
{
    // The whole screen, from the origin, is passed as the work area used for placement.
    return readWindowPlacement(m_settings, controlPlacementKeys(), current, {0, 0, screen.width, screen.height}, screen);
}

void ControlSettings::writePlacement(const WindowPlacement& placement)
{
    writeWindowPlacement(m_settings, controlPlacementKeys(), placement);
}

} // namespace lvk9::app
