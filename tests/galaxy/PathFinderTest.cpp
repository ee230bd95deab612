// The orbit-body path finder on a small lane graph of one star system,
// seen by player 0, who has explored every body and travelled the
// wormhole. The planets have hyperspace exit radii of 18000, the wormholes
// 4000; player 0's race jumps at 2000 units a second (6000 between stars)
// and its ships average 300 in gravity wells. A lane of length d between
// two planets therefore takes (d - 36000) / 2000 + 36000 / 300 seconds.
//
//           W1 ~~~~~~~~~~~~~~~~~~~~~~ W2        (~ a wormhole, - lanes)
//           |                          |
//     B     A ----- C ----- E -------- D ---- X (no lane to X's island)
//      \____________________________/
//
// A (0, 0), C (150000, 0), E (300000, 0), D (450000, 0), B (0, 400000)
// joined to A and D, W1 (0, 100000) and W2 (450000, 100000).
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "galaxy/OrbitBodyFindPath.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <map>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using Request = OrbitBodyFindPathRequest;

class LaneGraph {
public:
    LaneGraph()
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        Place("A", u"PlanetTerran", 0.0f, 0.0f);
        Place("C", u"PlanetTerran", 150000.0f, 0.0f);
        Place("E", u"PlanetTerran", 300000.0f, 0.0f);
        Place("D", u"PlanetTerran", 450000.0f, 0.0f);
        Place("B", u"PlanetTerran", 0.0f, 400000.0f);
        Place("W1", u"PlanetWormhole", 0.0f, 100000.0f);
        Place("W2", u"PlanetWormhole", 450000.0f, 100000.0f);
        Place("X", u"PlanetTerran", 900000.0f, 0.0f);
        for (const auto& [a, b] : {std::pair{"A", "C"}, std::pair{"C", "E"}, std::pair{"E", "D"}, std::pair{"A", "B"},
                                   std::pair{"B", "D"}, std::pair{"A", "W1"}, std::pair{"W2", "D"}})
            scenario.Connect(*bodies[a], *bodies[b]);
        wormhole = scenario.Connect(*bodies["W1"], *bodies["W2"], PlanetConnectionType::Wormhole);
        scenario.Flush();
        for (const auto& [name, body] : bodies)
            LaneGraph::Knowledge(*body, 0).isExplored = true;
        scenario.PlayerAt(0).AddTravelledWormhole(*wormhole);
    }

    void Place(const std::string& name, std::u16string_view definition, float x, float z)
    {
        bodies[name] = scenario.PlacePlanet(definition, *star, {x, 0.0f, z});
        names[bodies[name]] = name;
    }
    // Player 0 loses the research switch that allows jumps between stars.
    void WithoutGalaxyTravel()
    {
        scenario.PlayerAt(0).research.SetCurrentTotal(ResearchBoolModifier::AllowGalaxyTravel, false);
    }
    static PlayerOrbitBodyInfo& Knowledge(Entity& body, int32_t player)
    {
        return *body.GetIOrbitBody()->Knowledge().GetPlayerInfo(player);
    }
    Request For(const std::string& from, const std::string& to, int32_t model = Request::kTravelTime)
    {
        Request request;
        request.start = bodies[from];
        request.goal = bodies[to];
        request.player = &scenario.PlayerAt(0).Self();
        request.costModel = model;
        return request;
    }
    // The route's bodies by name, or the result code when there is none.
    std::string Route(const Request& request)
    {
        EntityList path;
        const int32_t result = scenario.World().PathFinder().FindPath(&path, request);
        if (result != Request::kFound)
            return "code " + std::to_string(result);
        std::string text;
        for (Entity* body : path)
            text += (text.empty() ? "" : " ") + names[body];
        return text;
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* wormhole = nullptr;
    std::map<std::string, Entity*> bodies;
    std::map<Entity*, std::string> names;
};

// A hostile armed body as player 0 last saw it.
void MakeHostile(PlayerOrbitBodyInfo& known)
{
    known.lastDetectedPlayerOwnerIndex = 1;
    known.lastDetectedFleetInfoOfEnemyEntities.dps[0] = 10.0f;
}

TEST(PathFinder, RoutesAndResultCodes)
{
    struct Case {
        const char* what;
        std::function<void(LaneGraph&, Request&)> setUp;
        const char* from;
        const char* to;
        int32_t model;
        std::string expected;
    };
    const auto none = [](LaneGraph&, Request&) {};
    const std::vector<Case> cases = {
        {"one jump", none, "A", "C", Request::kTravelTime, "C"},
        {"no lane to the island", none, "A", "X", Request::kTravelTime, "code 1"},
        {"start is the goal", none, "A", "A", Request::kTravelTime, ""},
        // 2 jumps against 3.
        {"fewest jumps", none, "A", "D", Request::kConstant, "B D"},
        // 450000 against 1002000 by B and 650000 by the wormhole.
        {"shortest way", none, "A", "D", Request::kDistance, "C E D"},
        // 112.3 + 0 + 112.3 s against 3 x 177 s by C and E, 705 s by B.
        {"quickest way, through the wormhole", none, "A", "D", Request::kTravelTime, "W1 W2 D"},
        {"a wormhole never travelled is no way",
         [](LaneGraph& f, Request&) { f.scenario.PlayerAt(0).entities.travelledWormHoleConnections.Clear(); }, "A", "D",
         Request::kTravelTime, "C E D"},
        {"wormholes not allowed", [](LaneGraph&, Request& r) { r.allowWormholes = false; }, "A", "D",
         Request::kTravelTime, "C E D"},
        {"bodies that are no hyperspace node",
         [](LaneGraph& f, Request&) {
             f.bodies["C"]->GetIOrbitBody()->isAvailableHyperspaceNode = false;
             f.bodies["W1"]->GetIOrbitBody()->isAvailableHyperspaceNode = false;
         },
         "A", "D", Request::kTravelTime, "B D"},
        {"hostile armed bodies on every way",
         [](LaneGraph& f, Request& r) {
             for (const char* name : {"B", "C", "W1"})
                 MakeHostile(LaneGraph::Knowledge(*f.bodies[name], 0));
             r.avoidHostileForces = true;
         },
         "A", "D", Request::kTravelTime, "code 4"},
        {"hostile armed bodies, retried",
         [](LaneGraph& f, Request& r) {
             for (const char* name : {"B", "C", "W1"})
                 MakeHostile(LaneGraph::Knowledge(*f.bodies[name], 0));
             r.avoidHostileForces = true;
             r.retryWithoutHostileAvoidance = true;
         },
         "A", "D", Request::kTravelTime, "W1 W2 D"},
        {"a hostile armed goal is no obstacle",
         [](LaneGraph& f, Request& r) {
             MakeHostile(LaneGraph::Knowledge(*f.bodies["D"], 0));
             r.avoidHostileForces = true;
         },
         "A", "D", Request::kTravelTime, "W1 W2 D"},
        {"a hostile body unarmed is no obstacle",
         [](LaneGraph& f, Request& r) {
             LaneGraph::Knowledge(*f.bodies["W1"], 0).lastDetectedPlayerOwnerIndex = 1;
             r.avoidHostileForces = true;
         },
         "A", "D", Request::kTravelTime, "W1 W2 D"},
        {"nothing explored past the start",
         [](LaneGraph& f, Request&) {
             for (const auto& [name, body] : f.bodies)
                 LaneGraph::Knowledge(*body, 0).isExplored = name == "A";
         },
         "A", "D", Request::kTravelTime, "code 2"},
        // A jump needs one of its ends explored: E's lets the last one to
        // D through.
        {"explored along one way", [](LaneGraph& f, Request&) {
             for (const auto& [name, body] : f.bodies)
                 LaneGraph::Knowledge(*body, 0).isExplored = name == "A" || name == "C" || name == "E";
         },
         "A", "D", Request::kTravelTime, "C E D"},
        {"trade-port bodies only", [](LaneGraph&, Request& r) { r.tradePortBodiesOnly = true; }, "A", "D",
         Request::kTravelTime, "code 5"},
        {"unexplored or not a trade port: the larger code", [](LaneGraph& f, Request& r) {
             r.tradePortBodiesOnly = true;
             for (const auto& [name, body] : f.bodies)
                 LaneGraph::Knowledge(*body, 0).isExplored = name == "A";
         },
         "A", "D", Request::kTravelTime, "code 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaneGraph fresh;
        Request request = fresh.For(c.from, c.to, c.model);
        c.setUp(fresh, request);
        EXPECT_EQ(fresh.Route(request), c.expected);
    }
}

// The galaxy's own stars are joined by a lane to a second star; jumping
// between stars needs the research that allows it.
TEST(PathFinder, StarToStarNeedsGalaxyTravelAndTheLargerCodeWins)
{
    LaneGraph graph;
    Entity* far = graph.scenario.PlaceStar(u"StarYellow", GalaxyPosition(5, 0, 0, {0.0f, 0.0f, 0.0f}));
    graph.scenario.Connect(*graph.star, *far);
    graph.scenario.Connect(*graph.star, *graph.bodies["X"]);
    graph.scenario.Flush();
    graph.names[far] = "S2";
    graph.names[graph.star] = "S1";
    for (Entity* body : {graph.star, far})
        LaneGraph::Knowledge(*body, 0).isExplored = true;
    Request request;
    request.start = graph.star;
    request.goal = far;
    request.player = &graph.scenario.PlayerAt(0).Self();
    EXPECT_EQ(graph.Route(request), "S2");
    graph.WithoutGalaxyTravel();
    EXPECT_EQ(graph.Route(request), "code 3");
    // Refused as unexplored (2) toward X and as between stars (3): 3.
    LaneGraph::Knowledge(*graph.star, 0).isExplored = false;
    LaneGraph::Knowledge(*graph.bodies["X"], 0).isExplored = false;
    request.goal = graph.bodies["A"];
    EXPECT_EQ(graph.Route(request), "code 3");
}

TEST(PathFinder, MissingEndsAndTravellersThatCannotJump)
{
    LaneGraph graph;
    // No goal: 1, and the path list is left as it was.
    EntityList path;
    path.PushBack(graph.bodies["B"]);
    Request request = graph.For("A", "D");
    request.goal = nullptr;
    EXPECT_EQ(graph.scenario.World().PathFinder().FindPath(&path, request), Request::kNoPath);
    EXPECT_EQ(path.Count(), 1);
    // An asteroid cannot move (7), unless it stays where it is.
    Entity* asteroid = graph.scenario.PlaceAt(u"ResourceAsteroidMetal", *graph.bodies["A"], {2000.0f, 0.0f, 0.0f});
    graph.scenario.Flush();
    request = graph.For("A", "D");
    request.start = nullptr;
    request.travellingEntity = asteroid;
    EXPECT_EQ(graph.Route(request), "code 7");
    request.goal = graph.bodies["A"];
    EXPECT_EQ(graph.Route(request), "");
    // A ship starts from where it is.
    Entity* ship = graph.scenario.PlaceShip(u"FrigateLancer", *graph.bodies["A"], {3000.0f, 0.0f, 0.0f}, 0);
    graph.scenario.Flush();
    request.travellingEntity = ship;
    request.goal = graph.bodies["D"];
    EXPECT_EQ(graph.Route(request), "W1 W2 D");
}

// While the galaxy tick runs, a player's requests from one body are
// answered once per frame and goal; outside it the finder always searches.
TEST(PathFinder, AFrameAnswersFromItsCacheAndTheNextSearchesAgain)
{
    LaneGraph graph;
    OrbitBodyFindPath& finder = graph.scenario.World().PathFinder();
    const Request request = graph.For("A", "D");
    const auto closeTheWormhole = [&graph] {
        graph.bodies["W1"]->GetIOrbitBody()->isAvailableHyperspaceNode = false;
    };
    finder.isCacheEnabled = true;
    EXPECT_EQ(graph.Route(request), "W1 W2 D");
    closeTheWormhole();
    EXPECT_EQ(graph.Route(request), "W1 W2 D");
    graph.scenario.Clock().EndTick();
    EXPECT_EQ(graph.Route(request), "C E D");
    // Outside the tick the change is seen at once.
    finder.isCacheEnabled = false;
    graph.bodies["W1"]->GetIOrbitBody()->isAvailableHyperspaceNode = true;
    EXPECT_EQ(graph.Route(request), "W1 W2 D");
}

// A ship at A asks whether it can reach what lies beyond its reach; with
// raiseEvent set the local player hears why once.
TEST(PathFinder, TheTravelCheckPostsTheNoPathEvents)
{
    LaneGraph graph;
    Entity* ship = graph.scenario.PlaceShip(u"FrigateLancer", *graph.bodies["A"], {3000.0f, 0.0f, 0.0f}, 0);
    graph.scenario.Flush();
    TestKit::RecordedGameEvents posted;
    IMove& move = *ship->GetIMove();
    EXPECT_EQ(move.CheckCanMoveTo(graph.bodies["D"], true, true), IMove::kCanMove);
    EXPECT_EQ(move.CheckCanMoveTo(nullptr, true, true), IMove::kNoTarget);
    EXPECT_TRUE(posted.events.empty());
    // The island: no path at all.
    EXPECT_EQ(move.CheckCanMoveTo(graph.bodies["X"], true, true), IMove::kNoPath);
    // A lane from A to the star, and on to a second star: the jump between
    // the two stars, neither of them explored, is refused as unobserved.
    Entity* far = graph.scenario.PlaceStar(u"StarYellow", GalaxyPosition(5, 0, 0, {0.0f, 0.0f, 0.0f}));
    graph.scenario.Connect(*graph.star, *far);
    graph.scenario.Connect(*graph.bodies["A"], *graph.star);
    graph.scenario.Flush();
    EXPECT_EQ(move.CheckCanMoveTo(far, true, true), IMove::kNoPath);
    // Explored, but without the research to jump between stars.
    LaneGraph::Knowledge(*graph.star, 0).isExplored = true;
    graph.WithoutGalaxyTravel();
    EXPECT_EQ(move.CheckCanMoveTo(far, true, true), IMove::kNoPath);
    // Without raiseEvent nothing more is posted.
    EXPECT_EQ(move.CheckCanMoveTo(far, false, true), IMove::kNoPath);
    ASSERT_EQ(posted.events.size(), 3u);
    EXPECT_EQ(posted.events[0].type, GameEventType::NoValidPath);
    EXPECT_EQ(posted.events[1].type, GameEventType::NoValidPathObserved);
    EXPECT_EQ(posted.events[2].type, GameEventType::NoValidPathBetweenStars);
}

} // namespace
} // namespace Tarv
