/*
 * Answers questions about a squad, its fighters and its carrier for callers that hold only an
 * entity. Each call looks up the squad or squad-owner facet anew and keeps no state, and an entity
 * without the facet gets a neutral answer: null, false, nothing collected, or a fraction of 1.
 * GetSquadFighters hands out the facet's own list, so the pointer shows later changes and must not
 * outlive the facet.
 */
#include "facets/SquadCombatQueries.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/OwnedByPlayer.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"

namespace Tarv {

Entity* GetSquadCarrier(const Entity& squad)
{
    const ISquad* facet = squad.GetISquad();
    return facet ? facet->GetOwner() : nullptr;
}

const EntityList* GetSquadFighters(const Entity& squad)
{
    const ISquad* facet = squad.GetISquad();
    return facet ? &facet->fighters : nullptr;
}

Entity* GetSquadFighterAt(const Entity& squad, int32_t index)
{
    const ISquad* facet = squad.GetISquad();
    const int32_t count = facet ? facet->fighters.Count() : 0;
    if (count == 0)
        return nullptr;
    // The unsigned remainder keeps a negative index in range, where a signed one could stay below
    // zero and match no fighter. With 4 fighters, 6 gives 2 and -1 gives 3.
    int32_t position = static_cast<int32_t>(static_cast<uint32_t>(index) % static_cast<uint32_t>(count));
    for (Entity* fighter : facet->fighters) {
        if (position-- == 0)
            return fighter;
    }
    return nullptr;
}

Entity* GetSquadFighterPrototype(const Entity& squad)
{
    ISquad* facet = const_cast<Entity&>(squad).GetISquad();
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!facet || !definitions)
        return nullptr;
    return definitions->GetPrototypeEntity(facet->GetFighterDefName(), GetEntityPlayerIndex(&squad));
}

Entity* GetFighterSquadEntity(const Entity& fighter)
{
    const ISquad* squad = GetFighterSquad(&fighter);
    return squad ? &squad->SquadEntity() : nullptr;
}

bool HasUndockedSquadFighter(const Entity& squad)
{
    const ISquad* facet = squad.GetISquad();
    return facet && facet->GetFirstUndockedFighter();
}

float GetSquadFighterFraction(const Entity& squad)
{
    const ISquad* facet = squad.GetISquad();
    const int32_t maximum = facet ? facet->GetMaxFighters() : 0;
    // 3 fighters of 6 give 0.5; a maximum of 0 counts as full. There is no clamp at 1.
    return maximum > 0 ? static_cast<float>(facet->fighters.Count()) / static_cast<float>(maximum) : 1.0f;
}

bool HasSquadHangar(const Entity& owner)
{
    const ISquadOwner* hangar = owner.GetISquadOwner();
    return hangar && hangar->HasHangar();
}

// Appends without clearing the list first.
void CollectHangarFighters(const Entity& owner, EntityList& out)
{
    if (!HasSquadHangar(owner))
        return;
    for (const Entity* squad : owner.GetISquadOwner()->Squads()) {
        if (const EntityList* fighters = squad ? GetSquadFighters(*squad) : nullptr) {
            for (Entity* fighter : *fighters)
                out.PushBack(fighter);
        }
    }
}

} // namespace Tarv
