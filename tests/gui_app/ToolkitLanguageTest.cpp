/*
 * Checks that the toolkit's own button captions in message boxes come out in Russian whatever the
 * desktop locale, and whether or not translation files are found. startUpQuestion runs the main
 * window once in a scratch folder to capture the real start-up question. buttonTextsOf shows a
 * request through the Qt dialog layer and reads the buttons back from a timer while the box is
 * open. removeTranslators runs after every test and data row so that a translator installed by one
 * does not carry into the next.
 */
#include "app/Translations.h"
#include "platform/QtDialogs.h"

#include "MainWindowRig.h"
#include "TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <QTest>

#include <algorithm>
#include <functional>

using lvk9::app::ToolkitLanguage;
using lvk9::platform::MsgButtons;
using lvk9::platform::MsgResult;

namespace {

// The start-up question about the configured port, as the program asks it.
lvk9::platform::MessageBoxRequest startUpQuestion()
{
    lvk9::test::TempDir dir;
    lvk9::test::MainWindowRig rig(dir.root().string());
    // The scripted Ignore lets start() return without a person; the request is still recorded and
    // taken from the front below.
    rig.dialogs.answerMessage(MsgResult::Ignore);
    rig.start();
    const auto& asked = rig.dialogs.messageRequests();
    if (asked.empty())
        throw std::logic_error("the start-up asked nothing");
    return asked.front();
}

// Shows `request` in the toolkit's message box and returns its buttons' texts, then presses one.
QStringList buttonTextsOf(const lvk9::platform::MessageBoxRequest& request)
{
    QStringList texts;
    // The lambda reschedules itself every 10 ms until a QMessageBox is the active modal widget,
    // because the zero-delay shot may fire before messageBox has opened the box; it captures
    // itself by reference, which holds because messageBox blocks until the click below.
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, look);
            return;
        }
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
        // Clicking a button ends the box's modal loop, so messageBox returns and the collected
        // texts can be handed back.
        box->buttons().front()->click();
    };
    QTimer::singleShot(0, look);
    lvk9::platform::QtDialogs dialogs;
    dialogs.messageBox(request);
    return texts;
}

void removeTranslators()
{
    // Only translators parented directly to the application are found; deleting a QTranslator also
    // uninstalls it.
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
        delete t;
}

} // namespace

class ToolkitLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { removeTranslators(); }

    void startUpQuestionAsksInRussian_data()
    {
        // The ToolkitLanguage result is stored as int because the enum is not registered as a test
        // data type.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<int>("expected");
        const auto file = int(ToolkitLanguage::File);
        // Every row with files expects File, even the English and C locales, so Russian is chosen
        // regardless of locale; without files the result is Fallback, yet the texts must still
        // read Russian.
        QTest::newRow("Russian desktop") << QLocale(QLocale::Russian, QLocale::Russia) << true << file;
        QTest::newRow("English desktop") << QLocale(QLocale::English, QLocale::UnitedStates) << true << file;
        QTest::newRow("no locale") << QLocale::c() << true << file;
        QTest::newRow("no translation files") << QLocale(QLocale::Russian, QLocale::Russia) << false
                                              << int(ToolkitLanguage::Fallback);
    }
    void startUpQuestionAsksInRussian()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, withFiles);
        QFETCH(int, expected);
        const lvk9::platform::MessageBoxRequest question = startUpQuestion();
        // The sorted three texts below only make sense for an Abort/Retry/Ignore request, so that
        // is checked first.
        QCOMPARE(question.buttons, MsgButtons::AbortRetryIgnore);
        const QStringList folders = withFiles ? lvk9::app::toolkitTranslationFolders({})
                                              : QStringList{QStringLiteral("/nonexistent-translations")};
        QCOMPARE(int(lvk9::app::installToolkitTranslations(*qApp, locale, folders)), expected);
        QStringList texts = buttonTextsOf(question);
        // Sorting makes the comparison independent of the order the style lays the buttons out.
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("Повторить"), QStringLiteral("Прервать"),
                            QStringLiteral("Пропустить")}));
    }

    void withoutFilesYesNoCancelReadInRussian()
    {
        // A folder that does not exist forces the Fallback path; Yes and No keep their '&'
        // mnemonics in the expected texts, Cancel has none.
        lvk9::app::installToolkitTranslations(*qApp, QLocale(QLocale::Russian, QLocale::Russia),
            {QStringLiteral("/nonexistent-translations")});
        lvk9::platform::MessageBoxRequest request;
        request.text = "?";
        request.buttons = MsgButtons::YesNoCancel;
        QStringList texts = buttonTextsOf(request);
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("&Да"), QStringLiteral("&Нет"),
                            QStringLiteral("Отмена")}));
    }
};

// QTEST_MAIN builds the QApplication that qApp and the modal boxes need.
QTEST_MAIN(ToolkitLanguageTest)
#include "ToolkitLanguageTest.moc"
