#pragma once
// The star facet: the look of a star, chiefly the skybox the galaxy shows
// while the camera is in its system, chosen among its definition's
// coloured and deep-space skyboxes as the settings allow, and the radius
// that holds its planets, set when the galaxy is built.

#include "foundation/text/FixedString.h"

#include <cstdint>
#include "facets/FacetState.h"

namespace Tarv {

class Archive;
class IStarDefinition;

class IStar : public ArchivedFacetState<IStar> {
public:
    // Chooses the skybox from the presentation stream.
    explicit IStar(const IStarDefinition* definition = nullptr);
    IStar(const IStar&) = delete;
    IStar& operator=(const IStar&) = delete;
    virtual ~IStar() = default;

    // From the simulation's stream when asked (building the galaxy), so that
    // every peer draws alike, which it then does even with no skybox to
    // choose; otherwise from the presentation stream.
    void ChooseSkybox(bool useSimulationStream);

    FixedString<256> skyboxMeshName;
    FixedString<256> skyboxMeshNameForProperties;
    // -1 until the galaxy is built.
    float planetExtentsRadius = -1.0f;

private:
    friend ArchivedFacetState<IStar>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    const IStarDefinition* definition_;
};

} // namespace Tarv
