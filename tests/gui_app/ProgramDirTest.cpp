#include "app/ProgramDir.h"

#include "TempDir.h"

#include <QDir>
#include <QTest>

using lvk9::app::resolveProgramDir;
using lvk9::test::TempDir;

class ProgramDirTest : public QObject {
    Q_OBJECT
private slots:
    void whereTheSettingsLive_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");  // "app", "data" or the named folder
        const QStringList none{QStringLiteral("lvk9")};
        QTest::newRow("portable copy") << false << none << QString() << QStringLiteral("app");
        QTest::newRow("installed") << true << none << QString() << QStringLiteral("data");
        QTest::newRow("installed, folder named")
            << true << (QStringList{QStringLiteral("lvk9"), QStringLiteral("--program-dir=/srv/lvk9")})
            << QString() << QStringLiteral("/srv/lvk9");
        QTest::newRow("installed, environment") << true << none << QStringLiteral("/srv/env")
                                                << QStringLiteral("/srv/env");
    }
    void whereTheSettingsLive()
    {
        QFETCH(bool, installed);
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        TempDir dir;
        const QString app = QString::fromStdString((dir.root() / "bin").string());
        const QString data = QString::fromStdString((dir.root() / "home" / "lvk9").string());
        QDir().mkpath(app);
        const auto writable = [&](const QString& d) { return d == app ? !installed : true; };
        const std::string got = resolveProgramDir(arguments, environment, app, data, writable);
        const QString want = expected == QLatin1String("app")    ? app
                             : expected == QLatin1String("data") ? data
                                                                 : expected;
        QCOMPARE(QString::fromStdString(got), want);
        // The data folder is made only when it is used.
        QCOMPARE(QDir(data).exists(), expected == QLatin1String("data"));
    }
};

QTEST_MAIN(ProgramDirTest)
#include "ProgramDirTest.moc"
