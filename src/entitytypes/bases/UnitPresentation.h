#pragma once
// The presentation facets of the units a player commands (ships, star
// bases, modules, squads, mines): the empire window's rows, the HUD icons,
// the main-view icon, the voice-like unit sounds and the interface's
// selection data, made from
// the definition's HUD, unit-sound and user-interface parts. The class
// answers the five facet queries with TARV_UNIT_PRESENTATION_ANSWERS and
// lists "areChildrenVisible" at its place in its saved state with
// ArchiveEmpireWindow. None of it enters the checksum.

#include "entity/model/Entity.h"
#include "entitytypes/bases/EntityUserInterface.h"
#include "facets/FacetState.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IHUD.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IUnitSound.h"

namespace Tarv {

class UnitPresentation : public IEmpireWindow,
                         public IHUD,
                         public IMainViewIcon,
                         public IUnitSound,
                         public EntityUserInterface {
public:
    // The icon stands in while the mesh is too far to draw.
    bool IsIconShownInView(int32_t viewIndex) override { return IsShownInViewCommon(viewIndex, true); }
    bool IsShipIcon() const override;
    MainViewIconKind GetIconKind() const override;
    // Frigates, modules, mines and squads fold into one entry with others
    // of their kind, definition and owner.
    bool CanStackWith(const Entity& other) const override;
    // Listed until dead; cargo ships never.
    bool IsListedAsChild() const override;
    // Ships and squads 0; modules, mines and star bases 1.
    int32_t GetGroupKey() const override;

protected:
    UnitPresentation(Entity& owner, IHUDDefinition& hud, const IUnitSoundDefinition& sounds,
                     const IUserInterfaceDef* userInterface)
        : IEmpireWindow(owner), IHUD(&hud), IMainViewIcon(owner), IUnitSound(sounds),
          EntityUserInterface(owner, userInterface),
          unit_(owner)
    {
    }
    ~UnitPresentation() override = default;

    template <class Fields>
    void ArchiveEmpireWindow(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IEmpireWindow&>(*this));
    }

private:
    Entity& unit_;
};

} // namespace Tarv

#define TARV_UNIT_PRESENTATION_ANSWERS                                                                                 \
    TARV_ENTITY_ANSWERS(IEmpireWindow, GetIEmpireWindow)                                                               \
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)                                                                                 \
    TARV_ENTITY_ANSWERS(IMainViewIcon, GetIMainViewIcon)                                                               \
    TARV_ENTITY_ANSWERS(IUnitSound, GetIUnitSound)                                                                     \
    TARV_ENTITY_ANSWERS(IUserInterface, GetIUserInterface)
