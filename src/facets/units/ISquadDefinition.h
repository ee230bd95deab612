#pragma once
// The squad's own definition part: the fighters it is made of (and those of
// its illusions), how long it takes to scuttle and to build one fighter,
// how fast an ownerless squad decays, its size, role and statistic, its
// icons and texts, and the research it needs.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/ResearchPrerequisite.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class ISquadDefinition : public ArchivedRecord<ISquadDefinition> {
public:
    virtual ~ISquadDefinition() = default;

    EntityDefName fighterEntityDef;
    EntityDefName fighterIllusionEntityDef;
    float scuttleTime = 0.0f;
    // Seconds per fighter.
    float fighterConstructionTime = 0.0f;
    // The share of a fighter's maximum hull lost per second without an owner.
    float decayWithoutOwnerRate = 0.0f;
    int32_t baseMaxNumFighters = 0;
    SquadRoleType role = SquadRoleType::Invalid;
    StatCountType statCountType = StatCountType::Invalid;
    BrushRef mainViewIcon;
    BrushRef picture;
    BrushRef launchIcon;
    BrushRef dockIcon;
    FixedString<256> nameStringID;
    FixedString<256> descriptionStringID;
    ResearchPrerequisites researchPrerequisites;

private:
    friend ArchivedRecord<ISquadDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"fighterEntityDef", fighterEntityDef);
        fields(u"fighterIllusionEntityDef", fighterIllusionEntityDef);
        fields(u"scuttleTime", scuttleTime);
        fields(u"fighterConstructionTime", fighterConstructionTime);
        fields(u"decayWithoutOwnerRate", decayWithoutOwnerRate);
        fields(u"baseMaxNumFighters", baseMaxNumFighters);
        fields(u"role", role);
        fields(u"statCountType", statCountType);
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"picture", picture);
        fields(u"launchIcon", launchIcon);
        fields(u"dockIcon", dockIcon);
        fields(u"nameStringID", nameStringID);
        fields(u"descriptionStringID", descriptionStringID);
        fields(u"researchPrerequisites", researchPrerequisites);
    }
};
// Read and Write are made in ISquadDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ISquadDefinition)

} // namespace Tarv
