/*
 * Builds the text of a debug page from the particle counters, the running simulations and the
 * cached definitions, and draws it. ActiveRows and WorstRows each gather and sort a complete list
 * of rows, and PrintRows then lays either one out under its own labels and cuts it to length.
 * Collecting only appends lines, so the text can be had without drawing it. The rows point at
 * definitions they do not own and are used up within the one call.
 */
#include "particles/simulation/ParticleReport.h"

#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleStats.h"
#include "particles/simulation/ParticleSystem.h"

#include <algorithm>
#include <vector>

namespace Tarv {

namespace {

// Applied when printing, after sorting, so the rows left out are those ranked lowest.
constexpr int32_t kMaxRows = 10;
constexpr float kMillisecondsPerSecond = 1000.0f;

// The wording that differs between the two lists; the empty text replaces the heading as well as
// the rows.
struct ListLabels {
    const char16_t* empty;
    const char16_t* title;
    const char16_t* count;
    const char16_t* time;
    const char16_t* instances;
};

constexpr ListLabels kActiveLabels = {u"No active particle simulations...", u"(Active Simulations)",
                                      u"TotalParticleCount", u"TotalUpdateTime(ms)", u"Instances"};
constexpr ListLabels kWorstLabels = {u"No particle simulations created...", u"(Worst Simulations)",
                                     u"MaxParticleCount", u"MaxUpdateTime(ms)", u"MaxInstances"};

void PrintRows(DebugTextRender::StringList& lines, const ListLabels& labels,
               const std::vector<CombinedParticleSimulationStats>& rows)
{
    if (rows.empty()) {
        DebugTextRender::Print(lines, labels.empty);
        return;
    }
    // The column widths match those of the row format below; change both together or the headings
    // no longer stand over their values.
    DebugTextRender::Print(lines, u"%-40s %-20s %-20s %-15s", labels.title, labels.count, labels.time,
                           labels.instances);
    const size_t shown = std::min(rows.size(), static_cast<size_t>(kMaxRows));
    for (size_t i = 0; i < shown; ++i) {
        const CombinedParticleSimulationStats& row = rows[i];
        // Times are held in seconds and shown in milliseconds: 0.0025 is printed as 2.50.
        DebugTextRender::Print(lines, u"%-40s %-20d %-20.2f %-15d", row.definition->name.View(), row.particleCount,
                               row.updateTime * kMillisecondsPerSecond, row.instances);
    }
    if (rows.size() >= static_cast<size_t>(kMaxRows))
        DebugTextRender::Print(lines, u"...");
}

// The running simulations summed per definition, in order of first
// appearance, then most particles first.
std::vector<CombinedParticleSimulationStats> ActiveRows()
{
    std::vector<CombinedParticleSimulationStats> rows;
    const ParticleSystem& system = GetParticleSystem();
    for (int32_t i = 0; i < system.ActiveCount(); ++i) {
        const ParticleSimulation& simulation = *system.ActiveAt(i);
        auto row = std::find_if(rows.begin(), rows.end(), [&](const CombinedParticleSimulationStats& r) {
            return r.definition == simulation.definition;
        });
        // The iterator is taken again from insert, because growing the vector invalidates the old
        // one. The new row starts with zero sums, and the lines below add its first simulation
        // like any later one.
        if (row == rows.end())
            row = rows.insert(rows.end(), CombinedParticleSimulationStats{simulation.definition});
        ++row->instances;
        // Two simulations of one definition with 30 and 50 particles end as one row with 2
        // instances and 80 particles.
        row->particleCount += simulation.ParticleCount();
        row->updateTime += simulation.lastUpdateTime;
    }
    // A stable sort keeps definitions with equal counts in order of first appearance, so ties do
    // not swap places arbitrarily.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.particleCount > b.particleCount;
    });
    return rows;
}

// Every cached definition that has run, the costliest first.
std::vector<CombinedParticleSimulationStats> WorstRows()
{
    std::vector<CombinedParticleSimulationStats> rows;
    const ParticleDefinitionCache& cache = GetParticleDefinitionCache();
    for (int32_t i = 0; i < cache.Count(); ++i) {
        const ParticleSimulationDefinition& definition = *cache.At(i);
        // The values are given by position, so their order must follow the fields of
        // CombinedParticleSimulationStats: instances come before particles.
        if (definition.maxInstanceCount > 0)
            rows.push_back({&definition, definition.maxInstanceCount, definition.maxParticleCount,
                            definition.maxUpdateTime});
    }
    // Ranks by the product, which is not itself printed: 4 instances at 0.002 s cost 0.008 and
    // come before 1 instance at 0.005 s, although the second shows the larger time.
    const auto cost = [](const CombinedParticleSimulationStats& row) {
        return static_cast<float>(row.instances) * row.updateTime;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return cost(a) > cost(b); });
    return rows;
}

} // namespace

// Appends to whatever the list already holds; the empty strings set the counters and the two lists
// apart.
void CollectParticleReport(DebugTextRender::StringList& lines)
{
    const ParticleStats& stats = GetParticleStats();
    DebugTextRender::Print(lines, u"");
    for (int32_t counter = 0; counter < ParticleStats::kCounterCount; ++counter)
        DebugTextRender::Print(lines, u"%-30s:%d", ParticleStats::GetName(counter), stats.GetValue(counter));
    DebugTextRender::Print(lines, u"");
    PrintRows(lines, kActiveLabels, ActiveRows());
    DebugTextRender::Print(lines, u"");
    PrintRows(lines, kWorstLabels, WorstRows());
    DebugTextRender::Print(lines, u"");
}

void DrawParticleReport()
{
    // A fresh list for each call, since collecting never clears what it is given.
    DebugTextRender::StringList lines;
    CollectParticleReport(lines);
    DebugTextRender::DrawStrings(Point{5, 10}, lines, DebugTextRender::kAlignLeft, false, u' ');
}

} // namespace Tarv
