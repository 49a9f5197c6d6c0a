#include "app/ProgramDir.h"
#include "platform/DataFolder.h"
#include "platform/Utf8Path.h"

#include "TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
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
        // The words "app" and "data" are mapped to the test's two folders; any other text is the
        // expected path itself.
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
        // The program folder is made beforehand; the data folder is not, so its creation can be
        // checked.
        const QString app = QString::fromStdString((dir.root() / "bin").string());
        const QString data = QString::fromStdString((dir.root() / "home" / "lvk9").string());
        QDir().mkpath(app);
        // The program folder counts as writable only for a portable copy; any other folder is
        // always writable.
        const auto writable = [&](const QString& d) { return d == app ? !installed : true; };
        const std::string got = resolveProgramDir(arguments, environment, app, data, writable);
        const QString want = expected == QLatin1String("app")    ? app
                             : expected == QLatin1String("data") ? data
                                                                 : expected;
        QCOMPARE(QString::fromStdString(got), want);
        // The data folder is made only when it is used.
        QCOMPARE(QDir(data).exists(), expected == QLatin1String("data"));
    }

    // lvk9-cli has no toolkit and computes the user's data folder itself; it must be the
    // folder the toolkit gives the window.
    void theConsoleToolTakesTheWindowsDataFolder_data()
    {
        QTest::addColumn<QByteArray>("xdgDataHome");
        QTest::addColumn<QByteArray>("home");
        QTest::newRow("XDG_DATA_HOME set") << QByteArray("/data/op") << QByteArray("/home/op");
        QTest::newRow("not set") << QByteArray() << QByteArray("/home/op");
        QTest::newRow("Cyrillic home") << QByteArray() << QByteArray("/home/оператор");
    }
    void theConsoleToolTakesTheWindowsDataFolder()
    {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QByteArray, home);
        const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        // A null QByteArray means the variable is removed, not set to empty.
        if (xdgDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdgDataHome);
        qputenv("HOME", home);
        // Qt builds AppDataLocation from the application name, so it must be set before asking.
        QCoreApplication::setApplicationName(QStringLiteral("lvk9"));
        const QString toolkit = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString core =
            QString::fromStdString(lvk9::platform::pathUtf8(lvk9::platform::userDataFolder()));
        // The environment is restored before QCOMPARE, which returns on failure and would
        // otherwise leave it changed.
        qputenv("XDG_DATA_HOME", oldXdg);
        qputenv("HOME", oldHome);
        QCOMPARE(core, toolkit);
    }
};

QTEST_MAIN(ProgramDirTest)
#include "ProgramDirTest.moc"
