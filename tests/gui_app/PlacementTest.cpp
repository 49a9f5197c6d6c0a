// The main window's placement on a screen whose windows have a frame.
#include "app/Main.h"
#include "platform/SettingsFile.h"

#include "MainWindowRig.h"
#include "TempDir.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using lvk9::test::MainWindowRig;
using lvk9::test::TempDir;

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives stored settings bytes and the frame rectangle the window must occupy.
    void storedPlaceIsTheOuterFrame_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("inside the screen")
            << QByteArray("[FormMain]\r\nLeft=20\r\nTop=30\r\nWidth=610\r\nHeight=450\r\n")
            << QRect(20, 30, 610, 450);
        // Full screen height: the status bar stays on the screen.
        QTest::newRow("full height")
            << QByteArray("[FormMain]\r\nLeft=0\r\nTop=0\r\nWidth=700\r\nHeight=768\r\n")
            << QRect(0, 0, 700, 768);
    }
    void storedPlaceIsTheOuterFrame()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QRect, frame);
        // The test's screen must be 1024×768 for the expected rectangles.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
        TempDir dir;
        dir.write("LVK-9.ini", stored.toStdString());
        MainWindowRig rig(dir.root().string());
        rig.dialogs.answerMessage(lvk9::platform::MsgResult::Ignore);
        rig.start();
        lvk9::app::TForm1& f = *rig.form;
        // The frame is known only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The platform gives this screen's windows a frame.
        QVERIFY(f.frameGeometry().height() > f.geometry().height());
        // The stored Left, Top, Width and Height describe the outer frame, not the client area
        // inside it.
        QCOMPARE(f.frameGeometry(), frame);
        // For the full-height row the bottom edge is 0+768−1 = 767, still on the screen.
        QVERIFY(f.frameGeometry().bottom() < 768);

        rig.button("SpeedButtonExit")->click();
        QCOMPARE(rig.exitCode, std::optional<int>(0));
        lvk9::platform::SettingsFile file(dir.path("LVK-9.ini"));
        // On exit, the same frame values are written back, so a stored placement survives a round
        // trip unchanged.
        QCOMPARE(file.readInt("FormMain", "Left", -1), frame.x());
        QCOMPARE(file.readInt("FormMain", "Top", -1), frame.y());
        QCOMPARE(file.readInt("FormMain", "Width", -1), frame.width());
        QCOMPARE(file.readInt("FormMain", "Height", -1), frame.height());
    }
};

QTEST_MAIN(PlacementTest)
#include "PlacementTest.moc"
