/*
 * Holds the profiler tree's root as a plain pointer, without owning or freeing the nodes behind
 * it.
 */
#include "ui/debug/ProfilerNode.h"

#include <utility>

namespace Tarv {

namespace {

const ProfilerNode* g_profilerRoot = nullptr;

} // namespace

const ProfilerNode* SetProfilerRoot(const ProfilerNode* root)
{
    return std::exchange(g_profilerRoot, root);
}

const ProfilerNode* GetProfilerRoot()
{
    return g_profilerRoot;
}

} // namespace Tarv
