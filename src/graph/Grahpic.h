#pragma once

#include "app/GraphicSettings.h"
#include "app/Signal.h"
#include "graph/GraphicFill.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace lvk9::app {
class ProgramModel;
}
namespace lvk9::chart {
class ChartWidget;
}

namespace lvk9::graph {

// frmGraphic: the process of the main window's active tab as temperature and setpoint against
// time, with the user's colours, widths, grid and point marks; zoom, print, copy. Modeless;
// several may be open; it deletes itself when closed. It reads the model at every redraw and
// redraws when the model says the process, the header flags or the firm changed.
class TfrmGraphic final : public QWidget {
    Q_OBJECT
public:
    // Asks for a colour, starting from `initial`; none when the user cancels. Tests replace it.
    using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
    static void setColorChooser(ColorChooser chooser);

    // Creates the window on `mainWindow` (for its placement) and shows it: FormCreate.
    TfrmGraphic(app::ProgramModel& model, QWidget* mainWindow);
    ~TfrmGraphic() override;

    double zoomFactor() const { return ZoomFactor; }
    chart::ChartWidget& chart() const { return *Graph1; }

public slots:
    void FormCreate();
    void FormResize();
    void GraphicFill();
    void btnOKClick();
    void btnPrintClick();
    void ButtonClipboardClick();
    void ButtonZoomInClick();
    void ButtonZoomOutClick();
    void Graph1MouseWheel(int delta, bool* handled);
    void Graph1UndoZoom();
    void PanelTMouseDown();
    void PanelContrMouseDown();
    void PanelBackColorMouseDown();
    void CSpinEditTChange();
    void CSpinEditContrChange();
    void CSpinEditGridChange();
    void CheckBoxPointsClick();
    void saveChartAs();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void subscribeToModel();
    GraphOptions options() const;
    void paintSwatch(QFrame* panel, std::int32_t stored);
    void applyBackColor();
    bool chooseColor(QFrame* panel, std::int32_t& stored, app::GraphicOption key);
    void showReadout(double x);

    app::ProgramModel& m_model;
    QWidget* m_mainWindow;
    app::GraphicSettings m_settings;
    std::vector<app::Subscription> m_subscriptions;
    GraphSeries m_drawn;
    int m_drawnChannel = 0;

    double ZoomFactor = 1.0;
    bool GraphLoading = false;
    std::int32_t m_colorT = 255;
    std::int32_t m_colorContr = 16711680;
    std::int32_t m_backColor = app::kButtonFaceColor;

    chart::ChartWidget* Graph1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QFrame* PanelT = nullptr;
    QFrame* PanelContr = nullptr;
    QFrame* PanelBackColor = nullptr;
    QSpinBox* CSpinEditT = nullptr;
    QSpinBox* CSpinEditContr = nullptr;
    QSpinBox* CSpinEditGrid = nullptr;
    QCheckBox* CheckBoxPoints = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* ButtonClipboard = nullptr;
    QPushButton* ButtonZoomIn = nullptr;
    QPushButton* ButtonZoomOut = nullptr;
};

} // namespace lvk9::graph
