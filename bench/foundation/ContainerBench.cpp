/*
 * Times filling and draining a pooled list, sorting one, and growing a vector from empty, at the
 * element counts given by Arg. The push benchmarks also read the allocation counter before and
 * after their loops and divide the difference by the elements pushed.
 */
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/ListKinds.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Tarv {
namespace {

// Never defined, as it serves only as a template argument that makes BenchList a distinct type.
struct BenchTag;
using BenchList = PooledList<int32_t, 10000, BenchTag>;

// Fills a list and empties it again; within the pool's capacity the
// allocator is never called.
void ListPushAndErase(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    int64_t elements = 0;
    const int64_t allocationsBefore = BenchKit::AllocationCount();
    for (auto _ : state) {
        BenchList list;
        for (int32_t i = 0; i < count; ++i)
            list.PushBack(i);
        while (!list.IsEmpty())
            list.Erase(list.Begin());
        elements += count;
    }
    state.counters["allocations/element"] = benchmark::Counter(
        static_cast<double>(BenchKit::AllocationCount() - allocationsBefore) / static_cast<double>(elements));
    state.SetItemsProcessed(elements);
}
BENCHMARK(ListPushAndErase)->Arg(16)->Arg(1000)->Arg(9000);

void ListSort(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    BenchList list;
    uint32_t seed = 12345;
    for (int32_t i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The shift leaves 24 bits, 0 to 16777215, so the cast never yields a negative.
        list.PushBack(static_cast<int32_t>(seed >> 8));
    }
    for (auto _ : state) {
        list.Sort();
        // Timed along with the sort; only the first pass sorts the pseudo-random order, later ones
        // start from a reversed sorted list.
        list.Reverse();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ListSort)->Arg(1000)->Arg(9000);

void DynamicVectorPushBack(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    int64_t elements = 0;
    const int64_t allocationsBefore = BenchKit::AllocationCount();
    for (auto _ : state) {
        // Built anew each pass, so growth from empty is always included.
        DynamicVector<int32_t> vector;
        for (int32_t i = 0; i < count; ++i)
            vector.PushBack(i);
        benchmark::DoNotOptimize(vector.Data());
        elements += count;
    }
    // Ten allocations per pass of 1000 pushes would give 0.01.
    state.counters["allocations/element"] = benchmark::Counter(
        static_cast<double>(BenchKit::AllocationCount() - allocationsBefore) / static_cast<double>(elements));
    state.SetItemsProcessed(elements);
}
BENCHMARK(DynamicVectorPushBack)->Arg(1000)->Arg(100000);

} // namespace
} // namespace Tarv
