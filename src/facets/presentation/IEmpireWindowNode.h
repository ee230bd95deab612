#pragma once
// A grouping node of the empire window and its child entities.

#include "foundation/containers/ListKinds.h"

namespace Tarv {

class IEmpireWindowNode {
public:
    virtual ~IEmpireWindowNode() = default;

    virtual void ClearChildren() = 0;
    // The entities the node stands for; null for one that keeps none.
    virtual EntityList* GetChildren() { return nullptr; }
};

} // namespace Tarv
