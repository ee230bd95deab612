/*
 * Reaches the node's typed definition and lists its saved state, the hyperspace flag and the pip
 * clouds; the list of children is left out of it.
 */
#include "entity/types/presentation/EmpireWindowNode.h"

#include "archive/Archivable.h"
#include "entity/types/definitions/EmpireWindowNodeDef.h"

namespace Tarv {

const EmpireWindowNodeDef& EmpireWindowNode::Def() const
{
    return static_cast<const EmpireWindowNodeDef&>(*definition);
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
