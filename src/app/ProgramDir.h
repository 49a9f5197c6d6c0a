#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace lvk9::app {

// The folder of the settings file and the Help and Log folders: the program's own folder,
// unless "--program-dir DIR" or the environment variable LVK9_PROGRAM_DIR names another
// (for demonstrations and a simulator's ports). An installed program's folder is not
// writable: then, unless a folder was named, the user's data folder `userDataDir` is used
// (created when missing), while a portable copy keeps everything beside itself. No trailing
// separator.
std::string resolveProgramDir(const QStringList& arguments, const QString& environmentValue,
    const QString& applicationDir, const QString& userDataDir = {},
    const std::function<bool(const QString&)>& isWritableDir = {});

} // namespace lvk9::app
