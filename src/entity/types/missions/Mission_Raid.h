#pragma once
// The pirate raid: the roster moves on the target player's planets, attacks
// the cargo ships it finds there and bombs the planet, and turns back to
// its return planet when no attackable enemy is left; it lets its roster go
// once every member stands at the return planet as an update begins.

#include "entity/types/missions/MissionEntity.h"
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
};

} // namespace Tarv
