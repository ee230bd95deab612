#pragma once
// The player's trade network: the entities its trade routes pass through.
// The routes and their income come with the trade network; until then the
// list stays empty, nothing is saved, and the player's checksum adds the
// ids of an empty list.

#include "foundation/containers/ListKinds.h"

namespace Tarv {

class PlayerTradeNetwork {
public:
    // Called when the player's trade ports change.
    void Rebuild() {}

    EntityList entities;
};

} // namespace Tarv
