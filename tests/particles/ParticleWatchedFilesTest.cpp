/*
 * Checks that data files changed on disk are read again while the program runs. The tests write
 * files into a scratch data root, have their paths registered with a watched-files holder, and
 * then either swap in a new version and drain the holder until a system message arrives, or call
 * the change callback directly. The order matters: a source is installed first, registration
 * collects its paths, and watching starts before the file is replaced. The definition cache, the
 * effect data and the program's holder are shared between tests, so what a test changes in them is
 * put back at its end.
 */
#include "particles/ParticleWatchedFiles.h"

#include "files/WatchedFileRegistration.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/ExhaustTrailDef.h"
#include "particles/effects/ExplosionData.h"
#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleEmitter.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/EffectTesting.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Tarv {
namespace {

using namespace std::chrono_literals;

// Particle files in a scratch data root, watched through the program's
// watched files while watching is on.
class ParticleWatching : public testing::Test {
protected:
    ParticleWatching()
    {
        // The cache outlives a single test, so a "Boom" left by an earlier one would be found
        // without reading this test's file.
        ClearDefinitionCache();
        InstallParticleWatchedFileSource();
    }
    ~ParticleWatching() override
    {
        // The program's holder outlives the test too. Its paths are dropped and its watching
        // stopped before the particle source is taken away and the cached definitions, which a
        // reload would write into, are cleared.
        GetWatchedFiles().files.Clear();
        GetWatchedFiles().Stop();
        RemoveParticleWatchedFileSource();
        ClearDefinitionCache();
    }

    // A file of the given life.
    void WriteFile(std::string_view name, float life)
    {
        ParticleSimulationDefinition definition;
        definition.TotalLifeTime = life;
        definition.CreateEmitter(kParticleEmitterPoint);
        TestKit::AddParticleFile(root, name, definition);
    }
    // The file written anew, in one change a watcher sees.
    void EditFile(std::string_view name, float life)
    {
        // The new contents are written beside the file, as "Flash.next" for "Flash", and then
        // moved over it. Writing straight into the watched file could show a watcher a
        // half-written definition.
        const std::string next = std::string(name) + ".next";
        WriteFile(next, life);
        TestKit::MoveIntoPlaceLater(TestKit::Narrow(PathOf(next)), TestKit::Narrow(PathOf(name)));
    }
    std::u16string PathOf(std::string_view name) const
    {
        return root.Root() + u"/Particle/" + TestKit::Wide(name) + u".particle";
    }

    // The destructor's body runs before these members are destroyed, so watching has stopped by
    // the time the scratch root goes and the setting is restored.
    TestKit::ScopedSetting watching{kSettingIsWatchedFilesOn, true};
    TestKit::ScopedDataRoot root;
    TestKit::SystemMessageCapture chat;
};

TEST_F(ParticleWatching, AnEditedParticleFileIsReadAgainIntoItsDefinition)
{
    WriteFile("Boom", 2.0f);
    WriteFile("Flash", 1.0f);
    ParticleDefinitionCache& cache = GetParticleDefinitionCache();
    // Read before the registration: watched by it. Read after: watched as
    // the cache reads it.
    ParticleSimulationDefinition* boom = cache.FindOrLoad(u"Boom");
    WatchedFilesHolder& holder = GetWatchedFiles();
    RegisterWatchedFiles(holder);
    ParticleSimulationDefinition* flash = cache.FindOrLoad(u"Flash");
    ASSERT_NE(boom, nullptr);
    ASSERT_NE(flash, nullptr);
    // Other sources may add paths of their own, so the count has only a lower bound and the ends
    // are checked: Boom comes first from the registration, Flash last because loading it appended
    // it.
    ASSERT_GE(holder.files.FileCount(), 2);
    EXPECT_EQ(holder.files.PathAt(0), boom->path.View());
    EXPECT_EQ(holder.files.PathAt(holder.files.FileCount() - 1), flash->path.View());

    TestKit::ParticleBench bench;
    holder.files.Start();
    EditFile("Flash", 4.0f);
    const std::string message = "Effect Reloaded: " + TestKit::Narrow(PathOf("Flash"));
    // The change is noticed at an unknown moment, so the holder is drained about once a
    // millisecond until a message appears. After ten seconds the loop gives up, and the comparison
    // below fails on an empty list.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (chat.messages.empty() && std::chrono::steady_clock::now() < deadline) {
        holder.files.Drain(nullptr);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(chat.messages, std::vector<std::string>{message});
    // The reload fills the existing definition, so pointers taken earlier stay good. Boom keeping
    // its 2.0 shows that the edited file alone was read again.
    EXPECT_EQ(cache.FindOrLoad(u"Flash"), flash);
    EXPECT_EQ(flash->TotalLifeTime, 4.0f);
    EXPECT_EQ(boom->TotalLifeTime, 2.0f);
}

TEST_F(ParticleWatching, AReloadDestroysEveryEffectFirst)
{
    WriteFile("Boom", 2.0f);
    ASSERT_NE(GetParticleDefinitionCache().FindOrLoad(u"Boom"), nullptr);
    TestKit::ParticleBench bench;
    TestKit::EffectBench effects;
    TestKit::TestEffectHolder holder;
    EffectSystem& system = GetEffectSystem();
    holder.Hold(system.Create<TestKit::TestEffect>(system.attachedExhaust, EffectVisibility::AnyView()));
    ASSERT_NE(holder.effect, nullptr);
    WatchedFiles::WatchedFileInfo info;
    info.path = PathOf("Boom");
    // Called directly, the callback needs no watcher and no waiting. Boom's contents have not
    // changed, so the effects go because of the notice itself, and the holder's pointer is cleared
    // with them.
    ParticleChangedCallback().OnFileChanged(info);
    EXPECT_EQ(holder.effect, nullptr);
    EXPECT_EQ(system.attachedExhaust.LiveCount(), 0);
}

TEST_F(ParticleWatching, FilesReadBeforeAnyRegistrationWaitForIt)
{
    WriteFile("Boom", 2.0f);
    // A holder of the test's own starts unregistered, so the first call adds nothing. With the
    // flag set, the same path is taken, giving a count of 1.
    WatchedFilesHolder holder;
    RegisterParticleFile(holder, PathOf("Boom"));
    EXPECT_EQ(holder.files.FileCount(), 0);
    holder.registered = true;
    RegisterParticleFile(holder, PathOf("Boom"));
    EXPECT_EQ(holder.files.FileCount(), 1);
    holder.files.Clear();
}

// The explosion data and the exhaust-trail timing, each watched in the
// "GameInfo" folder and read again into the game's one instance.
TEST_F(ParticleWatching, TheExplosionAndExhaustTrailFilesAreReadAgainWhenChanged)
{
    auto explosions = [](const std::string& group) {
        return TestKit::TextArchiveFile({"explosionEffectGroupCount 1", "explosionEffectGroup",
                                         "\tgroupName \"" + group + "\"", "\texplosionEffectDefCount 0"});
    };
    auto trails = [](const std::string& life) {
        return TestKit::TextArchiveFile({"segmentLifeTime " + life, "segmentMaxLength 5.000000",
                                         "segmentMaxAngle 0.000000"});
    };
    const std::string folder = TestKit::Narrow(root.Root()) + "/GameInfo/";
    const std::string explosionPath = folder + "Explosions.ExplosionData";
    const std::string trailPath = folder + "ExhaustTrailDef.exhaustTrailDef";
    root.AddFile("GameInfo/Explosions.ExplosionData", explosions("First"));
    root.AddFile("GameInfo/ExhaustTrailDef.exhaustTrailDef", trails("1.000000"));
    ExplosionData& data = GetExplosionData();
    const ExhaustTrailDef savedDef = GetExhaustTrailDef();
    ASSERT_TRUE(data.Load());
    // Compared relatively below, since the shared instance may have counted earlier loads.
    const int32_t generation = data.generation;

    InstallEffectDataWatchedFileSources();
    WatchedFilesHolder& holder = GetWatchedFiles();
    RegisterWatchedFiles(holder);
    // The fixture's particle source feeds the same holder, so the list is narrowed to the
    // "GameInfo" folder before its order is compared.
    std::vector<std::string> ours;
    for (int32_t i = 0; i < holder.files.FileCount(); ++i) {
        const std::string path = TestKit::Narrow(holder.files.PathAt(i).View());
        if (path.starts_with(folder))
            ours.push_back(path);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{explosionPath, trailPath}));

    holder.files.Start();
    // Counts the messages since the test began, not new ones: the first change waits for 1 and the
    // second for 2.
    auto waitFor = [&](size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (chat.messages.size() < count && std::chrono::steady_clock::now() < deadline) {
            holder.files.Drain(nullptr);
            std::this_thread::sleep_for(1ms);
        }
        return chat.messages.size() >= count;
    };
    TestKit::WriteFileBytes(explosionPath + ".next", explosions("Second"));
    TestKit::MoveIntoPlaceLater(explosionPath + ".next", explosionPath);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(chat.messages[0], "ExplosionEffects Reloaded: " + explosionPath);
    // One move must give exactly one reload, and a group count of 1 shows that "Second" replaced
    // "First" instead of joining it.
    EXPECT_EQ(data.generation, generation + 1);
    ASSERT_EQ(data.groups.Count(), 1);
    EXPECT_EQ(data.groups[0].groupName, u"Second");

    TestKit::WriteFileBytes(trailPath + ".next", trails("2.500000"));
    TestKit::MoveIntoPlaceLater(trailPath + ".next", trailPath);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(chat.messages[1], "ExhaustTrailDef Reloaded: " + trailPath);
    EXPECT_EQ(GetExhaustTrailDef().segmentLifeTime, 2.5f);

    // The explosion data and the trail definition are the game's own instances, so the groups are
    // emptied, the generation moves on with them, and the saved trail timing is copied back.
    RemoveEffectDataWatchedFileSources();
    data.groups.Clear();
    ++data.generation;
    GetExhaustTrailDef() = savedDef;
}

} // namespace
} // namespace Tarv
