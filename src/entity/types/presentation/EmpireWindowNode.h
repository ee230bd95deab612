#pragma once
// A grouping node of the empire window: a node standing for a group of
// entities (its children), or the node of hyperspace travel, with the pip
// clouds it shows. The entity system keeps a stock of them for the window
// to take and return; they carry no checksum.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/presentation/IEmpireWindowNode.h"
#include "facets/presentation/IPipCloudContainer.h"
#include "foundation/containers/ListKinds.h"

namespace Tarv {

class EmpireWindowNodeDef;

class EmpireWindowNode final : public Entity,
                               public ArchivedEntityState<EmpireWindowNode>,
                               public IEmpireWindowNode,
                               public IPipCloudContainer {
public:
    explicit EmpireWindowNode(EntityDef& definition) : Entity(definition) {}
    ~EmpireWindowNode() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IEmpireWindowNode, GetIEmpireWindowNode)
    TARV_ENTITY_ANSWERS(IPipCloudContainer, GetIPipCloudContainer)

    void ClearChildren() override { children_.Clear(); }
    EntityList* GetChildren() override { return &children_; }
    PipCloudContainer& GetPipCloudContainer() override { return pipClouds_; }

    const EmpireWindowNodeDef& Def() const;

    // The node stands for hyperspace travel rather than for its children.
    bool isHyperspaceNode = false;

private:
    friend ArchivedEntityState<EmpireWindowNode>;
    // "isHyperspaceNode", then the pip clouds as a block of their own.
    template <class Fields>
    void ArchiveState(Fields& fields);

    EntityList children_;
    PipCloudContainer pipClouds_;
};

} // namespace Tarv
