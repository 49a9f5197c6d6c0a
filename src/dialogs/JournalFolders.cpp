/*
 * Works out and carries out what a change to the firm name list means for the journal folders
 * under ProgramDir/Log. journalFolderOf turns a firm name into its folder. planFolderUpkeep
 * compares the new and old names to choose one step, and runFolderUpkeep performs that step on
 * disk, asking before a removal and showing a warning box on failure. The message texts are built
 * here, with Russian plural forms for the file count.
 */
#include "dialogs/JournalFolders.h"

#include "log/LogFolder.h"
#include "platform/Utf8Path.h"

#include <system_error>

namespace lvk9::dialogs {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogFolderName = "Log";

std::string inQuotes(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::string shownPath(const fs::path& path)
{
    // make_preferred shows native separators, such as backslashes on Windows.
    return platform::pathUtf8(fs::path(path).make_preferred());
}

// "1 файл", "2 файла", "5 файлов", "21 файл", "11 файлов".
std::string filesText(std::size_t n)
{
    // Example: 22 gives last 2 and "файла"; 112 gives lastTwo 12, inside 11 to 14, and keeps
    // "файлов".
    const std::size_t lastTwo = n % 100;
    const std::size_t last = n % 10;
    const char* word = "файлов";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1)
            word = "файл";
        else if (last >= 2 && last <= 4)
            word = "файла";
    }
    return std::to_string(n) + " " + word;
}

void warn(platform::Dialogs& dialogs, platform::DialogParent parent, std::string text)
{
    platform::MessageBoxRequest request;
    request.text = std::move(text);
    request.buttons = platform::MsgButtons::Ok;
    request.icon = platform::MsgIcon::Warning;
    request.parent = parent;
    dialogs.messageBox(request);
}

bool isDirectory(const fs::path& path)
{
    std::error_code ec;
    // symlink_status looks at a link itself, so a link to a folder is not a directory here; on an
    // error the status tests false.
    return fs::is_directory(fs::symlink_status(path, ec));
}

bool existsAtAll(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

std::optional<fs::path> journalFolderOf(const fs::path& programDir, std::string_view firmName)
{
    const std::optional<std::string> folder = log::firmFolderName(firmName);
    // An empty folder name means the firm has no folder of its own.
    if (!folder || folder->empty())
        return std::nullopt;
    const fs::path logDir = (programDir / kLogFolderName).lexically_normal();
    fs::path path = (logDir / platform::utf8Path(*folder)).lexically_normal();
    // One level below Log and nothing else, whatever the name held.
    if (path.parent_path() != logDir || path.filename() != platform::utf8Path(*folder))
        return std::nullopt;
    return path;
}

bool isAcceptableFirmName(std::string_view firmName)
{
    // Empty folder names pass here, unlike in journalFolderOf.
    return log::firmFolderName(firmName).has_value();
}

FolderPlan planFolderUpkeep(const fs::path& programDir, std::string_view newName,
    std::string_view oldName)
{
    FolderPlan plan;
    plan.oldName = std::string(oldName);
    plan.newName = std::string(newName);
    const auto oldFolder = journalFolderOf(programDir, oldName);
    const auto newFolder = journalFolderOf(programDir, newName);
    // A deletion: the old name's folder is to be removed, or nothing happens if it has none.
    if (newName.empty()) {
        if (oldFolder) {
            plan.step = FolderStep::Remove;
            plan.folder = *oldFolder;
        }
        return plan;
    }
    if (!newFolder)
        return plan;  // a name without a folder of its own: the old journal stays where it is
    // Both names have folders: the same folder means nothing to do; otherwise the old folder is
    // renamed to the new one.
    if (!oldName.empty() && oldFolder) {
        if (*oldFolder == *newFolder)
            return plan;
        plan.step = FolderStep::Rename;
        plan.folder = *oldFolder;
        plan.target = *newFolder;
        return plan;
    }
    // An addition, or a replacement of a name that had no folder: the new folder is made.
    plan.step = FolderStep::Create;
    plan.folder = *newFolder;
    return plan;
}

std::size_t countJournalFiles(const fs::path& folder)
{
    std::size_t count = 0;
    std::error_code ec;
    // An error opening or advancing the iterator stops counting and returns what was counted so
    // far.
    fs::recursive_directory_iterator it(folder, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code statusError;
        // A status error just skips that entry.
        if (it->is_regular_file(statusError) && !it->is_symlink(statusError))
            ++count;
    }
    return count;
}

std::string removeJournalQuestion(const fs::path& folder, std::size_t files)
{
    return "Удалить журнал пропарки " + inQuotes(shownPath(folder)) + " (" + filesText(files) + ")?";
}

std::string removeFailedText(const fs::path& folder)
{
    // folder / "" adds a trailing separator to the shown path.
    return "Не удалось удалить папку журнала пропарки " + inQuotes(shownPath(folder / ""));
}

std::string renameFailedText(std::string_view oldName, std::string_view newName)
{
    return "Не удалось переименовать папку журнала пропарки " + inQuotes(oldName) + " в "
        + inQuotes(newName);
}

std::string createFailedText(const fs::path& folder)
{
    return "Не удалось создать папку журнала пропарки " + inQuotes(shownPath(folder));
}

std::string refusedNameText(std::string_view name)
{
    return "Название " + inQuotes(name) + " не может быть названием папки журнала пропарки";
}

FolderOutcome runFolderUpkeep(const FolderPlan& plan, platform::Dialogs& dialogs,
    platform::DialogParent parent)
{
    std::error_code ec;
    switch (plan.step) {
    case FolderStep::None:
        return FolderOutcome::Done;
    case FolderStep::Remove: {
        // If nothing is on disk, the step is done without asking.
        if (!existsAtAll(plan.folder))
            return FolderOutcome::Done;
        platform::MessageBoxRequest question;
        // The file count is taken before asking, so the question states what will be lost.
        question.text = removeJournalQuestion(plan.folder, countJournalFiles(plan.folder));
        question.buttons = platform::MsgButtons::YesNo;
        question.icon = platform::MsgIcon::Question;
        question.defaultButton = 1;  // No: a journal is not lost by a stray Enter
        question.parent = parent;
        if (dialogs.messageBox(question) != platform::MsgResult::Yes)
            return FolderOutcome::Kept;
        // remove_all removes a link, never what it leads to.
        fs::remove_all(plan.folder, ec);
        // A folder that still exists after remove_all, even with no error, counts as a failure.
        if (ec || existsAtAll(plan.folder)) {
            warn(dialogs, parent, removeFailedText(plan.folder));
            return FolderOutcome::Failed;
        }
        return FolderOutcome::Done;
    }
    case FolderStep::Rename:
        // The rename must neither replace an existing folder (POSIX would take an empty one)
        // nor move anything that is not the old folder.
        if (!isDirectory(plan.folder) || existsAtAll(plan.target)) {
            warn(dialogs, parent, renameFailedText(plan.oldName, plan.newName));
            return FolderOutcome::Failed;
        }
        // The target was checked absent just above; a rename error is still reported the same way.
        fs::rename(plan.folder, plan.target, ec);
        if (ec) {
            warn(dialogs, parent, renameFailedText(plan.oldName, plan.newName));
            return FolderOutcome::Failed;
        }
        return FolderOutcome::Done;
    case FolderStep::Create:
        fs::create_directories(plan.folder, ec);
        // The second check fails when the path is not a directory after the call.
        if (ec || !fs::is_directory(plan.folder, ec)) {
            warn(dialogs, parent, createFailedText(plan.folder));
            return FolderOutcome::Failed;
        }
        return FolderOutcome::Done;
    }
    // Reached only for a step value outside the four listed.
    return FolderOutcome::Done;
}

} // namespace lvk9::dialogs
