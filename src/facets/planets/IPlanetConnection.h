#pragma once
// A phase lane or wormhole between two orbit bodies: its two ends, its
// length and its kind, which the galaxy sets when it builds the connection.

#include "entity/model/DefinitionEnums.h"

#include <cstdint>
#include "facets/FacetState.h"

namespace Tarv {

class Archive;
class Entity;

class IPlanetConnection : public ArchivedFacetState<IPlanetConnection> {
public:
    IPlanetConnection() = default;
    IPlanetConnection(const IPlanetConnection&) = delete;
    IPlanetConnection& operator=(const IPlanetConnection&) = delete;
    virtual ~IPlanetConnection() = default;

    // The ids of both ends (0 for none); the kind is not summed.
    int32_t ComputeCheckSum() const;

    Entity* endPointA = nullptr;
    Entity* endPointB = nullptr;
    float length = 0.0f;
    PlanetConnectionType type = PlanetConnectionType::PhaseLane;

private:
    friend ArchivedFacetState<IPlanetConnection>;
    // The ends as references, the length, then the kind by name under
    // "type".
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
