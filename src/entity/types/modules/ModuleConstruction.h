#pragma once
// A module's construction: whether it is finished and the two latest
// progress samples with their game times, from which the shown progress
// moves over one update interval. It holds the build-over-time facet's
// saved record and checksum; the progress over time, the build effect and
// the facet's query join when that facet is built, and take its place.

#include "facets/FacetState.h"

#include <cstdint>

namespace Tarv {

class ModuleConstruction final : public ArchivedFacetState<ModuleConstruction> {
public:
    // Both samples at 1 and both times at the current game time.
    void MarkFinished();
    // 1 once finished; the shown progress between the two samples.
    float GetConstructionPerc() const;
    // Its first sample still at 0.
    bool IsUnstarted() const { return prevConstructionPerc <= 0.0f; }
    // The four values' words and the flag.
    int32_t ComputeCheckSum() const;

    bool isConstructionFinished = false;
    float prevConstructionPerc = 0.0f;
    float nextConstructionPerc = 0.0f;
    float prevConstructionPercTime = 0.0f;
    float nextConstructionPercTime = 0.0f;

private:
    friend ArchivedFacetState<ModuleConstruction>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields(u"IsConstructionFinished", isConstructionFinished);
        fields(u"prevConstructionPerc", prevConstructionPerc);
        fields(u"nextConstructionPerc", nextConstructionPerc);
        fields(u"prevConstructionPercTime", prevConstructionPercTime);
        fields(u"nextConstructionPercTime", nextConstructionPercTime);
    }
};

} // namespace Tarv
