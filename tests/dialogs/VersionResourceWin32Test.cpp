#include "dialogs/BuildInfo.h"

#include <gtest/gtest.h>

// This test program carries the executable's version resource: the About box reads it back
// through the version API, Cyrillic copyright included.
TEST(VersionResourceOnWindows, ReadFromTheRunningExecutable)
{
    const auto resource = lvk9::dialogs::programVersionResource();
    ASSERT_TRUE(resource.has_value());
    EXPECT_TRUE(resource->readable);
    EXPECT_TRUE(resource->hasTranslation);
    EXPECT_EQ(resource->internalName, "lvk9");
    EXPECT_EQ(resource->fileVersion, LVK9_PROJECT_VERSION);
    EXPECT_EQ(resource->legalCopyright, "© 2026 ООО «Пример-Автоматика»");
}
