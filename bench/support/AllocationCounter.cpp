/*
 * Replaces the global operator new and delete, so that each allocation made through them adds one
 * to an atomic count and may have its call stack filed. The first AllocationSpan settles whether
 * there is a tracer, from the environment, and stacks are filed only while a span lives. At
 * process exit a handler writes the table out. Only the count is atomic; the tracer's own state is
 * plain and takes no lock.
 */
#include "support/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> g_allocations{0};

// The stacks traced, kept in fixed room: tracing must not allocate itself.
constexpr int kTraceDepth = 40;
constexpr std::size_t kTraceSlots = 1 << 14;

// A hash of 0 marks a free slot.
struct TracedStack {
    uint64_t hash = 0;
    int64_t count = 0;
    int64_t bytes = 0;
    int depth = 0;
    std::array<void*, kTraceDepth> frames{};
};

// Lives in zeroed calloc memory with no constructor run, so the start value of each field has to
// stay zero, false or null.
struct Tracer {
    const char* path = nullptr;
    int spans = 0;
    // Set while a stack is being recorded, so that an allocation made by the recording itself does
    // not come back in.
    bool busy = false;
    int64_t dropped = 0;
    std::array<TracedStack, kTraceSlots> stacks{};

    void Record(std::size_t size);
    void Write() const;
};

Tracer* g_tracer = nullptr;

uint64_t HashFrames(void* const* frames, int depth)
{
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i)
        hash = (hash ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
    // The low bit is forced on because 0 means a free slot: 8 becomes 9. Stacks that end up with
    // equal hashes are still told apart by SameFrames.
    return hash | 1u;
}

bool SameFrames(const TracedStack& stack, void* const* frames, int depth)
{
    if (stack.depth != depth)
        return false;
    for (int i = 0; i < depth; ++i) {
        if (stack.frames[i] != frames[i])
            return false;
    }
    return true;
}

void Tracer::Record(std::size_t size)
{
    if (spans == 0 || busy)
        return;
    busy = true;
    std::array<void*, kTraceDepth> frames{};
    // Deeper stacks are cut at kTraceDepth frames, so two that differ only further out are counted
    // as one.
    const int depth = backtrace(frames.data(), kTraceDepth);
    const uint64_t hash = HashFrames(frames.data(), depth);
    // Probes slot after slot and wraps at the end: hash 32767 starts at slot 16383, then tries
    // slot 0.
    for (std::size_t probe = 0; probe < kTraceSlots; ++probe) {
        TracedStack& stack = stacks[(hash + probe) % kTraceSlots];
        // A new stack claims the slot, then falls into the match below, which counts first and
        // repeated sightings alike.
        if (stack.hash == 0) {
            stack.hash = hash;
            stack.depth = depth;
            stack.frames = frames;
        }
        if (stack.hash == hash && SameFrames(stack, frames.data(), depth)) {
            ++stack.count;
            stack.bytes += static_cast<int64_t>(size);
            busy = false;
            return;
        }
    }
    // Reached only when every slot holds some other stack.
    ++dropped;
    busy = false;
}

void Tracer::Write() const
{
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return;
    std::fprintf(file, "# dropped %lld\n", static_cast<long long>(dropped));
    for (const TracedStack& stack : stacks) {
        if (stack.count == 0)
            continue;
        std::fprintf(file, "%lld %lld", static_cast<long long>(stack.count), static_cast<long long>(stack.bytes));
        for (int i = 0; i < stack.depth; ++i) {
            Dl_info info{};
            // A frame that belongs to no known module is left out, so a line can show fewer frames
            // than the stack had.
            if (dladdr(stack.frames[i], &info) && info.dli_fname) {
                // The return address less one: the call, not the line after it.
                const auto offset = reinterpret_cast<uintptr_t>(stack.frames[i]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
                // The program may be named as it was started, relative to
                // the working folder.
                std::array<char, PATH_MAX> module{};
                const char* name = realpath(info.dli_fname, module.data()) ? module.data() : info.dli_fname;
                std::fprintf(file, " %s+0x%zx", name, static_cast<std::size_t>(offset));
            }
        }
        std::fputc('\n', file);
    }
    std::fclose(file);
}

void WriteTrace()
{
    // Never cleared again, so the table cannot change while it is written or afterwards.
    g_tracer->busy = true;
    g_tracer->Write();
}

Tracer* TheTracer()
{
    static Tracer* const tracer = [] {
        const char* path = std::getenv("DRAVIX_ALLOCATION_TRACE");
        if (!path || !*path)
            return static_cast<Tracer*>(nullptr);
        // Taken from calloc, not new, which would count the tracer as an allocation. The table is
        // megabytes large, so it exists only when a trace is asked for.
        auto* made = static_cast<Tracer*>(std::calloc(1, sizeof(Tracer)));
        made->path = path;
        // The unwinder loads on its first use; let it do so outside the spans.
        std::array<void*, 4> frames{};
        backtrace(frames.data(), static_cast<int>(frames.size()));
        // Published only after the warm-up above; until then the allocation functions see null and
        // just count.
        g_tracer = made;
        std::atexit(WriteTrace);
        return made;
    }();
    return tracer;
}

void* CountedAllocate(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracer)
        g_tracer->Record(size);
    // malloc may return null for 0 bytes, but new must return a real pointer, so one byte is asked
    // for.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* CountedAllocateAligned(std::size_t size, std::align_val_t alignment)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracer)
        g_tracer->Record(size);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment for aligned_alloc: 40 bytes at 32 become 64. A size
    // of 0 takes one whole alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded ? rounded : align))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return CountedAllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return CountedAllocateAligned(size, alignment);
}

// Memory from malloc and aligned_alloc both goes back through free, so no form of delete needs its
// size or alignment. Frees are not counted.
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}

void* operator new(std::size_t size)
{
    return CountedAllocate(size);
}

void* operator new[](std::size_t size)
{
    return CountedAllocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace Tarv::BenchKit {

int64_t AllocationCount()
{
    return g_allocations.load(std::memory_order_relaxed);
}

AllocationSpan::AllocationSpan() : start_(AllocationCount())
{
    // A number, not a flag, so that spans may nest: recording stops when the last one ends.
    if (Tracer* tracer = TheTracer())
        ++tracer->spans;
}

AllocationSpan::~AllocationSpan()
{
    if (g_tracer)
        --g_tracer->spans;
}

} // namespace Tarv::BenchKit
