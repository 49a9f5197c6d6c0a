/*
 * Checks the file helpers. writeFileAtomically creates a file or replaces one, and leaves only the
 * target in the folder. On failure it returns CannotWrite with the disk-space message and keeps
 * what was there before. readFileHead returns at most the requested number of bytes, and reports
 * CannotOpen for a missing file or for a folder.
 */
#include "files/FileIo.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace lvk9::files {
namespace {

using test::Bytes;

TEST(AtomicSave, CreatesAndReplacesLeavingNoTemporaryFile)
{
    test::TempDir dir;
    // A Cyrillic name checks that pathFromUtf8 keeps non-ASCII names intact on disk.
    const auto path = pathFromUtf8(dir.path("Процесс.lvk"));

    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}).ok());
    EXPECT_EQ(dir.read("Процесс.lvk"), (Bytes{1, 2, 3}));
    ASSERT_TRUE(writeFileAtomically(path, Bytes{9}).ok());
    EXPECT_EQ(dir.read("Процесс.lvk"), Bytes{9});
    // Only the target is listed, so neither write left a temporary file behind.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"Процесс.lvk"});
}

TEST(AtomicSave, FailureKeepsWhatWasThere)
{
    test::TempDir dir;
    dir.write("old.lvka", Bytes{7, 7});
    std::filesystem::create_directory(dir.root() / "taken");
    // The inner folder makes "taken" non-empty, so no file can take its place.
    std::filesystem::create_directory(dir.root() / "taken" / "inner");

    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"folder missing", dir.path("missing/new.lvka")},
        {"target is a folder that cannot be replaced", dir.path("taken")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = writeFileAtomically(pathFromUtf8(c.path), Bytes(100, 1));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, FileErrorCode::CannotWrite);
        EXPECT_EQ(result.error().message, "Не удается создать файл. Возможно, нет места на диске.");
    }
    // Neither failure touched the existing file or removed the folder, and no stray file appeared.
    EXPECT_EQ(dir.read("old.lvka"), (Bytes{7, 7}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.root() / "taken" / "inner"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"old.lvka", "taken"}));
}

TEST(ReadFileHead, ReadsUpToTheLimit)
{
    test::TempDir dir;
    dir.write("f", Bytes{1, 2, 3, 4, 5});
    const auto path = pathFromUtf8(dir.path("f"));

    const auto all = readFileHead(path, 100);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value(), (Bytes{1, 2, 3, 4, 5}));
    const auto head = readFileHead(path, 3);
    ASSERT_TRUE(head.ok());
    EXPECT_EQ(head.value(), (Bytes{1, 2, 3}));
}

TEST(ReadFileHead, MissingFileOrFolderCannotBeOpened)
{
    test::TempDir dir;
    // An empty name points the path at the temporary folder itself, so opening a folder is tried
    // as well.
    for (const std::string& name : {std::string("missing.lvk"), std::string()}) {
        const auto read = readFileHead(pathFromUtf8(dir.path(name)), 100);
        ASSERT_FALSE(read.ok()) << name;
        EXPECT_EQ(read.error().code, FileErrorCode::CannotOpen);
        EXPECT_EQ(read.error().message, "Не могу открыть файл.");
    }
}

} // namespace
} // namespace lvk9::files
