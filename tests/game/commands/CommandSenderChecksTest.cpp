// What a peer's command names is checked where it runs: another player's
// unit, planet or ability, a dead or unknown entity, a rally point at what
// is no place, a negative or NaN
// amount, a player out of range and a definition the sender may not build
// change nothing. Each command comes through the bit stream's decoder as a
// peer's would (the values the decoder refuses go no further) and runs
// from player 0 in a galaxy where player 0 owns a terran planet and a
// cruiser, and player 1 a cruiser; the galaxy's full checksum is the same
// after it as before.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IAbilityContainer.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTesting.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/commands/UnitSettingCommands.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// Builds one small started galaxy that the whole table of cases shares. A refused command leaves
// nothing behind, so the cases can follow one another without a reset. Each is judged by the
// checksum taken just before and just after it, and by both players' credits, which must stay at
// the 3000 they are given here. Anything added to the constructor has to be placed and flushed
// before the galaxy starts, or it would blur what a case is measured against.
class CommandSenderChecks : public testing::Test {
protected:
    CommandSenderChecks()
    {
        scenario.LoadStrings();
        // The credits of 3000 are the figure the loop compares with after each case, so the two
        // must be changed together.
        scenario.PlaceRivals(Price(3000.0f, 1000.0f, 1000.0f));
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        own = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, -8000.0f}, 0);
        rival = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, 8000.0f}, 1);
        // This ship belonged to player 0. A command naming it later can thus be turned down only
        // because the ship is gone, not because it was another player's.
        Entity* lost = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 4000.0f, 0.0f}, 0);
        scenario.Flush();
        // The id is copied while the ship still exists. After the removal is flushed the pointer
        // is not used again, and the id names nothing in the galaxy.
        deadID = lost->id;
        scenario.World().QueueEntityRemoval(lost);
        scenario.Flush();
        scenario.World().Start();
    }

    // Worked out anew from the galaxy's present state on each call, so a change must be flushed
    // before it is asked for.
    int32_t Sum() { return scenario.World().ComputeChecksum(true); }

    GalaxyScenario scenario;
    Entity* planet = nullptr;
    Entity* own = nullptr;
    Entity* rival = nullptr;
    int32_t deadID = -1;
};

CommandIdList OneId(int32_t id)
{
    CommandIdList ids;
    ids.PushBack(id);
    return ids;
}

// Puts off building the command until the loop asks for it. The fill function is captured by
// value, as the argument is gone by the time the returned function is called. T has to be named by
// the caller, for a lambda does not let it be deduced.
template <class T>
std::function<std::unique_ptr<Command>()> Filled(std::function<void(T&)> fill)
{
    return [fill] {
        auto command = std::make_unique<T>();
        fill(*command);
        return command;
    };
}

// The table is only data: each entry holds a label and a function that makes one command, and the
// loop below does the work. Most entries are in order but for one thing, so that a refusal points
// at one check. A new case should keep to that, or another check may refuse it first and hide the
// one meant.
TEST_F(CommandSenderChecks, WhatThePlayerMayNotNameChangesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int32_t mine = own->id;
    const int32_t theirs = rival->id;
    const int32_t dead = deadID;
    const int32_t home = planet->id;
    // Needs the rival cruiser to have at least one ability. The id is that of the ability's own
    // entity, not of the ship carrying it.
    const int32_t theirAbility = rival->GetIAbilityContainer()->GetAbility(0)->id;
    // A player is an entity with an id as well, so this id can be found in the galaxy and yet is
    // no place to gather at.
    const int32_t player = scenario.World().Players().GetPlayer(1)->id;
    const struct {
        const char* what;
        std::function<std::unique_ptr<Command>()> make;
    } cases[] = {
        // Another player's things.
        {"another player's range", Filled<ChangeAutoAttackRangeCommand>([=](auto& c) { c.entityIDs = OneId(theirs); })},
        {"another player's switch", Filled<ToggleAutoAttackCommand>([=](auto& c) { c.entityIDs = OneId(theirs); })},
        {"another player's fleet", Filled<CreateFleetCommand>([=](auto& c) {
             c.leaderID = theirs;
             c.shipIDs = OneId(theirs);
         })},
        {"another player's ability", Filled<SetAbilityAutoCastCommand>([=](auto& c) {
             c.abilityEntityIDs = OneId(theirAbility);
             c.isAutoCastEnabled = true;
         })},
        {"another player's ship uses its ability", Filled<SetCapitalShipUseAbilityCommand>([=](auto& c) {
             c.targetterID = theirs;
             c.targetID = theirs;
             c.abilityType = EntityDefName(u"AbilityShield");
         })},
        {"another player's ability level", Filled<IncreaseCapitalAbilityLevelCommand>([=](auto& c) {
             c.capitalShipID = theirs;
             c.abilityIndex = 0;
         })},
        {"another player's bought level", Filled<ChangeCapitalShipQueuedPurchasedLevelCommand>(
                                              [=](auto& c) { c.capitalShipID = theirs; })},
        {"another player's module scrapped", Filled<AddRemovePlanetModuleCommand>([=](auto& c) {
             c.planetID = home;
             c.count = 0;
             c.removeEntityIDs = OneId(theirs);
         })},
        {"another player's market", Filled<ChangeMarketCommand>([](auto& c) {
             c.action = 3;
             c.playerIndex = 1;
             c.resource = 1;
             c.value = 100.0f;
         })},
        {"another player's ping", Filled<PingCommand>([=](auto& c) {
             c.playerID = 1;
             c.entityID = home;
         })},
        // Dead and unknown entities.
        {"a dead ship's range", Filled<ChangeAutoAttackRangeCommand>([=](auto& c) { c.entityIDs = OneId(dead); })},
        {"a dead fleet leader alone", Filled<CreateFleetCommand>([=](auto& c) {
             c.leaderID = dead;
             c.shipIDs = OneId(dead);
         })},
        {"an unknown builder's rally point", Filled<MoveToRallyPointCommand>([](auto& c) {
             c.shipBuilderID = 99999;
             c.rallySettingPlayerIndex = 0;
         })},
        // What is no place.
        {"a rally point at a player", Filled<MoveToRallyPointCommand>([=](auto& c) {
             c.shipBuilderID = home;
             c.rallySettingPlayerIndex = 0;
             c.targetID = player;
         })},
        {"a rally point beside an ability", Filled<MoveToRallyPointCommand>([=](auto& c) {
             c.shipBuilderID = home;
             c.rallySettingPlayerIndex = 0;
             c.targetID = theirAbility;
             c.useTargetOffset = true;
         })},
        {"an unknown user", Filled<SetCapitalShipUseAbilityCommand>([](auto& c) {
             c.targetterID = 99999;
             c.abilityType = EntityDefName(u"AbilityShield");
         })},
        {"a dead ship's squads", Filled<ChangeSquadRequestCommand>([=](auto& c) {
             c.squadOwnerIDs = OneId(dead);
             c.squadTypeIndex = 0;
             c.delta = 1;
         })},
        // Negative and NaN amounts.
        {"a negative gift", Filled<TradeResourceCommand>([](auto& c) {
             c.traderPlayerIndex = 0;
             c.tradeePlayerIndex = 1;
             c.resource = 0;
             c.delta = -500.0f;
         })},
        {"a negative bounty", Filled<ChangePlayerBountyCommand>([](auto& c) {
             c.playerChangingBounty = 0;
             c.bountyPlayerIndex = 1;
             c.delta = -500.0f;
         })},
        {"a negative sale", Filled<ChangeMarketCommand>([](auto& c) {
             c.action = 2;
             c.playerIndex = 0;
             c.resource = 1;
             c.value = -100.0f;
         })},
        {"a negative purchase", Filled<ChangeMarketCommand>([](auto& c) {
             c.action = 3;
             c.playerIndex = 0;
             c.resource = 2;
             c.value = -100.0f;
         })},
        {"a NaN purchase", Filled<ChangeMarketCommand>([nan](auto& c) {
             c.action = 3;
             c.playerIndex = 0;
             c.resource = 1;
             c.value = nan;
         })},
        {"a NaN bounty", Filled<ChangePlayerBountyCommand>([nan](auto& c) {
             c.playerChangingBounty = 0;
             c.bountyPlayerIndex = 1;
             c.delta = nan;
         })},
        {"a NaN ability offset", Filled<SetCapitalShipUseAbilityCommand>([=](auto& c) {
             c.targetterID = mine;
             c.targetID = home;
             c.abilityType = EntityDefName(u"AbilityShield");
             c.offset.x = nan;
         })},
        // Players out of range.
        {"a market of player 10", Filled<ChangeMarketCommand>([](auto& c) {
             c.action = 3;
             c.playerIndex = 10;
             c.resource = 1;
             c.value = 100.0f;
         })},
        {"a rally point of player 12", Filled<MoveToRallyPointCommand>([=](auto& c) {
             c.shipBuilderID = home;
             c.rallySettingPlayerIndex = 12;
         })},
        {"a request to player 11", Filled<PingAllyRequestCommand>([=](auto& c) {
             c.requesteePlayerID = 11;
             c.requesterPlayerID = 0;
             c.requestType = 0;
             c.targetEntityID = home;
         })},
        {"a ship for player -3", Filled<AddCapitalShipRequestCommand>([=](auto& c) {
             c.shipBuilderID = home;
             c.requestingPlayerIndex = -3;
             c.shipType = EntityDefName(u"CapitalShipCruiser");
         })},
        // Definitions the player may not build.
        {"a ship as a module", Filled<AddRemovePlanetModuleCommand>([=](auto& c) {
             c.planetID = home;
             c.moduleType = EntityDefName(u"CapitalShipCruiser");
             c.count = 2;
             c.assignPositions = true;
         })},
        {"a planet as a capital ship", Filled<AddCapitalShipRequestCommand>([=](auto& c) {
             c.shipBuilderID = home;
             c.requestingPlayerIndex = 0;
             c.shipType = EntityDefName(u"PlanetTerran");
         })},
        {"a ship as research", Filled<AddResearchUpgradeCommand>([](auto& c) {
             c.playerIndex = 0;
             c.researchSubjectType = EntityDefName(u"CapitalShipCruiser");
         })},
    };
    const TestKit::ReportCapture reports;
    for (const auto& c : cases) {
        // The cases fail at the same few lines, so the label is what tells them apart in the
        // output.
        SCOPED_TRACE(c.what);
        // Taken afresh for each case, so a case that does change the galaxy does not make the
        // checksums of the later ones fail too.
        const int32_t before = Sum();
        const std::unique_ptr<Command> made = c.make();
        // Null means the decoder refused the command. Nothing is run then, but the checks below
        // are still made and must hold.
        if (const std::unique_ptr<Command> read = TestKit::ThroughBitStream(*made)) {
            // Set after decoding, so it replaces whatever sender the stream may have carried.
            read->senderPlayerIndex = 0;
            read->Execute(&scenario.World());
            // Brings queued changes into the galaxy, so that a wrongly accepted command shows in
            // the sum below and not in the next case.
            scenario.Flush();
        }
        EXPECT_EQ(Sum(), before);
        // An exact comparison is right for an amount nothing should touch. It would also fail on
        // NaN, which equals no number.
        EXPECT_EQ(scenario.PlayerAt(0).economy.credits.value, 3000.0f);
        EXPECT_EQ(scenario.PlayerAt(1).economy.credits.value, 3000.0f);
    }
    // The same command on the player's own cruiser does change the sum.
    const int32_t before = Sum();
    // Without this the table could pass with a checksum that notices nothing. It is the first
    // case's command with the owner's ship in place of the rival's, and it comes last because it
    // really alters the galaxy.
    ChangeAutoAttackRangeCommand change;
    change.entityIDs = OneId(mine);
    change.senderPlayerIndex = 0;
    change.Execute(&scenario.World());
    EXPECT_NE(Sum(), before);
}

} // namespace
} // namespace Tarv
