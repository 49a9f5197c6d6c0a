/*
 * Builds the About box by hand at fixed pixel positions, draws its logo in code, and then lets
 * FormCreate replace the design texts with those made from the AboutSource. Clicks on the logo and
 * the three link labels reach the dialog through its event filter. Each click opens a URL through
 * the opener the caller passed in, or the desktop handler by default.
 */
#include "dialogs/About.h"

#include "dialogs/BuildInfo.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace lvk9::dialogs {
namespace {

constexpr int kClientWidth = 353;
constexpr int kClientHeight = 270;
constexpr int kHelpContext = 1;
constexpr int kFontPixelSize = 11;

// The maker's contacts: placeholders of our own.
constexpr const char* kWebAddress = "www.example.org";
constexpr const char* kMailGeneral = "info@example.org";
constexpr const char* kMailSupport = "support@example.org";
constexpr const char* kPhones = "(000) 000-00-01\n(000) 000-00-02\n(000) 000-00-03";
constexpr const char* kWebHint = "Перейти на сайт изготовителя";
constexpr const char* kMailHint = "Написать письмо";

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Draws a 74 by 44 rounded badge with a gradient, an orange polyline and the program's short name;
// the same pixmap serves as the window icon and as Image1.
QPixmap makeLogo()
{
    QPixmap logo(74, 44);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 44);
    fill.setColorAt(0, QColor(40, 90, 170));
    fill.setColorAt(1, QColor(15, 45, 110));
    p.setBrush(fill);
    p.setPen(QPen(QColor(10, 30, 80), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 73, 43), 6, 6);
    p.setPen(QPen(QColor(255, 140, 40), 2));
    p.drawLine(8, 33, 22, 33);
    p.drawLine(22, 33, 30, 24);
    p.drawLine(30, 24, 44, 24);
    p.drawLine(44, 24, 58, 33);
    p.drawLine(58, 33, 66, 33);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 2, 74, 20), Qt::AlignCenter, QStringLiteral("ЛВК-9"));
    return logo;
}

// adjustSize fits the label to its text after the move, so callers that need a fixed box resize it
// afterwards, as txtCopyright and Comments do.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

AboutSource programAboutSource()
{
    return {programVersionResource(), buildDate()};
}

// An empty opener is replaced by one that calls QDesktopServices::openUrl, so m_openUrl is never
// empty afterwards; the flags give a fixed-size box that stays on top, with only a title bar,
// system menu and close button.
TAboutBox::TAboutBox(QWidget* mainWindow, const QString& applicationTitle, AboutSource source,
    UrlOpener openUrl)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
              | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_applicationTitle(applicationTitle)
    , m_source(std::move(source))
    , m_openUrl(openUrl ? std::move(openUrl) : [](const QUrl& url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе..."));
    setProperty("helpContext", kHelpContext);
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    setFixedSize(kClientWidth, kClientHeight);
    const QPixmap logo = makeLogo();
    setWindowIcon(QIcon(logo));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 337, 201);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 8, 74, 44);
    Image1->setPixmap(logo);
    // Clicks on Image1 go through eventFilter just like LabelWWW and open the same web address.
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QString::fromUtf8(kWebHint));
    Image1->installEventFilter(this);

    ProductName = label(Panel1, "ProductName", QStringLiteral("Product Name"), 88, 8);
    Version = label(Panel1, "Version", QStringLiteral("Version"), 88, 40);
    txtCopyright = label(Panel1, "txtCopyright", QString(), 24, 64);
    txtCopyright->resize(194, 17);
    LabelFax = label(Panel1, "LabelFax", QStringLiteral("тел./факс."), 24, 88);
    Comments = label(Panel1, "Comments", QString::fromUtf8(kPhones), 88, 88);
    Comments->resize(96, 39);
    LabelMulti = label(Panel1, "LabelMulti", QStringLiteral("(многоканальный)"), 184, 88);
    LabelSite = label(Panel1, "LabelSite", QStringLiteral("Сайт:"), 24, 144);
    // link() places its label on Panel1, so it must be called after Panel1 exists.
    LabelWWW = link("LabelWWW", QString::fromUtf8(kWebAddress), QString::fromUtf8(kWebHint), 138, 144);
    LabelInfo = label(Panel1, "LabelInfo", QStringLiteral("Общие вопросы:"), 24, 160);
    LabelEMail = link("LabelEMail", QString::fromUtf8(kMailGeneral), QString::fromUtf8(kMailHint), 138, 160);
    LabelTech = label(Panel1, "LabelTech", QStringLiteral("Техподдержка:"), 24, 176);
    Label2 = link("Label2", QString::fromUtf8(kMailSupport), QString::fromUtf8(kMailHint), 138, 176);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(136, 228, 82, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Centres the box on the main window's geometry using integer halves; with no main window, the
    // toolkit's own placement stands.
    if (mainWindow) {
        const QRect main = mainWindow->geometry();
        move(main.x() + (main.width() - width()) / 2, main.y() + (main.height() - height()) / 2);
    }
    // FormCreate runs last because it rewrites labels that must already exist.
    FormCreate();
}

TAboutBox::~TAboutBox() = default;

// Builds a label the way label() does but underlined, blue and with a pointing cursor, and
// installs the dialog's event filter so its clicks reach eventFilter; adjustSize runs again after
// the font change.
QLabel* TAboutBox::link(const char* name, const QString& text, const QString& hint, int x, int y)
{
    QLabel* l = label(Panel1, name, text, x, y);
    QFont font = l->font();
    font.setUnderline(true);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(palette);
    l->adjustSize();
    l->setCursor(Qt::PointingHandCursor);
    l->setToolTip(hint);
    l->installEventFilter(this);
    return l;
}

void TAboutBox::FormCreate()
{
    const AboutTexts texts = makeAboutTexts(m_source.resource, m_source.buildDate,
        m_applicationTitle.toStdString(), designCopyright());
    setWindowTitle(qt(texts.caption));
    // The long application title wraps inside the panel rather than run past it.
    ProductName->setText(qt(texts.productName));
    ProductName->setWordWrap(true);
    // The width is the panel minus the 88-pixel left inset and an 8-pixel margin: 337 - 96 = 241
    // pixels wide by 30 high.
    ProductName->setGeometry(88, 8, Panel1->width() - 88 - 8, 30);
    Version->setText(qt(texts.version));
    Version->adjustSize();
    txtCopyright->setText(qt(texts.copyright));
    txtCopyright->resize(std::clamp(txtCopyright->sizeHint().width(), 194, Panel1->width() - 24 - 8), 17);
}

void TAboutBox::LabelWWWClick()
{
    // The label shows the bare address, so the scheme is added here.
    m_openUrl(QUrl(QStringLiteral("http://") + LabelWWW->text()));
}

void TAboutBox::LabelEMailClick(QLabel* clicked)
{
    // Both mail labels share this slot; the clicked label's own text supplies the address.
    m_openUrl(QUrl(QStringLiteral("mailto:") + clicked->text()));
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release counts as a click; returning true keeps the label from handling
    // it further, and every other event goes to QDialog's filter.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == LabelWWW || watched == Image1) {
            LabelWWWClick();
            return true;
        }
        if (watched == LabelEMail || watched == Label2) {
            LabelEMailClick(static_cast<QLabel*>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lvk9::dialogs
