#pragma once
// The mission that explores: it takes one mobile frigate (a scout first,
// at priority 15; else an anti-fighter or light frigate, at priority 1)
// and keeps every member exploring.

#include "entitytypes/missions/MissionEntity.h"

namespace Tarv {

class Mission_Explore final : public MissionEntity {
public:
    explicit Mission_Explore(EntityDef& definition) : MissionEntity(definition, u"Mission_Explore:%d\n") {}
    ~Mission_Explore() override = default;

protected:
    void UpdateKind(float timeStep) override;
    void StopKind() override;

private:
    void RecruitExplorer();
};

} // namespace Tarv
