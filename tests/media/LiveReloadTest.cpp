/*
 * Checks that a file edited on disk is read again into the running media systems and announced in
 * the chat. The fixture writes a small data root and loads it through the process-wide systems,
 * and a test then registers what is loaded with a holder. From there an edit replaces a file,
 * draining the holder lets the change through, and the posted message tells the test that it may
 * look at the result. The other tests look at the watch list itself and call two callbacks
 * directly, without a running watcher. Because the systems are shared by the whole process, what
 * the fixture loads has to be unloaded in order at its end.
 */
#include "files/WatchedFileRegistration.h"

#include "files/StringSystem.h"
#include "media/MediaWatchedFiles.h"
#include "media/brushes/BrushSystem.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/TextureSystem.h"
#include "media/sound/MusicSystem.h"
#include "media/sound/SoundDataPool.h"
#include "media/sound/SoundSystem.h"
#include "support/RenderTesting.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Tarv {
namespace {

using namespace std::chrono_literals;

std::string IconBrushes(int32_t width)
{
    // The width is the third number of the box. With the left edge at 0 it is read back as the
    // right edge, so IconBrushes(48) gives a pixelBox.right of 48.
    return "\xEF\xBB\xBFTXT\r\nonlyLoadOnDemand FALSE\r\nbrushCount 1\r\nbrush\r\n\tname \"Icon\"\r\n\tcontent "
           "\"Simple\"\r\n\tfileName \"Icons.tga\"\r\n\tpixelBox [ 0 , 0 , " +
           std::to_string(width) + " , 32 ]\r\n";
}

std::string SoundEffects(std::string_view name)
{
    // Only the effect's name varies, so a reload shows by the new name being found.
    return "\xEF\xBB\xBFTXT\r\nnumEffects 1\r\neffect\r\n\tname \"" + std::string(name) + "\"\r\n";
}

std::string StringTable(std::string_view hello)
{
    return "\xEF\xBB\xBFTXT\r\nNumStrings 1\r\nStringInfo\r\n\tID \"IDS_HELLO\"\r\n\tValue \"" + std::string(hello) +
           "\"\r\n";
}

// A data root with a brush set, a mesh, a texture and the string table,
// all loaded, their media sources installed and a recording device
// attached; watching is on.
class LiveReloadTest : public testing::Test {
protected:
    // The files have to be in the root before the systems are asked for them, so all the writing
    // comes first.
    LiveReloadTest()
    {
        bench.root.AddFile("Window/Icons.brushes", IconBrushes(32));
        bench.root.AddFile("Mesh/wedge.mesh", TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/media/wedge.mesh"));
        bench.root.AddFile("Textures/Icons.tga", "image");
        bench.root.AddFile("String/English.str", StringTable("Hello"));
        bench.root.AddFile("GameInfo/SoundEffects.sounddata", SoundEffects("Boom"));
        bench.root.AddFile("GameInfo/Game.musicdata", "\xEF\xBB\xBFTXT\r\nmusicThemeCount 0\r\n");
        // The string system may hold a table from before this fixture, so it is read again now
        // that the root has its own.
        GetStringSystem().Reload();
        InstallMediaWatchedFileSources();
        brushSet = GetBrushSystem().AddBrushSet(Path("Window/Icons.brushes"));
        mesh = GetMeshSystem().GetMesh(MeshLoadOptions{}, u"wedge");
        // This takes a reference that the destructor gives back.
        texture = GetTextureSystem().AcquireTexture(false, u"Icons", -1);
    }
    ~LiveReloadTest() override
    {
        // Clearing the list gives back the references the registration took, so it comes before
        // the texture is released and the meshes and brushes are dropped.
        holder.files.Clear();
        holder.Stop();
        RemoveMediaWatchedFileSources();
        GetTextureSystem().ReleaseFileTexture(texture);
        GetMeshSystem().Purge();
        GetBrushSystem().ClearAll();
        GetBrushSystem().brushSets.Clear();
        // The table's file goes first and the reload second, so the strings of this root don't
        // stay behind in the shared string system.
        bench.root.RemoveFile("String/English.str");
        GetStringSystem().Reload();
    }

    std::u16string Path(std::string_view relative) const { return bench.root.Root() + u"/" + TestKit::Wide(relative); }

    // Writes the file anew, in one change a watcher sees.
    void Edit(std::string_view relative, std::string_view bytes)
    {
        // The bytes are written in full under a second name and then moved over the real one, so a
        // reader doesn't meet a half-written file.
        const std::string path = TestKit::Narrow(Path(relative));
        TestKit::WriteFileBytes(path + ".next", bytes);
        TestKit::MoveIntoPlaceLater(path + ".next", path);
    }

    // Drains frame after frame until the chat says the file was reloaded;
    // the deadline only keeps a broken worker from hanging the run.
    bool WaitForMessage(const std::string& message)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            holder.files.Drain(nullptr);
            // The search covers every message captured so far, not just the new ones. A second
            // edit of the same file in one test would match the first edit's message at once,
            // unless the messages are cleared in between.
            for (const std::string& posted : chat.messages) {
                if (posted == message)
                    return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse, so the setting and the language
    // are in force before the bench exists, and the holder goes before the chat and the bench.
    TestKit::ScopedSetting watching{kSettingIsWatchedFilesOn, true};
    TestKit::ScopedEnvironment language{"DRAVIX_LANGUAGE", std::nullopt};
    TestKit::ReportCapture reports;
    TestKit::RenderBench bench;
    TestKit::SystemMessageCapture chat;
    WatchedFilesHolder holder;
    int32_t brushSet = -1;
    Mesh* mesh = nullptr;
    FileTexture* texture = nullptr;
};

TEST_F(LiveReloadTest, EditedFilesAreReloadedInPlaceAndAnnounced)
{
    RegisterWatchedFiles(holder);
    // The watcher starts only after the registration has filled its list.
    holder.files.Start();

    Edit("Window/Icons.brushes", IconBrushes(48));
    ASSERT_TRUE(WaitForMessage("Brushes Reloaded: " + TestKit::Narrow(Path("Window/Icons.brushes"))))
        << reports.Text();
    EXPECT_EQ(GetBrushSystem().FindBrush(u"Icon")->states[0].pixelBox.right, 48);

    std::string wedge = TestKit::ReadFileBytes(TestKit::Narrow(Path("Mesh/wedge.mesh")));
    // Only the radius changes, so the rest of the mesh stays valid and 7.5 can come from nowhere
    // but the new file.
    wedge = TestKit::Replaced(wedge, "BoundingRadius 2.500000", "BoundingRadius 7.500000");
    Edit("Mesh/wedge.mesh", wedge);
    ASSERT_TRUE(WaitForMessage("Mesh Reloaded: " + TestKit::Narrow(mesh->data.fileName.View())));
    // Others keep plain pointers to the mesh, so a reload must refill the object rather than
    // replace it.
    EXPECT_EQ(GetMeshSystem().MeshAt(0), mesh); // the same mesh, read again
    EXPECT_EQ(mesh->data.boundingRadius, 7.5f);
    EXPECT_TRUE(mesh->HasDeviceObjects());

    // Counted before the edit, because loading may already have created the texture; one more call
    // means exactly one reload.
    const size_t made = bench.Calls("CreateTexture Icons.tga").size();
    Edit("Textures/Icons.tga", "another image");
    ASSERT_TRUE(WaitForMessage("Texture Reloaded: " + TestKit::Narrow(texture->path.View())));
    EXPECT_EQ(bench.Calls("CreateTexture Icons.tga").size(), made + 1);
    EXPECT_NE(texture->deviceTexture, nullptr);

    Edit("String/English.str", StringTable("Good day"));
    ASSERT_TRUE(WaitForMessage("Strings Reloaded: " + TestKit::Narrow(Path("String/English.str"))));
    EXPECT_EQ(TestKit::Narrow(GetStringSystem().GetString(u"IDS_HELLO")), "Good day");

    Edit("GameInfo/SoundEffects.sounddata", SoundEffects("Bang"));
    ASSERT_TRUE(WaitForMessage("Sound Data Reloaded: " + TestKit::Narrow(Path("GameInfo/SoundEffects.sounddata"))));
    EXPECT_NE(GetSoundDataPool().FindSound(u"Bang"), nullptr);

    // The theme names Bang, the effect the previous step loaded, so the sound data is edited
    // before the music.
    Edit("GameInfo/Game.musicdata", "\xEF\xBB\xBFTXT\r\nmusicThemeCount 1\r\nmusicTheme \"Bang\"\r\n");
    ASSERT_TRUE(WaitForMessage("Game Music Reloaded: " + TestKit::Narrow(Path("GameInfo/Game.musicdata"))));
    ASSERT_EQ(GetMusicSystem().musicThemes.Count(), 1);
    EXPECT_EQ(GetMusicSystem().musicThemes[0].name.View(), u"Bang");
    // The destructor doesn't touch sounds or music, so the test empties both shared systems
    // itself.
    GetSoundSystem().soundData.Clear(GetSoundSystem().Device());
    GetMusicSystem().musicThemes.Clear();
}

TEST_F(LiveReloadTest, RegistrationWatchesWhatIsLoadedOnce)
{
    const int32_t held = texture->referenceCount; // by this test and the brush
    RegisterWatchedFiles(holder);
    // The second call must add nothing: the reference count below rises by one, not two, and the
    // list keeps its 76 entries.
    RegisterWatchedFiles(holder);
    EXPECT_TRUE(holder.registered);
    // And once by the monitor.
    EXPECT_EQ(texture->referenceCount, held + 1);

    // In the order of the kinds: the three sound data files and the music
    // data (watched under an empty path when missing), textures found on
    // disk (the mesh's are not), the 34 effects, meshes, fonts, brush sets,
    // the string table.
    std::vector<std::string> watched;
    for (int32_t i = 0; i < holder.files.FileCount(); ++i)
        watched.push_back(TestKit::Narrow(holder.files.PathAt(i).View()));
    // The sum gives the positions checked below: sound and music 0 to 3, the texture 4, effects 5
    // to 38, the mesh 39, fonts 40 to 73, the brush set 74 and the strings 75. A new kind or
    // effect shifts all that follow it.
    ASSERT_EQ(watched.size(), 4u + 1u + 34u + 1u + 34u + 1u + 1u);
    EXPECT_EQ(watched[0], TestKit::Narrow(Path("GameInfo/SoundEffects.sounddata")));
    // The two missing sound data files keep their places, so the later positions don't depend on
    // which files exist.
    EXPECT_EQ(watched[1], "");
    EXPECT_EQ(watched[2], "");
    EXPECT_EQ(watched[3], TestKit::Narrow(Path("GameInfo/Game.musicdata")));
    EXPECT_EQ(watched[4], TestKit::Narrow(texture->path.View()));
    EXPECT_TRUE(watched[5].ends_with("/PipelineEffect/SetupDefaultStates.fx")) << watched[5];
    EXPECT_TRUE(watched[38].ends_with("/PipelineEffect/PostProcessFinal.fx")) << watched[38];
    EXPECT_EQ(watched[39], TestKit::Narrow(mesh->data.fileName.View()));
    EXPECT_EQ(watched[74], TestKit::Narrow(Path("Window/Icons.brushes")));
    EXPECT_EQ(watched[75], TestKit::Narrow(Path("String/English.str")));

    // Clearing the list gives back the monitor's reference, which the fixture's destructor relies
    // on.
    holder.files.Clear();
    EXPECT_EQ(texture->referenceCount, held);
}

TEST_F(LiveReloadTest, ATextureCallbackWithoutItsTextureReportsAndReloadsNothing)
{
    FileTextureChangedCallback callback(nullptr);
    WatchedFiles::WatchedFileInfo info;
    info.path = u"Textures/Gone.dds";
    // Emptied so that the comparison sees only what the callback reports.
    reports.Clear();
    callback.OnFileChanged(info);
    EXPECT_EQ(reports.Text(), "Failed to reload texture, something has gone horribly wrong! 'Textures/Gone.dds'");
    EXPECT_TRUE(chat.messages.empty());

    // A mesh the mesh system let go of is left alone.
    Mesh loose{MeshLoadOptions{}};
    // This mesh was built on the stack and is not in the mesh system's list, so the callback must
    // not load into it; loaded staying false shows that.
    MeshChangedCallback stale(&loose);
    stale.OnFileChanged(info);
    EXPECT_FALSE(loose.data.loaded);
    EXPECT_TRUE(chat.messages.empty());
}

} // namespace
} // namespace Tarv
