#pragma once
// A fleet: ships of one owner under a leader, as an entity of its own. It
// answers its fleet facet, its saved state, its owner and its pip clouds,
// which file each member by kind as it joins and leave it as it goes, and
// its main-view icon, drawn where its leader stands on screen; the empire
// window comes with the interface. A fleet has no checksum of its own.

#include "entity/model/Entity.h"
#include "archive/Archivable.h"
#include "facets/FacetState.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/orders/IFleet.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IPipCloudContainer.h"

namespace Tarv {

class Fleet final : public Entity,
                    public ArchivedEntityState<Fleet>,
                    public IEmpireWindow,
                    public IFleet,
                    public IMainViewIcon,
                    public OwnedByPlayer,
                    public IPipCloudContainer {
public:
    explicit Fleet(EntityDef& definition);
    ~Fleet() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IEmpireWindow, GetIEmpireWindow)
    TARV_ENTITY_ANSWERS(IFleet, GetIFleet)
    TARV_ENTITY_ANSWERS(IMainViewIcon, GetIMainViewIcon)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IPipCloudContainer, GetIPipCloudContainer)

    PipCloudContainer& GetPipCloudContainer() override { return pipClouds_; }

    bool IsIconShownInView(int32_t /*viewIndex*/) override { return true; }
    // At the leader's place on screen, when the view projected the leader
    // this frame; nothing without a leader.
    void QueueIcon(int32_t viewIndex, Point screenPoint, float depth) override;

    // A fleet's ships are listed in the window's second tree.
    int32_t GetChildTreeIndex() const override { return 1; }

private:
    friend ArchivedEntityState<Fleet>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    void OnMemberJoined(Entity* ship) override { pipClouds_.AddEntity(ship, false); }
    void OnMemberLeft(Entity* ship) override { pipClouds_.RemoveEntity(ship); }

    PipCloudContainer pipClouds_;
    ArchivableBlock<PipCloudContainer> pipCloudBlock_{pipClouds_};
};

} // namespace Tarv
