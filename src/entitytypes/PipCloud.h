#pragma once
// The cluster of small icons that stands for a group of entities at an
// orbit body. It never queues a main-view icon of its own: its container's
// owner places it. It carries a checksum facet but answers none: a pip cloud is
// kept by the containers of what it stands for, which sum it themselves.

#include "entity/model/Entity.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IPipCloud.h"

namespace Tarv {

class PipCloud final : public Entity, public IArchive, public IMainViewIcon, public IPipCloud, public ICheckSum {
public:
    explicit PipCloud(EntityDef& definition) : Entity(definition), IMainViewIcon(static_cast<Entity&>(*this)) {}
    ~PipCloud() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IMainViewIcon, GetIMainViewIcon)
    TARV_ENTITY_ANSWERS(IPipCloud, GetIPipCloud)

    // The pip-cloud facet's state.
    void LoadState(Archive& archive) override { ReadState(archive); }
    void SaveState(Archive& archive) override { WriteState(archive); }
    int32_t ComputeSum() override { return IPipCloud::ComputeCheckSum(id); }
    void PrintSums(OpenedFile*) override {}

    bool IsIconShownInView(int32_t /*viewIndex*/) override { return false; }
    void QueueIcon(int32_t /*viewIndex*/, Point /*screenPoint*/, float /*depth*/) override {}

    PipCloudType GetPipCloudType() const override;
    IPipCloudDef* GetPipCloudDef() override;
};

} // namespace Tarv
