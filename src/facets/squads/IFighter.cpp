/*
 * Links a fighter to its squad and carrier and works out where it leaves the hangar. The carrier
 * isn't stored: GetFighterCarrier looks it up through the squad at each call, so a change of squad
 * owner takes effect at once. Launch builds on GetLaunchBasis for the placing and on
 * GetLaunchOffset for the first flight goal, and both need a squad, a carrier and a hangar mesh.
 * ISquad sets the squad link and calls InitFormationOffset when the fighter joins.
 */
#include "facets/squads/IFighter.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "facets/units/IFighterDefinition.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/Matrix3.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

Entity* GetFighterCarrier(const Entity* fighter)
{
    const ISquad* squad = GetFighterSquad(fighter);
    if (!squad)
        return nullptr;
    // The real owner wins; the illusion owner stands in for a squad made by CreateTemporarySquad,
    // whose owner is null.
    return squad->owner ? squad->owner : squad->illusionOwner;
}

IFighter::~IFighter()
{
    // RemoveFighter takes the fighter off the list and hands it to the orbit body, so the
    // detaching from any parent has to come after it.
    if (ISquad* facet = squad ? squad->GetISquad() : nullptr)
        facet->RemoveFighter(&fighter_, nullptr);
    squad = nullptr;
    MoveEntityToParent(fighter_, nullptr);
}

void IFighter::SetDocked(bool isDocked)
{
    // The camera that follows a docking fighter moves to its carrier once
    // the main view exists.
    docked = isDocked;
}

bool IFighter::Launch()
{
    GalaxyBasis basis;
    ISpatialModification* place = fighter_.GetISpatialModification();
    // Both checks come before the first write, so a failed launch leaves the fighter as it was.
    if (!place || !GetLaunchBasis(basis))
        return false;
    SetDocked(false);
    noOrderSinceLaunch = true;
    place->GetModifiableBasis() = basis;
    if (IShipPhysics* physics = fighter_.GetIShipPhysics()) {
        // Non-null here, since GetLaunchBasis succeeded with the same carrier and its spatial
        // facet.
        const Entity* carrier = GetFighterCarrier(&fighter_);
        const GalaxyPosition& centre = carrier->GetISpatial()->GetBasis().position;
        physics->GetPhysicsState().SetGoTo(centre.Offset(GetLaunchOffset()));
    }
    return true;
}

bool IFighter::GetLaunchBasis(GalaxyBasis& out) const
{
    const Entity* carrier = GetFighterCarrier(&fighter_);
    const ISquadOwner* owner = carrier ? carrier->GetISquadOwner() : nullptr;
    const ISpatial* spatial = carrier ? carrier->GetISpatial() : nullptr;
    const Mesh* mesh = owner ? owner->GetHangarMesh() : nullptr;
    if (!owner || !spatial || !mesh || owner->GetHangarPoints().count <= 0)
        return false;
    const HangarPoints& hangar = owner->GetHangarPoints();
    // The unsigned casts keep the slot in range even for a negative id: id 13 with 4 points takes
    // slot 1 at each launch.
    const int32_t slot = static_cast<int32_t>(static_cast<uint32_t>(fighter_.id) % static_cast<uint32_t>(hangar.count));
    const Mesh::Point& point = mesh->data.PointOrDefault(hangar.indices[slot]);
    out = spatial->GetBasis().Carry(point.position, point.orientation);
    return true;
}

Vector3 IFighter::GetLaunchOffset() const
{
    GalaxyBasis basis;
    if (!GetLaunchBasis(basis))
        return {};
    const ISpatial& carrier = *GetFighterCarrier(&fighter_)->GetISpatial();
    const GalaxyPosition exit = basis.position.Offset(basis.orientation.Row(2) * carrier.GetRadius());
    return exit.GetOffsetTo(carrier.GetBasis().position) + GetFormationOffset();
}

Vector3 IFighter::GetFormationOffset() const
{
    const ISquad* facet = GetFighterSquad(&fighter_);
    if (facet && facet->GetFirstFighter() == &fighter_)
        return {};
    return formationOffset;
}

void IFighter::InitFormationOffset()
{
    formationOffset = GetCore().SynchronisedRandom().GetRandomUnitVector() * definition_.formationOffsetDistance;
}

void IFighter::MarkTemporary(float expiryTime)
{
    isIllusion = true;
    illusionExpiryTime = expiryTime;
}

void IFighter::DropSquadNotHolding()
{
    const ISquad* facet = squad ? squad->GetISquad() : nullptr;
    // A squad entity without the squad facet counts as not holding the fighter.
    if (squad && (!facet || !facet->fighters.Contains(&fighter_)))
        squad = nullptr;
}

template <class Fields>
void IFighter::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"squad", squad);
    ArchiveSelfArchivedPart(fields, u"routines", routines, [&] { return routines.CheckSum(); });
    fields.NotSummed(u"isDocked", docked);
    fields(u"m_noOrderSinceLaunch", noOrderSinceLaunch);
    fields(u"formationOffset", formationOffset);
    fields(u"isIllusion", isIllusion);
    fields(u"illusionExpiryTime", illusionExpiryTime);
}

TARV_SUMMED_STATE(IFighter)

} // namespace Tarv
