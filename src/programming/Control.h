#pragma once

#include "app/ProgrammeCommands.h"
#include "programming/ParamBlock.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace lvk9::app {
class ProgramModel;
}
namespace lvk9::chart {
class ChartWidget;
}

namespace lvk9::programming {

// frmControl, "Управление термообработкой (программирование)": reads the programme of one
// chamber, lets it be edited within ProgrammeLimits with two previews, and writes it back.
// Its ParamBlock always holds what the controls show. Modeless; reads the chosen chamber as
// soon as it opens; deleted when closed.
class TfrmControl final : public QWidget {
    Q_OBJECT
public:
    // Creates the window on the main window, shows it and reads at once: FormCreate.
    TfrmControl(app::ProgramModel& model, QWidget* mainWindow);
    ~TfrmControl() override;

    const ParamBlock& paramBlock() const { return m_params; }
    bool programmeModified() const { return ProgrammeModified; }
    bool exchangeBusy() const { return ExchangeBusy; }

public slots:
    void BitBtnReadClick();
    void BitBtnWriteClick();
    void ComboBoxRS485NumChange();
    void MaskEdit_t1Change();
    void ComboBoxPeriodicityChange();
    void ButtonAutoStartOffClick();
    void ComboBoxWarmModeChange();
    void ComboBoxCoolModeChange();
    void MaskEditHystChange();
    void MaskEditPeriodDigitChange();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void FormCreate();
    void RefreshProgrammeView();
    void drawDerivedViews();
    void drawHeatingPreview(int mode);
    void periodicityView();
    void showProgramme(const ParamBlock& p);
    void storeStart();
    void storeModeFlags();
    void setModified(bool modified);
    void BeginExchange();
    void EndExchange();
    QString rateText(double rate) const;

    app::ProgramModel& m_model;
    app::ControlSettings m_settings;
    ParamBlock m_params;
    bool ProgrammeModified = false;
    bool ExchangeBusy = false;
    bool m_closePending = false;

    QComboBox* ComboBoxRS485Num = nullptr;
    QComboBox* ComboBoxCameraNum = nullptr;
    QPushButton* BitBtnRead = nullptr;
    QPushButton* BitBtnWrite = nullptr;
    QGroupBox* GroupBoxProcDefinition = nullptr;
    QLineEdit* MaskEdit_t1 = nullptr;
    QLineEdit* MaskEdit_t2 = nullptr;
    QLineEdit* MaskEdit_t3 = nullptr;
    QLineEdit* MaskEdit_t4 = nullptr;
    QLineEdit* MaskEdit__T1 = nullptr;
    QLineEdit* MaskEdit__T3 = nullptr;
    chart::ChartWidget* ChartProcess = nullptr;
    QLineEdit* EditWarmTemp = nullptr;
    QLineEdit* EditCoolTemp = nullptr;
    QGroupBox* GroupBoxProcStart = nullptr;
    QTimeEdit* dtpStartTime = nullptr;
    QPushButton* ButtonAutoStartOff = nullptr;
    QDateEdit* dtpStartDate = nullptr;
    QComboBox* ComboBoxPeriodicity = nullptr;
    std::array<QCheckBox*, 7> CheckBoxDays{};  // CheckBoxMon .. CheckBoxSun
    QGroupBox* GroupBoxWarmMode = nullptr;
    QComboBox* ComboBoxWarmMode = nullptr;
    chart::ChartWidget* ChartWarmMode = nullptr;
    QGroupBox* GroupBoxCoolMode = nullptr;
    QComboBox* ComboBoxCoolMode = nullptr;
    QComboBox* ComboBoxCoolModeWarm = nullptr;
    QGroupBox* GroupBoxHyst = nullptr;
    QLineEdit* MaskEditHyst = nullptr;
    QGroupBox* GroupBoxPeriod = nullptr;
    QLineEdit* MaskEditPeriodDigit = nullptr;
    QComboBox* ComboBoxPeriodDim = nullptr;
    // t1, t2, t3, t4, T1, T3: the order of conversion and of the arrow keys.
    std::array<QLineEdit*, 6> m_programmeEdits{};
};

} // namespace lvk9::programming
