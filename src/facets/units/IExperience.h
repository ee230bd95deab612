#pragma once
// The facet of an entity that gains experience: a capital ship, which
// levels up with it.

namespace Tarv {

class IExperience {
public:
    virtual ~IExperience() = default;
    virtual void AddExperience(float amount) = 0;
};

} // namespace Tarv
