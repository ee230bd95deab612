#pragma once
// A node of the profiler's tree as the profiler card reads it: its name,
// its times in high-resolution counter ticks and its calls, and its links
// to its parent, its first child and its next sibling. The engine compiles
// no profiling in, so no code makes nodes and the root stays null until a
// profiler installs one.

#include <cstdint>

namespace Tarv {

struct ProfilerNode {
    const char16_t* name = u"";
    int32_t nodeCount = 0; // kept on the root only
    int64_t totalTime = 0;
    int32_t callCount = 0;
    int64_t worstTime = 0;
    int32_t worstFrameCalls = 0;
    const ProfilerNode* parent = nullptr;
    const ProfilerNode* firstChild = nullptr;
    const ProfilerNode* nextSibling = nullptr;
};

// Installs the root (null for none); answers the previous one.
const ProfilerNode* SetProfilerRoot(const ProfilerNode* root);
const ProfilerNode* GetProfilerRoot();

} // namespace Tarv
