#pragma once
// The definitions of the seven mission types. Each is the mission part
// alone; the types differ in the entity classes made from them.

#include "entity/model/EntityDef.h"
#include "facets/orders/IMissionDefinition.h"

namespace Tarv {

class MissionDef : public DefinedBy<MissionDef> {
public:
    IMissionDefinition missionDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(missionDefinition);
    }
};

class Mission_AttackPlanetDef final : public MissionDef {};
class Mission_CaptureResourcesDef final : public MissionDef {};
class Mission_ColonizeDef final : public MissionDef {};
class Mission_BuildStarBaseDef final : public MissionDef {};
class Mission_BuildMinesDef final : public MissionDef {};
class Mission_ExploreDef final : public MissionDef {};
class Mission_RaidDef final : public MissionDef {};

} // namespace Tarv
