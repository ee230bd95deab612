#include "support/FakePlayerSystem.h"

#include "facets/IPlayerOwned.h"
#include "facets/movement/IChild.h"

#include <algorithm>

namespace Tarv::TestKit {

namespace {

int32_t OwnerOf(const Entity& entity)
{
    if (const IPlayer* player = entity.GetIPlayer())
        return player->GetQueries() ? player->GetQueries()->GetPlayerIndex() : -1;
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    return owned ? owned->GetPlayerIndex() : -1;
}

std::pair<int32_t, int32_t> Pair(int32_t a, int32_t b)
{
    return {std::min(a, b), std::max(a, b)};
}

} // namespace

FakePlayer::FakePlayer(FakePlayerSystem& system, int32_t playerIndex)
    : Entity(definition_), index(playerIndex), system_(system)
{
    id = FakePlayerSystem::kFirstId + playerIndex;
}

float FakePlayer::GetResearchFloatModifier(ResearchFloatModifier modifier) const
{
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
    Entity* body = GetEntityOrbitBody(&entity);
    if (body && detectedOrbitBodies.Contains(body))
        return true;
    return detectedShips.Contains(const_cast<Entity*>(&entity));
}

bool FakePlayer::HasTravelledWormhole(const Entity& connection) const
{
    return travelledWormholes.Contains(const_cast<Entity*>(&connection));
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
