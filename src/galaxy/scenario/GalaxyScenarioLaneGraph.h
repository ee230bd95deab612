#pragma once
// The phase lanes of one random star system, made once and then thrown
// away: a node for the star (index -1) and one per planet (its index in
// the star's planet list), each with one record per other body of the
// system sorted by distance. Lanes come from three passes: nearby bodies
// joined by chance, every planet not yet reachable joined to the nearest
// reachable body, and lanes leaving a planet too close in angle replaced
// by a lane between their far ends.
//
// A lane joins the star's connection list only when its segment crosses
// no lane already there, in every pass: a system whose lanes cross looks
// like it has crossings ships cannot take. Only a planet that can see no
// reachable body without crossing is joined across one, so that no planet
// is left out of reach.

#include "foundation/math/IntRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarv {

class GalaxyScenarioStar;
class RandomStream;

// Whether two segments of whole map coordinates cross (touching counts;
// parallel segments never do).
bool DoSegmentsCross(Point p, Point q, Point r, Point s);

class GalaxyScenarioLaneGraph {
public:
    static constexpr int32_t kStarIndex = -1;
    // Lanes leaving a planet closer than this in angle are one too many.
    static constexpr float kMinLaneAngle = 0.5235988f;

    explicit GalaxyScenarioLaneGraph(GalaxyScenarioStar& star);

    // Nearby bodies within maxDistance, each pair once, joined when a draw
    // is at most chance (no draw when chance is 0 or less).
    void AddNearbyLanes(RandomStream& random, float maxDistance, float chance);
    // Each planet not yet reachable, nearest the star first, to the nearest
    // body that is.
    void JoinUnconnected();
    void PruneNarrowAngles();

private:
    struct Record {
        int32_t target = kStarIndex;
        float angle = 0.0f;
        float distance = 0.0f;
        bool visited = false;
    };
    struct Node {
        int32_t index = kStarIndex;
        bool connected = false;
        std::vector<Record> records;
        std::vector<int32_t> neighbours;
    };

    Node& NodeOf(int32_t index) { return nodes_[static_cast<size_t>(index + 1)]; }
    Point PositionOf(int32_t index) const;
    Record* RecordTo(Node& node, int32_t target);
    bool AreNeighbours(int32_t a, int32_t b);
    bool CrossesALane(int32_t a, int32_t b) const;
    void AddLane(int32_t a, int32_t b);
    void RemoveLane(int32_t a, int32_t b);
    void MarkConnected(int32_t index);
    // Replaces one lane of the node too close to another; false when no
    // pair of its lanes is.
    bool PruneOnePair(Node& node);

    GalaxyScenarioStar& star_;
    std::vector<Node> nodes_;
};

} // namespace Tarv
