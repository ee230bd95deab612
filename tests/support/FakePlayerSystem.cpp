/*
 * Answers questions of ownership, treaty, sight and research for a table of players, out of plain
 * members and sets of index pairs. Each player keeps a reference to its table and passes relation
 * questions on to it, where one stored pair serves both directions. Remember turns the players'
 * entity lists into ids and Relink turns the ids back into pointers, so Remember has to run while
 * the old entities still exist and Relink once the loaded galaxy holds the new ones.
 */
#include "support/FakePlayerSystem.h"

#include "facets/IPlayerOwned.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "player/PlayerOrbitBodyInfo.h"

#include <array>

#include <algorithm>

namespace Tarv::TestKit {

namespace {

// A player entity counts as its own owner; other entities answer through their ownership facet.
// With -1, for no owner, an entity is neither friendly nor hostile.
int32_t OwnerOf(const Entity& entity)
{
    if (const IPlayer* player = entity.GetIPlayer())
        return player->GetQueries() ? player->GetQueries()->GetPlayerIndex() : -1;
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    return owned ? owned->GetPlayerIndex() : -1;
}

// The smaller index goes first: (3, 1) and (1, 3) both give {1, 3}, so a relation is found
// whichever side asks.
std::pair<int32_t, int32_t> Pair(int32_t a, int32_t b)
{
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

FakePlayer::FakePlayer(FakePlayerSystem& system, int32_t playerIndex)
    : Entity(definition_), index(playerIndex), system_(system)
{
    // Player 2 gets id 9002. Relink subtracts the same base to find a player from its id.
    id = FakePlayerSystem::kFirstId + playerIndex;
}

float FakePlayer::GetResearchFloatModifier(ResearchFloatModifier modifier) const
{
    // A value past the array reads as 0; so does a negative one, which wraps to a huge size_t.
    const auto at = static_cast<size_t>(modifier);
    return at < researchFloats.size() ? researchFloats[at] : 0.0f;
}

bool FakePlayer::GetResearchBoolModifier(ResearchBoolModifier modifier) const
{
    return research.count(modifier) != 0;
}

bool FakePlayer::IsFriendlyToPlayerIndex(int32_t playerIndex) const
{
    if (playerIndex == -1)
        return false;
    return playerIndex == index || system_.AreFriends(index, playerIndex);
}

bool FakePlayer::IsFriendlyToEntity(const Entity& entity) const
{
    return IsFriendlyToPlayerIndex(OwnerOf(entity));
}

bool FakePlayer::IsHostileToEntity(const Entity& entity) const
{
    const int32_t owner = OwnerOf(entity);
    return owner != -1 && !IsFriendlyToPlayerIndex(owner);
}

bool FakePlayer::HasMutualExternalVision(int32_t playerIndex) const
{
    return system_.HaveExternalVision(index, playerIndex);
}

bool FakePlayer::CanSeeEntity(const Entity& entity) const
{
    if (const IOrbitBody* body = entity.GetIOrbitBody()) {
        // The frames must be equal: a body detected on frame 40 is out of sight once the galaxy's
        // detection frame becomes 50 without it.
        const PlayerOrbitBodyInfo* known = body->Knowledge().GetPlayerInfo(index);
        return known && entity.galaxy && known->sensorSystemLastDetectedFrame == entity.galaxy->GetDetectionFrame();
    }
    // This comes before the test of ownership, so for an entity at an orbit body the detected list
    // alone decides.
    if (Entity* body = GetEntityOrbitBody(&entity))
        return detectedOrbitBodies.Contains(body);
    if (!IsSensorShip(entity))
        return false;
    return OwnerOf(entity) == index || detectedShips.Contains(const_cast<Entity*>(&entity));
}

bool FakePlayer::HasTravelledWormhole(const Entity& connection) const
{
    return travelledWormholes.Contains(const_cast<Entity*>(&connection));
}

void FakePlayer::AddCombatStatistic(CombatStatistic entry, float amount)
{
    // Counted from HullDamageDone as slot 0. An entry below it turns into a huge size_t and is
    // dropped by the bounds test.
    const auto at = static_cast<size_t>(static_cast<int32_t>(entry) - static_cast<int32_t>(CombatStatistic::HullDamageDone));
    if (at < combatStatistics.size())
        combatStatistics[at] += amount;
}

void FakePlayer::AddSalvage(const Price& price)
{
    salvage.credits += price.credits;
    salvage.metal += price.metal;
    salvage.crystal += price.crystal;
}

FakePlayerSystem::FakePlayerSystem(int32_t count, int32_t local) : localPlayer(local)
{
    for (int32_t i = 0; i < count; ++i)
        players_.push_back(std::make_unique<FakePlayer>(*this, i));
}

Entity* FakePlayerSystem::GetPlayerEntity(int32_t playerIndex) const
{
    if (playerIndex < 0 || playerIndex >= GetPlayerCount())
        return nullptr;
    return players_[static_cast<size_t>(playerIndex)].get();
}

namespace {

// Both Remember and Relink walk the lists in this order, which is what matches ids to lists.
template <class Player>
auto ListsOf(Player& player)
{
    return std::array<EntityList*, 7>{&player.travelledWormholes, &player.phaseGateEndPoints,
                                      &player.tradePortBodies,    &player.detectedOrbitBodies,
                                      &player.detectedShips,      &player.sharedInside,
                                      &player.sharedOutside};
}

} // namespace

void FakePlayerSystem::JoinGalaxy(EntityGalaxyCallback* galaxy)
{
    for (const std::unique_ptr<FakePlayer>& player : players_)
        player->galaxy = galaxy;
}

void FakePlayerSystem::Remember()
{
    remembered_.clear();
    for (const std::unique_ptr<FakePlayer>& player : players_) {
        std::vector<std::vector<int32_t>> lists;
        for (EntityList* list : ListsOf(*player)) {
            std::vector<int32_t> ids;
            for (const Entity* entity : *list)
                ids.push_back(entity ? entity->id : -1);
            lists.push_back(ids);
        }
        // The home planet follows the seven lists as a list of one, at the position Relink's
        // counter has reached when its loop ends.
        lists.push_back({player->homePlanet ? player->homePlanet->id : -1});
        remembered_.push_back(lists);
    }
}

void FakePlayerSystem::Relink(const EntityGalaxyCallback& galaxy)
{
    for (size_t p = 0; p < players_.size() && p < remembered_.size(); ++p) {
        size_t l = 0;
        for (EntityList* list : ListsOf(*players_[p])) {
            list->Clear();
            for (const int32_t id : remembered_[p][l]) {
                Entity* entity = galaxy.FindEntityByID(id);
                // An id the galaxy does not know may be a player's: 9001 gives index 1. Failing
                // that a null is pushed, so the list keeps its length.
                if (!entity)
                    entity = GetPlayerEntity(id - kFirstId);
                list->PushBack(entity);
            }
            ++l;
        }
        players_[p]->homePlanet = galaxy.FindEntityByID(remembered_[p][l].front());
    }
}

void FakePlayerSystem::MakeFriends(int32_t a, int32_t b)
{
    friends_.insert(Pair(a, b));
}

bool FakePlayerSystem::AreFriends(int32_t a, int32_t b) const
{
    return friends_.count(Pair(a, b)) != 0;
}

void FakePlayerSystem::ShareExternalVision(int32_t a, int32_t b)
{
    vision_.insert(Pair(a, b));
}

bool FakePlayerSystem::HaveExternalVision(int32_t a, int32_t b) const
{
    return vision_.count(Pair(a, b)) != 0;
}

} // namespace Tarv::TestKit
