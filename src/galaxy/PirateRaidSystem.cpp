/*
 * Runs the pirate raid cycle as a small state machine: wait, warn, wait a drawn delay, launch,
 * wait again. Update drives it and calls ChooseTarget first, so the target is checked and
 * refreshed before Warn or Launch uses it. Launch pairs the target's planets with the cheapest
 * pirate bases, draws one pair and hands it to SendFleet, which turns ComputeStrength into a ship
 * budget and a fleet composition. The steps share currentTargetPlayer, which has to stay set until
 * Launch returns. Draws come from the synchronised random stream, so their number and order are
 * part of the simulation's behaviour.
 */
#include "galaxy/PirateRaidSystem.h"

#include "archive/ArchiveFields.h"
#include "archive/SavedRange.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/EntityReferences.h"
#include "facets/PlayerMiscStat.h"
#include "facets/PlayerQueries.h"
#include "facets/ResearchEnums.h"
#include "facets/combat/IAttacker.h"
#include "facets/constants/PirateRaidDef.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IMissionKinds.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "foundation/containers/FixedVector.h"
#include "galaxy/Galaxy.h"
#include "galaxy/ShipSpawner.h"
#include "media/sound/MusicSystem.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tarv {

namespace {

// One of count items by the next draw, clamped to the last.
int32_t DrawRaidIndex(int32_t count)
{
    // The cast rounds down, so with count 3 a draw of 0.7 gives 2.1 and index 2. The clamp covers
    // a product that reaches count itself. Callers pass at least 1, since a count of 0 would give
    // -1.
    return std::min(static_cast<int32_t>(GetCore().SynchronisedRandom().NextFloat() * static_cast<float>(count)),
                    count - 1);
}

} // namespace

PirateRaidSystem::PirateRaidSystem(Galaxy& galaxy, const PirateRaidDef& definition)
    : galaxy_(galaxy), definition_(definition)
{
}

// One field list serves loading, saving and the checksum, so a field added here enters all three.
template <class Fields>
void PirateRaidSystem::ArchiveFields(Fields& fields)
{
    fields.IntOrInvalid(u"state", state);
    fields(u"finishWaitingTime", finishWaitingTime);
    fields(u"totalWaitingTime", totalWaitingTime);
    // Pointers from before the load are dropped first, so none of them can stay behind among the
    // loaded ones.
    if constexpr (Fields::kReading) {
        currentTargetPlayer = nullptr;
        currentRaidMissions.Clear();
    }
    ArchiveEntityReference(fields, u"currentTargetPlayer", currentTargetPlayer);
    ArchiveEntityReferences(fields, u"currentRaidMissions", currentRaidMissions);
    // Numbers can be checked at once, but the references have to wait for FinishLoad.
    if constexpr (Fields::kReading)
        KeepSavedValuesSound();
}

void PirateRaidSystem::KeepSavedValuesSound()
{
    // In kNone Update neither warns nor launches, though ChooseTarget still keeps a target.
    if (state < kNone || state > kWarned) {
        ReportError(u"PirateRaidSystem: the saved \"state\" %d is none of 0, 1 and 2; it reads -1\n", state);
        state = kNone;
    }
    // A NaN would make every "finishWaitingTime < now" test false and the wait would never end.
    // With 0 the test holds as soon as the clock is above 0.
    KeepSavedFloatFinite(u"PirateRaidSystem", u"finishWaitingTime", finishWaitingTime, 0.0f);
    KeepSavedFloatFinite(u"PirateRaidSystem", u"totalWaitingTime", totalWaitingTime, 0.0f);
}

void PirateRaidSystem::FinishLoad()
{
    // Launch and SendFleet dereference the target's player facet without a test, so an entity that
    // has none may not stay as target.
    if (currentTargetPlayer && !GetPlayerFacet(currentTargetPlayer))
        currentTargetPlayer = nullptr;
    // The list is rebuilt rather than edited in place, which keeps the saved order while dropping
    // nulls, other entities and repeats.
    EntityList missions;
    for (Entity* mission : currentRaidMissions) {
        if (mission && mission->GetIMissionRaid() && !missions.Contains(mission))
            missions.PushBack(mission);
    }
    currentRaidMissions.Swap(missions);
}

void PirateRaidSystem::Start()
{
    state = kWaitingToWarn;
    // finishWaitingTime is a moment on the game clock, while totalWaitingTime is the length of the
    // wait. With the clock at 5 and a first wait of 600 they become 605 and 600.
    finishWaitingTime = GetGameTimeFloat() + definition_.firstWarningTime;
    totalWaitingTime = definition_.firstWarningTime;
    currentTargetPlayer = nullptr;
}

// Gives the pirate player while raids can happen, else null. A result that is not null has a
// player facet and at least one planet, and FindRaidBase relies on that facet.
Entity* PirateRaidSystem::ActivePirates() const
{
    Entity* pirates = galaxy_.Players().FindPirateRaiderPlayer();
    const PlayerFacet* facet = GetPlayerFacet(pirates);
    const bool active = galaxy_.gameOptions.arePiratesActive && facet && !facet->entities.ownedPlanets.IsEmpty();
    return active ? pirates : nullptr;
}

void PirateRaidSystem::Update()
{
    Entity* pirates = ActivePirates();
    // Update itself has no step out of kIdle: once the pirates drop out, raids stay off until
    // Start or a load sets another state.
    if (!pirates) {
        state = kIdle;
        currentTargetPlayer = nullptr;
        return;
    }
    ChooseTarget();
    const float now = GetGameTimeFloat();
    // Without a target the finished wait simply stays finished, and the warning goes out at the
    // first Update that has one.
    if (state == kWaitingToWarn && finishWaitingTime < now && currentTargetPlayer) {
        Warn(*pirates);
        state = kWarned;
        const float draw = GetCore().SynchronisedRandom().NextFloat();
        const float minTime = definition_.minSendRaidTime;
        // With a minimum of 60, a maximum of 180 and a draw of 0.25 the fleet leaves 90 after the
        // warning. As the new time is not before now, the launch test below fails in this same
        // call.
        finishWaitingTime = now + (minTime + draw * (definition_.maxSendRaidTime - minTime));
    }
    if (state == kWarned && finishWaitingTime < now) {
        // ChooseTarget also runs in kWarned, so the player raided can differ from the one warned
        // about. If the target is lost and nobody replaces it, no fleet leaves and the cycle
        // starts over.
        if (currentTargetPlayer) {
            Launch(*pirates);
            // Cleared so that the next round picks its target afresh, without having to beat the
            // bounty of the player just raided.
            currentTargetPlayer = nullptr;
        }
        state = kWaitingToWarn;
        finishWaitingTime = now + definition_.normalWarningTime;
        totalWaitingTime = definition_.normalWarningTime;
    }
}

bool PirateRaidSystem::IsValidTarget(const Entity& player) const
{
    const PlayerFacet* facet = GetPlayerFacet(&player);
    return facet && !facet->IsOutOfGame() &&
           (!IsNormalPlayerIndex(facet->index) || galaxy_.Players().IsSlotOccupied(facet->index));
}

void PirateRaidSystem::ChooseTarget()
{
    if (state == kIdle)
        return;
    if (currentTargetPlayer && !IsValidTarget(*currentTargetPlayer))
        currentTargetPlayer = nullptr;
    const PlayerSystem& players = galaxy_.Players();
    // The -1 lets a player with a bounty of 0 qualify while there is no target.
    const float current =
        currentTargetPlayer ? players.GetTotalBountyOnPlayer(GetPlayerIndexOf(currentTargetPlayer), false) : -1.0f;
    float best = -1.0f;
    FixedVector<Entity*, kNormalPlayerCount> richest;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        Entity* player = players.GetNormalPlayer(slot);
        if (!player || !IsValidTarget(*player))
            continue;
        const float bounty = players.GetTotalBountyOnPlayer(slot, false);
        // Written as a negation so that a NaN bounty is refused as well. The present target cannot
        // beat its own bounty and so drops out here.
        if (!(bounty > current))
            continue;
        // With no target and bounties 0, 500, 500 and 200, slot 0 enters first, slot 1 clears the
        // list, slot 2 joins it and slot 3 is passed over. The draw is then between slots 1 and 2.
        if (bounty == best) {
            richest.PushBack(player);
        } else if (bounty > best) {
            richest.Clear();
            richest.PushBack(player);
            best = bounty;
        }
    }
    // When nobody beats the present target, it stays and no random number is used up.
    if (!richest.IsEmpty())
        currentTargetPlayer = richest[DrawRaidIndex(richest.Count())];
}

// x holds the share of the planets, y that of the cargo ships and z that of the bounties. The
// callers here use their sum.
Vector3 PirateRaidSystem::ComputeStrength() const
{
    const PlayerSystem& players = galaxy_.Players();
    Vector3 strength;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* player = GetPlayerFacet(players.GetNormalPlayer(slot));
        if (player) {
            const auto planets = static_cast<float>(player->entities.ownedPlanets.Count());
            strength.x += planets * definition_.strengthPerOwnedPlanet;
        }
        strength.z += players.GetTotalBountyOnPlayer(slot, false) * definition_.strengthPerBounty;
    }
    strength.y = static_cast<float>(galaxy_.CargoShips().Count()) * definition_.strengthPerCargoShip;
    // The test avoids a division by zero when no player is left in the game.
    if (const int32_t stillIn = players.CountPlayersStillInGame(); stillIn > 0) {
        const auto count = static_cast<float>(stillIn);
        strength = Vector3{strength.x / count, strength.y / count, strength.z / count};
    }
    // Scaling keeps the proportions: 0.8, 0.4 and 0.8 sum to 2 and become 0.4, 0.2 and 0.4. The
    // cap of 1 keeps SendFleet's interpolation from passing maxSupply.
    if (const float sum = strength.x + strength.y + strength.z; sum > 1.0f) {
        const float scale = 1.0f / sum;
        strength = Vector3{strength.x * scale, strength.y * scale, strength.z * scale};
    }
    return strength;
}

int32_t PirateRaidSystem::GetStrengthTier(const Vector3& strength) const
{
    // Counting stops at the first threshold not reached, so the thresholds have to ascend. With 0,
    // 0.2 and 0.4 first, a sum of 0.3 passes two and gives tier 1. A sum below the first threshold
    // also gives tier 0.
    const float sum = strength.x + strength.y + strength.z;
    int32_t passed = 0;
    while (passed < PirateRaidDef::kStrengthTierCount && sum >= definition_.raidStrengthThresholds[passed])
        ++passed;
    return std::max(passed - 1, 0);
}

float PirateRaidSystem::GetTimeToNextWarning() const
{
    // The clamp matters when the wait has run out but Update has not yet warned, for instance
    // because there is no target.
    return state == kWaitingToWarn ? std::max(finishWaitingTime - GetGameTimeFloat(), 0.0f) : 0.0f;
}

bool PirateRaidSystem::IsPlayerRaided(int32_t playerIndex) const
{
    // The missions are asked rather than currentTargetPlayer, which Update clears after a launch
    // while the fleet is still under way.
    return std::any_of(currentRaidMissions.begin(), currentRaidMissions.end(), [playerIndex](const Entity* mission) {
        const IMissionRaid* raid = mission ? mission->GetIMissionRaid() : nullptr;
        return raid && raid->targetPlayerIndex == playerIndex;
    });
}

void PirateRaidSystem::PostRaidEvent(GameEventType type, std::u16string_view title, std::u16string_view localDetails,
                                     std::u16string_view otherDetails) const
{
    // Reads currentTargetPlayer, so callers have to post before the target is cleared.
    const PlayerFacet* target = GetPlayerFacet(currentTargetPlayer);
    const bool local = target && target->index == galaxy_.Players().localPlayerIndex;
    const GameEvent::Text heading = FormatGameMessage(title);
    const GameEvent::Text details =
        local ? FormatGameMessage(localDetails) : FormatGameMessage(otherDetails, target ? target->name.View() : u"");
    PostGameEvent(GameEvent::ConstructWithTwoStringsAndFocusAction(details.View(), type, heading.View(),
                                                                   GameEventFocusActionType::OpenPirateWindow, -1,
                                                                   ResearchField::Invalid));
}

void PirateRaidSystem::Warn(const Entity& pirates)
{
    PostRaidEvent(GameEventType::PirateRaidImminent, u"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT",
                  u"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS_ACTIVEPLAYER",
                  u"IDS_GAMEMESSAGE_PIRATERAIDIMMINENT_DETAILS");
    // The theme follows the pirates' index, not the target's.
    GetMusicSystem().PickPlayerRaceTheme(GetPlayerIndexOf(&pirates));
    galaxy_.Players().OnPirateRaidNotice();
}

Entity* PirateRaidSystem::FindRaidBase(Entity& pirates, Entity& planet) const
{
    Entity* base = nullptr;
    // This start value is not compared with anything, because the first base found is taken
    // without looking at cheapest.
    float cheapest = 0.0f;
    for (Entity* candidate : GetPlayerFacet(&pirates)->entities.ownedPlanets) {
        if (!candidate || !candidate->GetIOrbitBody() || !planet.GetIOrbitBody())
            continue;
        OrbitBodyFindPathRequest request;
        request.start = candidate;
        request.goal = &planet;
        request.player = &pirates;
        request.costModel = OrbitBodyFindPathRequest::kTravelTime;
        // Routes may lead through bodies the pirates have not explored.
        request.checkExplored = false;
        if (galaxy_.PathFinder().FindPathUncached(nullptr, request) != OrbitBodyFindPathRequest::kFound)
            continue;
        // The goal's search record holds the route's cost until the next
        // search.
        const float cost = planet.GetIOrbitBody()->pathNode.costSoFar;
        // The strict comparison lets the earlier planet win a tie: costs of 40, 25 and 25 give the
        // second one.
        if (!base || cost < cheapest) {
            base = candidate;
            cheapest = cost;
        }
    }
    return base;
}

void PirateRaidSystem::Launch(Entity& pirates)
{
    struct Raid {
        Entity* planet;
        Entity* base;
    };
    PlayerFacet& target = *GetPlayerFacet(currentTargetPlayer);
    std::vector<Raid> raids;
    // Runs one path search for each pairing of a target planet with a pirate planet, so the work
    // grows with the product of both counts.
    for (Entity* planet : target.entities.ownedPlanets) {
        if (Entity* base = planet ? FindRaidBase(pirates, *planet) : nullptr)
            raids.push_back({planet, base});
    }
    // Leaving before the event and the statistic means that a raid without a route is neither
    // announced nor counted.
    if (raids.empty())
        return;
    // The draw is even among the reachable planets. Route cost decides the base for a planet, not
    // which planet is attacked.
    const Raid raid = raids[static_cast<size_t>(DrawRaidIndex(static_cast<int32_t>(raids.size())))];
    PostRaidEvent(GameEventType::PirateRaidLaunched, u"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED",
                  u"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS_ACTIVEPLAYER",
                  u"IDS_GAMEMESSAGE_PIRATERAIDLAUNCHED_DETAILS");
    target.AddMiscStat(static_cast<int32_t>(PlayerMiscStat::ChosenAsPirateAttackTarget), 1.0f);
    SendFleet(pirates, *raid.planet, *raid.base);
}

void PirateRaidSystem::SendFleet(Entity& pirates, Entity& planet, Entity& base)
{
    const PlayerFacet& target = *GetPlayerFacet(currentTargetPlayer);
    const Vector3 strength = ComputeStrength();
    const float sum = strength.x + strength.y + strength.z;
    // With supplies from 10 to 50 a strength of 0.5 gives 30. A research modifier of -0.2 makes
    // the share 0.8, so the fleet's points are drawn between 24 and 30.
    const float supply = definition_.minSupply + sum * (definition_.maxSupply - definition_.minSupply);
    const float share = std::max(
        0.0f, 1.0f + target.GetResearchFloatModifier(ResearchFloatModifier::PirateStrengthAgainstYouAdjustment));
    ShipSpawnRequest request;
    request.at = &base;
    request.playerIndex = GetPlayerIndexOf(&pirates);
    request.minPoints = share * supply;
    request.maxPoints = supply;
    request.scale = 1.0f;
    request.travelTime = definition_.arrivalDelayTime;
    request.hyperspaceSpawnType = HyperspaceSpawnType::PirateRaid;
    EntityList ships;
    ShipSpawner::Spawn(galaxy_, definition_.raidCompositions[GetStrengthTier(strength)], &ships, request);
    Entity* mission = GetMissionPlanner().CreateRaidMission(request.playerIndex, &planet, &base);
    IMission* facet = mission ? mission->GetIMission() : nullptr;
    if (!facet)
        return;
    // Missions stay listed until OnEntityRemoved takes them out, so several raids can be under way
    // at once.
    currentRaidMissions.PushBack(mission);
    for (Entity* ship : ships) {
        facet->AddToRoster(*ship);
        if (IAttacker* attacker = ship->GetIAttacker())
            attacker->autoAttackRange = AutoAttackRangeType::GravityWell;
    }
}

int32_t PirateRaidSystem::ComputeChecksum() const
{
    // The cast is needed because ArchiveFields also serves loading and is therefore not const.
    return SumOfFields([this](SumFields& fields) { const_cast<PirateRaidSystem*>(this)->ArchiveFields(fields); });
}

void PirateRaidSystem::DebugPrintRaidCount(DebugTextRender::StringList& lines) const
{
    DebugTextRender::Print(lines, u"CurrentRaidCount : %d", currentRaidMissions.Count());
}

void PirateRaidSystem::OnEntityRemoved(const Entity& entity)
{
    // Both the list and the target are raw pointers and would dangle if the entity stayed in them.
    currentRaidMissions.EraseValue(const_cast<Entity*>(&entity));
    if (currentTargetPlayer == &entity)
        currentTargetPlayer = nullptr;
}

TARV_ARCHIVE_FIELDS_READ_WRITE(PirateRaidSystem)

} // namespace Tarv
