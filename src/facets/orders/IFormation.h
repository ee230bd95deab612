#pragma once
// Formations: ships kept in fixed slots around a leader while they travel.
// The formation is an entity of its own holding the members and the
// leader; each member's facet holds its formation, its slot offset in the
// formation's frame (x lateral, y up, z forward) and whether it waits for
// the formation before jumping.
//
// Saved: the formation as "ships" and "leader"; a member as "formation",
// "moveWithFormation" and "offset".

#include "archive/ArchiveFields.h"
#include "facets/EntityReferences.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IFormationDefinition;
class IFormationMemberDefinition;

class IFormation {
public:
    IFormation(Entity& owner, const IFormationDefinition& definition) : owner_(owner), definition_(definition) {}
    IFormation(const IFormation&) = delete;
    IFormation& operator=(const IFormation&) = delete;
    virtual ~IFormation() = default;

    void AddMember(Entity* entity);
    // The remaining members keep their slots; a leader that leaves is
    // chosen again; an emptied formation may be queued for removal.
    void RemoveMember(Entity* entity, bool removeWhenEmpty);
    void RemoveAllMembers(bool removeWhenEmpty);
    void SetUp(Entity* leader, const EntityList& ships);
    // The slots of every member, the leader's zero.
    void LayOut();
    // Members that left the galaxy in a load's data are dropped.
    void DropMissingMembers();

    const EntityList& Ships() const { return ships_; }
    Entity* GetLeader() const { return leader_; }

    template <class Fields>
    void ArchiveFormation(Fields& fields)
    {
        ArchiveEntityReferences(fields, u"ships", ships_);
        ArchiveEntityReference(fields, u"leader", leader_);
    }

private:
    Entity& owner_;
    // Nothing of the formation's definition is read yet.
    [[maybe_unused]] const IFormationDefinition& definition_;
    EntityList ships_;
    Entity* leader_ = nullptr;
};

class IFormationMember {
public:
    IFormationMember(Entity& owner, const IFormationMemberDefinition& definition, float slotCount)
        : owner_(owner), definition_(definition), slotCount_(slotCount)
    {
    }
    IFormationMember(const IFormationMember&) = delete;
    IFormationMember& operator=(const IFormationMember&) = delete;
    virtual ~IFormationMember() = default;

    Entity* GetFormation() const { return formation_; }
    IFormation* GetFormationFacet() const;
    Entity* GetFormationLeader() const;
    // The leader's position plus the slot; the member's own position
    // outside a formation with a leader.
    GalaxyPosition GetFormationSlotPosition() const;
    int32_t GetRank() const;
    float GetSlotCount() const { return slotCount_; }
    // Out of its formation, if it is in one.
    void LeaveFormation();
    // From its field list.
    int32_t ComputeCheckSum() const;

    Vector3 offset;
    Entity* formation_ = nullptr;
    bool moveWithFormation = true;

    template <class Fields>
    void ArchiveFormationMember(Fields& fields)
    {
        ArchiveEntityReference(fields, u"formation", formation_);
        fields(u"moveWithFormation", moveWithFormation);
        fields(u"offset", offset);
    }

private:
    Entity& owner_;
    const IFormationMemberDefinition& definition_;
    float slotCount_;
};

// A formation of the ships led by the leader, made in the leader's galaxy;
// a single ship only leaves its formation, and the answer is null.
Entity* CreateFormation(const EntityList& ships, Entity* leader);
// The ships at each listed orbit body, in the bodies' order, one group
// after another in `grouped`, each group's count in `counts`; bodies with
// none are left out.
void GroupShipsByOrbitBody(const EntityList& orbitBodies, const EntityList& ships, EntityList& grouped,
                           IntList& counts);
// Each group of GroupShipsByOrbitBody handed to visit in turn. Every group
// is taken before the first visit, and in pooled lists, so that an attack
// mission forming its fleets allocates nothing.
template <class Visit>
void VisitShipGroupsByOrbitBody(const EntityList& orbitBodies, const EntityList& ships, Visit visit)
{
    EntityList grouped;
    IntList counts;
    GroupShipsByOrbitBody(orbitBodies, ships, grouped, counts);
    EntityList group;
    auto next = grouped.begin();
    for (int32_t count : counts) {
        group.Clear();
        for (int32_t i = 0; i < count; ++i, ++next)
            group.PushBack(*next);
        visit(static_cast<const EntityList&>(group));
    }
}
// Makes the first nodes of the lists that grouping ships and laying out a
// formation use, so that the first formation or fleet of the process
// allocates nothing.
void PrepareFormationLists();
// One formation per listed orbit body of the ships at it.
void CreateFormationsForGroups(EntityList& out, const EntityList& orbitBodies, const EntityList& ships);
// The first ship in the leader ordering; null for none.
Entity* ChooseFormationLeader(const EntityList& ships);
// Capital ships (by experience, once built) and other big ships before
// frigates (by weapons, once built); a stable order.
bool GoesBeforeAsLeader(const Entity& a, const Entity& b);
void SortByLeaderOrdering(EntityList& ships);
void SetFormation(Entity* formation, Entity& member);
// The member's slot turned into galaxy axes by its own formation direction.
Vector3 GetFormationSlotOffset(const Entity& member);
// The frame of the formation: the forward given, the leader's orbit
// body's up.
Matrix3 FormationBasis(const Entity& leader, const Vector3& forward);
// The jump synchronisation: 90% of the slots at the member's body face
// their exit or have left.
bool IsFormationReady(const Entity& member, const IFormation& formation);
// The lowest positive top speed of the members; the largest float for none.
float GetFormationSpeed(const IFormation& formation);
// The member's formation facet; null outside one.
IFormation* GetMemberFormation(const Entity& member);

} // namespace Tarv
