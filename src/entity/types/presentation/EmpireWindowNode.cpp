#include "entity/types/presentation/EmpireWindowNode.h"

#include "archive/Archivable.h"
#include "entity/types/definitions/EmpireWindowNodeDef.h"

namespace Tarv {

namespace {

// The pip clouds' references as a nested block.
class PipCloudBlock final : public Archivable {
public:
    explicit PipCloudBlock(PipCloudContainer& container) : container_(container) {}
    void Read(Archive& archive) override { container_.Read(archive); }
    void Write(Archive& archive) override { container_.Write(archive); }

private:
    PipCloudContainer& container_;
};

} // namespace

const EmpireWindowNodeDef& EmpireWindowNode::Def() const
{
    return static_cast<const EmpireWindowNodeDef&>(*definition);
}

template <class Fields>
void EmpireWindowNode::ArchiveState(Fields& fields)
{
    fields(u"isHyperspaceNode", isHyperspaceNode);
    PipCloudBlock block(pipClouds_);
    fields(u"pipCloudContainer", block);
}

TARV_ARCHIVED_STATE(EmpireWindowNode)

} // namespace Tarv
