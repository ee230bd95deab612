#pragma once
// Fleets: ships of one player under a leader. The fleet is an entity of
// its own holding the members in joining order, the leader, the cohesion
// range and its icon; each member's facet holds its fleet and whether it
// joins a fleet on its own where it arrives. A fleet keeps its members in
// a formation led by its leader and sends each follower back to its slot
// after an automatic action.
//
// Saved: the fleet as "ships", "leader", "pipCloudContainer" and
// "iconIndex" (the cohesion range is not saved); a member as "fleet" and
// "isAutoJoinFleetEnabled".

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/EntityReferences.h"
#include "facets/PendingValue.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IFleetDefinition;
class IFleetMemberDefinition;

class IFleet {
public:
    IFleet(Entity& owner, const IFleetDefinition& definition);
    IFleet(const IFleet&) = delete;
    IFleet& operator=(const IFleet&) = delete;
    virtual ~IFleet() = default;

    void AddMember(Entity* ship);
    void RemoveMember(Entity* ship, bool removeWhenEmpty);
    void RemoveAllMembers(bool removeWhenEmpty);
    void SetUp(Entity* leader, const EntityList& ships);
    void SetLeader(Entity* ship);
    // The formation set up anew, each follower's return point its slot.
    void UpdateFleet();
    // Members that left the galaxy in a load's data are dropped.
    void DropMissingMembers();

    const EntityList& Ships() const { return ships_; }
    Entity* GetLeader() const { return leader_; }

    CohesionRangeType GetCohesionRange(bool includePending) const
    {
        return includePending ? NewestWithPending(cohesionRange, pendingCohesionRanges) : cohesionRange;
    }

    CohesionRangeType cohesionRange;
    // The ranges of the local player's commands not yet executed, oldest
    // first; interface state.
    DynamicVector<int32_t> pendingCohesionRanges;
    int32_t iconIndex = 0;
    // The block of the fleet's pip clouds, which the fleet entity keeps;
    // an empty block without one.
    Archivable* pipCloudBlock = nullptr;

protected:
    // A ship joined (or left) the fleet: the fleet entity files it in (or
    // out of) its pip clouds.
    virtual void OnMemberJoined(Entity* /*ship*/) {}
    virtual void OnMemberLeft(Entity* /*ship*/) {}

public:

    template <class Fields>
    void ArchiveFleet(Fields& fields)
    {
        ArchiveEntityReferences(fields, u"ships", ships_);
        ArchiveEntityReference(fields, u"leader", leader_);
        if (pipCloudBlock) {
            fields(u"pipCloudContainer", *pipCloudBlock);
        } else {
            EmptyRecord<> pipClouds;
            fields(u"pipCloudContainer", pipClouds);
        }
        fields(u"iconIndex", iconIndex);
    }

private:
    Entity& owner_;
    EntityList ships_;
    Entity* leader_ = nullptr;
};

class IFleetMember {
public:
    IFleetMember(Entity& owner, const IFleetMemberDefinition& definition);
    IFleetMember(const IFleetMember&) = delete;
    IFleetMember& operator=(const IFleetMember&) = delete;
    virtual ~IFleetMember() = default;

    Entity* GetFleet() const { return fleet_; }
    IFleet* GetFleetFacet() const;
    Entity* GetFleetLeader() const;
    bool IsFleetLeader() const;

    bool IsAutoJoinFleetEnabled(bool includePending) const
    {
        return includePending ? NewestWithPending(isAutoJoinFleetEnabled, pendingAutoJoinValues)
                              : isAutoJoinFleetEnabled;
    }

    Entity* fleet_ = nullptr;
    bool isAutoJoinFleetEnabled;
    // The flags of the local player's commands not yet executed, oldest
    // first; interface state.
    DynamicVector<bool> pendingAutoJoinValues;

    template <class Fields>
    void ArchiveFleetMember(Fields& fields)
    {
        ArchiveEntityReference(fields, u"fleet", fleet_);
        fields(u"isAutoJoinFleetEnabled", isAutoJoinFleetEnabled);
    }

private:
    Entity& owner_;
};

bool IsFleetLeaderEntity(const Entity& entity);
// In a fleet and not its leader.
bool IsFleetFollower(const Entity& entity);
bool CanAutoJoinFleet(const Entity& entity);
bool AllShareOneFleetLeader(const EntityList& ships);
bool AllFleetLeadersIncluded(const EntityList& ships);
void LeaveFleetsNotLedByCommanded(const EntityList& ships, const Entity* target);
// Joins the fleet at its orbit body it has the most affinity with.
void AutoJoinFleet(Entity& ship);
// Where the most ships are (or are jumping to), the first in the leader
// ordering.
Entity* ChooseFleetLeader(const EntityList& ships);
// A fleet of the ships in the galaxy of the chosen leader; null for none.
Entity* CreateFleet(const EntityList& ships);
// The same led by the leader given, one of the ships; chosen without one.
Entity* CreateFleet(const EntityList& ships, Entity* leader);
void CreateFleetsForGroups(EntityList& out, const EntityList& orbitBodies, const EntityList& ships);
// The fleet facet of the entity's fleet; null outside one.
IFleet* GetMemberFleet(const Entity& entity);

} // namespace Tarv
