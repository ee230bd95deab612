// Alliances between the players of a real galaxy (player 0 the local
// human, 1 and 2 computer players): the relation queries, the grace time
// after a peace treaty is withdrawn, the reasons an offer may not change,
// the shared lists and the messages the local player hears.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/OwnerRelationMemo.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "player/PlayerThings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::OwnedThing;
using enum AllianceType;

class PlayerAllianceTest : public testing::Test {
protected:
    PlayerAllianceTest()
    {
        constants->timeForPeaceTreatyCooldown = 60.0f;
        scenario.LoadStrings();
        scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human},
                               {1, u"PlayerSurveyor", PlayerSlotStatus::AI},
                               {2, u"PlayerSurveyor", PlayerSlotStatus::AI}});
    }

    PlayerAlliance& Alliance(int32_t index) { return scenario.PlayerAt(index).alliance; }
    // Both players offer the kind.
    void Agree(int32_t a, int32_t b, AllianceType type)
    {
        Alliance(a).SetAllianceStatus(b, type, true);
        Alliance(b).SetAllianceStatus(a, type, true);
    }
    void SetGameSeconds(double seconds) { scenario.Clock().seconds = seconds; }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
};

// A peace treaty withdrawn at 100 s with a cooldown of 60 s keeps the
// withdrawing player friendly until 160 s; a cease-fire made mutual in the
// meantime ends the grace, though it keeps them friendly itself.
TEST_F(PlayerAllianceTest, AWithdrawnPeaceTreatyKeepsPlayersFriendlyForTheCooldown)
{
    Agree(0, 1, PeaceTreaty);
    EXPECT_TRUE(Alliance(0).IsFriendlyToPlayerIndex(1));
    SetGameSeconds(100.0);
    Alliance(0).SetAllianceStatus(1, PeaceTreaty, false);
    EXPECT_FALSE(Alliance(0).HasMutualAlliance(1, PeaceTreaty, false));
    for (const auto& [seconds, friendly] : {std::pair{100.0, true}, std::pair{159.5, true}, std::pair{160.0, false}}) {
        SetGameSeconds(seconds);
        EXPECT_EQ(Alliance(0).IsFriendlyToPlayerIndex(1), friendly) << seconds;
        EXPECT_EQ(Alliance(0).IsHostileToPlayerIndex(1), !friendly) << seconds;
    }
    // The economy step notices the end once.
    const PlayerAlliance::AllianceStatus& treaty = Alliance(0).PerPlayer()[1].statuses[static_cast<int32_t>(PeaceTreaty)];
    SetGameSeconds(150.0);
    Alliance(0).CheckTreatyGraceExpiry();
    EXPECT_TRUE(treaty.forceHandleAllianceChangedWhenTimeExpired);
    SetGameSeconds(161.0);
    Alliance(0).CheckTreatyGraceExpiry();
    EXPECT_FALSE(treaty.forceHandleAllianceChangedWhenTimeExpired);

    SetGameSeconds(200.0);
    Alliance(0).SetAllianceStatus(1, PeaceTreaty, true);
    Alliance(0).SetAllianceStatus(1, PeaceTreaty, false);
    SetGameSeconds(220.0);
    Agree(0, 1, CeaseFire);
    EXPECT_FALSE(Alliance(0).IsInTreatyGraceTime(1));
    EXPECT_TRUE(Alliance(0).IsFriendlyToPlayerIndex(1));
}

TEST_F(PlayerAllianceTest, RefusalsComeInTheirOrder)
{
    using enum CanChangeAllianceStatus;
    const auto reason = [this](AllianceType type) { return Alliance(0).GetCanChangeAllianceStatus(1, type, false); };
    // At war: a peace treaty needs a cease-fire first; the other kinds may
    // be offered.
    EXPECT_EQ(reason(PeaceTreaty), NeedCeaseFire);
    EXPECT_EQ(reason(CeaseFire), Allowed);
    EXPECT_EQ(reason(Trade), Allowed);
    Agree(0, 1, CeaseFire);
    EXPECT_EQ(reason(CeaseFire), MustGoToWar);
    EXPECT_EQ(reason(PeaceTreaty), Allowed);
    Agree(0, 1, PeaceTreaty);
    EXPECT_EQ(reason(PeaceTreaty), MustGoToWar);
    EXPECT_EQ(reason(ExternalVision), Allowed);
    // A player out of the game, and a player the game does not have.
    scenario.PlayerAt(1).MarkAsDefeated();
    EXPECT_EQ(reason(Trade), OneOrMorePlayersHasLost);
    EXPECT_EQ(Alliance(0).GetCanChangeAllianceStatus(10, Trade, false), OneOrMorePlayersHasLost);
    // Locked teams come before everything.
    scenario.World().gameOptions.areTeamsLocked = true;
    EXPECT_EQ(reason(Trade), DisabledByGameSettings);
    EXPECT_EQ(GetCanChangeAllianceStatusStringID(MustGoToWar), std::u16string_view(u"IDSCanChangeAllianceMustGoToWar"));
}

TEST_F(PlayerAllianceTest, LockedTeamsHoldNoTreatyYetStayFriendly)
{
    Agree(0, 1, CeaseFire);
    Agree(0, 1, PeaceTreaty);
    EXPECT_TRUE(Alliance(0).HasTreatyWith(1));
    scenario.World().gameOptions.areTeamsLocked = true;
    EXPECT_FALSE(Alliance(0).HasTreatyWith(1));
    EXPECT_TRUE(Alliance(0).IsFriendlyToPlayerIndex(1));
}

TEST_F(PlayerAllianceTest, OneselfIsFriendlyButNeverAPartnerAndOthersAreRefused)
{
    PlayerAlliance& alliance = Alliance(0);
    EXPECT_TRUE(alliance.IsFriendlyToPlayerIndex(0));
    EXPECT_FALSE(alliance.IsHostileToPlayerIndex(0));
    EXPECT_FALSE(alliance.HasMutualAlliance(0, Trade, false));
    EXPECT_TRUE(alliance.IsSelfOrTradePartner(0));
    EXPECT_FALSE(alliance.IsSelfOrTradePartner(1));
    Agree(0, 1, Trade);
    EXPECT_TRUE(alliance.IsSelfOrTradePartner(1));
    // No one, and the computer-only players' indices.
    EXPECT_FALSE(alliance.IsFriendlyToPlayerIndex(-1));
    EXPECT_FALSE(alliance.IsHostileToPlayerIndex(-1));
    alliance.SetAllianceStatus(10, CeaseFire, true);
    EXPECT_FALSE(alliance.IsOffering(10, CeaseFire, false));
    EXPECT_FALSE(alliance.IsFriendlyToPlayerIndex(10));
    EXPECT_EQ(scenario.World().Players().GetLocalAllianceOfferState(10, CeaseFire), 3);
}

TEST_F(PlayerAllianceTest, EntitiesAreFriendlyOrHostileByTheirOwner)
{
    PlayerAlliance& alliance = Alliance(0);
    OwnedThing thing(scenario.World(), 900, OwnedThing::Kind::Plain);
    EXPECT_FALSE(alliance.IsFriendlyToEntity(&thing));
    EXPECT_FALSE(alliance.IsHostileToEntity(&thing));
    EXPECT_FALSE(alliance.IsFriendlyToEntity(nullptr));
    thing.SetPlayerIndex(1, false);
    EXPECT_TRUE(alliance.IsHostileToEntity(&thing));
    Agree(0, 1, CeaseFire);
    EXPECT_TRUE(alliance.IsFriendlyToEntity(&thing));
    EXPECT_FALSE(alliance.IsHostileToEntity(&thing));
    // A player by its index.
    Entity& other = scenario.PlayerAt(2).Self();
    EXPECT_TRUE(alliance.IsHostileToEntity(&other));
    EXPECT_TRUE(alliance.IsFriendlyToEntity(&scenario.PlayerAt(0).Self()));
}

// An owned entity outside any galaxy that shows one viewer another owner
// than its own, as an entity whose owner a player learns by seeing it.
class ShownOwnerThing final : public Entity, public OwnedByPlayer {
public:
    ShownOwnerThing(int32_t owner, int32_t viewer, int32_t shown)
        : Entity(definition_), OwnedByPlayer(static_cast<Entity&>(*this)), viewer_(viewer), shown_(shown)
    {
        SetPlayerIndex(owner, false);
    }
    IPlayerOwned* GetIPlayerOwned() override { return this; }
    const IPlayerOwned* GetIPlayerOwned() const override { return this; }
    int32_t GetPlayerIndexForViewer(int32_t viewerIndex) const override
    {
        return viewerIndex == viewer_ ? shown_ : GetPlayerIndex();
    }

private:
    class Def final : public EmptyRecord<EntityDef> {};
    static inline Def definition_;
    const int32_t viewer_;
    const int32_t shown_;
};

// One pass keeps player 0's friendliness to each owner it meets, yet judges
// each entity by its own owner as player 0 sees it: entities of players 1
// and 2, two of them shown to player 0 as the other's, an unowned one shown
// as 1's, player 0's own, a computer-only player's and the players
// themselves, met in either order, each pass under the agreements of its
// time (offers one side makes alone among them); every answer as the query
// without a memo gives it.
TEST_F(PlayerAllianceTest, APassJudgesEveryEntityByItsOwnerAsSeenUnderTheAgreementsOfItsTime)
{
    ShownOwnerThing ofOne(1, 0, 1);
    ShownOwnerThing ofTwo(2, 0, 2);
    ShownOwnerThing ofTwoShownAsOne(2, 0, 1);
    ShownOwnerThing ofOneShownAsTwo(1, 0, 2);
    ShownOwnerThing unownedShownAsOne(-1, 0, 1);
    ShownOwnerThing own(0, 0, 0);
    ShownOwnerThing ofComputer(10, 0, 10);
    std::vector<const Entity*> entities = {&ofOne, &ofTwoShownAsOne, &unownedShownAsOne, &own, &ofComputer,
                                           &scenario.PlayerAt(1).Self(), &ofTwo, &ofOneShownAsTwo,
                                           &scenario.PlayerAt(2).Self()};
    // The hostility of each entity above, in turn.
    struct Case {
        const char* agreements;
        std::function<void()> change;
        std::vector<bool> hostile;
    };
    const std::vector<bool> atWar = {true, true, false, false, true, true, true, true, true};
    const std::vector<bool> friendsWithOne = {false, false, false, false, true, false, true, true, true};
    const std::vector<bool> friendsWithTwo = {true, true, false, false, true, true, false, false, false};
    const Case cases[] = {
        {"at war with both", [] {}, atWar},
        {"1 offers a cease-fire, 0 offers 2 trade, neither answered",
         [this] {
             Alliance(1).SetAllianceStatus(0, CeaseFire, true);
             Alliance(0).SetAllianceStatus(2, Trade, true);
         },
         atWar},
        {"a cease-fire with 1", [this] { Agree(0, 1, CeaseFire); }, friendsWithOne},
        {"it ends", [this] { Alliance(0).SetAllianceStatus(1, CeaseFire, false); }, atWar},
        {"a peace treaty with 2",
         [this] {
             SetGameSeconds(100.0);
             Agree(0, 2, PeaceTreaty);
         },
         friendsWithTwo},
        {"withdrawn, in its grace time", [this] { Alliance(0).SetAllianceStatus(2, PeaceTreaty, false); },
         friendsWithTwo},
        {"the grace time over", [this] { SetGameSeconds(161.0); }, atWar},
    };
    PlayerAlliance& alliance = Alliance(0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.agreements);
        test.change();
        for (const bool reversed : {false, true}) {
            std::vector<size_t> order(entities.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = reversed ? order.size() - 1 - i : i;
            OwnerRelationMemo memo;
            for (const size_t i : order) {
                EXPECT_EQ(alliance.IsHostileToEntity(entities[i], memo), test.hostile[i]) << i << " " << reversed;
                EXPECT_EQ(alliance.IsHostileToEntity(entities[i]), test.hostile[i]) << i;
            }
        }
    }
}

// A pass's memo gives back each relation it kept, for the normal players
// only, and nothing for a player it has not met.
TEST(OwnerRelationMemo, KeepsEveryRelationOfTheNormalPlayersOnly)
{
    const OwnerRelation relations[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const int32_t player : {0, 3, kNormalPlayerCount - 1, kNormalPlayerCount, -1}) {
        for (const OwnerRelation& kept : relations) {
            OwnerRelationMemo memo;
            OwnerRelation found{!kept.friendly, !kept.tradePartner};
            EXPECT_FALSE(memo.Find(player, found));
            memo.Keep(player, kept);
            const bool normal = IsNormalPlayerIndex(player);
            EXPECT_EQ(memo.Find(player, found), normal) << player;
            EXPECT_FALSE(memo.Find(player == 0 ? 1 : 0, found));
            if (normal) {
                EXPECT_EQ(found.friendly, kept.friendly) << player;
                EXPECT_EQ(found.tradePartner, kept.tradePartner) << player;
            }
        }
    }
}

TEST_F(PlayerAllianceTest, SharedListsHoldThePlayersAKindIsMutualWith)
{
    Agree(0, 1, Trade);
    Agree(0, 2, ExternalVision);
    Alliance(2).SetAllianceStatus(1, Trade, true);
    EXPECT_EQ(TestKit::IdsOf(Alliance(0).tradePartnerPlayers), std::vector<int32_t>{scenario.PlayerAt(1).Self().id});
    EXPECT_EQ(TestKit::IdsOf(Alliance(1).tradePartnerPlayers), std::vector<int32_t>{scenario.PlayerAt(0).Self().id});
    EXPECT_EQ(TestKit::IdsOf(Alliance(0).shareExternalVisionPlayers),
              std::vector<int32_t>{scenario.PlayerAt(2).Self().id});
    EXPECT_TRUE(Alliance(2).tradePartnerPlayers.IsEmpty());
    Alliance(1).BreakAllAlliancesWith(0);
    EXPECT_TRUE(Alliance(0).tradePartnerPlayers.IsEmpty());
    EXPECT_FALSE(Alliance(0).IsOffering(1, Trade, false));
}

// Player 1 offers player 0, the local player, a cease-fire, which player 0
// accepts; then player 1 withdraws it. Only what concerns the local player
// is told, and an offer set to what it is already changes nothing.
TEST_F(PlayerAllianceTest, TheLocalPlayerHearsOfOffersToItAndTheirEnd)
{
    TestKit::RecordingGameEvents events;
    SetGameSeconds(5.0);
    Alliance(1).SetAllianceStatus(0, CeaseFire, true);
    Alliance(0).SetAllianceStatus(1, CeaseFire, true);
    Alliance(1).SetAllianceStatus(2, Trade, true);
    Alliance(1).SetAllianceStatus(0, Trade, true);
    Alliance(1).SetAllianceStatus(0, CeaseFire, true);
    Alliance(1).SetAllianceStatus(0, CeaseFire, false);
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"AllianceCeaseFireOffered: Player1 offers a cease-fire.",
                                                        "AllianceOtherOffered: Player1 offers trade.",
                                                        "AllianceCeaseFireBroken: Player1 ends a cease-fire."}));
    EXPECT_EQ(events.events[0].focusAction.action, GameEventFocusActionType::OpenPlayerWindow);
    EXPECT_EQ(events.events[0].focusAction.playerIndex, 1);
    const PlayerAlliance::AllianceStatus& trade = Alliance(1).PerPlayer()[0].statuses[static_cast<int32_t>(Trade)];
    EXPECT_EQ(trade.lastBrokenAllianceTime, -1.0f);
    // Player 0 accepting trade: the agreement is formed.
    events.events.clear();
    Alliance(0).SetAllianceStatus(1, Trade, true);
    Alliance(1).SetAllianceStatus(0, Trade, false);
    Alliance(1).SetAllianceStatus(0, Trade, true);
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"AllianceOtherBroken: Player1 ends trade.",
                                                        "AllianceOtherFormed: Player1 and we keep trade."}));
    EXPECT_EQ(scenario.World().Players().GetLocalAllianceOfferState(1, Trade), 0);
    EXPECT_EQ(scenario.World().Players().GetLocalAllianceOfferState(1, CeaseFire), 1);
}

TEST(PlayerAlliance, PlayersOfOneTeamStartWithEveryAgreement)
{
    GalaxyScenario scenario;
    scenario.LoadStrings();
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, 4},
                           {1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, 4},
                           {2, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, 5}});
    for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind) {
        const auto type = static_cast<AllianceType>(kind);
        EXPECT_TRUE(scenario.PlayerAt(0).alliance.HasMutualAlliance(1, type, false)) << kind;
        EXPECT_FALSE(scenario.PlayerAt(0).alliance.HasMutualAlliance(2, type, false)) << kind;
    }
}

} // namespace
} // namespace Tarv
