/*
 * Creates missions for one player, keeps them sorted by urgency, runs them and removes them when
 * done. The Create methods go through CreateMission, which lists the entity and fills in its
 * common fields, and then start it. Update sorts the list, runs each open mission and erases the
 * done ones through RemoveMission, the single place where entries leave. Every listed entity must
 * have a mission facet, since ManagedMission dereferences it unchecked; CreateMission keeps that
 * rule.
 */
#include "ai/missions/MissionManagement.h"

#include "ai/missions/TargetOrdering.h"
#include "archive/Archive.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IChild.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IMissionKinds.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerSensorInfo.h"

namespace Tarv {

namespace {

constexpr int32_t kDebugMissionLineCount = 21;

// CreateMission lists an entity only after finding this facet, so no null check is made here.
IMission& ManagedMission(Entity* entity)
{
    return *entity->GetIMission();
}

// a before b: the higher priority, then the mission not done, then of two
// attack missions of one objective the one whose target the player takes
// first; other pairs keep their order.
bool MissionRunsBefore(Entity* a, Entity* b, int32_t playerIndex)
{
    const IMission& ma = ManagedMission(a);
    const IMission& mb = ManagedMission(b);
    // Priority outranks being done: a done mission of 14 still sorts before an open one of 11.
    if (ma.priority != mb.priority)
        return ma.priority > mb.priority;
    // With equal priority the open mission goes first. Two done ones give false both ways, so they
    // count as equal.
    if (ma.IsDone() || mb.IsDone())
        return !ma.IsDone();
    const IMissionAttackPlanet* attackA = a->GetIMissionAttackPlanet();
    const IMissionAttackPlanet* attackB = b->GetIMissionAttackPlanet();
    return attackA && attackB && attackA->attackType == attackB->attackType &&
           TargetGoesBefore(playerIndex, attackA->attackType, ma.target, mb.target);
}

} // namespace

// Higher runs earlier. The busiest star adds 1 to attacks and orbit clearing, except that clearing
// the player's own orbit is 14 either way; defence and ally requests ignore both flags. Clearing
// for colonizing, for example, gives 12, or 13 in the busiest star. An unknown type gets -1 and
// sorts behind all of these.
float MissionManagement::GetAttackPriority(int32_t attackType, bool busiestStar, bool ownTarget)
{
    using namespace AttackObjective;
    switch (attackType) {
    case kAttackPlanet:
        return busiestStar ? 11.0f : 10.0f;
    case kDefendPlanet:
        return 15.0f;
    case kClearOrbit:
        return ownTarget ? 14.0f : (busiestStar ? 11.0f : 10.0f);
    case kClearOrbitForCaptureResources:
    case kClearOrbitForColonize:
        return busiestStar ? 13.0f : 12.0f;
    case kAllyRequestAttackPlanet:
    case kAllyRequestDefendPlanet:
        return 16.0f;
    default:
        return -1.0f;
    }
}

// missions_ is a reference, so for a player every change lands directly in the facet's own list.
// The facet must therefore outlive this object.
MissionManagement::MissionManagement(Entity& player)
    : player_(player),
      missions_(GetPlayerFacet(&player) ? GetPlayerFacet(&player)->ai.missionList.missions : unownedMissions_)
{
}

int32_t MissionManagement::PlayerIndex() const
{
    const PlayerQueries* player = GetPlayerQueries(&player_);
    return player ? player->GetPlayerIndex() : -1;
}

void MissionManagement::Update()
{
    const int32_t playerIndex = PlayerIndex();
    // Sorted on every update because priorities, done states and what the player knows of the
    // targets may have changed since the last one.
    missions_.Sort([playerIndex](Entity* a, Entity* b) { return MissionRunsBefore(a, b, playerIndex); });
    for (auto it = missions_.Begin(); it != missions_.End();) {
        IMission& mission = ManagedMission(*it);
        // IsDone is asked twice: here to keep a finished mission from running again, and below to
        // catch one that finishes in this very update, which then leaves in the same pass.
        if (!mission.IsDone())
            mission.Update(0.0f);
        // RemoveMission returns the next position, since the erased one can no longer be advanced.
        if (mission.IsDone())
            it = RemoveMission(it);
        else
            ++it;
    }
}

Entity* MissionManagement::CreateMission(std::u16string_view definitionName, Entity* target,
                                         int32_t sourcePlayerIndex, float priority)
{
    EntityDefName name(definitionName);
    Entity* entity = player_.galaxy ? player_.galaxy->CreateEntity(name) : nullptr;
    IMission* mission = entity ? entity->GetIMission() : nullptr;
    if (!mission)
        return nullptr;
    // Listed before its fields are filled and not yet started, so a caller can still set the
    // fields of its kind before Start.
    missions_.PushBack(entity);
    mission->playerOwnerIndex = PlayerIndex();
    mission->sourcePlayerIndex = sourcePlayerIndex;
    mission->priority = priority;
    mission->target = target;
    return entity;
}

// A null target counts as neither in the busiest star nor owned, so kAttackPlanet then gives 10.
float MissionManagement::AttackPriorityFor(const Entity* target, int32_t attackType) const
{
    const IChild* child = target ? target->GetIChild() : nullptr;
    const Entity* star = child ? child->GetStar() : nullptr;
    const PlayerQueries* player = GetPlayerQueries(&player_);
    const AllPlayerSensorInfo* sensors = player ? const_cast<PlayerQueries*>(player)->GetSensorInfo() : nullptr;
    const bool busiest = star && sensors && sensors->starWithMostShips == star;
    const IPlayerOwned* owned = target ? target->GetIPlayerOwned() : nullptr;
    // The -1 test matters when player_ is no player: its index is -1, and a target that also
    // reports -1 would otherwise pass as its own.
    const bool own = owned && owned->GetPlayerIndex() == PlayerIndex() && PlayerIndex() != -1;
    return GetAttackPriority(attackType, busiest, own);
}

Entity* MissionManagement::CreateAttackPlanetMission(Entity* target, int32_t attackType, int32_t sourcePlayerIndex)
{
    Entity* entity =
        CreateMission(u"MissionAttackPlanet", target, sourcePlayerIndex, AttackPriorityFor(target, attackType));
    if (!entity)
        return nullptr;
    // Set before Start, so the mission already knows its objective when it starts.
    if (IMissionAttackPlanet* attack = entity->GetIMissionAttackPlanet())
        attack->attackType = attackType;
    ManagedMission(entity).Start();
    return entity;
}

Entity* MissionManagement::CreateAttackPlanetMissionForSelf(int32_t attackType, Entity* target)
{
    return CreateAttackPlanetMission(target, attackType, PlayerIndex());
}

Entity* MissionManagement::CreateBuildMinesMission(Entity* target)
{
    // 14 equals clearing the player's own orbit and stays below defence at 15.
    Entity* entity = CreateMission(u"MissionBuildMines", target, PlayerIndex(), 14.0f);
    if (entity)
        ManagedMission(entity).Start();
    return entity;
}

Entity* MissionManagement::CreateExploreMission()
{
    // Has no target, so FindMissionByTypeAndTarget cannot find it.
    Entity* entity = CreateMission(u"MissionExplore", nullptr, PlayerIndex(), 15.0f);
    if (entity)
        ManagedMission(entity).Start();
    return entity;
}

Entity* MissionManagement::CreateRaidMission(Entity* target, Entity* returnPlanet)
{
    // 5 is below every attack priority for a known type, so raids sort behind those missions.
    Entity* entity = CreateMission(u"MissionRaid", target, PlayerIndex(), 5.0f);
    if (!entity)
        return nullptr;
    ManagedMission(entity).Start();
    if (IMissionRaid* raid = entity->GetIMissionRaid())
        raid->returnPlanet = returnPlanet;
    return entity;
}

Entity* MissionManagement::FindMissionByTypeAndTarget(const Entity* target, MissionType type) const
{
    for (Entity* entity : missions_) {
        const IMission& mission = ManagedMission(entity);
        // The test of target itself keeps a null argument from matching missions that have no
        // target.
        if (mission.GetMissionType() == type && mission.target == target && target)
            return entity;
    }
    return nullptr;
}

// Appends to out without clearing it, so results of several calls can be gathered in one list.
void MissionManagement::CollectMissionsOfType(EntityList& out, MissionType type) const
{
    for (Entity* entity : missions_) {
        if (ManagedMission(entity).GetMissionType() == type)
            out.PushBack(entity);
    }
}

void MissionManagement::CollectAttackMissionsOfKind(EntityList& out, int32_t attackType) const
{
    for (Entity* entity : missions_) {
        if (entity->GetIMissionAttackPlanet() && GetAttackObjective(entity) == attackType)
            out.PushBack(entity);
    }
}

// Stops the missions but erases none, so the loop stays valid; Update removes those that report
// done. A mission whose target is null is stopped too, unless the list holds a null.
void MissionManagement::StopMissionsNotTargeting(const EntityList& targets, int32_t attackType)
{
    for (Entity* entity : missions_) {
        IMission& mission = ManagedMission(entity);
        if (entity->GetIMissionAttackPlanet() && GetAttackObjective(entity) == attackType &&
            !targets.Contains(mission.target))
            mission.Stop();
    }
}

EntityList::Iterator MissionManagement::RemoveMission(EntityList::Iterator position)
{
    // Read before the erase, after which position no longer leads to the entity.
    Entity* entity = *position;
    IMission& mission = ManagedMission(entity);
    mission.Stop();
    // Removal is only queued, so the entity lives on for a while; clearing the fields cuts its
    // ties to player and target until then.
    mission.priority = -1.0f;
    mission.target = nullptr;
    mission.playerOwnerIndex = -1;
    mission.sourcePlayerIndex = -1;
    auto next = missions_.Erase(position);
    if (entity->galaxy)
        entity->galaxy->QueueEntityRemoval(entity);
    return next;
}

void MissionManagement::RemoveMission(Entity& mission)
{
    for (auto it = missions_.Begin(); it != missions_.End(); ++it) {
        if (*it == &mission) {
            RemoveMission(it);
            // Must leave at once, because the erase has ended the life of the iterator.
            return;
        }
    }
}

void MissionManagement::RemoveAll()
{
    // Takes Begin afresh each round, as every removal changes the list.
    while (!missions_.IsEmpty())
        RemoveMission(missions_.Begin());
}

void MissionManagement::OnShipRemoved(const Entity& entity)
{
    for (Entity* mission : missions_)
        ManagedMission(mission).OnEntityRemoved(entity);
}

// Clears the pointer so that no mission keeps the address of a removed entity. The mission stays
// listed, and the sort copes with its null target.
void MissionManagement::OnTargetRemoved(const Entity& entity)
{
    for (Entity* mission : missions_) {
        if (ManagedMission(mission).target == &entity)
            ManagedMission(mission).target = nullptr;
    }
}

void MissionManagement::DrawDebugText(DebugTextRender::StringList& lines) const
{
    int32_t drawn = 0;
    for (Entity* mission : missions_) {
        // Compares before counting up: 0 to 20 are drawn, and the 22nd mission ends the loop.
        if (drawn++ == kDebugMissionLineCount)
            break;
        ManagedMission(mission).DrawMissionDebugText(lines);
    }
}

} // namespace Tarv
