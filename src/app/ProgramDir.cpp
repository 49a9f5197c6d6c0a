#include "app/ProgramDir.h"

#include <QDir>

namespace lvk9::app {

std::string resolveProgramDir(const QStringList& arguments, const QString& environmentValue,
    const QString& applicationDir)
{
    QString dir = applicationDir;
    if (!environmentValue.isEmpty())
        dir = environmentValue;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--program-dir") && i + 1 < arguments.size())
            dir = arguments[++i];
        else if (arg.startsWith(QLatin1String("--program-dir=")))
            dir = arg.mid(QStringLiteral("--program-dir=").size());
    }
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return QDir::toNativeSeparators(dir).toStdString();
}

} // namespace lvk9::app
