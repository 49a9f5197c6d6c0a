/*
 * Shows the active channel's temperature and setpoint curves in a separate top-level window.
 * Swatches, width spinners and a points box set the colours, line widths and markers. The
 * constructor builds the controls, subscribes GraphicFill to model notifications and runs
 * FormCreate, which restores placement and options from m_settings. Each option change writes its
 * one setting and redraws through GraphicFill; GraphLoading keeps those writes from happening
 * while FormCreate fills the controls. Placement is saved on close and print settings after the
 * print dialog, while the zoom buttons and the wheel keep ZoomFactor in step with the chart's
 * zoom.
 */
#include "graph/Grahpic.h"

#include "app/ProgramModel.h"
#include "platform/QtDialogs.h"
#include "widgets/chart/ChartPrintDialog.h"
#include "widgets/chart/ChartWidget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>

#include <algorithm>

namespace lvk9::graph {
namespace {

constexpr int kDesignWidth = 550;
constexpr int kDesignHeight = 350;
constexpr int kMinimumWidth = 500;
constexpr int kMinimumHeight = 330;
constexpr int kHelpContext = 4;
constexpr int kFontPixelSize = 11;
constexpr int kGroupWidth = 154;
constexpr int kGroupHeight = 132;
constexpr int kGroupTop = 4;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonsTop = kGroupTop + kGroupHeight + 8;
constexpr int kButtonPitch = 31;
constexpr const char* kCopiedMessage = "Данные скопированы в буфер обмена Windows";

// One chooser serves every window. It is kept in a function-local static so setColorChooser can
// replace it, and the default returns no colour when the dialog is cancelled.
TfrmGraphic::ColorChooser& colorChooser()
{
    static TfrmGraphic::ColorChooser chooser = [](const QColor& initial, QWidget* parent)
        -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(initial, parent);
        if (!color.isValid())
            return std::nullopt;
        return color;
    };
    return chooser;
}

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

app::ScreenSize screenOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    // Without a screen, a 1024 by 768 area is assumed.
    const QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    return {r.width(), r.height()};
}

chart::Color buttonFace(const QWidget& widget)
{
    // The style's button colour, passed to resolveColor together with each stored colour value.
    return chart::fromQColor(widget.style()->standardPalette().color(QPalette::Button));
}

QSpinBox* widthSpin(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(0, app::kGraphicWidthMax);
    // The width changes by the arrows only.
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    // StrongFocus lets the spinner take focus by click or Tab, so the keyboard arrows still change
    // the read-only field.
    spin->setFocusPolicy(Qt::StrongFocus);
    spin->resize(38, 21);
    return spin;
}

QFrame* swatch(QWidget* parent, const char* name)
{
    // A raised panel filled with its palette Window colour. paintSwatch sets that colour, and
    // eventFilter turns a press on the panel into a colour choice.
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    panel->resize(28, 18);
    return panel;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    // adjustSize fits the label to its text at the given position.
    l->adjustSize();
    return l;
}

std::string cellText(const std::string& text)
{
    // A readout cell that is empty after trimming shows "-".
    const std::string t = trimmed(text);
    return t.empty() ? "-" : t;
}

} // namespace

void TfrmGraphic::setColorChooser(ColorChooser chooser)
{
    // Affects every window, present and later ones, since the chooser is shared.
    colorChooser() = std::move(chooser);
}

TfrmGraphic::TfrmGraphic(app::ProgramModel& model, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window)
    , m_model(model)
    , m_mainWindow(mainWindow)
    , m_settings(model)
{
    setObjectName(QStringLiteral("frmGraphic"));
    // The window is deleted after it closes, so closeEvent is the last point at which placement
    // can be saved.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral(" "));
    setProperty("helpContext", kHelpContext);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(kFontPixelSize);
    setFont(designFont);
    // The design size is set before FormCreate reads the placement, which receives this rectangle
    // as its default.
    resize(kDesignWidth, kDesignHeight);
    // The controls must exist before FormCreate fills them, and the subscriptions are live before
    // the first drawing.
    buildControls();
    subscribeToModel();
    FormCreate();
}

TfrmGraphic::~TfrmGraphic() = default;

void TfrmGraphic::buildControls()
{
    // Builds the chart, the option group and the button column at fixed positions; FormResize
    // later moves only their left edges and sets the chart's size.
    Graph1 = new chart::ChartWidget(this);
    Graph1->setObjectName(QStringLiteral("Graph1"));
    Graph1->setSaveAsOffered(true);
    // The chart's wheel, undo-zoom and save requests come back here, so ZoomFactor and the save
    // dialog belong to this window.
    connect(Graph1, &chart::ChartWidget::wheelTurned, this, &TfrmGraphic::Graph1MouseWheel);
    connect(Graph1, &chart::ChartWidget::zoomUndone, this, &TfrmGraphic::Graph1UndoZoom);
    // Moving over the chart shows the row nearest the pointer's x, and leaving the chart clears
    // the readout.
    connect(Graph1, &chart::ChartWidget::pointerMoved, this,
        [this](double x, double) { showReadout(x); });
    connect(Graph1, &chart::ChartWidget::pointerLeft, this, [this] { Graph1->setReadout({}); });
    connect(Graph1, &chart::ChartWidget::saveAsRequested, this, &TfrmGraphic::saveChartAs);

    GroupBox1 = new QGroupBox(QStringLiteral("Цвет и толщина графиков"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->resize(kGroupWidth, kGroupHeight);

    label(GroupBox1, QStringLiteral("Температура"), 6, 22);
    PanelT = swatch(GroupBox1, "PanelT");
    PanelT->move(80, 20);
    CSpinEditT = widthSpin(GroupBox1, "CSpinEditT");
    CSpinEditT->move(112, 19);

    label(GroupBox1, QStringLiteral("Задание"), 6, 46);
    PanelContr = swatch(GroupBox1, "PanelContr");
    PanelContr->move(80, 44);
    CSpinEditContr = widthSpin(GroupBox1, "CSpinEditContr");
    CSpinEditContr->move(112, 43);

    label(GroupBox1, QStringLiteral("Линии сетки"), 6, 70);
    CSpinEditGrid = widthSpin(GroupBox1, "CSpinEditGrid");
    CSpinEditGrid->move(112, 67);

    label(GroupBox1, QStringLiteral("Цвет фона"), 6, 94);
    PanelBackColor = swatch(GroupBox1, "PanelBackColor");
    PanelBackColor->move(80, 92);

    CheckBoxPoints = new QCheckBox(QStringLiteral("Точки на графиках"), GroupBox1);
    CheckBoxPoints->setObjectName(QStringLiteral("CheckBoxPoints"));
    CheckBoxPoints->move(6, 111);
    CheckBoxPoints->adjustSize();

    // Presses on the three swatches are caught in eventFilter.
    for (QFrame* panel : {PanelT, PanelContr, PanelBackColor})
        panel->installEventFilter(this);
    connect(CSpinEditT, &QSpinBox::valueChanged, this, &TfrmGraphic::CSpinEditTChange);
    connect(CSpinEditContr, &QSpinBox::valueChanged, this, &TfrmGraphic::CSpinEditContrChange);
    connect(CSpinEditGrid, &QSpinBox::valueChanged, this, &TfrmGraphic::CSpinEditGridChange);
    connect(CheckBoxPoints, &QCheckBox::clicked, this, &TfrmGraphic::CheckBoxPointsClick);

    // The buttons stack in one column 31 pixels apart, starting just below the group box. For
    // example, row 2 sits at 4 + 132 + 8 + 62 = 206.
    const auto button = [this](const char* name, const QString& text, int row) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->resize(kButtonWidth, kButtonHeight);
        b->move(0, kButtonsTop + row * kButtonPitch);
        return b;
    };
    btnOK = button("btnOK", QStringLiteral("OK"), 0);
    btnPrint = button("btnPrint", QStringLiteral("Печатать"), 1);
    ButtonClipboard = button("ButtonClipboard", QStringLiteral("Копировать"), 2);
    ButtonZoomIn = button("ButtonZoomIn", QStringLiteral("Увеличить"), 3);
    ButtonZoomOut = button("ButtonZoomOut", QStringLiteral("Уменьшить"), 4);
    connect(btnOK, &QPushButton::clicked, this, &TfrmGraphic::btnOKClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmGraphic::btnPrintClick);
    connect(ButtonClipboard, &QPushButton::clicked, this, &TfrmGraphic::ButtonClipboardClick);
    connect(ButtonZoomIn, &QPushButton::clicked, this, &TfrmGraphic::ButtonZoomInClick);
    connect(ButtonZoomOut, &QPushButton::clicked, this, &TfrmGraphic::ButtonZoomOutClick);
}

void TfrmGraphic::subscribeToModel()
{
    app::Notifications& n = m_model.notifications();
    // Each of these four notifications redraws the whole graph; m_subscriptions keeps them alive
    // with the window.
    m_subscriptions.push_back(n.processShown.subscribe([this](const app::ProcessShown&) { GraphicFill(); }));
    m_subscriptions.push_back(n.channelDecoded.subscribe([this](const app::ChannelDecoded&) { GraphicFill(); }));
    m_subscriptions.push_back(n.headerFlagsChanged.subscribe([this](const app::HeaderFlagsChanged&) { GraphicFill(); }));
    m_subscriptions.push_back(n.firmsChanged.subscribe([this](const app::FirmsChanged&) { GraphicFill(); }));
}

void TfrmGraphic::FormCreate()
{
    ZoomFactor = 1.0;
    // While GraphLoading is true the change handlers return at once, so filling the controls below
    // neither writes settings nor redraws.
    GraphLoading = true;

    // Without a main window, the placement is judged against the whole screen.
    const app::WindowRect main = m_mainWindow
        ? app::WindowRect{m_mainWindow->x(), m_mainWindow->y(), m_mainWindow->width(), m_mainWindow->height()}
        : app::WindowRect{0, 0, screenOf(*this).width, screenOf(*this).height};
    const app::WindowPlacement placement =
        m_settings.readPlacement({x(), y(), width(), height()}, main, screenOf(*this));
    resize(placement.rect.width, placement.rect.height);
    move(placement.rect.left, placement.rect.top);

    // Colours stay as stored integers and are resolved against the button face only when painted
    // or drawn.
    const app::GraphicOptions o = m_settings.readOptions();
    CSpinEditT->setValue(o.OnT);
    CSpinEditContr->setValue(o.OnContr);
    m_colorT = o.ColorT;
    m_colorContr = o.ColorContr;
    CSpinEditGrid->setValue(o.Grid);
    m_backColor = o.BackColor;
    CheckBoxPoints->setChecked(o.Points);
    paintSwatch(PanelT, m_colorT);
    paintSwatch(PanelContr, m_colorContr);
    applyBackColor();

    // Layout and the first drawing happen before the window is shown, while GraphLoading is still
    // set.
    FormResize();
    GraphicFill();
    GraphLoading = false;
    if (placement.maximized)
        showMaximized();
    else
        show();
}

void TfrmGraphic::FormResize()
{
    // Clamping runs only for a visible window that is not maximized; the layout below always runs.
    if (!(windowState() & Qt::WindowMaximized) && isVisible()) {
        const app::ScreenSize screen = screenOf(*this);
        QRect g = geometry();
        g.setWidth(std::min(g.width(), screen.width));
        g.setHeight(std::min(g.height(), screen.height));
        int top = g.top();
        // A window that starts below the screen is pulled up so its bottom meets the screen's
        // bottom, and one above the screen is moved to 0. For example, with a screen height of
        // 768, a window height of 350 and a top of 800, the top becomes 418.
        if (top > screen.height)
            top = screen.height - g.height();
        else if (top < 0)
            top = 0;
        int left = g.left();
        if (left > screen.width)
            left = screen.width - g.width();
        else if (left < 0)
            left = 0;
        // resize raises resizeEvent and so FormResize again; that nested pass finds the size
        // already clamped and does not resize again.
        if (g.size() != size())
            resize(g.size());
        if (left != x() || top != y())
            move(left, top);
    }
    // layoutGraphic derives the group box and button left edges and the chart size from the window
    // size; a negative chart width is shown as 0.
    const GraphLayout l = layoutGraphic(width(), height(), kGroupWidth,
        {btnOK->width(), btnPrint->width(), ButtonClipboard->width(), ButtonZoomIn->width(),
            ButtonZoomOut->width()});
    GroupBox1->move(l.groupLeft, kGroupTop);
    const std::array<QPushButton*, 5> buttons{btnOK, btnPrint, ButtonClipboard, ButtonZoomIn, ButtonZoomOut};
    for (std::size_t k = 0; k < buttons.size(); ++k)
        buttons[k]->move(l.buttonLefts[k], buttons[k]->y());
    Graph1->setGeometry(0, 0, std::max(0, l.chartWidth), l.chartHeight);
}

GraphOptions TfrmGraphic::options() const
{
    // Widths and the points flag come straight from the controls. The colours are resolved here,
    // so drawing always gets actual colours.
    GraphOptions o;
    o.temperatureWidth = CSpinEditT->value();
    o.setpointWidth = CSpinEditContr->value();
    o.gridWidth = CSpinEditGrid->value();
    o.points = CheckBoxPoints->isChecked();
    const chart::Color face = buttonFace(*this);
    o.temperatureColor = resolveColor(m_colorT, face);
    o.setpointColor = resolveColor(m_colorContr, face);
    o.background = resolveColor(m_backColor, face);
    return o;
}

void TfrmGraphic::GraphicFill()
{
    // An active channel outside 0..7 is drawn as the nearest valid one. m_drawnChannel remembers
    // it so the readout reads the same table.
    const int c = std::clamp(m_model.activeChannel(), 0, 7);
    m_drawnChannel = c;
    const app::ChannelState& state = m_model.channel(c);
    std::vector<std::string> timeCells;
    std::string dateText;
    // With no table, the time cells are empty and the date is blank, but the curves are still
    // drawn.
    if (state.table) {
        timeCells.reserve(state.table->rows.size());
        for (const process::ProcessTableRow& row : state.table->rows)
            timeCells.push_back(trimmed(row.time));
        if (!state.table->rows.empty())
            dateText = trimmed(state.table->rows.front().date);
    }
    const process::ChannelCurves& curves =
        m_model.blockData().channels[static_cast<std::size_t>(c)].curves;
    const GraphOptions o = options();
    // m_drawn keeps what was drawn, for nearestRow in showReadout.
    m_drawn = graph::GraphicFill(timeCells, curves, o);
    // The title names the tab drawn, as the chamber title of its table.
    const std::string chamber = m_model.chamberTitles()[static_cast<std::size_t>(c)];
    auto title = ComposeGraphTitle(m_model.headerFlags(), m_model.currentFirmName(), chamber,
        dateText, trimmed(state.comment));
    Graph1->setContent(graphContent(m_drawn, std::move(title), o));
}

void TfrmGraphic::paintSwatch(QFrame* panel, std::int32_t stored)
{
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, chart::toQColor(resolveColor(stored, buttonFace(*this))));
    panel->setPalette(p);
}

void TfrmGraphic::applyBackColor()
{
    paintSwatch(PanelBackColor, m_backColor);
    // The window's own background takes the chart background colour too.
    QPalette p = palette();
    p.setColor(QPalette::Window, chart::toQColor(resolveColor(m_backColor, buttonFace(*this))));
    setPalette(p);
    setAutoFillBackground(true);
}

void TfrmGraphic::btnOKClick()
{
    close();
}

void TfrmGraphic::closeEvent(QCloseEvent* event)
{
    // The maximized flag and the current geometry are saved; FormCreate restores both.
    app::WindowPlacement placement;
    placement.maximized = (windowState() & Qt::WindowMaximized) != 0;
    placement.rect = {x(), y(), width(), height()};
    m_settings.writePlacement(placement);
    event->accept();
}

void TfrmGraphic::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TfrmGraphic::btnPrintClick()
{
    // The dialog starts with the stored margins and resolution. Whatever it holds when closed is
    // written back, whichever way it was closed.
    const app::GraphicPrintSettings stored = m_settings.readPrint();
    chart::ChartPrintDialog preview(*Graph1,
        {stored.PrintTopMargin, stored.PrintBottomMargin, stored.PrintLeftMargin,
            stored.PrintRightMargin, stored.PrintResolution},
        this);
    preview.exec();
    const chart::PrintSettings s = preview.settings();
    m_settings.writePrint({s.topMargin, s.bottomMargin, s.leftMargin, s.rightMargin, s.resolution});
}

void TfrmGraphic::ButtonClipboardClick()
{
    // The message box follows the copy whatever the copy's outcome.
    Graph1->copyToClipboard();
    platform::MessageBoxRequest request;
    request.text = kCopiedMessage;
    request.buttons = platform::MsgButtons::Ok;
    request.icon = platform::MsgIcon::Information;
    request.parent = platform::dialogParentOf(this);
    m_model.host().dialogs().messageBox(request);
}

void TfrmGraphic::ButtonZoomInClick()
{
    Graph1->zoomPercent(kZoomInPercent);
    // ZoomFactor follows the chart's zoom by multiplication, so wheelAction can judge the current
    // level.
    ZoomFactor *= kZoomInFactor;
}

void TfrmGraphic::ButtonZoomOutClick()
{
    Graph1->zoomPercent(kZoomOutPercent);
    ZoomFactor *= kZoomOutFactor;
}

void TfrmGraphic::Graph1MouseWheel(int delta, bool* handled)
{
    *handled = true;
    // The wheel is reported handled even when wheelAction gives None, so the chart never applies
    // it on its own.
    switch (wheelAction(ZoomFactor, delta)) {
    case WheelAction::ZoomIn: ButtonZoomInClick(); break;
    case WheelAction::ZoomOut: ButtonZoomOutClick(); break;
    case WheelAction::None: break;
    }
}

void TfrmGraphic::Graph1UndoZoom()
{
    // After the chart undoes its zoom, the factor starts again from 1.
    ZoomFactor = 1.0;
}

bool TfrmGraphic::chooseColor(QFrame* panel, std::int32_t& stored, app::GraphicOption key)
{
    // The swatch looks pressed while the chooser is open.
    panel->setFrameShadow(QFrame::Sunken);
    const QColor initial = chart::toQColor(resolveColor(stored, buttonFace(*this)));
    const std::optional<QColor> chosen = colorChooser()(initial, this);
    panel->setFrameShadow(QFrame::Raised);
    if (!chosen)
        return false;
    // A chosen colour is stored in the integer form the settings keep and written at once; on
    // cancel, stored keeps its old value.
    stored = static_cast<std::int32_t>(toColorref(chart::fromQColor(*chosen)));
    m_settings.write(key, stored);
    return true;
}

void TfrmGraphic::PanelTMouseDown()
{
    // Repaint and redraw happen only when a colour was chosen.
    if (chooseColor(PanelT, m_colorT, app::GraphicOption::ColorT)) {
        paintSwatch(PanelT, m_colorT);
        GraphicFill();
    }
}

void TfrmGraphic::PanelContrMouseDown()
{
    if (chooseColor(PanelContr, m_colorContr, app::GraphicOption::ColorContr)) {
        paintSwatch(PanelContr, m_colorContr);
        GraphicFill();
    }
}

void TfrmGraphic::PanelBackColorMouseDown()
{
    if (chooseColor(PanelBackColor, m_backColor, app::GraphicOption::BackColor)) {
        // applyBackColor repaints both the swatch and the window background.
        applyBackColor();
        GraphicFill();
    }
}

void TfrmGraphic::CSpinEditTChange()
{
    // Skipped while FormCreate fills the controls.
    if (GraphLoading)
        return;
    // Each spinner writes only its own setting before redrawing.
    m_settings.write(app::GraphicOption::OnT, CSpinEditT->value());
    GraphicFill();
}

void TfrmGraphic::CSpinEditContrChange()
{
    if (GraphLoading)
        return;
    m_settings.write(app::GraphicOption::OnContr, CSpinEditContr->value());
    GraphicFill();
}

void TfrmGraphic::CSpinEditGridChange()
{
    if (GraphLoading)
        return;
    m_settings.write(app::GraphicOption::Grid, CSpinEditGrid->value());
    GraphicFill();
}

void TfrmGraphic::CheckBoxPointsClick()
{
    if (GraphLoading)
        return;
    // Stored as 1 or 0.
    m_settings.write(app::GraphicOption::Points, CheckBoxPoints->isChecked() ? 1 : 0);
    GraphicFill();
}

bool TfrmGraphic::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on the swatches are consumed; every other event goes on to QWidget.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == PanelT) {
            PanelTMouseDown();
            return true;
        }
        if (watched == PanelContr) {
            PanelContrMouseDown();
            return true;
        }
        if (watched == PanelBackColor) {
            PanelBackColorMouseDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmGraphic::showReadout(double x)
{
    // The nearest row of the drawn data is checked against the current table of the drawn channel.
    // The table may have changed since the drawing, and any mismatch clears the readout.
    const auto row = nearestRow(m_drawn, x);
    const app::ChannelState& state = m_model.channel(m_drawnChannel);
    if (!row || !state.table || *row >= state.table->rows.size()) {
        Graph1->setReadout({});
        return;
    }
    const process::ProcessTableRow& r = state.table->rows[*row];
    // Shows the row's time, temperature and setpoint, each as "-" when blank.
    Graph1->setReadout(QStringLiteral("%1\nТемпература: %2\nЗадание: %3")
                           .arg(qt(cellText(r.time)), qt(cellText(r.temperature)),
                               qt(cellText(r.setpoint))));
}

void TfrmGraphic::saveChartAs()
{
    platform::FileDialogRequest request;
    request.title = "Сохранить как";
    request.filter = "Рисунок PNG (*.png)|*.png|Рисунок SVG (*.svg)|*.svg|Документ PDF (*.pdf)|*.pdf";
    request.filterIndex = 1;
    request.parent = platform::dialogParentOf(this);
    const auto answer = m_model.host().dialogs().getSaveFileName(request);
    if (!answer)
        return;
    QString path = QString::fromStdString(answer->path);
    // Filters 1, 2 and 3 map to png, svg and pdf.
    static const std::array<const char*, 3> kSuffixes = {"png", "svg", "pdf"};
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Only png, svg or pdf, in any letter case, are kept as typed; otherwise the chosen filter's
    // suffix is appended. For example, "chart" with filter 2 gives "chart.svg", and "a.jpg" with
    // filter 1 gives "a.jpg.png".
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")
        && suffix != QLatin1String("pdf")) {
        // Clamping keeps any filter index inside the three suffixes.
        const int index = std::clamp(answer->filterIndex, 1, 3) - 1;
        path += QLatin1Char('.') + QLatin1String(kSuffixes[static_cast<std::size_t>(index)]);
    }
    if (Graph1->saveToFile(path))
        return;
    // On failure the message names the full path that was tried.
    platform::MessageBoxRequest failed;
    failed.text = "Не удалось записать файл " + path.toStdString();
    failed.buttons = platform::MsgButtons::Ok;
    failed.icon = platform::MsgIcon::Error;
    failed.parent = platform::dialogParentOf(this);
    m_model.host().dialogs().messageBox(failed);
}

} // namespace lvk9::graph
