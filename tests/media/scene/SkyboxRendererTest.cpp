/*
 * Runs the skybox renderer over a small set of files: reading the manifest and lighting records,
 * choosing a skybox, finding the star that applies, drawing, and saving the choice. The fixture
 * only writes the files; its tests call Initialize themselves, so one of them can replace a file
 * first. Lighting comes from the chosen skybox while its mesh is found, otherwise from the
 * applying star, and is white when there is neither. Stars and renderer take their meshes from one
 * global mesh system.
 */
#include "media/mesh/MeshSystem.h"
#include "media/scene/SceneTesting.h"
#include "media/scene/SkyboxRenderer.h"
#include "support/ArchiveSamples.h"
#include "support/SystemMessageCapture.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

// Builds the lines of one backdrop record. The environment map name is derived from the mesh, so
// "Dust" gives "DustCube". textureCount may be larger than the renderer accepts, which is how the
// surplus case is made.
std::vector<std::string> SkyboxRecord(const std::string& mesh, int32_t textureCount, const std::string& diffuse)
{
    std::vector<std::string> lines = {"properties",
                                      "\tmeshName \"" + mesh + "\"",
                                      "\tdiffuseLiteColor " + diffuse,
                                      "\tdiffuseDarkColor ff000000",
                                      "\tambientLiteColor ff202020",
                                      "\tambientDarkColor ff101010",
                                      "\tspecularColor ffffffff",
                                      "\tdustCloudColor ff8080ff",
                                      "\tnumFarStarIconCloudTextureNames " + std::to_string(textureCount)};
    for (int32_t i = 0; i < textureCount; ++i)
        lines.push_back("\ttextureName \"Cloud" + std::to_string(i) + "\"");
    lines.push_back("\tenvironmentMapName \"" + mesh + "Cube\"");
    return lines;
}

class SkyboxRendererTest : public testing::Test {
protected:
    SkyboxRendererTest()
    {
        for (const char* mesh : {"Stars", "Nebula", "Dust", "Void", "Lone"})
            TestKit::AddSceneMesh(bench.root, mesh);
        // Stepping follows this order: Nebula is entry 0, Dust 1 and Void 2.
        bench.root.AddFile("skybox.manifest", TestKit::SceneTextFile({"meshFileCount 3", "meshFileName \"Nebula\"",
                                                                      "meshFileName \"Dust\"",
                                                                      "meshFileName \"Void\""}));
        bench.root.AddFile("GameInfo/SkyBoxProperties.skyboxstarsdata",
                           TestKit::SceneTextFile({"starsMesh \"Stars\""}));
        // The records are Nebula 0, Dust 1 and Lone 2. Void has no record and Lone is not in the
        // manifest, so the two lists cannot be mistaken for each other. Dust names four cloud
        // textures, one more than is allowed.
        std::vector<std::string> backdrop = {"numProperties 3"};
        for (const auto& record : {SkyboxRecord("Nebula", 3, "ff804020"), SkyboxRecord("Dust", 4, "ff402080"),
                                   SkyboxRecord("Lone", 3, "ff208040")})
            backdrop.insert(backdrop.end(), record.begin(), record.end());
        bench.root.AddFile("GameInfo/SkyBoxProperties.skyboxbackdropdata", TestKit::SceneTextFile(backdrop));
    }
    ~SkyboxRendererTest() override
    {
        // The renderer holds pointers to meshes, so it is shut down before the mesh system is
        // purged. That system is global and outlives the fixture, and the purge keeps meshes from
        // reaching the next test.
        skybox.Shutdown();
        GetMeshSystem().Purge();
    }

    // A star at the position whose skybox is that mesh.
    TestKit::SceneThing& Star(const Vector3& where, std::u16string_view mesh)
    {
        TestKit::SceneThing& star = scene.Make();
        star.isStar = true;
        star.starOf = &star;
        star.basis.position = GalaxyPosition(0, 0, 0, where);
        star.star.skyboxMesh = GetMeshSystem().GetMesh(MeshLoadOptions{}, mesh);
        // The lookup goes through the loaded records, so a star has to be made after Initialize to
        // get its lighting.
        star.star.lighting = skybox.FindProperties(mesh);
        // The reach within which a star applies when the camera is focused on it; the focus test
        // enlarges it for one star.
        star.star.planetExtentsRadius = 500.0f;
        scene.game.stars.PushBack(&star);
        return star;
    }

    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    SkyboxRenderer skybox;
};

TEST(SkyboxProperties, ARecordNotYetReadLightsInOpaqueWhiteAndHasNoPlace)
{
    const SkyboxProperties record;
    // GetPropertiesIndex also answers -1 when no lighting applies, which keeps that case apart
    // from the first record, at 0.
    EXPECT_EQ(record.index, -1);
    EXPECT_TRUE(record.meshName.View().empty());
    EXPECT_TRUE(record.environmentMapName.View().empty());
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};
    for (const Color* colour : {&record.diffuseLiteColor, &record.diffuseDarkColor, &record.ambientLiteColor,
                                &record.ambientDarkColor, &record.specularColor, &record.dustCloudColor})
        EXPECT_EQ(*colour, white);
    for (int32_t i = 0; i < SkyboxProperties::kCloudTextureCount; ++i) {
        EXPECT_TRUE(record.textureNames[i].View().empty());
        EXPECT_EQ(record.cloudTextures[i], nullptr);
    }
    EXPECT_EQ(record.environmentMap, nullptr);
}

TEST_F(SkyboxRendererTest, InitializeReadsTheManifestTheStarsAndTheLightingRecords)
{
    TestKit::ReportCapture reports;
    skybox.Initialize();
    // The counts are asserted, not merely expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(skybox.manifestNames.Count(), 3);
    EXPECT_EQ(skybox.manifestNames[2], u"Void");
    ASSERT_NE(skybox.starsMesh, nullptr);
    ASSERT_EQ(skybox.properties.Count(), 3);
    const SkyboxProperties& dust = skybox.properties[1];
    EXPECT_EQ(dust.index, 1);
    EXPECT_EQ(dust.diffuseLiteColor, Color::FromARGB(0xff402080));
    // A fourth cloud texture name is reported and dropped; the map follows.
    EXPECT_TRUE(reports.Contains("numFarStarIconCloudTextureNames exceeds the maximum allowed. 4 requested but only "
                                 "3 allowed."));
    EXPECT_EQ(dust.textureNames[2], u"Cloud2");
    EXPECT_EQ(dust.environmentMapName, u"DustCube");
    ASSERT_NE(dust.cloudTextures[2], nullptr);
    ASSERT_NE(dust.environmentMap, nullptr);
    EXPECT_EQ(skybox.FindProperties(u"Dust"), &dust);
    // The lookup is case-sensitive: "dust" does not find "Dust".
    EXPECT_EQ(skybox.FindProperties(u"dust"), nullptr);
}

TEST_F(SkyboxRendererTest, NextSkyboxFollowsTheManifestAndSaysSoInTheChat)
{
    skybox.Initialize();
    // Dust is entry 1, so the first step gives entry 2, Void, and the second wraps round to entry
    // 0, Nebula. SelectByName posts nothing itself, which is why the chat holds just the two
    // steps.
    skybox.SelectByName(u"Dust");
    skybox.SelectNext();
    EXPECT_EQ(skybox.chosenName, u"Void");
    skybox.SelectNext();
    EXPECT_EQ(skybox.chosenName, u"Nebula");
    EXPECT_EQ(scene.game.chat, (std::vector<std::u16string>{u"Skybox changed to 'Void'",
                                                            u"Skybox changed to 'Nebula'"}));
    // A chosen skybox outside the manifest counts as its first entry.
    skybox.SelectByName(u"Lone");
    skybox.SelectNext();
    EXPECT_EQ(skybox.chosenName, u"Dust");
    // Without a choice, the skybox of the applying star decides.
    skybox.SelectByName(u"");
    Star(Vector3{}, u"Nebula");
    skybox.SelectNext();
    EXPECT_EQ(skybox.chosenName, u"Dust");
}

TEST_F(SkyboxRendererTest, WithoutAGameTheChangeIsASystemMessage)
{
    skybox.Initialize();
    skybox.SelectByName(u"Dust");
    TestKit::SystemMessageCapture chat;
    // The setter hands back the callback it replaces, so the fixture's game can be put back once
    // the step has been made.
    SceneGameCallback* game = SetSceneGameCallback(nullptr);
    skybox.SelectNext();
    SetSceneGameCallback(game);
    EXPECT_EQ(chat.messages, std::vector<std::string>{"Skybox changed to 'Void'"});
    EXPECT_TRUE(scene.game.chat.empty());
}

TEST_F(SkyboxRendererTest, AnEmptyManifestMakesNextDoNothing)
{
    // Replaces the fixture's manifest of three names; this has to come before Initialize, which
    // reads it.
    bench.root.AddFile("skybox.manifest", TestKit::SceneTextFile({"meshFileCount 0"}));
    skybox.Initialize();
    skybox.SelectNext();
    EXPECT_TRUE(skybox.chosenName.IsEmpty());
    EXPECT_TRUE(scene.game.chat.empty());
}

TEST_F(SkyboxRendererTest, TheChosenSkyboxLightsTheGalaxyWhileItsMeshIsFound)
{
    skybox.Initialize();
    Star(Vector3{}, u"Nebula");
    // Nothing is chosen yet, so this is the index of the star's Nebula record.
    EXPECT_EQ(skybox.GetPropertiesIndex(0), 0);
    EXPECT_EQ(skybox.SelectByName(u"Dust"), &skybox.properties[1]);
    EXPECT_EQ(skybox.GetPropertiesIndex(0), 1);
    EXPECT_EQ(skybox.GetDiffuseLiteColor(0), Color::FromARGB(0xff402080));
    // A name whose mesh is missing leaves the star's lighting in force.
    EXPECT_EQ(skybox.SelectByName(u"Nowhere"), nullptr);
    // The failed choice does not fall back to Dust, chosen before it: the mesh becomes null, and
    // the index returns to the star's 0.
    EXPECT_EQ(skybox.chosenMesh, nullptr);
    EXPECT_EQ(skybox.GetPropertiesIndex(0), 0);
}

TEST_F(SkyboxRendererTest, TheFocusStarAppliesWithinItsExtentsElseTheNearestToTheController)
{
    skybox.Initialize();
    // The stars stand 2000, 100 and 100 from the origin. The tie is settled by the order in which
    // they were added to the game's list.
    TestKit::SceneThing& far = Star(Vector3{0.0f, 0.0f, 2000.0f}, u"Nebula");
    TestKit::SceneThing& first = Star(Vector3{0.0f, 0.0f, -100.0f}, u"Dust");
    TestKit::SceneThing& tied = Star(Vector3{0.0f, 0.0f, 100.0f}, u"Lone");
    scene.game.camera.focus = &far;
    EXPECT_EQ(skybox.GetSkyboxStar(0), &first); // far is beyond its 500; first of the equally near
    // The star stands at z 2000, so a radius of exactly 2000 is enough to take it in.
    far.star.planetExtentsRadius = 2000.0f;
    EXPECT_EQ(skybox.GetSkyboxStar(0), &far);
    scene.game.camera.focus = nullptr;
    // Seen from z 90, tied is 10 away, first 190 and far 1910, so the tie is broken.
    scene.game.camera.controllerPosition = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 90.0f});
    EXPECT_EQ(skybox.GetSkyboxStar(0), &tied);
    // The test's records all carry the same dust cloud colour, so the answer does not depend on
    // which star applies.
    EXPECT_EQ(skybox.GetDustCloudColor(), Color::FromARGB(0xff8080ff));
}

TEST_F(SkyboxRendererTest, WithoutStarsOnlyTheStarsMeshIsDrawnAndTheLightIsWhite)
{
    skybox.Initialize();
    // Drops the calls recorded during Initialize, so that only those made by Draw are compared.
    bench.device.calls.clear();
    skybox.Draw(false);
    EXPECT_EQ(bench.Calls("BeginEffect"), std::vector<std::string>{"BeginEffect KX_Skybox.fx"});
    const Color white = Color::Named(NamedColor::White);
    EXPECT_EQ(skybox.GetDiffuseLiteColor(0), white);
    EXPECT_EQ(skybox.GetAmbientDarkColor(0), white);
    EXPECT_EQ(skybox.GetSpecularColor(0), white);
    EXPECT_EQ(skybox.GetPropertiesIndex(0), -1);
    EXPECT_EQ(skybox.GetEnvironmentMap(0), nullptr);
}

TEST_F(SkyboxRendererTest, DebugSwitchesHideTheStarsOrTheBackdrop)
{
    skybox.Initialize();
    Star(Vector3{}, u"Nebula");
    // Stars and backdrop take one effect pass each, so hiding either leaves 1 of 2. Bloom changes
    // which effect both passes use, not how many there are.
    struct Case {
        std::set<SceneDebugSwitch> switches;
        bool bloom;
        size_t passes;
        const char* effect;
    };
    const Case cases[] = {{{}, false, 2, "BeginEffect KX_Skybox.fx"},
                          {{}, true, 2, "BeginEffect KX_SkyboxBloom.fx"},
                          {{SceneDebugSwitch::HideSkyboxStars}, false, 1, "BeginEffect KX_Skybox.fx"},
                          {{SceneDebugSwitch::HideSkyboxBackdrop}, false, 1, "BeginEffect KX_Skybox.fx"}};
    for (const Case& c : cases) {
        scene.game.switches = c.switches;
        bench.device.calls.clear();
        skybox.Draw(c.bloom);
        EXPECT_EQ(bench.Calls("BeginEffect"), std::vector<std::string>(c.passes, c.effect));
    }
}

TEST_F(SkyboxRendererTest, TheChosenNameIsSavedAndChosenAgainWhenRead)
{
    skybox.Initialize();
    skybox.SelectByName(u"Dust");
    TestKit::ScratchFolder folder;
    const std::u16string path = folder.WideFile("state.txt");
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* writer = files.OpenForWrite(path, false, false);
    ASSERT_NE(writer, nullptr);
    skybox.Write(*writer);
    // The writer is closed before the same path is opened for reading, and a failed close ends the
    // test there.
    ASSERT_TRUE(files.Close(writer));
    // With the choice cleared, the name can only come back from the file.
    skybox.SelectByName(u"");
    FileArchive* reader = files.OpenForRead(path, false);
    ASSERT_NE(reader, nullptr);
    skybox.Read(*reader);
    files.CloseRead(reader);
    EXPECT_EQ(skybox.chosenName, u"Dust");
    // Reading does more than restore the text: the mesh is looked up again as well.
    EXPECT_NE(skybox.chosenMesh, nullptr);
}

TEST_F(SkyboxRendererTest, ReloadingFindsTheRecordsAgainAndRefreshesTheStars)
{
    skybox.Initialize();
    TestKit::SceneThing& star = Star(Vector3{}, u"Nebula");
    skybox.SelectByName(u"Dust");
    skybox.ReloadProperties();
    // The chosen record is held as a pointer into the list, so after a reload it has to point at
    // the entry that is there now.
    EXPECT_EQ(skybox.chosenProperties, &skybox.properties[1]);
    EXPECT_EQ(star.refreshed, 1);
    // Still three and not six: a reload replaces the records and does not append to them.
    EXPECT_EQ(skybox.properties.Count(), 3);
}

} // namespace

} // namespace Tarv
