#pragma once

#include "dialogs/ChamberNamesLogic.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace lvk9::app {
class ProgramModel;
}

namespace lvk9::dialogs {

// frmChamberName, "Названия пропарочных камер": the eight chamber names of each block, saved
// five seconds after the last change, on a block change and on closing. Modal, made and
// destroyed by the main window's command. `clock` times Timer1.
class TfrmChamberName final : public QDialog {
    Q_OBJECT
public:
    TfrmChamberName(app::ProgramModel& model, platform::Clock& clock, QWidget* mainWindow);
    ~TfrmChamberName() override;

    const ChamberNamesLogic& logic() const { return m_logic; }

public slots:
    void FormCreate();
    void ComboBoxNumRS485Change();
    void Edit1Change(int channel);
    // Timer1's handler: saves once the clock says five seconds have passed since the last
    // change; earlier it waits for the rest.
    void Timer1Timer();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void showNames();
    void armTimer();

    app::ProgramModel& m_model;
    ChamberNamesLogic m_logic;
    bool m_loading = false;

    QLabel* Label9 = nullptr;
    QComboBox* ComboBoxNumRS485 = nullptr;
    QPushButton* Button1 = nullptr;
    std::array<QLabel*, 8> Label{};
    std::array<QLineEdit*, 8> Edit{};
    QTimer* Timer1 = nullptr;
};

} // namespace lvk9::dialogs
