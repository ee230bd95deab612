/*
 * Checks how folder numbers become paths: data folders give relative names, while per-user folders
 * give paths under the user data root and are made on disk. The second test points XDG_DATA_HOME,
 * which the whole process shares, at a scratch folder and restores it at the end.
 */
#include "files/FolderTable.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::Narrow;

TEST(FolderTable, DataFoldersAreRelativeNames)
{
    EXPECT_EQ(GetFolderPath(kFolderTextures).View(), u"Textures");
    EXPECT_EQ(GetFolderPath(kFolderMesh).View(), u"Mesh");
    EXPECT_EQ(GetFolderPath(kFolderTextureAnimations).View(), u"TextureAnimations");
    EXPECT_EQ(GetDirectoryInfo(kFolderGalaxy).kind, FolderKind::Data);
    // These numbers name no folder and give an empty path.
    EXPECT_TRUE(GetFolderPath(0).IsEmpty());
    EXPECT_TRUE(GetFolderPath(32).IsEmpty());
    EXPECT_TRUE(GetFolderPath(-1).IsEmpty());
}

TEST(FolderTable, PerUserFoldersAreCreatedUnderTheUserDataRoot)
{
    TestKit::ScratchFolder root;
    const std::string absolute = std::string(std::getenv("PWD") ? "" : "") + root.Path();
    char resolved[4096];
    ASSERT_NE(realpath(absolute.c_str(), resolved), nullptr);
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("XDG_DATA_HOME", resolved, 1);

    const std::string setting = Narrow(GetFolderPath(kFolderSetting).View());
    EXPECT_EQ(setting, std::string(resolved) + "/Velmora Games/Zorvane/Setting");
    EXPECT_TRUE(TestKit::PathExists(setting));
    EXPECT_EQ(Narrow(GetFolderPath(kFolderMods).View()), std::string(resolved) + "/Velmora Games/Zorvane/Mods-1.00");
    EXPECT_EQ(Narrow(PerUserFolder(u"Zorvane\\Cache").View()), std::string(resolved) + "/Velmora Games/Zorvane/Cache");
    EXPECT_TRUE(TestKit::PathExists(std::string(resolved) + "/Velmora Games/Zorvane/Cache"));

    // A variable that was not set is removed again, since an empty value is not the same as none.
    if (previous)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace Tarv
