// Ship physics and steering on a cruiser in a real galaxy: its definition
// gives a top speed of 350, an acceleration of 60 and a deceleration of 90
// units a second (squared), an angular deceleration of 24 degrees a second
// squared, a roll rate of 8 degrees a second to at most 15, and a radius of
// 420. Each steering step is 0.1 s, as the galaxy's physics pass runs it.
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/BuffMotionQueries.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/FakeBuffActions.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

constexpr float kStep = 0.1f;

class ShipPhysics : public testing::Test {
protected:
    ShipPhysics() : saved_(GetGameplayConstants())
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        ship = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {5000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        physics = ship->GetIShipPhysics();
        body = ship->GetIRigidBody();
    }
    ~ShipPhysics() override { GetGameplayConstants() = saved_; }

    GalaxyBasis& Basis() { return ship->GetISpatialModification()->GetModifiableBasis(); }
    GalaxyPosition Ahead(float x, float z) { return Basis().position.Offset({x, 0.0f, z}); }
    void Steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            physics->Update(kStep);
    }
    void SetSpeed(const Vector3& velocity)
    {
        body->SetLinearVelocity(velocity);
        body->Integrate(0.0f);
    }

    GalaxyScenario scenario;
    Entity* planet = nullptr;
    Entity* ship = nullptr;
    IShipPhysics* physics = nullptr;
    IRigidBody* body = nullptr;

private:
    GameplayConstants saved_;
};

// The game-speed row scales by the modifier rule: 0.5 gives 1.5 times the
// definition's speed, -0.5 two thirds of it; a fighter would ignore it.
TEST_F(ShipPhysics, TheGameSpeedRowScalesTheLimits)
{
    EXPECT_EQ(physics->GetMaxSpeedLinear(), 350.0f);
    ShipPhysicsSpeedData& fast = GetGameplayConstants().shipPhysicsSpeed.records[2];
    fast.shipLinearMaxSpeedGameSpeedScalar = 0.5f;
    fast.shipLinearAccelerationGameSpeedScalar = -0.5f;
    scenario.World().gameOptions.shipPhysicsSpeed = 2;
    EXPECT_EQ(physics->GetMaxSpeedLinear(), 525.0f);
    EXPECT_EQ(physics->GetMaxAccelerationLinear(), 60.0f / 1.5f);
    // 1.5 v^2 / a and sqrt(2 |angle| / alpha).
    EXPECT_FLOAT_EQ(physics->GetStoppingDistance(40.0f), 1.5f * 40.0f * 40.0f / 40.0f);
    EXPECT_FLOAT_EQ(physics->GetTimeToTurn(-1.0f), Sqrt(2.0f / (12.0f * static_cast<float>(kRadiansPerDegree))));
}

// The turning limit keeps its owner's research between questions, and a
// collision bubble asks it of every ship it opens. Each change below is
// seen at the next question, to the bit the limit worked out afresh from
// the single queries and the turning time from it: research counts for a
// capital ship only, a buff for a frigate too.
TEST_F(ShipPhysics, AKeptTurningResearchFollowsEveryChange)
{
    using enum ResearchFloatModifier;
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *planet, {-5000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    // A buff that doubles the turning thrust.
    EntityDefName buffName(u"BuffShielded");
    scenario.AddBuffModifier(buffName.View(), BuffEntityModifierType::AngularThrust, 1.0f);
    const auto forEachShip = [&](const std::function<void(Entity&)>& change) {
        change(*ship);
        change(*frigate);
    };
    const auto research = [this](int32_t player, float value) {
        scenario.PlayerAt(player).research.SetCurrentTotal(CapitalShipAngularThrustAdjustment, value);
    };
    const auto afresh = [](Entity& s) {
        float limit = s.GetIShipPhysics()->GetShipPhysicsDefinition().maxAccelerationAngular.radians;
        if (s.GetICapitalShip())
            limit = ApplyBonusModifier(limit, OwnerResearchFloat(s, CapitalShipAngularThrustAdjustment));
        return ApplyBonusModifier(limit, GetMotionBuffModifier(s, MotionBuffModifier::AngularThrust));
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        // Times each definition's limit.
        float cruiser;
        float frigate;
    };
    const Case cases[] = {
        {"nothing", [] {}, 1.0f, 1.0f},
        {"research +1", [&] { research(0, 1.0f); }, 2.0f, 1.0f},
        {"a turning buff on each",
         [&] {
             forEachShip([&](Entity& s) {
                 s.GetIBuffContainer()->ApplyBuff(buffName, &s, GetEntityPlayer(s), &s, nullptr, 0, 0.0f, 0.0f);
                 s.GetIBuffContainer()->MergeNewBuffs();
             });
         },
         4.0f, 2.0f},
        {"research -1", [&] { research(0, -1.0f); }, 1.0f, 2.0f},
        {"taken by player 1",
         [&] { forEachShip([](Entity& s) { s.GetIPlayerOwned()->SetPlayerIndex(1, false); }); }, 2.0f, 2.0f},
        {"player 1's research +3", [&] { research(1, 3.0f); }, 8.0f, 2.0f},
        {"the buffs taken off",
         [&] {
             forEachShip([&](Entity& s) { s.GetIBuffContainer()->RemoveBuffByName(buffName); });
             scenario.Flush();
         },
         4.0f, 1.0f},
    };
    constexpr float kAngle = 0.5235988f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        for (const auto& [s, times] : {std::pair{ship, c.cruiser}, std::pair{frigate, c.frigate}}) {
            const IShipPhysics& turner = *s->GetIShipPhysics();
            const float limit = turner.GetMaxAccelerationAngular();
            EXPECT_EQ(limit, turner.GetShipPhysicsDefinition().maxAccelerationAngular.radians * times);
            EXPECT_EQ(std::bit_cast<uint32_t>(limit), std::bit_cast<uint32_t>(afresh(*s)));
            EXPECT_EQ(std::bit_cast<uint32_t>(turner.GetTimeToTurn(kAngle)),
                      std::bit_cast<uint32_t>(Sqrt(2.0f * kAngle / afresh(*s))));
        }
    }
}

// Safe: an unowned planet the owner knows no hostile firepower at. Its
// scalar then raises the speed; an enemy's planet is never safe.
TEST_F(ShipPhysics, TheSafeAreaScalesTheSpeed)
{
    GetGameplayConstants().physics.shipLinearMaxSpeedWhileSafeScalar = 1.0f;
    EXPECT_TRUE(physics->IsSafe());
    EXPECT_EQ(physics->GetMaxSpeedLinear(), 700.0f);
    PlayerOrbitBodyInfo& known = *planet->GetIOrbitBody()->Knowledge().GetPlayerInfo(0);
    known.lastDetectedFleetInfoOfEnemyEntities.dps[3] = 1.0f;
    EXPECT_FALSE(physics->IsSafe());
    known.lastDetectedFleetInfoOfEnemyEntities.dps[3] = 0.0f;
    planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
    EXPECT_FALSE(physics->IsSafe());
    scenario.Ally(0, 1, AllianceType::CeaseFire);
    EXPECT_TRUE(physics->IsSafe());
}

// A steering step asks once whether the well is safe; a treaty made
// between two steps raises the cap from the next one. At the top speed of
// 350 the cap holds the ship; safe, the cap is 700 (scalar 1) and a step
// adds a * dt = 60 * 0.1 = 6 (the acceleration's own safe scalar 0).
TEST_F(ShipPhysics, ATreatyMadeBetweenStepsRaisesTheCapOnTheNextStep)
{
    GetGameplayConstants().physics.shipLinearMaxSpeedWhileSafeScalar = 1.0f;
    GetGameplayConstants().physics.shipLinearAccelerationWhileSafeScalar = 0.0f;
    planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
    SetSpeed({0.0f, 0.0f, 350.0f});
    physics->GetPhysicsState().SetGoThrough(Ahead(0.0f, 100000.0f));
    Steps(1);
    EXPECT_FLOAT_EQ(Vector3Length(body->LinearVelocity()), 350.0f);
    scenario.Ally(0, 1, AllianceType::CeaseFire);
    Steps(1);
    EXPECT_FLOAT_EQ(Vector3Length(body->LinearVelocity()), 356.0f);
}

// A ship done with its move brakes at its well's deceleration (90, twice
// that safe with the scalar 1), whether the step steered first (a facing
// request, which asks the well for the limits) or had nothing to steer (a
// finished request): from 100 a step of 0.1 s leaves 82 safe, 91 in an
// enemy's well.
TEST_F(ShipPhysics, AShipDoneMovingBrakesAtItsWellsDeceleration)
{
    struct Case {
        bool steers;
        bool safe;
        float speedAfter;
    };
    const Case cases[] = {{false, true, 82.0f}, {false, false, 91.0f}, {true, true, 82.0f}, {true, false, 91.0f}};
    GetGameplayConstants().physics.shipLinearDecelerationWhileSafeScalar = 1.0f;
    for (const Case& c : cases) {
        planet->GetIPlayerOwned()->SetPlayerIndex(c.safe ? -1 : 1, false);
        ASSERT_EQ(physics->IsSafe(), c.safe);
        SetSpeed({0.0f, 0.0f, 100.0f});
        IShipPhysics::State& state = physics->GetPhysicsState();
        state.SetFinished();
        if (c.steers)
            state.SetFaceDirection(Basis().orientation.Row(2), 0.1f);
        Steps(1);
        EXPECT_FLOAT_EQ(body->LinearVelocity().z, c.speedAfter) << "steers " << c.steers << ", safe " << c.safe;
    }
}

TEST_F(ShipPhysics, QueriesOfTheRequest)
{
    IShipPhysics::State& state = physics->GetPhysicsState();
    EXPECT_EQ(physics->GetTimeToReach(Ahead(0.0f, 100.0f)), 0.0f);
    EXPECT_FLOAT_EQ(physics->GetTimeToReach(Ahead(0.0f, 3500.0f)), 10.0f);
    state.SetGoThrough(Ahead(0.0f, 1000.0f));
    EXPECT_EQ(physics->GetDestinationSpeed(), kLargestFloat);
    state.SetGoToMoving(Ahead(0.0f, 1000.0f), 120.0f);
    EXPECT_EQ(physics->GetDestinationSpeed(), 120.0f);
    state.SetGoTo(Ahead(0.0f, 1000.0f));
    EXPECT_EQ(physics->GetDestinationSpeed(), 0.0f);
    // From 100 to 40 at 90: t = 60 / 90 s, and the bound t * 60 + 45 t^2 is
    // 60 units; any closer distance answers true too (time to brake).
    EXPECT_TRUE(physics->CanStopWithin(100.0f, 40.0f, 60.0f));
    EXPECT_TRUE(physics->CanStopWithin(100.0f, 40.0f, 59.0f));
    EXPECT_FALSE(physics->CanStopWithin(100.0f, 40.0f, 61.0f));
    EXPECT_FALSE(physics->CanStopWithin(40.0f, 40.0f, 1000.0f));
}

// A go-through request never brakes at the end: the ship passes the point
// at speed.
TEST_F(ShipPhysics, GoingThroughAPointKeepsTheSpeed)
{
    const GalaxyPosition start = Basis().position;
    physics->GetPhysicsState().SetGoThrough(Ahead(0.0f, 3000.0f));
    Steps(150);
    EXPECT_TRUE(physics->GetPhysicsState().doneLinear);
    EXPECT_GT(Vector3Length(body->LinearVelocity()), 300.0f);
    EXPECT_GT(Basis().position.GetOffsetTo(start).z, 3000.0f);
}

// A point behind the ship and closer than 1.3 radii: the ship slides to it
// at a tenth of its top speed without turning.
TEST_F(ShipPhysics, AClosePointBehindIsReachedBySliding)
{
    const Matrix3 heading = Basis().orientation;
    physics->GetPhysicsState().SetGoTo(Ahead(0.0f, -400.0f));
    Steps(1);
    EXPECT_TRUE(physics->GetPhysicsState().doneAngular);
    EXPECT_FLOAT_EQ(body->LinearVelocity().z, -6.0f);
    EXPECT_EQ(Basis().orientation, heading);
}

// Facing exactly away from the point, the ship turns about the up axis by
// pi.
TEST_F(ShipPhysics, APointStraightBehindIsTurnedToAboutTheUpAxis)
{
    physics->GetPhysicsState().SetGoTo(Ahead(0.0f, -20000.0f));
    Steps(1);
    const Vector3 turn = physics->GetPhysicsState().rotationToGo;
    EXPECT_FLOAT_EQ(turn.y, kPi);
    EXPECT_EQ(turn.x, 0.0f);
    EXPECT_EQ(turn.z, 0.0f);
}

// Turning toward a point off to its side the ship banks, at most 0.8
// degrees a step, toward -15 degrees for a point to its right.
TEST_F(ShipPhysics, AShipBanksIntoATurn)
{
    physics->GetPhysicsState().SetGoTo(Ahead(20000.0f, 0.0f));
    Steps(1);
    const float rollStep = 8.0f * static_cast<float>(kRadiansPerDegree) * kStep;
    EXPECT_FLOAT_EQ(physics->GetPhysicsState().roll, -rollStep);
    Steps(40);
    EXPECT_GE(physics->GetPhysicsState().roll, -15.0f * static_cast<float>(kRadiansPerDegree) - 1e-6f);
}

// Jumping, the ship moves in a straight line at its hyperspace speed (the
// race's 2000 units a second in one system) and lands exactly on a
// destination closer than a step, facing the way it went.
TEST_F(ShipPhysics, InHyperspaceTheShipLandsExactlyOnItsDestination)
{
    Entity* star = GetEntityStar(planet);
    Entity* other = scenario.PlacePlanet(u"PlanetTerran", *star, {-30000.0f, 0.0f, 0.0f});
    scenario.Flush();
    ship->GetIMove()->QueueHyperspace(planet, other, false, false);
    ship->GetIHyperspace()->state = IHyperspace::kHyperspace;
    const GalaxyPosition destination = Ahead(150.0f, 0.0f);
    physics->GetPhysicsState().SetGoTo(destination);
    Steps(1);
    EXPECT_EQ(Basis().position, destination);
    EXPECT_TRUE(physics->GetPhysicsState().IsDone());
    EXPECT_FLOAT_EQ(Basis().orientation.Row(2).x, 1.0f);
    physics->GetPhysicsState().SetGoTo(Ahead(0.0f, 5000.0f));
    const GalaxyPosition before = Basis().position;
    physics->Update(kStep);
    EXPECT_FLOAT_EQ(Basis().position.GetOffsetTo(before).z, 200.0f);
    EXPECT_FALSE(physics->GetPhysicsState().doneLinear);
}

// Destroyed, the ship's velocities are scattered by six draws of the
// simulation stream, in order: three linear factors, one spin about z and
// two about x and y.
TEST_F(ShipPhysics, TheDeathTumbleDrawsSixTimes)
{
    SetSpeed({100.0f, 20.0f, 300.0f});
    RandomStream draws = GetCore().SynchronisedRandom();
    physics->StartDeathTumble();
    const float a = 0.5f + 0.2f * draws.NextFloat();
    const float b = 0.5f + 0.2f * draws.NextFloat();
    const float c = 0.5f + 0.2f * draws.NextFloat();
    const float u = Vector3Length({100.0f, 20.0f, 300.0f});
    const float d = draws.NextFloat();
    draws.NextFloat();
    draws.NextFloat();
    EXPECT_EQ(GetCore().SynchronisedRandom().State(), draws.State());
    body->Integrate(0.0f);
    EXPECT_FLOAT_EQ(body->LinearVelocity().x, c * 100.0f);
    EXPECT_FLOAT_EQ(body->LinearVelocity().y, b * 20.0f);
    EXPECT_FLOAT_EQ(body->LinearVelocity().z, a * 300.0f);
    EXPECT_NEAR(body->AngularVelocity().z, -0.25f * u / 350.0f + d * 0.5f * u / 350.0f, 1e-6f);
}

// The request, the done flags, the speed cap and the roll are the saved
// state, under their labels and in their order; the working fields are not.
TEST_F(ShipPhysics, TheStateHoldsTheRequestTheFlagsTheCapAndTheRoll)
{
    IShipPhysics::State& state = physics->GetPhysicsState();
    state.SetGoTo(Ahead(3000.0f, 0.0f));
    Steps(3);
    state.restrictMaxSpeedLinear = true;
    state.maxSpeedLinearRestriction = 123.0f;
    TestKit::RecordingArchive archive;
    state.Write(archive);
    std::vector<std::string> labels;
    for (const std::string& line : archive.Lines())
        labels.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"DestinationState", "goal", "position", "SectorIndexX", "SectorIndexY",
                                        "SectorIndexZ", "SectorPosition", "}", "forward", "speed", "angleTolerance",
                                        "}", "DoneLinear", "DoneAngular", "RestrictMaxSpeedLinear",
                                        "MaxSpeedLinearRestriction", "Roll"}));
    IShipPhysics::State copy;
    archive.Rewind();
    copy.Read(archive);
    EXPECT_EQ(copy.ComputeCheckSum(), state.ComputeCheckSum());
    EXPECT_EQ(copy.roll, state.roll);
    EXPECT_NE(copy.roll, 0.0f);
    EXPECT_EQ(copy.turnRadius, 0.0f);
}

// --- The step of a ship at rest ----------------------------------------------

// Every field a step can write, as bytes: the rigid body's (through its
// archive, each number widened to a double, which keeps the sign of a zero
// and every value apart), the basis and the whole steering state.
std::vector<uint64_t> StepFieldBits(Entity& ship)
{
    std::vector<uint64_t> bits;
    TestKit::RecordingArchive archive;
    ship.GetIRigidBody()->Write(archive);
    for (const TestKit::RecordingArchive::Entry& entry : archive.Entries()) {
        for (const double number : entry.numbers)
            bits.push_back(std::bit_cast<uint64_t>(number));
    }
    std::vector<unsigned char> bytes;
    const auto add = [&bytes](const auto& value) {
        const auto* first = reinterpret_cast<const unsigned char*>(&value);
        bytes.insert(bytes.end(), first, first + sizeof(value));
    };
    const auto addPosition = [&add](const GalaxyPosition& position) {
        add(position.sectorX);
        add(position.sectorY);
        add(position.sectorZ);
        add(position.local);
    };
    const GalaxyBasis& basis = ship.GetISpatial()->GetBasis();
    addPosition(basis.position);
    add(basis.orientation);
    const IShipPhysics::State& s = ship.GetIShipPhysics()->GetPhysicsState();
    add(s.destination.goal);
    addPosition(s.destination.position);
    add(s.destination.forward);
    add(s.destination.angleTolerance);
    add(s.destination.speed);
    add(s.appliedForce);
    add(s.rotationToGo);
    add(s.angleToGo);
    addPosition(s.turnCentre);
    add(s.turnCentreOffset);
    add(s.turnRadius);
    add(s.requiredRadius);
    add(s.desiredSpeed);
    add(s.canReachTargetAtCurrentSpeed);
    add(s.desiredOrientation);
    add(s.forwardVelocity);
    add(s.rightVelocity);
    add(s.timeForRotation);
    add(s.timeInCycle);
    add(s.stoppingDistance);
    add(s.timeToStop);
    add(s.dotToDest);
    add(s.roll);
    add(s.doneLinear);
    add(s.doneAngular);
    add(s.restrictMaxSpeedLinear);
    add(s.maxSpeedLinearRestriction);
    for (const unsigned char byte : bytes)
        bits.push_back(byte);
    return bits;
}

// Writes the rigid body, sets one field's numbers and reads it back.
void EditBody(Entity& ship, std::u16string_view label, const std::vector<double>& numbers)
{
    TestKit::RecordingArchive archive;
    IRigidBody& body = *ship.GetIRigidBody();
    body.Write(archive);
    bool found = false;
    for (TestKit::RecordingArchive::Entry& entry : archive.Entries()) {
        if (entry.label == label) {
            entry.numbers = numbers;
            found = true;
        }
    }
    ASSERT_TRUE(found);
    archive.Rewind();
    body.Read(archive);
}

// What the full step does to the changed ship: nothing, and the short way
// is taken; something, so the short way must not be; or nothing, though
// the short way's test cannot tell (an orientation no step has found at
// rest, a step not forward in time).
enum class AtRest { kRests, kMoves, kUnproven };

struct RestCase {
    const char* title;
    std::function<void(Entity&)> change;
    AtRest outcome;
    float dt = kStep;
};

class ShipAtRest : public ShipPhysics {
protected:
    ShipAtRest()
    {
        spawner = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {-3000.0f, 0.0f, 0.0f}, 1);
        scenario.Flush();
    }

    Entity* PlaceTwin()
    {
        Entity* twin = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {5000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        twin->GetISpatialModification()->GetModifiableBasis() = Basis();
        return twin;
    }
    void ApplyBuff(Entity& to, std::u16string_view name)
    {
        EntityDefName definition(name);
        to.GetIBuffContainer()->ApplyBuff(definition, spawner, GetEntityPlayer(*spawner), spawner, nullptr, 0, 0.0f,
                                          0.0f);
        scenario.Flush();
        to.GetIBuffContainer()->Update(0.5f);
    }
    static bool TakesTheShortWay(Entity& ship, float dt)
    {
        return ship.GetIShipPhysics()->HasNothingToSteer() && ship.GetIRigidBody()->StaysStill(dt) &&
               !GetBuffDrive(ship).hasMotion;
    }

    TestKit::FakeBuffActions delegates;
    Entity* spawner = nullptr;
};

// Twin ships at rest after a step, changed alike, then one stepped as the
// galaxy steps it and the other in full: every field the same to the bit,
// and, where the short way is taken, the same as before the step. Only an
// exact rest of +0 in every velocity, momentum, force and torque, in an
// orientation a step found at rest, with nothing to steer and no buff
// driving, is left alone; the engines a buff turns off change nothing at
// rest.
TEST_F(ShipAtRest, TheShortWayLeavesWhatTheFullStepLeaves)
{
    const float tiny = std::numeric_limits<float>::denorm_min();
    const std::vector<RestCase> cases = {
        {"exactly at rest", [](Entity&) {}, AtRest::kRests},
        {"read back as it was", [](Entity& ship) { EditBody(ship, u"force", {0.0, 0.0, 0.0}); }, AtRest::kRests},
        {"-0 in the linear velocity", [](Entity& ship) { EditBody(ship, u"linearVelocity", {0.0, -0.0, 0.0}); },
         AtRest::kMoves},
        {"-0 in the angular velocity", [](Entity& ship) { EditBody(ship, u"angularVelocity", {0.0, 0.0, -0.0}); },
         AtRest::kMoves},
        {"-0 in the force", [](Entity& ship) { EditBody(ship, u"force", {-0.0, 0.0, 0.0}); }, AtRest::kMoves},
        {"-0 in the torque", [](Entity& ship) { EditBody(ship, u"torque", {0.0, -0.0, 0.0}); }, AtRest::kMoves},
        {"-0 in the linear momentum",
         [](Entity& ship) { ship.GetIRigidBody()->SetLinearVelocity({-0.0f, 0.0f, 0.0f}); }, AtRest::kMoves},
        {"-0 in the angular momentum",
         [](Entity& ship) { ship.GetIRigidBody()->SetAngularVelocity({0.0f, 0.0f, -0.0f}); }, AtRest::kMoves},
        {"a velocity one float above 0",
         [tiny](Entity& ship) { ship.GetIRigidBody()->SetLinearVelocity({0.0f, tiny, 0.0f}); }, AtRest::kMoves},
        {"a velocity one float above 0, its momentum 0",
         [tiny](Entity& ship) { EditBody(ship, u"linearVelocity", {static_cast<double>(tiny), 0.0, 0.0}); },
         AtRest::kMoves},
        {"a spin one float above 0",
         [tiny](Entity& ship) { ship.GetIRigidBody()->SetAngularVelocity({tiny, 0.0f, 0.0f}); }, AtRest::kMoves},
        {"a force pending", [](Entity& ship) { ship.GetIRigidBody()->AddForce({0.0f, 0.0f, 1.0f}); }, AtRest::kMoves},
        {"a force of one float pending",
         [tiny](Entity& ship) { ship.GetIRigidBody()->AddForce({tiny, 0.0f, 0.0f}); }, AtRest::kMoves},
        {"a torque pending", [](Entity& ship) { ship.GetIRigidBody()->AddTorque({0.0f, 1.0f, 0.0f}); }, AtRest::kMoves},
        {"just given a move",
         [](Entity& ship) {
             GalaxyBasis& basis = ship.GetISpatialModification()->GetModifiableBasis();
             ship.GetIShipPhysics()->GetPhysicsState().SetGoTo(basis.position.Offset({0.0f, 0.0f, 3000.0f}));
         },
         AtRest::kMoves},
        {"just given a point to pass",
         [](Entity& ship) {
             GalaxyBasis& basis = ship.GetISpatialModification()->GetModifiableBasis();
             ship.GetIShipPhysics()->GetPhysicsState().SetGoThrough(basis.position.Offset({3000.0f, 0.0f, 0.0f}));
         },
         AtRest::kMoves},
        {"told to face another way",
         [](Entity& ship) { ship.GetIShipPhysics()->GetPhysicsState().SetFaceDirection({1.0f, 0.0f, 0.0f}, 0.01f); },
         AtRest::kMoves},
        {"a bank just below the one left to level",
         [](Entity& ship) { ship.GetIShipPhysics()->GetPhysicsState().roll = -0.0099f; }, AtRest::kRests},
        {"a bank left to level", [](Entity& ship) { ship.GetIShipPhysics()->GetPhysicsState().roll = 0.01f; },
         AtRest::kMoves},
        {"turned since its last step",
         [](Entity& ship) {
             GalaxyBasis& basis = ship.GetISpatialModification()->GetModifiableBasis();
             basis.SetOrientation(MatrixProduct(basis.orientation, AxisRotation({0.0f, 1.0f, 0.0f}, 0.5f)));
         },
         AtRest::kUnproven},
        {"the inverse inertia read anew",
         [](Entity& ship) {
             EditBody(ship, u"inertiaTensorInverse", {0.5, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.5});
         },
         AtRest::kUnproven},
        {"-0 in its place",
         [](Entity& ship) { ship.GetISpatialModification()->GetModifiableBasis().position.local.y = -0.0f; },
         AtRest::kMoves},
        {"at the end of its sector",
         [](Entity& ship) { ship.GetISpatialModification()->GetModifiableBasis().position.local.x = kSectorSize; },
         AtRest::kRests},
        {"past the end of its sector",
         [](Entity& ship) {
             ship.GetISpatialModification()->GetModifiableBasis().position.local.x = 100000.01f;
         },
         AtRest::kMoves},
        {"its turning off by a buff that raises its speed",
         [this](Entity& ship) {
             ApplyBuff(ship, u"BuffEngines");
             EXPECT_TRUE(AreBuffAngularEnginesDisabled(ship));
             EXPECT_FALSE(AreBuffLinearEnginesDisabled(ship));
             EXPECT_GT(GetMotionBuffModifier(ship, MotionBuffModifier::LinearMaxSpeed), 0.0f);
         },
         AtRest::kRests},
        {"both engines off by a buff",
         [this](Entity& ship) {
             ApplyBuff(ship, u"BuffPhaseOut");
             EXPECT_TRUE(AreBuffAngularEnginesDisabled(ship));
             EXPECT_TRUE(AreBuffLinearEnginesDisabled(ship));
         },
         AtRest::kRests},
        {"a buff driving it",
         [this](Entity& ship) {
             ApplyBuff(ship, u"BuffEngines");
             IBuff& buff = *ship.GetIBuffContainer()->Buffs().Front()->GetIBuff();
             buff.hasPhysicsValues = true;
             buff.physicsVelocity = {100.0f, 0.0f, 0.0f};
         },
         AtRest::kMoves},
        // Its brake divides by no time: the body stands still rather than
        // take a motion that is no finite number.
        {"a step of no time", [](Entity&) {}, AtRest::kUnproven, 0.0f},
        {"a step backward", [](Entity&) {}, AtRest::kUnproven, -kStep},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.title);
        Entity* galaxyStepped = PlaceTwin();
        Entity* fullStepped = PlaceTwin();
        galaxyStepped->GetIShipPhysics()->Update(kStep);
        fullStepped->GetIShipPhysics()->Update(kStep);
        ASSERT_EQ(StepFieldBits(*galaxyStepped), StepFieldBits(*fullStepped));
        c.change(*galaxyStepped);
        c.change(*fullStepped);
        ASSERT_EQ(StepFieldBits(*galaxyStepped), StepFieldBits(*fullStepped));
        EXPECT_EQ(TakesTheShortWay(*galaxyStepped, c.dt), c.outcome == AtRest::kRests);
        const std::vector<uint64_t> before = StepFieldBits(*galaxyStepped);
        galaxyStepped->GetIShipPhysics()->Update(c.dt);
        fullStepped->GetIShipPhysics()->UpdateInFull(c.dt);
        EXPECT_EQ(StepFieldBits(*galaxyStepped), StepFieldBits(*fullStepped));
        if (c.outcome == AtRest::kMoves)
            EXPECT_NE(StepFieldBits(*fullStepped), before);
        else
            EXPECT_EQ(StepFieldBits(*fullStepped), before);
    }
}

// A step without angular momentum, in an orientation a step found at rest,
// takes the spin as +0 without the world's inverse inertia; its twin, whose
// kept orientation is dropped (its inverse inertia read away and back),
// works that out: every field the same to the bit, the turned and spinning
// ones too.
TEST_F(ShipAtRest, AKeptRestingOrientationSpinsAsTheWorkedOutOne)
{
    const std::vector<RestCase> cases = {
        {"pushed along", [](Entity& ship) { ship.GetIRigidBody()->SetLinearVelocity({0.0f, 20.0f, 50.0f}); },
         AtRest::kMoves},
        {"-0 in the angular momentum",
         [](Entity& ship) { ship.GetIRigidBody()->SetAngularVelocity({0.0f, -0.0f, 0.0f}); }, AtRest::kMoves},
        {"a torque pending", [](Entity& ship) { ship.GetIRigidBody()->AddTorque({0.0f, 1.0f, 0.0f}); },
         AtRest::kMoves},
        {"turned since its last step",
         [](Entity& ship) {
             GalaxyBasis& basis = ship.GetISpatialModification()->GetModifiableBasis();
             basis.SetOrientation(MatrixProduct(basis.orientation, AxisRotation({0.0f, 1.0f, 0.0f}, 0.5f)));
             ship.GetIRigidBody()->SetLinearVelocity({0.0f, 0.0f, 10.0f});
         },
         AtRest::kMoves},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.title);
        Entity* kept = PlaceTwin();
        Entity* workedOut = PlaceTwin();
        kept->GetIShipPhysics()->Update(kStep);
        workedOut->GetIShipPhysics()->Update(kStep);
        const double inverseMass = 1.0f / workedOut->GetIRigidBody()->GetMass();
        EditBody(*workedOut, u"inertiaTensorInverse", {0.5, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 0.5});
        EditBody(*workedOut, u"inertiaTensorInverse",
                 {inverseMass, 0.0, 0.0, 0.0, inverseMass, 0.0, 0.0, 0.0, inverseMass});
        ASSERT_EQ(StepFieldBits(*kept), StepFieldBits(*workedOut));
        c.change(*kept);
        c.change(*workedOut);
        const std::vector<uint64_t> before = StepFieldBits(*kept);
        for (int32_t step = 0; step < 3; ++step) {
            kept->GetIShipPhysics()->UpdateInFull(c.dt);
            workedOut->GetIShipPhysics()->UpdateInFull(c.dt);
            EXPECT_EQ(StepFieldBits(*kept), StepFieldBits(*workedOut)) << "step " << step;
        }
        EXPECT_NE(StepFieldBits(*kept), before);
    }
}

} // namespace
} // namespace Tarv
