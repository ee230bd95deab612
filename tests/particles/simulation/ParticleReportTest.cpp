/*
 * Compares the text that DrawParticleReport draws with expected lines built by the helpers here,
 * then checks the averaged counters behind it. The fixture writes particle definitions into a data
 * root, starts them through the definition cache, runs one step and then overwrites the measured
 * update times, so the printed milliseconds are known in advance. The counters sit in one global
 * object, which the fixture resets before and after a test so that tests do not see each other's
 * frames.
 */
#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleEmitter.h"
#include "particles/simulation/ParticleReport.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleStats.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/DebugTextCapture.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// The report's lines, formatted here with the C library.
std::string CounterLine(const char* name, unsigned value)
{
    char line[256];
    // The name is padded on the right to 30 characters, so "Sims Updated" is followed by 18 spaces
    // before ":0".
    std::snprintf(line, sizeof line, "%-30s:%u", name, value);
    return line;
}

std::string RowLine(const std::string& name, int count, double milliseconds, int instances)
{
    char line[256];
    std::snprintf(line, sizeof line, "%-40s %-20d %-20.2f %-15d", name.c_str(), count, milliseconds, instances);
    return line;
}

std::string HeaderLine(const char* title, const char* count, const char* time, const char* instances)
{
    char line[256];
    std::snprintf(line, sizeof line, "%-40s %-20s %-20s %-15s", title, count, time, instances);
    return line;
}

std::vector<std::string> CounterLines(unsigned particles, unsigned simulations)
{
    // The maxima are the pools' floors, which hold while the settings ask for no more. The last
    // two counters stay 0 because they average earlier frames, and a step in the current frame is
    // not among them yet.
    return {CounterLine("Particle Pool - Max", 6000), CounterLine("Particle Pool - Used", particles),
            CounterLine("Sim Pool - Max", 2000),      CounterLine("Sim Pool - Used", simulations),
            CounterLine("Sims Updated", 0),           CounterLine("Particles Affected", 0)};
}

class ParticleReport : public testing::Test {
protected:
    ParticleReport() { GetParticleStats() = ParticleStats(); }
    ~ParticleReport() override { GetParticleStats() = ParticleStats(); }

    // `count` definitions "Fx00", "Fx01", ... each running once; Fx<i> has
    // i + 1 particles and took i + 1 milliseconds.
    void Launch(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const std::string name = Name(i);
            // Serves only to write the file; the definition that runs is the one the cache loads
            // by name.
            ParticleSimulationDefinition file;
            file.HasInfiniteLifeTime = true;
            ParticleEmitter* emitter = file.CreateEmitter(kParticleEmitterPoint);
            // At 0.05 s a step this allows 50 particles in the first step, so MaxEmitCount alone
            // decides how many there are.
            emitter->EmitRate = 1000.0f;
            emitter->HasInfiniteEmitCount = false;
            emitter->MaxEmitCount = i + 1;
            TestKit::AddParticleFile(root, name, file);
            particles.system.Start(GetParticleDefinitionCache().FindOrLoad(TestKit::Wide(name)),
                                   &controllers.emplace_back());
        }
        particles.Step();
        // Overwritten after the step, in seconds: Fx02 gets 0.003 and is printed as 3.00.
        for (int32_t i = 0; i < count; ++i)
            controllers[static_cast<size_t>(i)].simulation->lastUpdateTime = 0.001f * static_cast<float>(i + 1);
    }
    static std::string Name(int32_t i) { return (i < 10 ? "Fx0" : "Fx") + std::to_string(i); }

    std::vector<std::string> Report()
    {
        TestKit::DebugTextCapture capture;
        DrawParticleReport();
        EXPECT_EQ(capture.blocks.size(), 1u);
        if (capture.blocks.empty())
            return {};
        EXPECT_EQ(capture.blocks[0].position, (Point{5, 10}));
        EXPECT_FALSE(capture.blocks[0].split);
        return capture.blocks[0].Texts();
    }

    // Declared in this order so that the controllers are destroyed first, while the particle
    // system their simulations run in still exists, and the data root last.
    TestKit::ScopedDataRoot root;
    TestKit::ParticleBench particles;
    std::deque<TestKit::TestController> controllers;
};

TEST_F(ParticleReport, NothingRunningSaysSo)
{
    std::vector<std::string> expected = {""};
    for (const std::string& line : CounterLines(0, 0))
        expected.push_back(line);
    for (const char* line : {"", "No active particle simulations...", "", "No particle simulations created...", ""})
        expected.push_back(line);
    particles.system.Update();
    EXPECT_EQ(Report(), expected);
}

// At most ten rows, most particles (or most cost) first; "..." follows a
// tenth row.
TEST_F(ParticleReport, RowsAreSortedAndCutAtTen)
{
    // Three fits, ten fills a table exactly and still gets the "...", and eleven loses Fx00 from
    // the first table and Fx10 from the second.
    for (const int32_t count : {3, 10, 11}) {
        SCOPED_TRACE(count);
        Launch(count);
        const int32_t particleTotal = count * (count + 1) / 2;
        std::vector<std::string> expected = {""};
        for (const std::string& line : CounterLines(static_cast<unsigned>(particleTotal), count))
            expected.push_back(line);
        expected.push_back("");
        expected.push_back(
            HeaderLine("(Active Simulations)", "TotalParticleCount", "TotalUpdateTime(ms)", "Instances"));
        for (int32_t i = count - 1; i >= 0 && i >= count - 10; --i)
            expected.push_back(RowLine(Name(i), i + 1, i + 1, 1));
        if (count >= 10)
            expected.push_back("...");
        expected.push_back("");
        // The definitions' worst: set here, as real update times vary.
        for (int32_t i = 0; i < count; ++i)
            GetParticleDefinitionCache().At(i)->maxUpdateTime = 0.002f * static_cast<float>(count - i);
        expected.push_back(HeaderLine("(Worst Simulations)", "MaxParticleCount", "MaxUpdateTime(ms)", "MaxInstances"));
        // The worst times fall as i rises, the reverse of the first table: with three definitions
        // Fx00 has 6 ms, Fx01 4 and Fx02 2.
        for (int32_t i = 0; i < count && i < 10; ++i)
            expected.push_back(RowLine(Name(i), i + 1, 2.0 * (count - i), 1));
        if (count >= 10)
            expected.push_back("...");
        expected.push_back("");
        EXPECT_EQ(Report(), expected);

        // Controllers go first, as their simulations still use the cached definitions. The emptied
        // cache then lets the next round load the same names afresh.
        controllers.clear();
        ClearDefinitionCache();
    }
}

// Simulations of one definition make one row; the averaged counters
// cover the nine frames before the current one.
TEST_F(ParticleReport, RowsSumADefinitionsSimulations)
{
    Launch(1);
    particles.system.Start(GetParticleDefinitionCache().At(0), &controllers.emplace_back());
    particles.Step();
    controllers[0].simulation->lastUpdateTime = 0.0005f;
    controllers[1].simulation->lastUpdateTime = 0.00075f;
    const std::vector<std::string> lines = Report();
    ASSERT_GT(lines.size(), 10u);
    // Index 9 follows a blank line, six counters, another blank and the header. The times add up
    // as 0.5 + 0.75 = 1.25 ms.
    EXPECT_EQ(lines[9], RowLine("Fx00", 2, 1.25, 2));
    EXPECT_EQ(lines[10], "");

    ParticleStats& stats = GetParticleStats();
    stats.NextFrame();
    // Two steps recorded in frame 0: one simulation of one particle, then
    // two; each later frame two.
    EXPECT_EQ(stats.GetValue(ParticleStats::kSimsUpdated), 0u);
    // Eight more frames complete the nine: 3 + 8 x 2 = 19, and 19 / 9 is 2 in whole numbers. After
    // frame 0 alone, 3 / 9 gave 0.
    for (int32_t frame = 0; frame < 8; ++frame) {
        particles.Step();
        stats.NextFrame();
    }
    EXPECT_EQ(stats.GetValue(ParticleStats::kSimsUpdated), (3u + 8u * 2u) / 9u);
    EXPECT_EQ(stats.GetValue(ParticleStats::kParticlesAffected), (3u + 8u * 2u) / 9u);
    EXPECT_EQ(stats.GetValue(ParticleStats::kSimPoolUsed), 2u);
    EXPECT_EQ(ParticleStats::GetName(6), nullptr);
}

} // namespace
} // namespace Tarv
