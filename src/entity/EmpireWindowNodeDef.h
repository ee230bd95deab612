#pragma once
// The definition of the empire window's grouping nodes: the icon a
// hyperspace node shows.

#include "entity/EntityDef.h"
#include "foundation/FixedString.h"

namespace Tarv {

class EmpireWindowNodeDef final : public DefinedBy<EmpireWindowNodeDef> {
public:
    // The brush's name. It is stored exactly as a brush reference is (one
    // string of at most 100 characters), so it becomes one without changing
    // the file when the node's icon is drawn.
    FixedString<100> hyperspaceNodeIcon;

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
