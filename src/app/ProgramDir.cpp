#include "app/ProgramDir.h"

#include <QDir>
#include <QFileInfo>

namespace lvk9::app {

namespace {

bool writableDir(const QString& dir)
{
    const QFileInfo info(dir);
    return info.isDir() && info.isWritable();
}

} // namespace

std::string resolveProgramDir(const QStringList& arguments, const QString& environmentValue,
    const QString& applicationDir, const QString& userDataDir,
    const std::function<bool(const QString&)>& isWritableDir)
{
    QString named = environmentValue;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--program-dir") && i + 1 < arguments.size())
            named = arguments[++i];
        else if (arg.startsWith(QLatin1String("--program-dir=")))
            named = arg.mid(QStringLiteral("--program-dir=").size());
    }
    QString dir = named;
    if (dir.isEmpty()) {
        dir = applicationDir;
        const bool writable =
            isWritableDir ? isWritableDir(applicationDir) : writableDir(applicationDir);
        if (!writable && !userDataDir.isEmpty()) {
            QDir().mkpath(userDataDir);
            dir = userDataDir;
        }
    }
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return QDir::toNativeSeparators(dir).toStdString();
}

} // namespace lvk9::app
