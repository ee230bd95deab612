/*
 * Turns a destroyed entity into debris pieces and ages them until they are queued for removal. A
 * death picks names from the owner race's lists and the damage definition, and each name becomes
 * one created entity that takes its placement and owner from the source and is made a child of the
 * orbit body. Pieces join the updater when the galaxy reports them added, not when they are
 * spawned. Meshes are shared by name through a small fixed store.
 */
#include "galaxy/systems/DebrisSystem.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/spawned/IDebris.h"
#include "foundation/Core.h"
#include "media/mesh/Mesh.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

#include <algorithm>
#include <array>

namespace Tarv {

void DebrisSystem::DebrisUpdateCallback::Update(Entity* entity)
{
    IDebris* debris = entity->GetIDebris();
    // The pending check keeps a piece that is already waiting for its removal from being queued a
    // second time.
    if (debris && debris->Update() && !galaxy_.IsEntityPendingRemoval(entity))
        galaxy_.QueueEntityRemoval(entity);
}

DebrisSystem::DebrisSystem(EntityGalaxyCallback& galaxy) : galaxy_(galaxy), callback_(galaxy)
{
    updater_.fastPeriod = kFastPeriod;
    updater_.fastCallback = &callback_;
}

void DebrisSystem::SpawnDebris(Entity& source, DebrisNames smallNames, int32_t smallCount, DebrisNames largeNames,
                               int32_t largeCount, DebrisNames ownNames)
{
    // Small before large is part of the result: both draw from the same synchronised random
    // stream, so swapping them would change which pieces appear and every later draw.
    SpawnRandomPieces(source, smallNames, smallCount);
    SpawnRandomPieces(source, largeNames, largeCount);
    for (const std::u16string_view name : ownNames)
        SpawnDebrisPiece(source, name);
}

namespace {

// The names of a list as views, without allocating (a death in a warm
// world allocates nothing).
template <class Names>
class NameViews {
public:
    // Holds views, not copies, so the list of names must outlive this object, and this object must
    // outlive its Span. The array has room for exactly the capacity of the list.
    explicit NameViews(const Names& names)
    {
        for (const auto& name : names)
            views_[count_++] = name.View();
    }
    DebrisSystem::DebrisNames Span() const { return {views_.data(), count_}; }

private:
    std::array<std::u16string_view, static_cast<size_t>(Names::kCapacity)> views_{};
    size_t count_ = 0;
};

const PlayerDebrisData* RaceDebrisOf(const Entity& source)
{
    const PlayerFacet* player = GetOwnerPlayerFacet(&source);
    return player && player->Race() ? &player->Race()->debrisData : nullptr;
}

} // namespace

void DebrisSystem::SpawnDebrisForEntity(Entity& source)
{
    const IDamage* damage = source.GetIDamage();
    if (!damage)
        return;
    const IDamageDefinition& definition = damage->Definition();
    // Used when the source has no owner player or that player has no race. The entity's own pieces
    // below do not depend on a race.
    static const PlayerDebrisData kNoRace;
    const PlayerDebrisData* race = RaceDebrisOf(source);
    const NameViews small(race ? race->smallMeshNames : kNoRace.smallMeshNames);
    const NameViews large(race ? race->largeMeshNames : kNoRace.largeMeshNames);
    const NameViews own(definition.specificDebrisMeshNames);
    SpawnDebris(source, small.Span(), definition.numRandomDebrisSmall, large.Span(), definition.numRandomDebrisLarge,
                own.Span());
}

void DebrisSystem::SpawnRandomPieces(Entity& source, DebrisNames names, int32_t count)
{
    // Leaves before any draw, so an empty list does not advance the random stream and no index is
    // asked for out of zero names.
    if (names.empty())
        return;
    RandomStream& random = GetCore().SynchronisedRandom();
    // A count of 200 becomes 64; zero or a negative count passes through and the loop makes
    // nothing.
    count = std::min(count, kMaxRandomPieces);
    for (int32_t i = 0; i < count; ++i)
        SpawnDebrisPiece(source, names[static_cast<size_t>(random.RandomIndex(static_cast<int32_t>(names.size())))]);
}

Entity* DebrisSystem::SpawnDebrisPiece(Entity& source, std::u16string_view debrisName)
{
    const IChild* sourceLink = source.GetIChild();
    Entity* orbitBody = sourceLink ? sourceLink->GetOrbitBody() : nullptr;
    return orbitBody ? SpawnDebrisPieceAt(source, debrisName, *orbitBody) : nullptr;
}

Entity* DebrisSystem::SpawnDebrisPieceAt(Entity& source, std::u16string_view debrisName, Entity& orbitBody)
{
    EntitySystem* definitions = GetEntitySystem();
    const ISpatial* sourceSpatial = source.GetISpatial();
    // Checked before CreateEntity, so a source that cannot place a piece leaves no half-made
    // entity behind.
    if (!definitions || !sourceSpatial)
        return nullptr;
    Entity* piece = galaxy_.CreateEntity(definitions->debrisDefName);
    if (!piece)
        return nullptr;
    if (ISpatialModification* spatial = piece->GetISpatialModification())
        spatial->GetModifiableBasis().AssignOrthonormalized(sourceSpatial->GetBasis());
    if (IDebris* debris = piece->GetIDebris()) {
        // Looked up before the spawn so the piece can share a kept mesh. When there is none, the
        // mesh the piece ends up with is offered to the store for later pieces of that name.
        const HeldMesh* kept = KeptMesh(debrisName);
        debris->Spawn(debrisName, source, kept);
        if (!kept)
            Keep(debris->Mesh());
    }
    const IPlayerOwned* sourceOwner = source.GetIPlayerOwned();
    // A source without an owner facet gives its piece the index -1.
    if (IPlayerOwned* owner = piece->GetIPlayerOwned())
        owner->SetPlayerIndex(sourceOwner ? sourceOwner->GetPlayerIndex() : -1, false);
    const IChild* link = piece->GetIChild();
    Entity* formerParent = link ? link->GetParent() : nullptr;
    // A parent the piece already has must let go first, or the piece would be listed as a child of
    // two bodies.
    if (IParent* former = formerParent ? formerParent->GetIParent() : nullptr)
        former->RemoveChild(piece);
    if (IParent* parent = orbitBody.GetIParent())
        parent->AddChild(piece);
    return piece;
}

const HeldMesh* DebrisSystem::KeptMesh(std::u16string_view name) const
{
    // Only the first keptCount_ slots are in use; the search must not run into the unused ones
    // behind them.
    const auto kept = keptMeshes_.begin() + keptCount_;
    const auto found =
        std::find_if(keptMeshes_.begin(), kept, [name](const HeldMesh& mesh) { return mesh.Name() == name; });
    return found == kept ? nullptr : &*found;
}

void DebrisSystem::KeepMesh(std::u16string_view name)
{
    // Keep does not look for duplicates, so a name met twice would otherwise take a second slot.
    if (KeptMesh(name))
        return;
    HeldMesh mesh;
    mesh.Acquire(MeshLoadOptions{}, name);
    Keep(mesh);
}

void DebrisSystem::Keep(const HeldMesh& mesh)
{
    // A full store or a failed Share leaves the count alone, so the slot is not counted as used
    // and the name is simply looked up again next time.
    if (keptCount_ < kMaxKeptMeshes && keptMeshes_[static_cast<size_t>(keptCount_)].Share(mesh))
        ++keptCount_;
}

void DebrisSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    updater_.FastUpdate();
    updater_.SlowUpdate();
}

void DebrisSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    if (entity.GetIDebris())
        updater_.Add(&entity);
}

void DebrisSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool fullRemoval)
{
    // On a partial removal the piece stays in the updater and goes on ageing.
    if (fullRemoval && entity.GetIDebris())
        updater_.Remove(&entity);
}

int32_t DebrisSystem::ChecksumPart() const
{
    return updater_.ComputeCheckSum();
}

} // namespace Tarv
