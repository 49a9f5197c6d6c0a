#pragma once

#include "app/Signal.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lvk9::app {
class ProgramModel;
}

namespace lvk9::dialogs {

// frmConfig, "Параметры": the COM port with its test, the report header lines, the cooling
// mode and the firm names with their journal folders. Every change goes to the model at once;
// "OK" only closes. Modal, made and destroyed by the main window's command.
class TfrmConfig final : public QDialog {
    Q_OBJECT
public:
    TfrmConfig(app::ProgramModel& model, QWidget* mainWindow);
    ~TfrmConfig() override;

    // The label's text and left edge for the port test results.
    static constexpr int kLabelLeftOk = 28;
    static constexpr int kLabelLeftMissing = 8;
    static constexpr int kLabelLeftBusy = 24;

public slots:
    void FormCreate();
    void ComboBoxCOMPortNumChange();
    void CheckBoxFirmNameClick();
    void CheckBoxChamberNumClick();
    void CheckBoxDateTimeClick();
    void CheckBoxCommentClick();
    void CheckBoxCoolModeClick();
    void CheckBoxArchiveClick();
    void ListBoxFirmNameMouseDown();
    void ButtonModifyClick();
    void ButtonFirmNameAddClick();
    void ButtonFirmNameDeleteClick();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showFirms();
    void FormClose();

    app::ProgramModel& m_model;
    QWidget* m_mainWindow;
    std::vector<app::Subscription> m_subscriptions;
    bool SetupInProgress = false;

    QGroupBox* GroupBoxCOM = nullptr;
    QComboBox* ComboBoxCOMPortNum = nullptr;
    QLabel* LabelCOMPortHelp = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBoxFirmName = nullptr;
    QCheckBox* CheckBoxChamberNum = nullptr;
    QCheckBox* CheckBoxDateTime = nullptr;
    QCheckBox* CheckBoxComment = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLineEdit* EditFirmName = nullptr;
    QListWidget* ListBoxFirmName = nullptr;
    QPushButton* ButtonFirmNameAdd = nullptr;
    QPushButton* ButtonModify = nullptr;
    QPushButton* ButtonFirmNameDelete = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QCheckBox* CheckBoxCoolMode = nullptr;
    QCheckBox* CheckBoxArchive = nullptr;
    QPushButton* btnOK = nullptr;
};

} // namespace lvk9::dialogs
