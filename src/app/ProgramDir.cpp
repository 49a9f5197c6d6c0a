/*
 * Works out the program's folder from the command line, an environment value and the application
 * folder. It falls back to a user data folder when the application folder cannot be written, and
 * returns the result absolute, cleaned, with native separators and without a trailing separator.
 */
#include "app/ProgramDir.h"

#include "platform/DataFolder.h"
#include "platform/Utf8Path.h"

#include <QDir>

namespace lvk9::app {

namespace {

// The same test as lvk9-cli's, so both take the same folder.
bool writableDir(const QString& dir)
{
    return platform::isWritableFolder(platform::utf8Path(dir.toStdString()));
}

} // namespace

std::string resolveProgramDir(const QStringList& arguments, const QString& environmentValue,
    const QString& applicationDir, const QString& userDataDir,
    const std::function<bool(const QString&)>& isWritableDir)
{
    QString named = environmentValue;
    // Scanning starts at index 1 to skip the program name. A later --program-dir wins over an
    // earlier one and over the environment value, and a bare --program-dir as the last argument is
    // ignored.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--program-dir") && i + 1 < arguments.size())
            named = arguments[++i];
        else if (arg.startsWith(QLatin1String("--program-dir=")))
            named = arg.mid(QStringLiteral("--program-dir=").size());
    }
    // A named folder is used as given, without any writability test; only the application folder
    // is tested.
    QString dir = named;
    if (dir.isEmpty()) {
        dir = applicationDir;
        // The injected test, when supplied, replaces the platform check.
        const bool writable =
            isWritableDir ? isWritableDir(applicationDir) : writableDir(applicationDir);
        // Without a userDataDir, an unwritable application folder is kept.
        if (!writable && !userDataDir.isEmpty()) {
            QDir().mkpath(userDataDir);
            dir = userDataDir;
        }
    }
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    // Stops at one character so that a root such as "/" keeps its separator.
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return QDir::toNativeSeparators(dir).toStdString();
}

} // namespace lvk9::app
