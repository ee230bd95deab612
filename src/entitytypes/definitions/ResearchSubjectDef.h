#pragma once
// The research subject's definition: its HUD icons, then the research
// subject part.

#include "entity/model/EntityDef.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/production/IResearchSubjectDefinition.h"

namespace Tarv {

class ResearchSubjectDef final : public DefinedBy<ResearchSubjectDef> {
public:
    IHUDDefinition hudDefinition;
    IResearchSubjectDefinition researchSubjectDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(hudDefinition);
        fields(researchSubjectDefinition);
    }
};

} // namespace Tarv
