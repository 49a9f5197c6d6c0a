#pragma once

#include "app/LogSettings.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lvk9::app {
class ProgramModel;
}

namespace lvk9::log {

// frmLogQuestion, "Журнал пропарки": the header and signature texts and the period of the
// steam-curing journal, which "Просмотр" prepares and shows in the report preview. Modal, made
// and destroyed by the main window's command; the settings of section "Log" are read when it
// starts and written when it closes.
class TfrmLogQuestion final : public QDialog {
    Q_OBJECT
public:
    TfrmLogQuestion(app::ProgramModel& model, QWidget* mainWindow);
    ~TfrmLogQuestion() override;

    // What the controls hold, as the settings keep it.
    app::LogDialogState state() const;

public slots:
    void CheckBoxCopyFirmNameClick();
    void DateTimePickerStartDateChange();
    void DateTimePickerStopDateChange();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void FormClose();
    void ComboBoxSubscriptKeyUp(QComboBox* box, int key);
    void showLongHint(QObject* control);

    app::ProgramModel& m_model;
    std::string m_textAtKeyDown;
    bool m_closed = false;
    bool m_preparing = false;

    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* EditFirmName = nullptr;
    QCheckBox* CheckBoxCopyFirmName = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditSectionNum = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* EditSpanNum = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* EditLineNum = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* ComboBoxSubscript1 = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* ComboBoxSubscript2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* DateTimePickerStartDate = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* DateTimePickerStopDate = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace lvk9::log
