#pragma once
// The presentation facets of the orbit bodies (planets and stars): the
// empire window's rows, the game-event times that space out the events
// raised about the body, the HUD icons (the class answers them where they
// are not its definition's), the main-view icon, the interface's selection
// data and the ping mark. The class answers the six facet queries with
// TARV_ORBIT_BODY_PRESENTATION_ANSWERS
// and lists "areChildrenVisible" and the game-event times together in its
// saved state with ArchiveOrbitBodyPresentation. None of it enters the
// checksum.

#include "entity/model/Entity.h"
#include "entitytypes/bases/EntityUserInterface.h"
#include "facets/FacetState.h"
#include "facets/display/IPing.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IGameEvent.h"
#include "facets/presentation/IHUD.h"
#include "facets/presentation/IMainViewIcon.h"

namespace Tarv {

class OrbitBodyPresentation : public IEmpireWindow,
                              public IGameEvent,
                              public IHUD,
                              public IMainViewIcon,
                              public IPing,
                              public EntityUserInterface {
public:
    // The icon stands in while the body's mesh is too far to draw.
    bool IsIconShownInView(int32_t viewIndex) override;
    MainViewIconKind GetIconKind() const override;

protected:
    OrbitBodyPresentation(Entity& owner, IHUDDefinition* hud, const IUserInterfaceDef* userInterface)
        : IEmpireWindow(owner), IHUD(hud), IMainViewIcon(owner), EntityUserInterface(owner, userInterface)
    {
    }
    ~OrbitBodyPresentation() override = default;

    // "areChildrenVisible", then the game-event times.
    template <class Fields>
    void ArchiveOrbitBodyPresentation(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IEmpireWindow&>(*this));
        ArchiveFacetState(fields, static_cast<IGameEvent&>(*this));
    }
};

} // namespace Tarv

#define TARV_ORBIT_BODY_PRESENTATION_ANSWERS                                                                           \
    TARV_ENTITY_ANSWERS(IEmpireWindow, GetIEmpireWindow)                                                               \
    TARV_ENTITY_ANSWERS(IGameEvent, GetIGameEvent)                                                                     \
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)                                                                                 \
    TARV_ENTITY_ANSWERS(IMainViewIcon, GetIMainViewIcon)                                                               \
    TARV_ENTITY_ANSWERS(IPing, GetIPing)                                                                               \
    TARV_ENTITY_ANSWERS(IUserInterface, GetIUserInterface)
