#pragma once

#include "dialogs/AboutTexts.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QUrl;

namespace lvk9::dialogs {

// Where the About box takes its texts from: the program's version resource and the build
// date. Tests put in their own.
struct AboutSource {
    std::optional<VersionResource> resource;
    std::string buildDate;
};

// The running program's own: the version from the project, the date of this build.
AboutSource programAboutSource();

// AboutBox, "О программе...": title, version with the build date, copyright and the maker's
// contacts, whose links open with the desktop's handler. Modal, made and destroyed by the main
// window's command.
class TAboutBox final : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // `openUrl` empty: QDesktopServices::openUrl.
    TAboutBox(QWidget* mainWindow, const QString& applicationTitle,
        AboutSource source = programAboutSource(), UrlOpener openUrl = {});
    ~TAboutBox() override;

public slots:
    void FormCreate();
    void LabelWWWClick();
    void LabelEMailClick(QLabel* clicked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* link(const char* name, const QString& text, const QString& hint, int x, int y);

    QString m_applicationTitle;
    AboutSource m_source;
    UrlOpener m_openUrl;

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* txtCopyright = nullptr;
    QLabel* LabelFax = nullptr;
    QLabel* Comments = nullptr;
    QLabel* LabelMulti = nullptr;
    QLabel* LabelSite = nullptr;
    QLabel* LabelWWW = nullptr;
    QLabel* LabelInfo = nullptr;
    QLabel* LabelEMail = nullptr;
    QLabel* LabelTech = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OKButton = nullptr;
};

} // namespace lvk9::dialogs
