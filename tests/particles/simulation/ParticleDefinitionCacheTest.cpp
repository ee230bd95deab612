#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleEmitter.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// Files written into a scratch data root; the cache is emptied before and
// after.
class DefinitionCache : public testing::Test, public ParticleFileCallback {
protected:
    DefinitionCache()
    {
        ClearDefinitionCache();
        cache.SetFileCallback(this);
    }
    ~DefinitionCache() override
    {
        cache.SetFileCallback(nullptr);
        ClearDefinitionCache();
    }

    // A file holding a definition of the given life and emitter count.
    void AddFile(std::string_view name, float life = 10.0f, int32_t emitters = 1)
    {
        ParticleSimulationDefinition definition;
        definition.TotalLifeTime = life;
        for (int32_t i = 0; i < emitters; ++i)
            definition.CreateEmitter(kParticleEmitterPoint);
        TestKit::AddParticleFile(root, name, definition);
    }
    std::u16string PathOf(std::string_view name) const
    {
        return root.Root() + u"/Particle/" + TestKit::Wide(name) + u".particle";
    }
    void OnParticleFileLoaded(std::u16string_view path) override { loaded.emplace_back(path); }

    TestKit::ScopedDataRoot root;
    ParticleDefinitionCache& cache = GetParticleDefinitionCache();
    std::vector<std::u16string> loaded;
};

// One object per name, read once; names match exactly, so two files whose
// names differ only in case are two definitions.
TEST_F(DefinitionCache, ANameIsReadOnceAndMatchedExactly)
{
    AddFile("Boom", 2.0f);
    AddFile("boom", 3.0f);
    ParticleSimulationDefinitionRef first(u"Boom");
    ParticleSimulationDefinitionRef second(u"Boom");
    ParticleSimulationDefinition* boom = first.Get();
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(second.Get(), boom);
    EXPECT_EQ(first.definition, boom);
    EXPECT_EQ(boom->name, u"Boom");
    EXPECT_EQ(boom->path.View(), PathOf("Boom"));
    EXPECT_EQ(boom->TotalLifeTime, 2.0f);
    EXPECT_EQ(boom->emitters.Count(), 1);
    EXPECT_EQ(loaded, std::vector<std::u16string>{PathOf("Boom")});

    ParticleSimulationDefinition* lower = cache.FindOrLoad(u"boom");
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(lower, boom);
    EXPECT_EQ(lower->TotalLifeTime, 3.0f);
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(loaded.size(), 2u);
}

// An empty name touches nothing; a name without a file is reported and
// leaves the cache as it was; a name too long to make its file name is
// refused rather than cut to another file's name.
TEST_F(DefinitionCache, NamesWithoutADefinition)
{
    TestKit::ReportCapture capture;
    ParticleSimulationDefinitionRef empty;
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(capture.Text(), "");

    EXPECT_EQ(cache.FindOrLoad(u"Nope"), nullptr);
    EXPECT_EQ(capture.Text(), "Failed to find data file 'Nope.particle'. (SubPath = Particle)\n");
    EXPECT_EQ(cache.Count(), 0);

    capture.Clear();
    const std::string longName(251, 'x');
    EXPECT_EQ(cache.FindOrLoad(TestKit::Wide(longName)), nullptr);
    EXPECT_EQ(capture.Text(), "Particle simulation name too long for a file name: '" + longName + "'\n");
    EXPECT_EQ(cache.Count(), 0);
}

// Reloading reads the file into the same object, so references found
// before find it still; after clearing, the next lookup reads the file
// anew.
TEST_F(DefinitionCache, ReloadingKeepsTheObject)
{
    AddFile("Boom", 2.0f, 1);
    ParticleSimulationDefinitionRef reference(u"Boom");
    ParticleSimulationDefinition* boom = reference.Get();
    ASSERT_NE(boom, nullptr);
    AddFile("Boom", 5.0f, 3);
    cache.ReloadByPath(PathOf("Boom"));
    EXPECT_EQ(reference.Get(), boom);
    EXPECT_EQ(boom->TotalLifeTime, 5.0f);
    EXPECT_EQ(boom->emitters.Count(), 3);
    cache.ReloadByPath(u"Elsewhere/Boom.particle"); // no such definition
    EXPECT_EQ(cache.Count(), 1);

    ClearDefinitionCache();
    EXPECT_EQ(cache.Count(), 0);
    ParticleSimulationDefinition* again = reference.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->emitters.Count(), 3);
    EXPECT_EQ(cache.Count(), 1);
}

// A changed file ends every simulation and rebuilds the pools before the
// definition is read again in place.
TEST_F(DefinitionCache, AFileReloadEndsTheSimulationsFirst)
{
    AddFile("Boom", 2.0f, 1);
    TestKit::ParticleBench bench;
    TestKit::TestController controller;
    ParticleSimulationDefinitionRef reference(u"Boom");
    bench.system.StartByReference(reference, &controller);
    ASSERT_NE(controller.simulation, nullptr);
    AddFile("Boom", 5.0f, 3);
    bench.system.ReloadDefinitionFile(PathOf("Boom"));
    EXPECT_EQ(controller.simulation, nullptr);
    EXPECT_EQ(bench.system.SimulationPool().Capacity(), 2000);
    EXPECT_EQ(reference.definition->emitters.Count(), 3);
    EXPECT_EQ(reference.definition->liveInstanceCount, 0);
    bench.system.StartByReference(reference, &controller);
    EXPECT_EQ(controller.simulation->emitterRecords.Count(), 3);
}

// A file that cannot be read is said once and stays as one empty
// definition under its name, which the reload that mends the file fills.
TEST_F(DefinitionCache, AnUnreadableFileStaysOneEmptyDefinition)
{
    root.AddFile("Particle/Broken.particle", "neither encoding\r\n");
    TestKit::ReportCapture capture;
    ParticleSimulationDefinition* broken = cache.FindOrLoad(u"Broken");
    ASSERT_NE(broken, nullptr);
    const std::string path = TestKit::Narrow(PathOf("Broken"));
    EXPECT_EQ(capture.Text(), "Could not detect if Archive File is Binary or Text: " + path);
    EXPECT_EQ(broken->emitters.Count(), 0);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(cache.FindOrLoad(u"Broken"), broken);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(capture.Text(), "Could not detect if Archive File is Binary or Text: " + path);

    AddFile("Broken", 4.0f, 2);
    cache.ReloadByPath(PathOf("Broken"));
    EXPECT_EQ(broken->emitters.Count(), 2);
    EXPECT_EQ(broken->TotalLifeTime, 4.0f);
}

// The cache holds 500 definitions; a 501st is refused with a report and
// the 500 stay.
TEST_F(DefinitionCache, TheFiveHundredAndFirstIsRefused)
{
    // Empty definitions in the binary encoding: the quickest to read.
    root.AddFile("Particle/Seed.particle", "");
    ParticleSimulationDefinition().Save(true, PathOf("Seed"));
    const std::string bytes = TestKit::ReadFileBytes(TestKit::Narrow(PathOf("Seed")));
    for (int32_t i = 0; i < 500; ++i)
        root.AddFile("Particle/Fx" + std::to_string(i) + ".particle", bytes);
    for (int32_t i = 0; i < 500; ++i)
        ASSERT_NE(cache.FindOrLoad(TestKit::Wide("Fx" + std::to_string(i))), nullptr) << i;
    TestKit::ReportCapture capture;
    EXPECT_EQ(cache.FindOrLoad(u"Seed"), nullptr);
    EXPECT_EQ(capture.Text(), "Particle simulation 'Seed' not loaded: the cache already holds 500 definitions.\n");
    EXPECT_EQ(cache.Count(), 500);
    EXPECT_NE(cache.FindOrLoad(u"Fx0"), nullptr);
}

} // namespace
} // namespace Tarv
