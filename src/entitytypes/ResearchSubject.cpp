/*
 * Builds a research subject from the records of its ResearchSubjectDef and decides when its HUD
 * icon is withheld.
 */
#include "entitytypes/ResearchSubject.h"

#include "archive/CheckSumFields.h"
#include "entitytypes/definitions/ResearchSubjectDef.h"

namespace Tarv {

Brush* ResearchSubject::GetHUDIcon()
{
    // Only an artifact is tested by count: 0 gives null, while 1, or a subject of another field,
    // goes on to the facet's icon.
    if (GetResearchField() == ResearchField::Artifact && GetHighestArtifactOwnershipCount() <= 0)
        return nullptr;
    return IHUD::GetHUDIcon();
}

ResearchSubject::ResearchSubject(EntityDef& definition)
    : Entity(definition), OwnedByPlayer(static_cast<Entity&>(*this)),
      IResearchSubject(static_cast<Entity&>(*this),
                       static_cast<ResearchSubjectDef&>(definition).researchSubjectDefinition),
      IHUD(&static_cast<ResearchSubjectDef&>(definition).hudDefinition)
{
}

} // namespace Tarv
