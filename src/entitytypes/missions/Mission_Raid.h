#pragma once
// The pirate raid: the roster moves on the target player's planets, attacks
// the cargo ships it finds there and bombs the planet, its members there
// grouped into one fleet, and turns back to
// its return planet when no attackable enemy is left; it lets its roster go
// once every member stands at the return planet as an update begins.

#include "entitytypes/missions/MissionEntity.h"
#include "facets/orders/IMissionKinds.h"

namespace Tarv {

class Mission_Raid final : public MissionEntity, public IMissionRaid {
public:
    explicit Mission_Raid(EntityDef& definition) : MissionEntity(definition, u"Mission_Raid:%d\n") {}
    ~Mission_Raid() override = default;

    TARV_ENTITY_ANSWERS(IMissionRaid, GetIMissionRaid)

protected:
    void UpdateKind(float timeStep) override;
    void StartKind() override;
    void StopKind() override;
    void ReadKind(Archive& archive) override { IMissionRaid::ReadState(archive); }
    void WriteKind(Archive& archive) override { IMissionRaid::WriteState(archive); }
    int32_t KindSum() const override { return IMissionRaid::ComputeCheckSum(); }
    void DrawKindDebugText(DebugTextRender::StringList& lines) const override;

private:
    void StepState();
    void SteerMembers();
    // Two or more members at the target in more than one fleet become one.
    void GroupMembersAtTarget();
    // The first member at the target turns the raid to attack; a raid on
    // the local player's planet taunts it and plays the raider's music.
    void BeginAttack(const Entity& member);
};

} // namespace Tarv
