#include "galaxy/systems/ReferrerIndex.h"

namespace Tarv {

void ReferrerIndex::SortByEntity(int32_t count)
{
    // starts_[e + 1] counts entity e's pairs, then becomes the end of its
    // range; holders come in walk order, so a repeat follows its first.
    starts_.Clear();
    for (int32_t i = 0; i <= count; ++i)
        starts_.PushBack(0);
    for (int32_t i = 0; i < found_.Count(); ++i)
        ++starts_[found_[i].entity + 1];
    for (int32_t i = 0; i < count; ++i)
        starts_[i + 1] += starts_[i];
    sorted_.Clear();
    for (int32_t i = 0; i < found_.Count(); ++i)
        sorted_.PushBack(nullptr);
    DynamicVector<int32_t>& next = cursors_;
    next.Clear();
    for (int32_t i = 0; i < count; ++i)
        next.PushBack(starts_[i]);
    for (int32_t i = 0; i < found_.Count(); ++i) {
        const Pair& pair = found_[i];
        int32_t& at = next[pair.entity];
        if (at > starts_[pair.entity] && sorted_[at - 1] == pair.holder)
            continue;
        sorted_[at++] = pair.holder;
    }
    // Repeats left holes at the ends of the ranges: close them up.
    int32_t write = 0;
    for (int32_t e = 0; e < count; ++e) {
        const int32_t first = starts_[e];
        const int32_t last = next[e];
        starts_[e] = write;
        for (int32_t i = first; i < last; ++i)
            sorted_[write++] = sorted_[i];
    }
    starts_[count] = write;
}

} // namespace Tarv
