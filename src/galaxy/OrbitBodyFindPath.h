#pragma once
// The galaxy's one path finder between orbit bodies: an A* search over the
// bodies with a binary min-heap open list, three cost models (jumps,
// distance, travel time), request flags that add kinds of neighbours or
// refuse edges, numbered failure codes where the largest reason refused
// wins, one retry without hostile avoidance, and a cache per player and
// start body that lives for one simulation frame while the galaxy tick
// runs.
//
// Each body carries its search record (IOrbitBody's pathNode), stamped by
// search, so a search allocates nothing per node and clears nothing in
// bulk; the search is therefore not reentrant. The open list has room for
// 200 bodies and grows beyond that rather than refusing.

#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <vector>

namespace Tarv {

class Entity;
struct OrbitBodyPathNode;

class OrbitBodyFindPath {
public:
    using Request = OrbitBodyFindPathRequest;

    // The speeds a route is priced at, each at least 1.
    struct SpeedFactors {
        float gravityWellSpeed = 1.0f;
        float phaseGateSpeed = 1.0f;
        float inSystemLaneSpeed = 1.0f;
        float betweenStarsLaneSpeed = 1.0f;
    };

    static constexpr int32_t kOpenListRoom = 200;

    OrbitBodyFindPath();
    OrbitBodyFindPath(const OrbitBodyFindPath&) = delete;
    OrbitBodyFindPath& operator=(const OrbitBodyFindPath&) = delete;

    // The answer of every caller but pirate raids: the result code, and on
    // success the route (the start excluded, the goal last) in the list
    // when one is given.
    int32_t FindPath(EntityList* path, const Request& request);
    // The search itself: no cache, no retry.
    int32_t FindPathUncached(EntityList* path, const Request& request);

    static float GetCost(const Entity& from, const Entity& to, int32_t costModel, float constantCost,
                         const SpeedFactors& factors);
    static SpeedFactors ComputeSpeedFactors(const Request& request);

    // On only while the galaxy tick runs.
    bool isCacheEnabled = false;
    int32_t searchId = -1;

private:
    Entity* ResolveStart(const Request& request) const;
    bool IsCacheable(const Request& request) const;
    int32_t FindPathCached(EntityList* path, const Request& request, Entity& start);
    int32_t Search(EntityList* path, const Request& request, Entity& start);
    void CollectNeighbours(const Entity& body, const Request& request, EntityList& out) const;
    int32_t CheckEdge(const Entity& from, const Entity& to, const Request& request) const;
    void Relax(OrbitBodyPathNode& current, OrbitBodyPathNode& next, const Request& request,
               const SpeedFactors& factors);
    void ResetNode(OrbitBodyPathNode& node) const;

    void Push(OrbitBodyPathNode* node);
    OrbitBodyPathNode* PopRoot();
    void SiftUp(int32_t index);
    void SiftDown(int32_t index);

    std::vector<OrbitBodyPathNode*> open_;
    int32_t openCount_ = 0;
};

} // namespace Tarv
