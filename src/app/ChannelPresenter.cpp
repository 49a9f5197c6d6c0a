/*
 * Puts decoded channel data into a channel tab of the main form: the selector items and the table
 * model. The table context is built from the form's tab caption, its cooling flag and the system
 * decimal point.
 */
#include "app/ChannelPresenter.h"

#include "app/Main.h"
#include "views/ChannelTab.h"

#include <QComboBox>
#include <QLocale>
#include <QSignalBlocker>
#include <QTabWidget>

namespace lvk9::app {

namespace {

// Filling the selector must not run its change handler: the table is filled once, here.
void setSelectorItems(QComboBox& selector, const QStringList& items, int current)
{
    // The blocker lasts to the end of the function, so clear, addItems and setCurrentIndex all run
    // without emitting signals.
    const QSignalBlocker block(selector);
    selector.clear();
    selector.addItems(items);
    selector.setCurrentIndex(current);
}

} // namespace

std::string systemDecimalSeparator()
{
    return QLocale::system().decimalPoint().toStdString();
}

process::TableContext tableContext(const TForm1& form, int channel)
{
    process::TableContext context;
    context.chamberTitle = form.PageControl1->tabText(channel).toStdString();
    context.coolMode54321 = form.flags().CoolMode54321;
    context.decimalSeparator = systemDecimalSeparator();
    return context;
}

void showDecodedChannel(TForm1& form, int channel, const process::ChannelDecode& decoded)
{
    // The page changes even when decoding found no end marker; only the selector and the table are
    // left alone then.
    form.PageControl1->setCurrentIndex(channel);
    if (!decoded.decode.endMarkerFound)
        return;
    views::ChannelTab& tab = form.channelTab(channel);
    QStringList items;
    items.reserve(static_cast<qsizetype>(decoded.decode.captions.size()));
    for (const std::string& caption : decoded.decode.captions)
        items.push_back(QString::fromStdString(caption));
    setSelectorItems(*tab.selector(), items, decoded.decode.selected);
    // Captions can come without a table. Then the selector changes, but the save buttons stay as
    // they were.
    if (decoded.table) {
        tab.model()->setProcessTable(*decoded.table);
        form.enableSaveButtons();
    }
}

void showSingleProcess(TForm1& form, int channel, const std::string& caption,
    const process::ProcessTable& table)
{
    views::ChannelTab& tab = form.channelTab(channel);
    setSelectorItems(*tab.selector(), {QString::fromStdString(caption)}, 0);
    tab.model()->setProcessTable(table);
}

} // namespace lvk9::app
