/*
 * Builds the phase lanes between one star and its planets and keeps them in the star's connection
 * list. The constructor gives each body a node with records of the distance and angle to all the
 * others, nearest first; the lane methods choose from these records, so planets must not be added,
 * removed or moved while the graph is in use. AddLane and RemoveLane change the neighbour lists
 * and the connection list together, and lane changes must go through them. AddNearbyLanes rolls
 * for short lanes, JoinUnconnected ties in what the star cannot reach, and PruneNarrowAngles
 * replaces lanes without cutting a planet off.
 */
#include "galaxy/scenario/GalaxyScenarioLaneGraph.h"

#include "foundation/math/FloatMath.h"
#include "foundation/RandomDraws.h"
#include "galaxy/scenario/GalaxyScenarioMap.h"

#include <algorithm>

namespace Tarv {

namespace {

// Products of whole coordinates, wide enough for any two differences.
int64_t Cross(int64_t a, int64_t b, int64_t c, int64_t d)
{
    return a * b - c * d;
}

} // namespace

bool DoSegmentsCross(Point p, Point q, Point r, Point s)
{
    const int64_t den = Cross(int64_t{s.y} - r.y, int64_t{q.x} - p.x, int64_t{q.y} - p.y, int64_t{s.x} - r.x);
    // Parallel segments and segments of no length give 0 here; they count as not crossing, and the
    // divisions below never see a zero.
    if (den == 0)
        return false;
    const int64_t sNumerator = Cross(int64_t{p.y} - r.y, int64_t{s.x} - r.x, int64_t{s.y} - r.y, int64_t{p.x} - r.x);
    const int64_t tNumerator = Cross(int64_t{p.y} - r.y, int64_t{q.x} - p.x, int64_t{q.y} - p.y, int64_t{p.x} - r.x);
    const float along = static_cast<float>(sNumerator) / static_cast<float>(den);
    const float across = static_cast<float>(tNumerator) / static_cast<float>(den);
    return along >= 0.0f && along <= 1.0f && across >= 0.0f && across <= 1.0f;
}

GalaxyScenarioLaneGraph::GalaxyScenarioLaneGraph(GalaxyScenarioStar& star) : star_(star)
{
    const auto planets = static_cast<int32_t>(star.planets.Count());
    // One node more than there are planets, because the star is a node too.
    nodes_.resize(static_cast<size_t>(planets) + 1);
    for (int32_t index = kStarIndex; index < planets; ++index) {
        Node& node = NodeOf(index);
        node.index = index;
        // The flag means reachable from the star over lanes, so at first it holds for the star
        // alone.
        node.connected = index == kStarIndex;
        const Point from = PositionOf(index);
        // Every node gets one record per planet. With three planets, planet 1 holds records to
        // planet 0, the star and planet 2, while the star holds one to each planet.
        for (int32_t other = 0; other < planets; ++other) {
            // A planet's record of itself stands for the star.
            const int32_t target = other == index ? kStarIndex : other;
            const Point to = PositionOf(target);
            const auto dx = static_cast<float>(to.x - from.x);
            const auto dy = static_cast<float>(to.y - from.y);
            node.records.push_back(Record{target, Atan2(dy, dx), Sqrt(dx * dx + dy * dy), false});
        }
        // JoinUnconnected relies on this order to take the nearest candidate first. Equal
        // distances stay in planet order, so the same map gives the same lanes for the same draws.
        std::stable_sort(node.records.begin(), node.records.end(),
                         [](const Record& a, const Record& b) { return a.distance < b.distance; });
    }
}

Point GalaxyScenarioLaneGraph::PositionOf(int32_t index) const
{
    return index == kStarIndex ? star_.pos : star_.planets[index].pos;
}

GalaxyScenarioLaneGraph::Record* GalaxyScenarioLaneGraph::RecordTo(Node& node, int32_t target)
{
    const auto found = std::find_if(node.records.begin(), node.records.end(),
                                    [target](const Record& record) { return record.target == target; });
    return found == node.records.end() ? nullptr : &*found;
}

bool GalaxyScenarioLaneGraph::AreNeighbours(int32_t a, int32_t b)
{
    const std::vector<int32_t>& neighbours = NodeOf(a).neighbours;
    return std::find(neighbours.begin(), neighbours.end(), b) != neighbours.end();
}

bool GalaxyScenarioLaneGraph::CrossesALane(int32_t a, int32_t b) const
{
    const Point p = PositionOf(a);
    const Point q = PositionOf(b);
    for (const GalaxyScenarioConnection& lane : star_.connections) {
        const int32_t r = lane.planetIndexA;
        const int32_t s = lane.planetIndexB;
        // Lanes that share an end meet there.
        if (r == a || r == b || s == a || s == b)
            continue;
        if (DoSegmentsCross(p, q, PositionOf(r), PositionOf(s)))
            return true;
    }
    return false;
}

// Spreads the flag over neighbours with an explicit stack. It stops at nodes already flagged,
// which ends it on loops, but also means that a flagged starting node spreads nothing.
void GalaxyScenarioLaneGraph::MarkConnected(int32_t index)
{
    std::vector<int32_t> pending{index};
    while (!pending.empty()) {
        Node& node = NodeOf(pending.back());
        pending.pop_back();
        if (node.connected)
            continue;
        node.connected = true;
        pending.insert(pending.end(), node.neighbours.begin(), node.neighbours.end());
    }
}

void GalaxyScenarioLaneGraph::AddLane(int32_t a, int32_t b)
{
    Node& nodeA = NodeOf(a);
    Node& nodeB = NodeOf(b);
    nodeA.neighbours.push_back(b);
    nodeB.neighbours.push_back(a);
    // Both flags are cleared so that the flood can pass through the ends. If a is connected and b
    // is not but has a neighbour c, the flood from a flags a, then b, then c; with a still flagged
    // it would stop at once. When neither end is connected, the flags wait for a later lane that
    // reaches the star.
    if (nodeA.connected || nodeB.connected) {
        nodeA.connected = false;
        nodeB.connected = false;
        MarkConnected(a);
    }
    GalaxyScenarioConnection& lane = star_.connections.PushBack();
    lane.planetIndexA = a;
    lane.planetIndexB = b;
    lane.spawnProbability = 1.0f;
    lane.type = PlanetConnectionType::PhaseLane;
}

// Drops each end from the other's neighbours and then the first phase lane between them, whichever
// end is stored as A. The connected flags are not recomputed, so the caller must see that both
// ends stay reachable, as PruneOnePair does.
void GalaxyScenarioLaneGraph::RemoveLane(int32_t a, int32_t b)
{
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        std::vector<int32_t>& neighbours = NodeOf(from).neighbours;
        neighbours.erase(std::remove(neighbours.begin(), neighbours.end(), to), neighbours.end());
    }
    for (int32_t i = 0; i < star_.connections.Count(); ++i) {
        const GalaxyScenarioConnection& lane = star_.connections[i];
        const bool joins = (lane.planetIndexA == a && lane.planetIndexB == b) ||
                           (lane.planetIndexA == b && lane.planetIndexB == a);
        if (joins && lane.type == PlanetConnectionType::PhaseLane) {
            star_.connections.RemoveAt(i);
            return;
        }
    }
}

void GalaxyScenarioLaneGraph::AddNearbyLanes(RandomStream& random, float maxDistance, float chance)
{
    for (size_t position = 1; position < nodes_.size(); ++position) {
        const int32_t index = nodes_[position].index;
        for (size_t r = 0; r < nodes_[position].records.size(); ++r) {
            Record& record = nodes_[position].records[r];
            if (record.visited)
                continue;
            // Marking both directions judges each pair once; otherwise a pair would get a second
            // roll from its other end. The marks are not cleared, so calling the method again adds
            // nothing.
            record.visited = true;
            if (Record* counterpart = RecordTo(NodeOf(record.target), index))
                counterpart->visited = true;
            // Distance is tested first, so pairs out of range do not roll. The roll precedes the
            // neighbour and crossing tests, so which pairs roll does not depend on lanes already
            // made; swapping the tests would change the results for a given stream.
            if (!(record.distance <= maxDistance) || !RollChance(random, chance))
                continue;
            if (!AreNeighbours(index, record.target) && !CrossesALane(index, record.target))
                AddLane(index, record.target);
        }
    }
}

// Works outward from the star. Each unconnected planet gets a lane to its nearest connected body
// that can be reached without a crossing, or else to the nearest connected one. The star is always
// connected, so a target exists, and AddLane flags the planet's whole group, so one lane joins a
// cluster.
void GalaxyScenarioLaneGraph::JoinUnconnected()
{
    const std::vector<Record> byDistance = NodeOf(kStarIndex).records;
    for (const Record& fromStar : byDistance) {
        Node& planet = NodeOf(fromStar.target);
        if (planet.connected)
            continue;
        const Record* first = nullptr;
        const Record* clear = nullptr;
        for (const Record& record : planet.records) {
            if (!NodeOf(record.target).connected)
                continue;
            if (!first)
                first = &record;
            if (!CrossesALane(planet.index, record.target)) {
                clear = &record;
                break;
            }
        }
        // Out of reach is worse than a crossing.
        if (const Record* chosen = clear ? clear : first)
            AddLane(planet.index, chosen->target);
    }
}

bool GalaxyScenarioLaneGraph::PruneOnePair(Node& node)
{
    const std::vector<int32_t> neighbours = node.neighbours;
    for (const int32_t a : neighbours) {
        for (const int32_t b : neighbours) {
            if (a == b)
                continue;
            const Record* recordA = RecordTo(node, a);
            const Record* recordB = RecordTo(node, b);
            if (!recordA || !recordB || !(AbsFloat(recordA->angle - recordB->angle) < kMinLaneAngle))
                continue;
            // On equal distances b counts as the farther, so exactly one lane of the pair is given
            // up.
            const bool bIsFarther = recordB->distance >= recordA->distance;
            const int32_t farther = bIsFarther ? b : a;
            const int32_t nearer = bIsFarther ? a : b;
            const bool join = !AreNeighbours(nearer, farther);
            // A replacement that would cross a lane is not made.
            if (join && CrossesALane(nearer, farther))
                continue;
            // Reached only once the crossing test has passed, so no lane is removed without its
            // replacement. With the nearer body at 100 and the farther at 150, the lane of 150
            // goes and the two bodies are joined unless they already are; the node still reaches
            // the farther one through the nearer.
            RemoveLane(node.index, farther);
            if (join)
                AddLane(nearer, farther);
            return true;
        }
    }
    return false;
}

void GalaxyScenarioLaneGraph::PruneNarrowAngles()
{
    // Starts past the star's node, so lanes are not pruned from the star's side, though a planet
    // may still give up its lane to the star.
    for (size_t position = 1; position < nodes_.size(); ++position) {
        // Each replacement takes a lane from the node, so this ends.
        while (PruneOnePair(nodes_[position])) {
        }
    }
}

} // namespace Tarv
