#pragma once
// What capital ships and star bases oppose to an enemy's culture at their
// orbit body: their base rate, which the culture rules scale by the
// owner's research and the body they are at.

namespace Tarv {

class ICultureRepel {
public:
    virtual ~ICultureRepel() = default;

    virtual float GetBaseRepelRate() const = 0;
};

} // namespace Tarv
