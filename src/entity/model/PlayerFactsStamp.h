#pragma once
// The mark of a cache of what an entity's owning player answers (research
// totals, relations), kept across ticks: the galaxy's count of changes to
// those answers when the cache was filled. A cache is never saved nor
// summed; a new entity, a loaded one included, starts it empty.

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"

#include <cstdint>

namespace Tarv {

class PlayerFactsStamp {
public:
    // Whether what was kept still holds for the entity; when it does not,
    // the stamp takes the galaxy's count now and the caller fills the cache
    // anew. Outside a galaxy nothing holds.
    bool Holds(const Entity* entity)
    {
        const uint32_t now = entity && entity->galaxy ? entity->galaxy->GetPlayerFactsGeneration() : 0;
        if (now != 0 && now == generation_)
            return true;
        generation_ = now;
        return false;
    }
    void Forget() { generation_ = 0; }

private:
    uint32_t generation_ = 0;
};

} // namespace Tarv
