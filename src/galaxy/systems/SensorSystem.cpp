#include "galaxy/systems/SensorSystem.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/PlayerQueries.h"
#include "facets/display/PipCloudContainerSystem.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "foundation/GameClock.h"
#include "galaxy/systems/GalaxySystemHost.h"
#include "galaxy/systems/OrbitSystem.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>
#include <vector>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(SensorSystem)

namespace {

constexpr int32_t kLastNormalPlayer = 9;

} // namespace

SensorSystem::SensorSystem(GalaxySystemHost& galaxy) : galaxy_(galaxy)
{
    updater_.slowPeriod = kKnowledgePeriod;
    updater_.slowCount = 1;
    updater_.slowCallback = this;
}

void SensorSystem::Sees(int32_t playerIndex)
{
    if (playerIndex >= 0 && playerIndex < static_cast<int32_t>(sight_.size()))
        sight_[static_cast<size_t>(playerIndex)] = 1;
}

void SensorSystem::ShareSight(Entity& detected, int32_t territoryOwner, bool inTerritory, bool orbitBody)
{
    const auto sighted = [this](const Entity* player) {
        const PlayerQueries* queries = GetPlayerQueries(player);
        const int32_t index = queries ? queries->GetPlayerIndex() : -1;
        return index >= 0 && index < static_cast<int32_t>(sight_.size()) && sight_[static_cast<size_t>(index)];
    };
    for (int32_t p = 0; p < static_cast<int32_t>(sight_.size()); ++p) {
        PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(p));
        if (!player)
            continue;
        bool detects = sight_[static_cast<size_t>(p)] != 0;
        for (const Entity* sharer : player->GetSharedSightInsideTerritory()) {
            const PlayerQueries* queries = GetPlayerQueries(sharer);
            if (!detects && inTerritory && queries && sighted(sharer) && queries->GetPlayerIndex() == territoryOwner)
                detects = true;
        }
        for (const Entity* sharer : player->GetSharedSightOutsideTerritory()) {
            const PlayerQueries* queries = GetPlayerQueries(sharer);
            if (!detects && queries && sighted(sharer) && (!inTerritory || queries->GetPlayerIndex() != territoryOwner))
                detects = true;
        }
        if (detects)
            (orbitBody ? player->GetDetectedOrbitBodies() : player->GetDetectedShips()).PushBack(&detected);
    }
}

void SensorSystem::DetectOrbitBody(Entity& body, bool seeAll)
{
    for (uint8_t& byte : sight_)
        byte = seeAll ? 1 : 0;
    const int32_t owner = OwnerIndexOf(body);
    Sees(owner);
    // A planet is also seen by the players with modules there, and by
    // culture; the buffs' proxy sensors see bodies too. Each joins here once
    // it is built.
    if (const IParent* parent = body.GetIParent()) {
        for (const Entity* child : parent->Children()) {
            if (child)
                Sees(OwnerIndexOf(*child));
        }
    }
    ShareSight(body, owner, true, true);
}

void SensorSystem::DetectShipInHyperspace(Entity& ship, bool seeAll)
{
    for (int32_t p = 0; p < static_cast<int32_t>(sight_.size()); ++p) {
        const PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(p));
        sight_[static_cast<size_t>(p)] = seeAll || (player && player->HasHyperspaceSight()) ? 1 : 0;
    }
    Sees(OwnerIndexOf(ship));
    // The hyperspace detectors of the destination (planets' research and
    // buffs) see incoming ships once they are built.
    ShareSight(ship, -1, false, false);
}

void SensorSystem::Update()
{
    lastUpdateFrame = GetGameTick();
    const int32_t playerCount = galaxy_.GetPlayerCount();
    if (static_cast<int32_t>(sight_.size()) != playerCount)
        sight_.assign(static_cast<size_t>(playerCount < 0 ? 0 : playerCount), 0);
    for (int32_t p = 0; p < playerCount; ++p) {
        if (PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(p))) {
            player->GetDetectedOrbitBodies().Clear();
            player->GetDetectedShips().Clear();
        }
    }
    for (const EntityType type : {EntityType::Star, EntityType::Planet}) {
        for (Entity* body : galaxy_.EntitiesOfType(type))
            DetectOrbitBody(*body, allEntitiesDetected);
    }
    for (Entity* ship : galaxy_.Orbits().ShipsInHyperspace()) {
        if (ship)
            DetectShipInHyperspace(*ship, allEntitiesDetected);
    }
    for (int32_t p = 0; p < playerCount; ++p) {
        PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(p));
        if (!player)
            continue;
        for (Entity* body : player->GetDetectedOrbitBodies()) {
            if (PlayerOrbitBodyInfo* known = body->GetIOrbitBody()->Knowledge().GetPlayerInfo(p))
                known->sensorSystemLastDetectedFrame = lastUpdateFrame;
        }
    }
    RebuildVisibleList();
    galaxy_.PipClouds().Update();
}

const EntityList& SensorSystem::VisibleList() const
{
    if (!leftSinceWalk_.empty()) {
        std::sort(leftSinceWalk_.begin(), leftSinceWalk_.end());
        for (EntityList::Iterator it = visible_.Begin(); it != visible_.End();) {
            if (std::binary_search(leftSinceWalk_.begin(), leftSinceWalk_.end(), *it))
                it = visible_.Erase(it);
            else
                ++it;
        }
        leftSinceWalk_.clear();
    }
    return visible_;
}

void SensorSystem::OnEntityRemoved(Entity* entity)
{
    if (!visible_.IsEmpty())
        leftSinceWalk_.push_back(entity);
}

void SensorSystem::RebuildVisibleList()
{
    if (IsEverythingVisibleToLocalPlayer()) {
        // The copy never reads an entry, so those of entities that left
        // go with the rest that no longer match.
        CopySpatialEntities();
        leftSinceWalk_.clear();
        return;
    }
    visible_.Clear();
    leftSinceWalk_.clear();
    const int32_t local = galaxy_.GetLocalPlayerIndex();
    PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(local));
    if (local < 0 || local > kLastNormalPlayer || !player)
        return;
    for (Entity* body : player->GetDetectedOrbitBodies()) {
        if (body->GetIRender())
            visible_.PushBack(body);
        if (const IParent* parent = body->GetIParent())
            visible_.AppendAll(parent->Children());
    }
    for (Entity* ship : player->GetDetectedShips()) {
        if (!GetEntityOrbitBody(ship))
            visible_.PushBack(ship);
    }
    for (Entity* shell : galaxy_.EntitiesOfType(EntityType::CannonShell))
        visible_.PushBackUnique(shell);
    for (const EntityType type : {EntityType::Star, EntityType::Planet}) {
        for (Entity* body : galaxy_.EntitiesOfType(type)) {
            if (!player->GetDetectedOrbitBodies().Contains(body) &&
                body->GetIOrbitBody()->Knowledge().IsExploredBy(local))
                visible_.PushBack(body);
        }
    }
}

void SensorSystem::CopySpatialEntities()
{
    // The copy made in place: what the list already holds in the spatial
    // list's order stays where it is, what is missing is put in before the
    // first entry that does not match, and whatever is left after the walk
    // goes. The list comes out equal to the spatial list, while its nodes
    // (most of them, as most entities stay) are neither freed nor taken
    // again from the pool all entity lists share.
    EntityList::Iterator cursor = visible_.Begin();
    for (Entity* entity : galaxy_.SpatialEntities()) {
        if (cursor != visible_.End() && *cursor == entity)
            ++cursor;
        else
            visible_.Insert(cursor, entity);
    }
    visible_.EraseRange(cursor, visible_.End());
}

bool SensorSystem::IsEverythingVisibleToLocalPlayer() const
{
    // A preview galaxy, a lost local player with full visibility set, and a
    // playback that sees everything join here once the galaxy setup and
    // recordings are built.
    if (allEntitiesVisible)
        return true;
    return galaxy_.GetLocalPlayerIndex() == -1;
}

bool SensorSystem::IsEntityVisibleToLocalPlayer(const Entity& entity) const
{
    if (IsEverythingVisibleToLocalPlayer())
        return true;
    const int32_t local = galaxy_.GetLocalPlayerIndex();
    const PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(local));
    return local >= 0 && local <= kLastNormalPlayer && player && player->CanSeeEntity(entity);
}

void SensorSystem::Update(Entity* orbitBody)
{
    const int32_t playerCount = galaxy_.GetPlayerCount();
    for (int32_t p = 0; p < playerCount; ++p) {
        const PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(p));
        if (!player || !player->CanSeeEntity(*orbitBody))
            continue;
        if (PlayerOrbitBodyInfo* known = orbitBody->GetIOrbitBody()->Knowledge().GetPlayerInfo(p))
            known->RecordDetection();
    }
}

void SensorSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass pass, int32_t /*frame*/)
{
    if (pass == GalaxyPass::SensorUpdate) {
        Update();
        return;
    }
    updater_.FastUpdate();
    updater_.SlowUpdate();
}

void SensorSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    if (entity.GetIOrbitBody())
        updater_.Add(&entity);
}

void SensorSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool fullRemoval)
{
    if (!fullRemoval)
        return;
    OnEntityRemoved(&entity);
    if (entity.GetIOrbitBody())
        updater_.Remove(&entity);
}

int32_t SensorSystem::ChecksumPart() const
{
    return ComputeCheckSum();
}

} // namespace Tarv
