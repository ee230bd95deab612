/*
 * Picks the neighbouring planet a ship withdraws to, trying up to three predicates in turn and
 * taking the nearest match of the first that has one. InstallRetreatSearch registers the search as
 * the orders' callback.
 */
#include "player/knowledge/RetreatSearch.h"

#include "entity/model/Entity.h"
#include "facets/movement/HyperspaceGeometry.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/orders/OrdersMovementLink.h"
#include "player/knowledge/PlanetPredicates.h"

namespace Tarv {

namespace {

// Nearest by the straight way from the mover to the exit point toward each
// neighbour; the first of equals in connection order.
Entity* NearestNeighbour(const Entity& mover, const Entity& from, const IsPlanetValid& predicate)
{
    EntityList neighbours;
    CollectMatchingNeighbours(from, neighbours, nullptr, predicate);
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (Entity* neighbour : neighbours) {
        const float distance =
            Vector3Length(GetExitPointToward(from, *neighbour, mover).GetOffsetTo(EntityPosition(mover)));
        // The test for no choice yet is needed because best starts at 0, and no distance is below
        // that.
        if (!nearest || distance < best) {
            nearest = neighbour;
            best = distance;
        }
    }
    return nearest;
}

class RetreatSearch final : public OrdersPlayerSearchCallback {
public:
    Entity* FindRetreatDestination(const Entity& mover, const Entity& from, int32_t player) override
    {
        if (!mover.GetISpatial() || !from.GetISpatial())
            return nullptr;
        // Friendliness outranks distance: a friendly planet at 900 is taken over a neutral one at
        // 100.
        if (Entity* friendly = NearestNeighbour(mover, from, IsPlanetFriendly(player)))
            return friendly;
        if (Entity* neutral = NearestNeighbour(mover, from, IsPlanetNeutral(player)))
            return neutral;
        return NearestNeighbour(mover, from, IsPlanetAny(player));
    }
};

} // namespace

void InstallRetreatSearch()
{
    // The static object lasts until the program ends, so the registered pointer stays valid, and
    // the comparison makes repeated calls harmless.
    static RetreatSearch search;
    if (&GetOrdersPlayerSearch() != &search)
        SetOrdersPlayerSearchCallback(&search);
}

} // namespace Tarv
