/*
 * Answers for the look of an empire window node, either from its own definition or by asking its
 * first child, and archives its state. The hyperspace flag decides between the two, for the brush
 * and the colour alike. The children are not archived, so a node read back has only its flag and
 * pip clouds.
 */
#include "entitytypes/presentation/EmpireWindowNode.h"

#include "archive/Archivable.h"
#include "entitytypes/definitions/EmpireWindowNodeDef.h"
#include "facets/presentation/InterfaceColors.h"

namespace Tarv {

const EmpireWindowNodeDef& EmpireWindowNode::Def() const
{
    return static_cast<const EmpireWindowNodeDef&>(*definition);
}

namespace {

// The empire-window facet of the node's first child; null without one.
const IEmpireWindow* FirstChildWindow(const EntityList& children)
{
    // Null also when the first child lacks the facet; later children are not tried.
    return children.IsEmpty() ? nullptr : children.Front()->GetIEmpireWindow();
}

} // namespace

Brush* EmpireWindowNode::GetIconBrush() const
{
    // The flag is tested first, so a hyperspace node ignores any children it has.
    if (isHyperspaceNode)
        return static_cast<EmpireWindowNodeDef&>(*definition).hyperspaceNodeIcon.GetBrush();
    const IEmpireWindow* child = FirstChildWindow(children_);
    return child ? child->GetIconBrush() : nullptr;
}

Color EmpireWindowNode::GetIconColor(float alphaFactor) const
{
    if (isHyperspaceNode)
        return WithAlphaScaled(Color::Named(NamedColor::White), alphaFactor);
    const IEmpireWindow* child = FirstChildWindow(children_);
    return child ? child->GetIconColor(alphaFactor) : Color{};
}

template <class Fields>
void EmpireWindowNode::ArchiveState(Fields& fields)
{
    fields(u"isHyperspaceNode", isHyperspaceNode);
    ArchivableBlock<PipCloudContainer> block(pipClouds_);
    fields(u"pipCloudContainer", block);
}

TARV_ARCHIVED_STATE(EmpireWindowNode)

} // namespace Tarv
