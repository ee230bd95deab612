#pragma once
// What the move check asks of the mover alone, at its orbit body: taken
// once (IMove::PlaceAt) by a pass over many targets that moves nothing.

namespace Tarv {

class Entity;

struct MoverPlace {
    // The mover's orbit body (GetEntityOrbitBody).
    Entity* here = nullptr;
    bool hyperspace = false;
    // The body a route would start from; null for a mover that cannot
    // jump, has no galaxy or no parent link.
    Entity* start = nullptr;
};

} // namespace Tarv
