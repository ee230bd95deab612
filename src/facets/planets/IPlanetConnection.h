#pragma once
// A phase lane or wormhole between two orbit bodies: its two ends, its
// length, the culture flowing from each end, and its kind, which the galaxy
// sets when it builds the connection.

#include "entity/model/DefinitionEnums.h"
#include "facets/planets/PlayerCultureInfo.h"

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

    // The culture step of a phase lane over dt: the points become the
    // previous ones, both ends' leaders move, then the two are balanced. A
    // wormhole gathers no culture.
    void StepCulture(float dt, float referenceLength, float decayRate);
    void ClearCultureRates();
    // The end at the body; null when the body is neither end.
    PlayerCultureInfoWithLeader* CultureFrom(const Entity* body);
    // After a load: an end that is no orbit body is forgotten (reported),
    // as it could leave the galaxy while the lane still named it.
    void ForgetStrayEnds(const Entity& connection);

    Entity* endPointA = nullptr;
    Entity* endPointB = nullptr;
    float length = 0.0f;
    PlayerCultureInfoWithLeader playerCultureInfoFromA;
    PlayerCultureInfoWithLeader playerCultureInfoFromB;
    PlanetConnectionType type = PlanetConnectionType::PhaseLane;

private:
    friend ArchivedFacetState<IPlanetConnection>;
    // The ends as references, the length, both ends' culture, then the
    // kind by name under "type".
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
