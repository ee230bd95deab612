/*
 * Explosion definitions are written as text or binary files into the test's data root, loaded
 * through the shared ExplosionData record and played by an ExplosionEffect on a ship made by the
 * effect bench. The fixture only writes a default file, so a test calls Load or Reload itself,
 * then chooses a variant, sets the explosion active and steps time with RunTo. What was played is
 * read back from the benches: live attached effects, camera shakes, sound voices and reports. The
 * explosion data and the core's random streams are global, so the fixture clears the data and puts
 * the synchronised stream back around each test.
 */
#include "particles/effects/ExplosionEffect.h"

#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "media/mesh/Mesh.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/ExplosionData.h"
#include "particles/effects/ExplosionEffectDefGroupRef.h"
#include "support/EffectTesting.h"
#include "support/MathPrinters.h"
#include "support/ParticleTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// The synchronised stream's first draw from this seed is 0.9999071.
constexpr int32_t kSeedDrawingNearlyOne = 262276;

// The count is written as given and not checked against the lines passed in, which lets a test
// claim more items than the file holds, such as 2000000000 with two items. Times go through
// std::to_string and so carry six decimals: 0.01 becomes "0.010000".
std::vector<std::string> Explosion(float total, float invisible, const std::vector<std::string>& subExplosions,
                                   int32_t count)
{
    std::vector<std::string> lines = {"\texplosionEffectDef", "\t\ttotalPlayTime " + std::to_string(total),
                                      "\t\tmakeMeshInvisibleTime " + std::to_string(invisible),
                                      "\t\tsubExplosionCount " + std::to_string(count)};
    lines.insert(lines.end(), subExplosions.begin(), subExplosions.end());
    return lines;
}

// The shake values are the same for each item (size 100, strength 2, duration 0.5), so a test can
// compare a recorded shake with fixed numbers whichever item fired it.
std::vector<std::string> SubExplosion(const std::string& type, float playTime, const std::string& location = "Center",
                                      const std::vector<std::string>& sounds = {"Boom"})
{
    std::vector<std::string> lines = {"\t\tsubExplosion",
                                      "\t\t\ttype \"" + type + "\"",
                                      "\t\t\tplayTime " + std::to_string(playTime),
                                      "\t\t\tcameraShakeMaxSize 100.000000",
                                      "\t\t\tcameraShakeStrength 2.000000",
                                      "\t\t\tcameraShakeDuration 0.500000"};
    // For a type other than these two the item ends with the shake values, which is also where the
    // reader stops for such a type. Further lines here would be left over and stand where the next
    // item or group is expected.
    if (type != "Sound" && type != "Effect")
        return lines;
    lines.push_back("\t\t\tlocation \"" + location + "\"");
    lines.push_back("\t\t\tparticleSystemName \"Spark\"");
    lines.push_back("\t\t\texplosionSounds");
    // Taken from the list itself, so unlike subExplosionCount it agrees with the lines that
    // follow.
    lines.push_back("\t\t\t\tsoundCount " + std::to_string(sounds.size()));
    for (const std::string& sound : sounds)
        lines.push_back("\t\t\t\tsound \"" + sound + "\"");
    return lines;
}

// Groups, each a name and its explosions' lines.
std::string ExplosionFile(const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>>& groups)
{
    // Both the group count here and the explosion count of each group come from the containers. A
    // test that needs a wrong group count has to patch the finished text.
    std::vector<std::string> lines = {"explosionEffectGroupCount " + std::to_string(groups.size())};
    for (const auto& [name, explosions] : groups) {
        lines.push_back("explosionEffectGroup");
        lines.push_back("\tgroupName \"" + name + "\"");
        lines.push_back("\texplosionEffectDefCount " + std::to_string(explosions.size()));
        for (const std::vector<std::string>& explosion : explosions)
            lines.insert(lines.end(), explosion.begin(), explosion.end());
    }
    return TestKit::TextArchiveFile(lines);
}

// "Small": three explosions of 1, 2 and 3 seconds with nothing to fire.
// "Big": one of 2 seconds whose mesh goes at 0.01, with an effect at the
// centre at 0, a sound at 0.01 and an effect on the hull at 0.5.
class ExplosionEffectTest : public ::testing::Test {
protected:
    ExplosionEffectTest()
    {
        sounds.Load({{}, {TestKit::EffectRecord(u"Boom"), TestKit::EffectRecord(u"Bang")}, {}});
        TestKit::AddEffectParticleFile(sounds.root, "Spark", 0.5f);
        Write({{"Small", {Explosion(1.0f, 0.5f, {}, 0), Explosion(2.0f, 0.5f, {}, 0), Explosion(3.0f, 0.5f, {}, 0)}},
               {"Big",
                {Explosion(2.0f, 0.01f,
                           Join({SubExplosion("Effect", 0.0f, "Center", {"Boom", "Bang"}),
                                 SubExplosion("Sound", 0.01f, "Center", {"Bang"}),
                                 SubExplosion("Effect", 0.5f, "Surface")}),
                           3)}}});
        // The data record outlives a single test, so whatever an earlier one loaded is dropped.
        // Raising the generation as well marks group references resolved against the old groups as
        // out of date. The file written above is not loaded here, which leaves a test free to
        // replace it with Write first.
        data.groups.Clear();
        ++data.generation;
        mesh.data.loaded = true;
        // The two vertices differ in both position and normal, so a test can tell from a hull
        // effect's placement which one was picked.
        mesh.data.vertices.PushBack(Mesh::Vertex{{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {}});
        mesh.data.vertices.PushBack(Mesh::Vertex{{0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {}});
        ship.mesh = &mesh;
        explosion.owner = &ship;
        // Tests seed this global stream to force a certain variant. The copy lets the destructor
        // undo that, so later tests do not depend on which ones ran before.
        savedSynchronised = GetCore().SynchronisedRandom();
    }
    ~ExplosionEffectTest() override
    {
        GetCore().SynchronisedRandom() = savedSynchronised;
        data.groups.Clear();
        ++data.generation;
    }

    static std::vector<std::string> Join(const std::vector<std::vector<std::string>>& parts)
    {
        std::vector<std::string> lines;
        for (const auto& part : parts)
            lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    }
    // Uses the one path that ExplosionData reads, so a second call replaces the fixture's default
    // file. Nothing changes in the loaded data until Load or Reload is called.
    void Write(const std::vector<std::pair<std::string, std::vector<std::vector<std::string>>>>& groups)
    {
        sounds.root.AddFile("GameInfo/Explosions.ExplosionData", ExplosionFile(groups));
    }
    // Updates of dt until the time is reached, noting the frame in which
    // the mesh goes.
    void RunTo(float time, float dt = 0.01f)
    {
        // The half step absorbs float error in the summed time: with dt 0.01 and a target of 0.02,
        // updates start at 0 and 0.01, and at 0.02 the test 0.025 < 0.02 ends the loop, even if
        // the sum came out slightly low. The explosion must be active, because elapsed stays at 0
        // otherwise and the loop would not end.
        while (explosion.elapsed + dt / 2.0f < time) {
            bool invisible = false;
            explosion.Update(dt, invisible);
            if (invisible)
                meshGoneAt.push_back(explosion.elapsed);
        }
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The benches therefore exist before the ship is made from one of them, and are still
    // there when the explosion is destroyed.
    TestKit::SoundBench sounds;
    TestKit::ParticleBench particles;
    TestKit::EffectBench effects;
    TestKit::EffectThing& ship = effects.Make();
    EffectSystem& system = GetEffectSystem();
    ExplosionData& data = GetExplosionData();
    Mesh mesh{MeshLoadOptions{}};
    ExplosionEffect explosion;
    std::vector<float> meshGoneAt;
    RandomStream savedSynchronised;
};

TEST_F(ExplosionEffectTest, TheFileHoldsGroupsOfExplosionsOfSubExplosions)
{
    ASSERT_TRUE(data.Load());
    ASSERT_EQ(data.groups.Count(), 2);
    EXPECT_EQ(data.groups[0].groupName, u"Small");
    EXPECT_EQ(data.groups[0].explosions.Count(), 3);
    EXPECT_EQ(data.groups[0].explosions[2].totalPlayTime, 3.0f);
    const ExplosionEffectDef& big = data.groups[1].explosions[0];
    EXPECT_EQ(big.makeMeshInvisibleTime, 0.01f);
    ASSERT_EQ(big.subExplosions.Count(), 3);
    const ExplosionEffectDef::SubExplosionDef& first = big.subExplosions[0];
    EXPECT_EQ(first.type, SubExplosionType::Effect);
    EXPECT_EQ(first.cameraShakeMaxSize, 100.0f);
    EXPECT_EQ(first.cameraShakeStrength, 2.0f);
    EXPECT_EQ(first.cameraShakeDuration, 0.5f);
    EXPECT_EQ(first.location, SubExplosionLocation::Center);
    EXPECT_EQ(first.particleSystemName.name, u"Spark");
    ASSERT_EQ(first.explosionSounds.Count(), 2);
    EXPECT_EQ(first.explosionSounds[1].name, u"Bang");
    EXPECT_EQ(big.subExplosions[1].type, SubExplosionType::Sound);
    EXPECT_EQ(big.subExplosions[2].location, SubExplosionLocation::Surface);
}

TEST_F(ExplosionEffectTest, CountsBeyondTheLimitAndUnknownNamesAreReportedAndTheFileReadOn)
{
    // Play times run from 0 to 1.3 in steps of 0.1. Only the first twelve are kept, so the last
    // one held is number 11, at 1.1.
    std::vector<std::vector<std::string>> many;
    for (int32_t i = 0; i < 14; ++i)
        many.push_back(SubExplosion("Sound", 0.1f * static_cast<float>(i)));
    Write({{"Many", {Explosion(1.0f, 0.5f, Join(many), 14),
                     Explosion(4.0f, 1.0f, SubExplosion("Boom", 0.5f), 1)}},
           {"After", {Explosion(5.0f, 0.5f, {}, 0)}}});
    TestKit::ReportCapture reports;
    ASSERT_TRUE(data.Load());
    // Comparing the whole text also proves that nothing else was reported. The two surplus items
    // were read past without complaint, and so was the rest of the file after the unknown type.
    EXPECT_EQ(reports.Text(), "subExplosionCount exceeds the maximum allowed. 14 requested but only 12 allowed. "
                              "If a larger number is needed bug a programmer!\n"
                              "Failed to convert 'Boom' to an enum value.\n");
    ASSERT_EQ(data.groups.Count(), 2);
    const ExplosionEffectDef& truncated = data.groups[0].explosions[0];
    ASSERT_EQ(truncated.subExplosions.Count(), 12);
    EXPECT_FLOAT_EQ(truncated.subExplosions[11].playTime, 1.1f);
    // An unknown type reads no further than the shake.
    const ExplosionEffectDef& unknown = data.groups[0].explosions[1];
    ASSERT_EQ(unknown.subExplosions.Count(), 1);
    EXPECT_EQ(unknown.subExplosions[0].type, SubExplosionType::Invalid);
    EXPECT_EQ(unknown.subExplosions[0].cameraShakeDuration, 0.5f);
    EXPECT_EQ(unknown.totalPlayTime, 4.0f);
    EXPECT_EQ(data.groups[1].groupName, u"After");

    // Firing it does nothing at all.
    ExplosionEffectDefGroupRef many2{u"Many"};
    // Set directly instead of drawn, to reach the second explosion, the one with the unknown type.
    // Its play time of 0.5 lies well inside the run to 1.0, so the lack of a shake comes from the
    // type and not from the timing.
    explosion.variant = 1;
    explosion.group = &many2;
    explosion.active = true;
    RunTo(1.0f);
    EXPECT_TRUE(effects.scene.shakes.empty());
    EXPECT_TRUE(sounds.device.Voices().empty());
}

TEST_F(ExplosionEffectTest, ADamagedFileWithHugeCountsReadsOnlyWhatItHolds)
{
    // Counts far beyond what follows: two sub-explosions and one group.
    std::vector<std::string> lines = Join({Explosion(1.0f, 0.5f, Join({SubExplosion("Sound", 0.1f),
                                                                        SubExplosion("Sound", 0.2f)}),
                                                     2000000000)});
    std::string file = ExplosionFile({{"Damaged", {lines}}});
    // The helper writes the true count of 1, so the huge one is put in afterwards.
    file = TestKit::Replaced(file, "explosionEffectGroupCount 1", "explosionEffectGroupCount 2147483647");
    sounds.root.AddFile("GameInfo/Explosions.ExplosionData", file);
    TestKit::ReportCapture reports;
    data.Load();
    EXPECT_TRUE(reports.Contains("subExplosionCount exceeds the maximum allowed. 2000000000 requested but only 12 "
                                 "allowed."));
    // The list has as many groups as were really read, not as many as the count promised.
    ASSERT_EQ(data.groups.Count(), 1);
    ASSERT_EQ(data.groups[0].explosions.Count(), 1);
    // The fixed list ends where its items end: it holds the two there.
    const ExplosionEffectDef& damaged = data.groups[0].explosions[0];
    ASSERT_EQ(damaged.subExplosions.Count(), 2);
    EXPECT_FLOAT_EQ(damaged.subExplosions[0].playTime, 0.1f);
    EXPECT_FLOAT_EQ(damaged.subExplosions[1].playTime, 0.2f);
    EXPECT_TRUE(reports.Contains("subExplosionCount is 2000000000 but only 2 could be read."));
}

// A binary file, value by value: little-endian numbers, strings as a
// count and UTF-16LE units.
class BinaryFile {
public:
    // Lowest byte first, whatever the byte order of the machine: 258 becomes 02 01 00 00. The cast
    // to unsigned keeps the shift well defined for negative values. Returning the object allows
    // the values of a record to be chained in file order.
    BinaryFile& Int(int32_t value)
    {
        for (int32_t shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xff);
        return *this;
    }
    // Copies the bit pattern instead of converting the number: 1.5f has the bits 0x3FC00000 and is
    // written as 00 00 C0 3F.
    BinaryFile& Float(float value)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        return Int(bits);
    }
    // The count is in characters, not bytes, and each character takes two bytes, the second zero.
    // "G" becomes 01 00 00 00 47 00. This holds for plain ASCII text, which is all the tests use.
    BinaryFile& String(const std::string& text)
    {
        Int(static_cast<int32_t>(text.size()));
        // The braces below make a string of two characters, the letter and a zero byte. With
        // parentheses the letter would be taken as a repeat count.
        for (const char c : text)
            bytes += std::string{c, '\0'};
        return *this;
    }

    // The file starts with this four-byte mark, so a cut shorter than four bytes is the one case
    // in which the cutting test accepts a failed load.
    std::string bytes = "BIN\n";
};

// Group "G" holds one explosion of 13 sub-explosions: a sound, then twelve
// of the type "Invalid", which stop after the shake. Group "H" follows.
// Cut anywhere, the file loads what it holds and no more.
TEST_F(ExplosionEffectTest, ABinaryFileCutAnywhereNeverOverrunsItsLists)
{
    BinaryFile file;
    // The fields come in the same order as in the text form, without names: two groups, the name,
    // one explosion, total time 1.5, mesh time 0.5 and 13 sub-explosions.
    file.Int(2).String("G").Int(1).Float(1.5f).Float(0.5f).Int(13);
    file.String("Sound").Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f);
    file.String("Center").String("Spark").Int(1).String("Boom");
    // Play times run from 0.1 to 1.2. The item at 1.2 is the thirteenth and gets dropped, which
    // leaves 1.1 as the last one kept.
    for (int32_t i = 1; i < 13; ++i)
        file.String("Invalid").Float(0.1f * static_cast<float>(i)).Float(0.0f).Float(0.0f).Float(0.0f);
    file.String("H").Int(0);
    const std::string path = "GameInfo/Explosions.ExplosionData";
    sounds.root.AddFile(path, file.bytes);
    {
        TestKit::ReportCapture reports;
        ASSERT_TRUE(data.Load());
        EXPECT_EQ(reports.Text(), "subExplosionCount exceeds the maximum allowed. 13 requested but only 12 allowed. "
                                  "If a larger number is needed bug a programmer!\n");
        ASSERT_EQ(data.groups.Count(), 2);
        const ExplosionEffectDef& explosion = data.groups[0].explosions[0];
        ASSERT_EQ(explosion.subExplosions.Count(), 12);
        EXPECT_EQ(explosion.subExplosions[0].explosionSounds[0].name, u"Boom");
        EXPECT_FLOAT_EQ(explosion.subExplosions[11].playTime, 1.1f);
        EXPECT_EQ(data.groups[1].groupName, u"H") << "the dropped one was read past";
    }

    TestKit::ReportCapture reports;
    // Tries each length from an empty file to one byte short of the whole, so cuts fall inside
    // counts, strings and floats as well as between them.
    for (size_t length = 0; length < file.bytes.size(); ++length) {
        sounds.root.AddFile(path, std::string_view(file.bytes).substr(0, length));
        ASSERT_TRUE(data.Reload() || length < 4) << length;
        ASSERT_LE(data.groups.Count(), 2) << length;
        for (const ExplosionEffectDefGroup& group : data.groups) {
            for (const ExplosionEffectDef& explosion : group.explosions)
                ASSERT_LE(explosion.subExplosions.Count(), ExplosionEffectDef::kMaxSubExplosions) << length;
        }
    }
    // A load that stops in the middle must still close its archive and file. One leak in any of
    // the cuts above would show here.
    EXPECT_EQ(GetFileArchiveSystem().OpenArchiveCount(), 0);
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(ExplosionEffectTest, TheVariantIsDrawnFromTheSynchronisedStreamOnly)
{
    ASSERT_TRUE(data.Load());
    ExplosionEffectDefGroupRef small{u"Small"};
    // The draw of 0.9999071 times three explosions is 2.9997, so the choice is index 2, the very
    // top of the range. The second stream with the same seed is drawn once by hand, and comparing
    // the two afterwards shows that the choice took exactly one number.
    GetCore().SynchronisedRandom().Seed(kSeedDrawingNearlyOne);
    RandomStream expected(kSeedDrawingNearlyOne);
    EXPECT_FLOAT_EQ(expected.NextFloat(), 0.9999071f);
    const RandomStream presentation = GetCore().PresentationRandom();

    explosion.ChooseVariant(&small);
    EXPECT_EQ(explosion.variant, 2);
    EXPECT_TRUE(GetCore().SynchronisedRandom() == expected) << "one draw";
    EXPECT_TRUE(GetCore().PresentationRandom() == presentation);
    // The checksum covers a single float, the total play time of the chosen explosion, which is 3
    // seconds for index 2.
    const float total = 3.0f;
    EXPECT_EQ(explosion.AddToChecksum(), StateChecksum(&total, 1));
    EXPECT_EQ(small.generation, data.generation);
}

TEST_F(ExplosionEffectTest, SubExplosionsFireInsideTheirWindows)
{
    ASSERT_TRUE(data.Load());
    ExplosionEffectDefGroupRef big{u"Big"};
    explosion.ChooseVariant(&big);
    ASSERT_EQ(explosion.variant, 0);
    effects.Hide(ship); // seen or not, it goes off
    // Starts as true to show that Update writes the flag even when it does nothing else.
    bool invisible = true;
    explosion.Update(0.01f, invisible);
    EXPECT_FALSE(invisible);
    EXPECT_EQ(explosion.elapsed, 0.0f) << "nothing runs before the owner starts it";
    EXPECT_TRUE(explosion.IsMeshVisible());
    EXPECT_FALSE(explosion.IsFinished());

    explosion.active = true;
    // Copied only after the variant was chosen, so that the comparison further down covers playing
    // alone.
    const RandomStream synchronised = GetCore().SynchronisedRandom();
    // One update, covering the time from 0 up to but not including 0.01. An item fires in the
    // update whose window holds its play time, so the one at 0 goes off now and the one at 0.01
    // has to wait for the next.
    RunTo(0.01f);
    // The centre effect at 0, its shake and its first sound.
    ASSERT_EQ(system.attachedExplosion.LiveCount(), 1);
    const auto* centre = static_cast<const AttachedEffect*>(system.attachedExplosion.Live().Back());
    // Compares addresses: the effect points at the name inside the loaded definition.
    EXPECT_EQ(centre->spawn.definition, &data.groups[1].explosions[0].subExplosions[0].particleSystemName);
    EXPECT_EQ(centre->spawn.offset.offset, Vector3{});
    EXPECT_EQ(centre->spawn.orientation.orientation, IdentityMatrix3());
    EXPECT_EQ(centre->startDelay, 0.0f);
    ASSERT_EQ(effects.scene.shakes.size(), 1u);
    EXPECT_EQ(effects.scene.shakes[0].entity, &ship);
    EXPECT_EQ(effects.scene.shakes[0].size, 100.0f);
    EXPECT_EQ(effects.scene.shakes[0].strength, 2.0f);
    EXPECT_EQ(effects.scene.shakes[0].duration, 0.5f);
    ASSERT_EQ(sounds.device.Voices().size(), 1u);
    EXPECT_EQ(sounds.device.Voices().rbegin()->second.file, u"Bang.wav") << "the list's next in turn";

    // The sound at 0.01 fires in the second update, once; the mesh goes in it.
    RunTo(0.02f);
    // A sound item shakes the camera too, but makes no attached effect, so the live count below
    // stays at 1.
    EXPECT_EQ(effects.scene.shakes.size(), 2u);
    EXPECT_EQ(sounds.device.Voices().size(), 2u);
    EXPECT_EQ(system.attachedExplosion.LiveCount(), 1);
    // The flag is raised in the update that begins at 0.01, and RunTo notes the time after that
    // update, hence 0.02.
    EXPECT_EQ(meshGoneAt, std::vector<float>{0.02f});
    EXPECT_FALSE(explosion.IsMeshVisible());

    // The hull effect at 0.5, on a vertex picked from the presentation stream.
    RandomStream picker = GetCore().PresentationRandom();
    // Picking from a copy of the presentation stream foretells the vertex the explosion will take.
    // The copy has to be made right before the run, and its equality with the real stream
    // afterwards shows that nothing but this one pick was drawn.
    const Mesh::Vertex& vertex = mesh.data.vertices[picker.RandomIndex(2)];
    RunTo(1.99f);
    // RunTo updates the explosion alone and not the effect system, so the centre effect is still
    // live and the hull effect makes two.
    ASSERT_EQ(system.attachedExplosion.LiveCount(), 2);
    const auto* hull = static_cast<const AttachedEffect*>(system.attachedExplosion.Live().Back());
    EXPECT_EQ(hull->spawn.offset.offset, vertex.position);
    EXPECT_EQ(hull->spawn.offset.space, GalaxyPositionOffset::kLocalSpace);
    EXPECT_EQ(hull->spawn.orientation.orientation.Row(2), vertex.normal);
    EXPECT_TRUE(GetCore().PresentationRandom() == picker);
    EXPECT_TRUE(GetCore().SynchronisedRandom() == synchronised) << "what is seen never draws from the simulation";
    EXPECT_EQ(effects.scene.shakes.size(), 3u);
    EXPECT_FALSE(explosion.IsFinished());
    RunTo(2.01f); // two hundred steps of 0.01 fall just short of 2 in floats
    EXPECT_TRUE(explosion.IsFinished());
    EXPECT_EQ(meshGoneAt.size(), 1u);

    // Outside a galaxy the effects are not made, but shakes and sounds are.
    ship.inGalaxy = false;
    // Called directly, past the time windows, so item 0 can fire a second time. The shakes go from
    // 3 to 4 while the live effects stay at 2.
    explosion.FireSubExplosion(0, data.groups[1].explosions[0]);
    EXPECT_EQ(system.attachedExplosion.LiveCount(), 2);
    EXPECT_EQ(effects.scene.shakes.size(), 4u);
}

TEST_F(ExplosionEffectTest, AMissingGroupIsReportedAtEveryUseAndPlaysNothing)
{
    ASSERT_TRUE(data.Load());
    ExplosionEffectDefGroupRef missing{u"Missing"};
    TestKit::ReportCapture reports;
    explosion.ChooseVariant(&missing);
    EXPECT_EQ(explosion.variant, -1);
    // ChooseVariant left -1, meaning no choice. A valid index is forced in so that the calls below
    // are made with a choice to look up and meet the missing group themselves.
    explosion.variant = 0;
    explosion.active = true;
    EXPECT_EQ(explosion.AddToChecksum(), 0);
    EXPECT_FALSE(explosion.IsFinished());
    EXPECT_TRUE(explosion.IsMeshVisible());
    // One report each from ChooseVariant, AddToChecksum, IsFinished and IsMeshVisible.
    EXPECT_EQ(reports.Messages().size(), 4u);
    EXPECT_EQ(reports.Messages()[0], u"ExplosionEffectGroup 'Missing' not found.");

    // Without a file there are no groups at all.
    sounds.root.RemoveFile("GameInfo/Explosions.ExplosionData");
    EXPECT_FALSE(data.Reload());
    EXPECT_TRUE(data.groups.IsEmpty());
}

TEST_F(ExplosionEffectTest, AReloadWithFewerExplosionsPlaysTheChoiceModuloTheCount)
{
    ASSERT_TRUE(data.Load());
    ExplosionEffectDefGroupRef small{u"Small"};
    GetCore().SynchronisedRandom().Seed(kSeedDrawingNearlyOne);
    explosion.ChooseVariant(&small);
    ASSERT_EQ(explosion.variant, 2);
    const int32_t generation = data.generation;

    Write({{"Small", {Explosion(7.0f, 6.0f, {}, 0)}}});
    ASSERT_TRUE(data.Reload());
    EXPECT_EQ(data.generation, generation + 1);
    // The chosen index 2 is kept across the reload and wrapped when used: 2 modulo 1 is 0, the
    // only explosion left, whose total is 7. The reference still carries the old generation at
    // this point, and its use in AddToChecksum brings it up to date.
    const float total = 7.0f;
    EXPECT_EQ(explosion.AddToChecksum(), StateChecksum(&total, 1));
    EXPECT_EQ(small.generation, data.generation);
    explosion.active = true;
    RunTo(6.5f, 0.5f);
    // Steps of 0.5 add up exactly in floats. The mesh time of 6 is reached at the end of the
    // twelfth update, so the thirteenth raises the flag and ends at 6.5.
    EXPECT_EQ(meshGoneAt, std::vector<float>{6.5f});
    EXPECT_FALSE(explosion.IsFinished());
    RunTo(7.0f, 0.5f);
    // Elapsed time is exactly 7 here, so reaching the total is enough to finish.
    EXPECT_TRUE(explosion.IsFinished());
}

TEST_F(ExplosionEffectTest, AnExplosionThatHidesItsMeshAfterItsEndFinishesWithTheMeshShown)
{
    Write({{"Late", {Explosion(1.0f, 2.0f, {}, 0)}}});
    ASSERT_TRUE(data.Load());
    ExplosionEffectDefGroupRef late{u"Late"};
    explosion.ChooseVariant(&late);
    explosion.active = true;
    // Two updates reach the total of 1 while the mesh time of 2 still lies ahead. An owner
    // therefore cannot count on being told to hide the mesh before the explosion is finished.
    RunTo(1.0f, 0.5f);
    EXPECT_TRUE(explosion.IsFinished());
    EXPECT_TRUE(explosion.IsMeshVisible());
    EXPECT_TRUE(meshGoneAt.empty());
}

} // namespace
} // namespace Tarv
