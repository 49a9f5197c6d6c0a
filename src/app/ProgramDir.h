#pragma once

#include <QStringList>

#include <string>

namespace lvk9::app {

// The folder of the settings file and the Help and Log folders: the program's own folder,
// unless "--program-dir DIR" or the environment variable LVK9_PROGRAM_DIR names another
// (for demonstrations and a simulator's ports). No trailing separator.
std::string resolveProgramDir(const QStringList& arguments, const QString& environmentValue,
    const QString& applicationDir);

} // namespace lvk9::app
