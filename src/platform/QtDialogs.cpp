/*
 * Puts the Dialogs seam on Qt's modal message boxes and file dialogs. messageBox turns the
 * request's button set and icon into QMessageBox standard buttons, runs the box, and maps the
 * clicked button back to a MsgResult. Both file dialogs share runFileDialog, which rewrites the
 * pipe-separated filter string as Qt name filters and converts the 1-based filter index in both
 * directions. parentFor decides the owner window of every dialog: the request's own window, or
 * else the object's m_parent, which may be null.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <vector>

namespace lvk9::platform {
namespace {

// Pairs come back in the order the buttons are added to the box, and messageBox relies on that
// order twice: defaultButton indexes into it, and a box closed without a click answers with the
// last pair (or the only one).
std::vector<std::pair<QMessageBox::StandardButton, MsgResult>> buttonsOf(MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::Ok: return {{B::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel: return {{B::Ok, MsgResult::Ok}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}};
    case MsgButtons::YesNoCancel:
        return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{B::Abort, MsgResult::Abort}, {B::Retry, MsgResult::Retry},
            {B::Ignore, MsgResult::Ignore}};
    case MsgButtons::RetryCancel:
        return {{B::Retry, MsgResult::Retry}, {B::Cancel, MsgResult::Cancel}};
    }
    // Reached only for a value outside the enumerators, such as a cast integer; such a request
    // gets a single Ok button.
    return {{B::Ok, MsgResult::Ok}};
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    // The toolkit has no "Error" icon; Critical is its equivalent.
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    // Same fallback for out-of-range values: no icon rather than a guess.
    return QMessageBox::NoIcon;
}

// "Файлы ЛВК-9|*.lvk;*.lvka|Все файлы|*.*" becomes the toolkit's "Файлы ЛВК-9 (*.lvk *.lvka)".
QStringList qtFilters(const std::string& filter)
{
    // One Qt filter string per caption/patterns pair; the list order is the order of the pairs,
    // which keeps the 1-based filterIndex meaningful.
    QStringList filters;
    for (const FileFilterItem& item : splitFileFilter(filter)) {
        // Files written on Windows often carry upper-case extensions, and the toolkit matches
        // patterns case-sensitively where the file system is.
        QStringList patterns;
        for (const QString& pattern :
            QString::fromStdString(item.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern;
            // Example: "*.lvk" yields "*.lvk *.LVK", while "*.*" has no letters, equals its upper
            // case, and stays single.
            if (pattern.toUpper() != pattern)
                patterns << pattern.toUpper();
        }
        // Example: caption "Все файлы" with patterns "*.*" gives "Все файлы (*.*)".
        filters << QString::fromStdString(item.caption) + QStringLiteral(" (")
                + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

std::optional<FileDialogAnswer> runFileDialog(QWidget* parent, const FileDialogRequest& request,
    QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, QString::fromStdString(request.title));
    dialog.setAcceptMode(mode);
    // Opening insists on a file that exists; saving accepts any name, including a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // The callers ask about overwriting themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex is 1-based; 0, negative or past-the-end values leave the choice to the dialog
    // instead of indexing out of range.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.initialDir.empty())
        dialog.setDirectory(QString::fromStdString(request.initialDir));
    if (!request.fileName.empty())
        dialog.selectFile(QString::fromStdString(request.fileName));
    // Cancel, Escape, or an accept with nothing selected all come back as no answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileDialogAnswer answer;
    answer.path = dialog.selectedFiles().front().toStdString();
    // indexOf gives -1 when the chosen filter text is not in the list, so the sum is 0 and is
    // raised to 1 below; choosing the second filter gives 1 + 1 = 2.
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (answer.filterIndex < 1)
        answer.filterIndex = 1;
    return answer;
}

} // namespace

QWidget* QtDialogs::parentFor(const DialogParent& parent) const
{
    // A null request window falls back to m_parent; if that is null too, the dialog has no owner.
    return parent.window ? static_cast<QWidget*>(parent.window) : m_parent;
}

MsgResult QtDialogs::messageBox(const MessageBoxRequest& request)
{
    QMessageBox box(parentFor(request.parent));
    // An empty caption takes the application's display name, so the box never shows a blank title.
    box.setWindowTitle(request.caption.empty() ? QApplication::applicationDisplayName()
                                               : QString::fromStdString(request.caption));
    box.setText(QString::fromStdString(request.text));
    box.setIcon(iconOf(request.icon));
    const auto buttons = buttonsOf(request.buttons);
    // Keeps the button objects the box created, paired with their results, so the click can be
    // mapped back by pointer.
    std::vector<std::pair<QAbstractButton*, MsgResult>> made;
    for (const auto& [standard, result] : buttons)
        made.emplace_back(box.addButton(standard), result);
    // defaultButton indexes the buttonsOf order; -1 or any out-of-range value sets no explicit
    // default.
    if (request.defaultButton >= 0 && request.defaultButton < static_cast<int>(made.size()))
        box.setDefaultButton(static_cast<QPushButton*>(made[request.defaultButton].first));
    box.exec();
    // Closing without a click (window close or Escape) matches no button. Then the answer is the
    // last pair, or the only one: YesNoCancel gives Cancel, YesNo gives No, Ok gives Ok.
    for (const auto& [button, result] : made) {
        if (box.clickedButton() == button)
            return result;
    }
    // Closed without a button: the answer of Escape.
    return made.size() == 1 ? made.front().second : made.back().second;
}

std::optional<FileDialogAnswer> QtDialogs::getOpenFileName(const FileDialogRequest& request)
{
    // Same dialog as saving, but only files that already exist can be chosen.
    return runFileDialog(parentFor(request.parent), request, QFileDialog::AcceptOpen);
}

std::optional<FileDialogAnswer> QtDialogs::getSaveFileName(const FileDialogRequest& request)
{
    // Existing files are accepted without an overwrite prompt; the caller must confirm.
    return runFileDialog(parentFor(request.parent), request, QFileDialog::AcceptSave);
}

} // namespace lvk9::platform
