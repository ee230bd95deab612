#include "entity/model/EntityStaggerUpdater.h"

#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"

#include <cmath>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(EntityStaggerUpdater)

void EntityStaggerUpdater::Add(Entity* entity)
{
    // An append moves no node, so the cursors keep their entities; only the
    // cursors of an empty list, at its end, move to the new entity.
    const bool wasEmpty = entities_.IsEmpty();
    entities_.PushBack(entity);
    if (wasEmpty) {
        slowCursor_ = entities_.Begin();
        fastCursor_ = entities_.Begin();
    }
}

void EntityStaggerUpdater::Remove(Entity* entity)
{
    const EntityList::Iterator removed = entities_.Find(entity);
    if (removed == entities_.End())
        return;
    // A cursor at or after the removed entity keeps its index, which now
    // holds the entity that followed the one it stood on.
    const auto reposition = [this, removed](EntityList::Iterator& cursor) {
        if (cursor != entities_.End() && entities_.IsBefore(*cursor, *removed))
            return;
        const auto advance = [this, &cursor] {
            ++cursor;
            if (cursor == entities_.End())
                cursor = entities_.Begin();
        };
        advance();
        // A cursor that wraps round onto the removed entity itself moves on
        // past it, never to stand on a node that is gone.
        if (cursor == removed)
            advance();
    };
    reposition(slowCursor_);
    reposition(fastCursor_);
    entities_.Erase(*removed);
    if (entities_.IsEmpty()) {
        slowCursor_ = entities_.End();
        fastCursor_ = entities_.End();
        fastCarry_ = 0.0f;
    }
}

void EntityStaggerUpdater::KeepCarryAFraction()
{
    if (fastCarry_ >= 0.0f && fastCarry_ < 1.0f)
        return;
    ReportError(u"EntityStaggerUpdater: the saved fastUpdateEntityCount %g is not a fraction of an entity; it "
                u"reads as 0\n",
                static_cast<double>(fastCarry_));
    fastCarry_ = 0.0f;
}

void EntityStaggerUpdater::Step(EntityList::Iterator& cursor, EntityStaggerUpdateCallback& callback)
{
    if (cursor == entities_.End())
        return;
    callback.Update(*cursor);
    ++cursor;
    if (cursor == entities_.End())
        cursor = entities_.Begin();
}

void EntityStaggerUpdater::FastUpdate()
{
    if (!fastCallback || fastPeriod <= 0)
        return;
    // In single precision throughout, as every peer computes it.
    const float share = static_cast<float>(entities_.Count()) / static_cast<float>(fastPeriod);
    fastCarry_ = share + fastCarry_;
    const auto visits = static_cast<int32_t>(std::floor(fastCarry_));
    for (int32_t i = 0; i < visits; ++i)
        Step(fastCursor_, *fastCallback);
    fastCarry_ = fastCarry_ - static_cast<float>(visits);
}

void EntityStaggerUpdater::SlowUpdate()
{
    if (!slowCallback || slowPeriod <= 0 || GetGameTick() % slowPeriod != 0)
        return;
    const int32_t visits = entities_.Count() < slowCount ? entities_.Count() : slowCount;
    for (int32_t i = 0; i < visits; ++i)
        Step(slowCursor_, *slowCallback);
}

void EntityStaggerUpdater::RestoreCursors()
{
    slowCursor_ = At(slowIndex_);
    fastCursor_ = At(fastIndex_);
    slowIndex_ = -1;
    fastIndex_ = -1;
}

int32_t EntityStaggerUpdater::IndexOf(EntityList::Iterator cursor) const
{
    int32_t index = 0;
    for (EntityList::ConstIterator it = entities_.List().Begin(); it != entities_.List().End(); ++it, ++index) {
        if (it == EntityList::ConstIterator(cursor))
            return index;
    }
    return -1;
}

EntityList::Iterator EntityStaggerUpdater::At(int32_t index)
{
    return entities_.IteratorAt(index);
}

} // namespace Tarv
