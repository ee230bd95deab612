#pragma once
// A grouping node of the empire window and its child entities.

namespace Tarv {

class IEmpireWindowNode {
public:
    virtual ~IEmpireWindowNode() = default;

    virtual void ClearChildren() = 0;
};

} // namespace Tarv
