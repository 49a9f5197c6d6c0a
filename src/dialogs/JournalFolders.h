#pragma once

#include "platform/Dialogs.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The journal folders of the firm names: ProgramDir/Log/<firm>. Every path made here stays
// inside ProgramDir/Log; a firm name that is not one plain folder name gets no folder.
namespace lvk9::dialogs {

// ProgramDir/Log/<folder name of the firm>, by the rule the journal store files it under.
// Nothing for a name that is refused or whose folder name is empty (no firm folder).
[[nodiscard]] std::optional<std::filesystem::path> journalFolderOf(
    const std::filesystem::path& programDir, std::string_view firmName);

// True when the firm name can be kept: its folder name is one plain folder name, or empty.
[[nodiscard]] bool isAcceptableFirmName(std::string_view firmName);

enum class FolderStep { None, Remove, Rename, Create };

// What the list change asks of the folders, with `newName` the name added (empty for a
// deletion) and `oldName` the name taken from the list (empty for an addition).
struct FolderPlan {
    FolderStep step = FolderStep::None;
    std::filesystem::path folder;  // Remove: the firm's folder; Rename: from; Create: to make
    std::filesystem::path target;  // Rename: to
    std::string oldName;           // as the messages name them
    std::string newName;
};

[[nodiscard]] FolderPlan planFolderUpkeep(const std::filesystem::path& programDir,
    std::string_view newName, std::string_view oldName);

// The regular files under `folder`, every level, links not followed.
[[nodiscard]] std::size_t countJournalFiles(const std::filesystem::path& folder);

// The question before a firm's journal goes: "Удалить журнал пропарки "<folder>" (3 файла)?"
[[nodiscard]] std::string removeJournalQuestion(const std::filesystem::path& folder,
    std::size_t files);
[[nodiscard]] std::string removeFailedText(const std::filesystem::path& folder);
[[nodiscard]] std::string renameFailedText(std::string_view oldName, std::string_view newName);
[[nodiscard]] std::string createFailedText(const std::filesystem::path& folder);
// A name the list does not take because no journal folder could carry it.
[[nodiscard]] std::string refusedNameText(std::string_view name);

enum class FolderOutcome { Done, Kept, Failed };

// Carries the plan out. A removal asks first, once (Yes/No); No keeps the folder. A failure
// is told with a warning box (OK) and leaves the rest as it is.
FolderOutcome runFolderUpkeep(const FolderPlan& plan, platform::Dialogs& dialogs,
    platform::DialogParent parent);

} // namespace lvk9::dialogs
