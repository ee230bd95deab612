// The galaxy's refill of pip clouds, over stand-in orbit bodies that carry
// containers (the real ones take theirs with the planets' and stars' own
// work): a star's planets, the children of the orbit bodies the local
// player knows, and the ships between orbit bodies at the hyperspace node.
#include "facets/display/PipCloudContainerSystem.h"

#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/IParent.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/IPipCloudContainer.h"
#include "facets/display/PipCloudFakes.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::FourClouds;

// When each player's sensors last found one body.
class KnownTo final : public OrbitBodyKnowledgeCallback {
public:
    void Read(Archive&) override {}
    void Write(Archive&) override {}
    void SetPlayers() override {}
    void RebuildAttackableLists() override {}
    void FinishLoad() override {}
    PlayerOrbitBodyInfo* GetPlayerInfo(int32_t) override { return nullptr; }
    const PlayerOrbitBodyInfo* GetPlayerInfo(int32_t) const override { return nullptr; }
    void AddEntity(Entity*) override {}
    void RemoveEntity(Entity*) override {}
    bool IsExploredBy(int32_t) const override { return false; }
    // Every player has a record of every body, so the bodies differ to the refill only in
    // lastDetected and in what their own facets answer.
    bool HasRecordFor(int32_t) const override { return true; }
    bool IsRevealedOnMapTo(int32_t) const override { return false; }
    int32_t GetLastDetectedFrame(int32_t player) const override
    {
        const auto found = lastDetected.find(player);
        // A player without an entry gets -1, which equals neither detection frame used here (50
        // and 100), so a body never found does not pass for one just found.
        return found == lastDetected.end() ? -1 : found->second;
    }
    int32_t GetLastSeenOwnerIndex(int32_t) const override { return -1; }
    const EntityList* GetOwnedChildren(int32_t) const override { return nullptr; }
    const EntityList* GetAttackableChildren(int32_t, bool) const override { return nullptr; }
    bool KnowsHostileDamage(int32_t) const override { return false; }
    const EntityList* GetAttackableEnemies(int32_t) const override { return nullptr; }
    void RecordDetectionNow(int32_t) override {}
    int32_t ComputeCheckSum() const override { return 0; }

    std::map<int32_t, int32_t> lastDetected;
};

// Held in a base, not as members of Body, because bases are built in the order they are listed.
// Body lists this one first, so the clouds exist when Entity's constructor calls clouds.Def(0),
// and the definition and knowledge exist when IOrbitBody takes them. Moving it down the list would
// hand out objects not yet built.
struct BodyParts {
    IOrbitBodyDefinition orbitBodyDefinition;
    KnownTo knowledge;
    FourClouds clouds;
};

// A star (no planet facet) or a planet, owned, with children and clouds.
class Body final : public BodyParts,
                   public Entity,
                   public OwnedByPlayer,
                   public IParent,
                   public IOrbitBody,
                   public IPipCloudContainer,
                   public IPlanet {
public:
    Body(bool isPlanet, int32_t owner)
        : Entity(clouds.Def(0)), OwnedByPlayer(static_cast<Entity&>(*this)), IParent(static_cast<Entity&>(*this)),
          IOrbitBody(*this, orbitBodyDefinition, knowledge), IPlanet(static_cast<Entity&>(*this)), isPlanet_(isPlanet)
    {
        SetPlayerIndex(owner, false);
    }

    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
    TARV_ENTITY_ANSWERS(IOrbitBody, GetIOrbitBody)
    TARV_ENTITY_ANSWERS(IPipCloudContainer, GetIPipCloudContainer)
    IPlanet* GetIPlanet() override { return isPlanet_ ? this : nullptr; }
    const IPlanet* GetIPlanet() const override { return isPlanet_ ? this : nullptr; }

    // The same container that Members reads, so the tests see just what the system put into it.
    PipCloudContainer& GetPipCloudContainer() override { return clouds.container; }
    bool HasMesh() const override { return false; }
    std::span<EntityDefName> GetPlanetBonusDefNames(int32_t) override { return {}; }
    int32_t GetArtifactLevelCount() const override { return 0; }
    bool IsColonizable() const override { return false; }
    std::u16string_view GetTypeNameStringID() const override { return u""; }

    // The members of the cloud of a kind, by id.
    std::vector<int32_t> Members(PipCloudType kind)
    {
        // The ids keep the cloud's order, so comparing with {2, 3} checks order and repeats as
        // well as membership. The kind's cloud must exist and hold no null, as both are
        // dereferenced unchecked.
        std::vector<int32_t> ids;
        for (const Entity* member : clouds.container.GetPipCloud(kind)->entities)
            ids.push_back(member->id);
        return ids;
    }

    KnownTo& Known() { return knowledge; }

private:
    // Body always inherits IPlanet, so this flag is what tells a star from a planet: when false,
    // both GetIPlanet overloads answer null. They must agree, or const and non-const callers would
    // see different kinds of body.
    bool isPlanet_;
};

class Ship final : public Entity, public OwnedByPlayer, public ICapitalShip {
public:
    Ship(EntityDef& definition, int32_t entityId, int32_t owner)
        : Entity(definition), OwnedByPlayer(static_cast<Entity&>(*this)),
          ICapitalShip(static_cast<Entity&>(*this), capitalShipDefinition_), hyperspace(*this)
    {
        // Entity's constructor takes no id, so it is set here. The tests tell ships apart by it,
        // and it must differ from the bodies' ids, 1 to 3.
        id = entityId;
        SetPlayerIndex(owner, false);
    }
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(ICapitalShip, GetICapitalShip)
    IHyperspace* GetIHyperspace() override { return &hyperspace; }
    const IHyperspace* GetIHyperspace() const override { return &hyperspace; }
    std::span<ResearchPrerequisite> GetResearchPrerequisites() override { return {}; }
    CapitalShipRoleType GetRoleType() const override { return CapitalShipRoleType::Invalid; }
    int32_t GetExperienceLevel() const override { return 0; }

    ICapitalShipDefinition capitalShipDefinition_;
    // Public so that a test can put the ship into hyperspace by writing its state, with no jump to
    // simulate.
    IHyperspace hyperspace;
};

class LocalPlayer final : public Entity, public TestKit::NeutralPlayer {
public:
    explicit LocalPlayer(EntityDef& definition) : Entity(definition) {}
    TARV_ENTITY_ANSWERS(IPlayer, GetIPlayer)
};

// The stand-in galaxy lists the bodies, the star and the ships, and hands
// out the hyperspace node.
class Space final : public TestKit::QuietGalaxy {
public:
    Entity* CreateEntity(EntityDefName& name) override
    {
        // Nothing is created: the name selects an entity the fixture already owns. "Node" gives
        // the node itself, the names in made give its clouds and other names give null. Asking
        // twice for one name therefore returns the same entity.
        if (name.View() == u"Node")
            return node;
        for (const auto& [madeName, entity] : made) {
            if (madeName == name.View())
                return entity;
        }
        return nullptr;
    }
    // A reference has to be returned for every type, so those other than Star share one list that
    // stays empty.
    const EntityList& EntitiesOfType(EntityType type) const override { return type == EntityType::Star ? stars : none; }
    // Only index 0 has a player entity, so setting local to -1 leaves no local player to find.
    Entity* GetPlayerEntity(int32_t index) const override { return index == 0 ? player : nullptr; }
    int32_t GetLocalPlayerIndex() const override { return local; }
    bool IsEverythingVisibleToLocalPlayer() const override { return seesEverything; }
    const EntityList* GetOrbitBodies() const override { return &orbitBodies; }
    // Holds the ships alone; the bodies are reached through GetOrbitBodies.
    const EntityList* GetOrderedEntities() const override { return &ships; }
    int32_t GetDetectionFrame() const override { return detectionFrame; }

    EntityList stars;
    EntityList orbitBodies;
    EntityList ships;
    EntityList none;
    Entity* node = nullptr;
    // The clouds of the node, by definition name.
    std::vector<std::pair<std::u16string, Entity*>> made;
    Entity* player = nullptr;
    int32_t local = 0;
    // The frame of the sensors' last run. A body counts as known when the local player's
    // lastDetected entry equals it, so raising it makes every older find stale.
    int32_t detectionFrame = 50;
    bool seesEverything = false;
};

class PipCloudRefill : public testing::Test {
protected:
    PipCloudRefill()
    {
        // The node is given the galaxy like the other bodies, but is left out of both the star
        // list and the orbit body list below.
        for (Entity* entity : std::initializer_list<Entity*>{&star, &ownPlanet, &enemyPlanet, &node, &own, &enemy,
                                                             &atEnemyPlanet, &player})
            entity->galaxy = &space;
        star.id = 1;
        ownPlanet.id = 2;
        enemyPlanet.id = 3;
        space.stars.PushBack(&star);
        for (Entity* body : {&star, &ownPlanet, &enemyPlanet})
            space.orbitBodies.PushBack(body);
        for (Entity* ship : {&own, &enemy, &atEnemyPlanet})
            space.ships.PushBack(ship);
        space.node = &node;
        // Pairs each of the node's cloud names with its cloud entity, so that CreateEntity can
        // answer when the hyperspace node's clouds are asked for by name.
        for (size_t kind = 0; kind < 4; ++kind)
            space.made.emplace_back(node.clouds.names[kind].View(), node.clouds.clouds[kind].get());
        space.player = &player;
        // The star holds both planets and ships 10 and 11, the enemy planet holds ship 12, and the
        // player's own planet holds nothing.
        star.AddChild(&ownPlanet);
        star.AddChild(&enemyPlanet);
        star.AddChild(&own);
        star.AddChild(&enemy);
        enemyPlanet.AddChild(&atEnemyPlanet);
        // Matches detectionFrame, so the star starts out known to player 0. The planets have no
        // entry and answer -1.
        star.Known().lastDetected[0] = 50;
    }

    // The order matters: members are built downwards and destroyed upwards. The ships and the
    // player take a definition from the star's clouds, and the system takes the space, so each
    // must follow what it uses.
    Space space;
    Body star{false, -1};
    Body ownPlanet{true, 0};
    Body enemyPlanet{true, 1};
    Body node{false, -1};
    Ship own{star.clouds.Def(0), 10, 0};
    Ship enemy{star.clouds.Def(0), 11, 1};
    Ship atEnemyPlanet{star.clouds.Def(0), 12, 1};
    LocalPlayer player{star.clouds.Def(0)};
    PipCloudContainerSystem system{space};
};

// A star lists its planets; an orbit body the local player's sensors found
// at their last run lists its other children by kind; one they found
// before, or never, lists nothing.
TEST_F(PipCloudRefill, OrbitBodiesListTheirPlanetsAndTheKnownTheirChildren)
{
    system.Update();
    // Both planets share one cloud whoever owns them, whereas ships are split by owner: 10 belongs
    // to player 0, the local one, and 11 to player 1.
    EXPECT_EQ(star.Members(PipCloudType::Planets), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(star.Members(PipCloudType::FriendlyShips), std::vector<int32_t>{10});
    EXPECT_EQ(star.Members(PipCloudType::EnemyShips), std::vector<int32_t>{11});
    // Ship 12 is there, but the planet's last detection is -1 against frame 50.
    EXPECT_TRUE(enemyPlanet.Members(PipCloudType::EnemyShips).empty());

    enemyPlanet.Known().lastDetected[0] = 50;
    system.Update();
    EXPECT_EQ(enemyPlanet.Members(PipCloudType::EnemyShips), std::vector<int32_t>{12});
    // Still two ids after a second update, not {2, 3, 2, 3}: each refill starts from emptied
    // clouds.
    EXPECT_EQ(star.Members(PipCloudType::Planets), (std::vector<int32_t>{2, 3}));

    // Player 0's finds stay at 50 against a run at 100, so both the star and the enemy planet go
    // stale at once.
    space.detectionFrame = 100;
    // Player 1 found the planet in this very run, which must not count, since the local player is
    // 0.
    enemyPlanet.Known().lastDetected[1] = 100;
    system.Update();
    EXPECT_TRUE(enemyPlanet.Members(PipCloudType::EnemyShips).empty());
    EXPECT_TRUE(star.Members(PipCloudType::FriendlyShips).empty());
    // The planets stay listed although the star's ships are gone, as they do not depend on
    // detection.
    EXPECT_EQ(star.Members(PipCloudType::Planets), (std::vector<int32_t>{2, 3}));

    // Seeing everything, every orbit body lists its children.
    space.seesEverything = true;
    // Player 0's find is still 50 against 100, so only seesEverything can bring ship 12 back.
    system.Update();
    EXPECT_EQ(enemyPlanet.Members(PipCloudType::EnemyShips), std::vector<int32_t>{12});
}

// Without a local player every orbit body's clouds are left empty; clouds
// of no orbit body (a fleet's) are not touched.
TEST_F(PipCloudRefill, WithoutALocalPlayerTheCloudsAreLeftEmpty)
{
    FourClouds fleet;
    fleet.Cloud(2).entities.PushBack(&own);
    // Fills the star's clouds first; otherwise their being empty at the end would not show that
    // the second update cleared them.
    system.Update();
    space.local = -1;
    system.Update();
    // Covers all four kinds, the planets' cloud included, which a stale detection alone does not
    // empty.
    for (int32_t kind = 0; kind < 4; ++kind)
        EXPECT_TRUE(star.Members(static_cast<PipCloudType>(kind)).empty()) << kind;
    // The ship was put in by hand and has to survive both updates, the one with a local player and
    // the one without.
    EXPECT_EQ(fleet.Cloud(2).entities.Count(), 1);
}

// A ship entering hyperspace leaves its orbit body's cloud at the next
// update and is listed at the hyperspace node, in its kind's cloud; a
// removed entity leaves every cloud at once.
TEST_F(PipCloudRefill, AShipInHyperspaceMovesToTheHyperspaceNode)
{
    EntityDefName nodeName(u"Node");
    system.CreateHyperspaceNode(nodeName, node.clouds.names);
    // An assertion that stops the test, since the checks below mean nothing unless the system took
    // this body as its node.
    ASSERT_EQ(system.GetHyperspaceNode(), &node);
    EXPECT_EQ(node.clouds.Cloud(2).orbitBody, nullptr);
    // Creating the node again with the same names must leave the same one in place.
    system.CreateHyperspaceNode(nodeName, node.clouds.names);
    EXPECT_EQ(system.GetHyperspaceNode(), &node);

    system.Update();
    EXPECT_EQ(star.Members(PipCloudType::FriendlyShips), std::vector<int32_t>{10});
    EXPECT_TRUE(node.Members(PipCloudType::FriendlyShips).empty());

    // Only the state changes: the ship is still the star's child, so the refill has to look at the
    // state and not just at the tree.
    own.hyperspace.state = IHyperspace::kHyperspace;
    system.Update();
    EXPECT_TRUE(star.Members(PipCloudType::FriendlyShips).empty());
    EXPECT_EQ(node.Members(PipCloudType::FriendlyShips), std::vector<int32_t>{10});

    // No update follows, so the removal itself must take the ships out. One is listed at the node
    // and the other at the star, which covers both places.
    system.OnEntityRemoved(&own);
    system.OnEntityRemoved(&enemy);
    EXPECT_TRUE(node.Members(PipCloudType::FriendlyShips).empty());
    EXPECT_TRUE(star.Members(PipCloudType::EnemyShips).empty());
}

} // namespace
} // namespace Tarv
