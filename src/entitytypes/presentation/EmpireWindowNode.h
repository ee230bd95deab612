#pragma once
// A grouping node of the empire window: a node standing for a group of
// entities (its children), or the node of hyperspace travel, with the pip
// clouds it shows. The entity system keeps a stock of them for the window
// to take and return; they carry no checksum.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IEmpireWindowNode.h"
#include "facets/presentation/IPipCloudContainer.h"
#include "foundation/containers/ListKinds.h"

namespace Tarv {

class EmpireWindowNodeDef;

class EmpireWindowNode final : public Entity,
                               public ArchivedEntityState<EmpireWindowNode>,
                               public IEmpireWindow,
                               public IEmpireWindowNode,
                               public IPipCloudContainer {
public:
    explicit EmpireWindowNode(EntityDef& definition) : Entity(definition), IEmpireWindow(static_cast<Entity&>(*this)) {}
    ~EmpireWindowNode() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IEmpireWindow, GetIEmpireWindow)
    TARV_ENTITY_ANSWERS(IEmpireWindowNode, GetIEmpireWindowNode)
    TARV_ENTITY_ANSWERS(IPipCloudContainer, GetIPipCloudContainer)

    void ClearChildren() override { children_.Clear(); }
    EntityList* GetChildren() override { return &children_; }
    PipCloudContainer& GetPipCloudContainer() override { return pipClouds_; }

    // A hyperspace node shows its definition's icon in white; another the
    // icon and colour of its first child; an empty one nothing (the zero
    // colour).
    Brush* GetIconBrush() const override;
    Color GetIconColor(float alphaFactor) const override;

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
