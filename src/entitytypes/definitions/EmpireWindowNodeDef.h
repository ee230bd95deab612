#pragma once
// The definition of the empire window's grouping nodes: the icon a
// hyperspace node shows.

#include "entity/model/EntityDef.h"
#include "media/brushes/BrushRef.h"

namespace Tarv {

class EmpireWindowNodeDef final : public DefinedBy<EmpireWindowNodeDef> {
public:
    BrushRef hyperspaceNodeIcon;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"hyperspaceNodeIcon", hyperspaceNodeIcon);
    }
};

} // namespace Tarv
