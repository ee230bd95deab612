/*
 * Turns a source entity into debris pieces and removes each piece when its time is up. Lists of
 * mesh names and counts go through SpawnDebris, which makes one entity per piece, places it like
 * the source and hangs it under the source's orbit body. The updater calls back for a piece, and a
 * piece that reports its end is queued for removal from the galaxy.
 */
#include "galaxy/DebrisSystem.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/system/EntitySystem.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/spawned/IDebris.h"
#include "foundation/Core.h"
#include "player/IPlayerDef.h"
#include "player/PlayerFacet.h"

#include <algorithm>
#include <vector>

namespace Tarv {

void DebrisSystem::DebrisUpdateCallback::Update(Entity* entity)
{
    IDebris* debris = entity->GetIDebris();
    // A true result from the debris update means the piece is finished. The pending test keeps it
    // from being queued a second time.
    if (debris && debris->Update() && !galaxy_.IsEntityPendingRemoval(entity))
        galaxy_.QueueEntityRemoval(entity);
}

DebrisSystem::DebrisSystem(EntityGalaxyCallback& galaxy) : galaxy_(galaxy), callback_(galaxy)
{
    updater_.fastPeriod = kFastPeriod;
    // The updater holds the address of a member of this same object.
    updater_.fastCallback = &callback_;
}

void DebrisSystem::SpawnDebris(Entity& source, DebrisNames smallNames, int32_t smallCount, DebrisNames largeNames,
                               int32_t largeCount, DebrisNames ownNames)
{
    // Small pieces come before large ones, and both draw from one random stream, so swapping the
    // calls would change which meshes are picked.
    SpawnRandomPieces(source, smallNames, smallCount);
    SpawnRandomPieces(source, largeNames, largeCount);
    for (const std::u16string_view name : ownNames)
        SpawnDebrisPiece(source, name);
}

namespace {

using NameViews = std::vector<std::u16string_view>;

// The views point into the race's own strings, so they hold for as long as the race definition
// does.
void AppendViews(NameViews& views, const PlayerDebrisData::MeshNames& names)
{
    for (const PlayerDefString& name : names)
        views.push_back(name.View());
}

} // namespace

void DebrisSystem::SpawnDebrisForEntity(Entity& source)
{
    const IDamage* damage = source.GetIDamage();
    if (!damage)
        return;
    const IDamageDefinition& definition = damage->Definition();
    NameViews small;
    NameViews large;
    // Without an owner or a race both lists stay empty, and the random pieces are then skipped
    // whatever their counts.
    if (const PlayerFacet* player = GetOwnerPlayerFacet(&source); player && player->Race()) {
        AppendViews(small, player->Race()->debrisData.smallMeshNames);
        AppendViews(large, player->Race()->debrisData.largeMeshNames);
    }
    NameViews own;
    for (const IDamageDefinition::DebrisMeshName& name : definition.specificDebrisMeshNames)
        own.push_back(name.View());
    SpawnDebris(source, small, definition.numRandomDebrisSmall, large, definition.numRandomDebrisLarge, own);
}

void DebrisSystem::SpawnRandomPieces(Entity& source, DebrisNames names, int32_t count)
{
    // An empty list returns before any random number is drawn; it would also leave no valid index
    // to pick.
    if (names.empty())
        return;
    RandomStream& random = GetCore().SynchronisedRandom();
    // The cap limits what a large count can spawn; a zero or negative count runs no loop.
    count = std::min(count, kMaxRandomPieces);
    // Each piece draws its name independently, so a mesh may repeat: three pieces from two names
    // must share at least one.
    for (int32_t i = 0; i < count; ++i)
        SpawnDebrisPiece(source, names[static_cast<size_t>(random.RandomIndex(static_cast<int32_t>(names.size())))]);
}

Entity* DebrisSystem::SpawnDebrisPiece(Entity& source, std::u16string_view debrisName)
{
    const IChild* sourceLink = source.GetIChild();
    // A source that is not at an orbit body leaves no piece, as there would be nothing to hang it
    // under.
    Entity* orbitBody = sourceLink ? sourceLink->GetOrbitBody() : nullptr;
    return orbitBody ? SpawnDebrisPieceAt(source, debrisName, *orbitBody) : nullptr;
}

Entity* DebrisSystem::SpawnDebrisPieceAt(Entity& source, std::u16string_view debrisName, Entity& orbitBody)
{
    EntitySystem* definitions = GetEntitySystem();
    const ISpatial* sourceSpatial = source.GetISpatial();
    if (!definitions || !sourceSpatial)
        return nullptr;
    Entity* piece = galaxy_.CreateEntity(definitions->debrisDefName);
    if (!piece)
        return nullptr;
    // The piece takes over the source's orientation; orthonormalising keeps any scale or skew in
    // that basis out of it.
    if (ISpatialModification* spatial = piece->GetISpatialModification())
        spatial->GetModifiableBasis().AssignOrthonormalized(sourceSpatial->GetBasis());
    if (IDebris* debris = piece->GetIDebris())
        debris->Spawn(debrisName, source);
    const IPlayerOwned* sourceOwner = source.GetIPlayerOwned();
    // A source without an owner facet gives its pieces player index -1.
    if (IPlayerOwned* owner = piece->GetIPlayerOwned())
        owner->SetPlayerIndex(sourceOwner ? sourceOwner->GetPlayerIndex() : -1, false);
    // The new piece may already have a parent. It is detached from that one before it joins the
    // orbit body, so that two parents do not both list it.
    const IChild* link = piece->GetIChild();
    Entity* formerParent = link ? link->GetParent() : nullptr;
    if (IParent* former = formerParent ? formerParent->GetIParent() : nullptr)
        former->RemoveChild(piece);
    if (IParent* parent = orbitBody.GetIParent())
        parent->AddChild(piece);
    return piece;
}

} // namespace Tarv
