#pragma once
// A fleet: ships of one owner under a leader, as an entity of its own. It
// answers its fleet facet, its saved state and its owner; its icon in the
// main view and the empire window and its pip clouds come with the
// interface. A fleet has no checksum of its own.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/OwnedByPlayer.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IEmpireWindow.h"

namespace Tarv {

class Fleet final : public Entity,
                    public ArchivedEntityState<Fleet>,
                    public IEmpireWindow,
                    public IFleet,
                    public OwnedByPlayer {
public:
    explicit Fleet(EntityDef& definition);
    ~Fleet() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IEmpireWindow, GetIEmpireWindow)
    TARV_ENTITY_ANSWERS(IFleet, GetIFleet)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)

    // A fleet's ships are listed in the window's second tree.
    int32_t GetChildTreeIndex() const override { return 1; }

private:
    friend ArchivedEntityState<Fleet>;
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
