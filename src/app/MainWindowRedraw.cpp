// The main window drawing what the model tells it has changed.
#include "app/Main.h"
#include "app/ProgramModel.h"
#include "views/ChannelTab.h"
#include "views/FirmNameList.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

namespace lvk9::app {
namespace {

// Model strings are UTF-8; this converts them for the widgets.
QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The subscriptions are kept in m_subscriptions for the life of the form. The model drives the
// redraws, while the user's edits are sent straight back to it.
void TForm1::subscribeToModel()
{
    Notifications& s = m_model.notifications();
    m_subscriptions.push_back(s.channelDecoded.subscribe([this](const ChannelDecoded& e) {
        showChannel(e.channel);
    }));
    m_subscriptions.push_back(s.channelCleared.subscribe([this](const ChannelCleared& e) {
        channelTab(e.channel).clearView();
        // A cleared channel can change the content's size, so the layout is recalculated.
        FormResize();
    }));
    m_subscriptions.push_back(s.processShown.subscribe([this](const ProcessShown& e) {
        showChannelTable(e.channel);
    }));
    m_subscriptions.push_back(s.commentChanged.subscribe([this](const CommentChanged& e) {
        showComment(e.channel);
    }));
    m_subscriptions.push_back(s.activeChannelChanged.subscribe([this](const ActiveChannelChanged& e) {
        PageControl1->setCurrentIndex(e.channel);
    }));
    m_subscriptions.push_back(s.blockChanged.subscribe([this](const BlockChanged& e) {
        // The blocker is released at the end of the lambda; while it holds, no change signal from
        // the combo box can reach the model.
        const QSignalBlocker noChange(ComboBoxNumRS485);
        ComboBoxNumRS485->setCurrentIndex(e.block);
    }));
    m_subscriptions.push_back(s.chamberNamesChanged.subscribe([this](const ChamberNamesChanged&) {
        showTabCaptions();
    }));
    m_subscriptions.push_back(s.firmsChanged.subscribe([this](const FirmsChanged&) {
        showFirms();
    }));
    m_subscriptions.push_back(s.portsChanged.subscribe([this](const PortsChanged&) {
        showPorts();
    }));

    // The user's own changes go to the model at once.
    connect(PageControl1, &QTabWidget::currentChanged, this,
        [this](int index) { m_model.setActiveChannel(index); });
    for (int channel = 0; channel < 8; ++channel) {
        // textChanged also fires on setText, but showComment calls setText only when the text
        // differs, so an unchanged comment is not sent back.
        connect(channelTab(channel).comment(), &QLineEdit::textChanged, this,
            [this, channel](const QString& text) { m_model.setComment(channel, text.toStdString()); });
    }
    connect(ListBoxFirmName, &views::FirmNameList::topIndexChanged, this,
        [this](int index) { m_model.setFirmTopIndex(index); });
}

// The save buttons are enabled here only when the model allows saving; this method never disables
// them.
void TForm1::showChannel(int channel)
{
    const ChannelState& state = m_model.channel(channel);
    QComboBox& selector = *channelTab(channel).selector();
    {
        // Filling the selector must not run its change handler: the table comes from the model.
        const QSignalBlocker noChange(selector);
        selector.clear();
        for (const std::string& caption : state.captions)
            selector.addItem(qt(caption));
        // An index of -1 leaves the selector with no current item.
        selector.setCurrentIndex(state.selected);
    }
    showChannelTable(channel);
    if (m_model.canSave()) {
        SpeedButtonSave->setEnabled(true);
        SpeedButtonSaveAll->setEnabled(true);
    }
}

void TForm1::showChannelTable(int channel)
{
    const ChannelState& state = m_model.channel(channel);
    // With no table in the state, the view keeps whatever it showed before.
    if (state.table)
        channelTab(channel).model()->setProcessTable(*state.table);
}

void TForm1::showComment(int channel)
{
    QLineEdit& edit = *channelTab(channel).comment();
    const QString text = qt(m_model.channel(channel).comment);
    // Skipping equal text keeps the cursor in place and avoids another textChanged.
    if (edit.text() != text)
        edit.setText(text);
}

void TForm1::showTabCaptions()
{
    const auto& names = m_model.chamberTitles();
    for (int k = 0; k < 8; ++k) {
        // The title for tab k is also set as its tool tip, because an elided tab shows only the
        // end of the name.
        PageControl1->setTabText(k, qt(names[static_cast<std::size_t>(k)]));
        PageControl1->setTabToolTip(k, qt(names[static_cast<std::size_t>(k)]));
    }
    FormResize();
}

void TForm1::showFirms()
{
    const FirmList& firms = m_model.firms();
    QStringList names;
    for (const std::string& name : firms.names)
        names << qt(name);
    ListBoxFirmName->showNames(names, firms.topIndex);
}

void TForm1::showPorts()
{
    // Entries follow the listed ports in order. For ports {1, 3, 7}, ACOM[0..2] read COM1, COM3
    // and COM7, and ACOM[3..19] are hidden. Ports past the twentieth get no entry.
    const std::vector<int> ports = m_model.line().listedPorts();
    for (std::size_t k = 0; k < ACOM.size(); ++k) {
        QAction* action = ACOM[k];
        const bool listed = k < ports.size();
        action->setVisible(listed);
        if (!listed)
            continue;
        action->setData(ports[k]);
        action->setText(QStringLiteral("COM") + QString::number(ports[k]));
        action->setChecked(ports[k] == m_model.line().checkedPort());
    }
    // Remembers which port carries the check mark, as set above.
    m_checkedPort = m_model.line().checkedPort();
}

} // namespace lvk9::app
