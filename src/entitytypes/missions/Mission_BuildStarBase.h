#pragma once
// The missions that build at an orbit body: a star base, or mines. Each
// recruits the nearest constructor or mine layer, holds while its route is
// not safe, and moves the ship to the body; there the star-base mission
// has the ship use its star-base ability on a free place, and the mine
// mission leaves the laying to the ship's own automatic casts, with the body
// as the place it returns to. Each stops once its research is missing, the
// body holds the player's share, or (star bases) no attackable planet lies
// near.

#include "entitytypes/missions/MissionEntity.h"
#include "facets/orders/IMissionKinds.h"
#include "foundation/math/Vector3.h"

namespace Tarv {

class IOrder;

class BuildAtBodyMission : public MissionEntity {
protected:
    BuildAtBodyMission(EntityDef& definition, const char16_t* printFormat) : MissionEntity(definition, printFormat) {}

    // Steps shared by both kinds up to the arrival; false when the update
    // ends there.
    bool UpdateUntilArrival(FrigateRoleType role);
    virtual bool IsTargetValid() const = 0;
    void StopKind() override { StopFirstAndRelease(); }
};

class Mission_BuildStarBase final : public BuildAtBodyMission, public IMissionBuildStarBase {
public:
    explicit Mission_BuildStarBase(EntityDef& definition)
        : BuildAtBodyMission(definition, u"Mission_BuildStarBase:%d\n")
    {
    }
    ~Mission_BuildStarBase() override = default;

    TARV_ENTITY_ANSWERS(IMissionBuildStarBase, GetIMissionBuildStarBase)

    bool RouteHasThreat(const Entity* ship, bool alternative) const override
    {
        return RouteCrossesThreat(ship, alternative, false);
    }

protected:
    void UpdateKind(float timeStep) override;
    bool IsTargetValid() const override;

private:
    // The placement radius of the star-base ability at the level the
    // owner's prototype of it has; 0 below level 0.
    float PlacementClearance(const Entity& ability) const;
    // Where the ship builds, as an offset from the target: its own place at
    // a hostile body, else a free place near the body; false when none is
    // free.
    bool ChoosePlace(const Entity& member, float clearance, Vector3& offset) const;
    // The place of the front order is still clear around its star base.
    bool IsOrderedPlaceClear(Entity& member, const IOrder& order) const;
};

class Mission_BuildMines final : public BuildAtBodyMission, public IMissionBuildMines {
public:
    explicit Mission_BuildMines(EntityDef& definition) : BuildAtBodyMission(definition, u"Mission_BuildMines:%d\n") {}
    ~Mission_BuildMines() override = default;

    TARV_ENTITY_ANSWERS(IMissionBuildMines, GetIMissionBuildMines)

    bool RouteHasThreat(const Entity* ship, bool alternative) const override
    {
        return RouteCrossesThreat(ship, alternative, false);
    }

protected:
    void UpdateKind(float timeStep) override;
    bool IsTargetValid() const override;
};

} // namespace Tarv
