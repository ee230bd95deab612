#pragma once
// The facet through which experience is awarded to an entity that gains
// it (the capital ship).

namespace Tarv {

class IExperience {
public:
    virtual ~IExperience() = default;

    virtual void AddExperience(float amount) = 0;
};

} // namespace Tarv
