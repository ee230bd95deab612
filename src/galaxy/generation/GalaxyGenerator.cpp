/*
 * Builds a galaxy from a scenario and the lobby's setup. The scenario is loaded or randomized,
 * players are created, then each star with its planets, lanes and items, and last the lanes
 * between stars, the heights, bonuses and artifacts. Players come first because planets look up
 * their owners among them, and heights come late because they need the radius measured for each
 * finished system. Chance comes from one synchronised random stream, so the number and order of
 * draws are part of the result. Pending adds are flushed between steps, before later steps walk
 * the galaxy's entity lists.
 */
#include "galaxy/generation/GalaxyGenerator.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/AllianceType.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/IPlanetBonusDefinition.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IStar.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IName.h"
#include "facets/presentation/IRender.h"
#include "files/StringSystem.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/RandomDraws.h"
#include "foundation/math/FloatMath.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxyNamesCallback.h"
#include "galaxy/generation/GalaxyPlanetItems.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "galaxy/scenario/GalaxyScenarioText.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerAIQueries.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tarv {

namespace {

constexpr int32_t kSlotCount = PlayerSetup::kSlotCount;
// Phase lanes and wormholes are both created from this one definition; the link's type field tells
// them apart.
constexpr std::u16string_view kConnectionDefinition = u"PlanetConnection";

// Team numbers index arrays of kSlotCount entries, so this check comes before such accesses. A
// number outside the range, such as -1, counts as no team.
bool IsTeamIndex(int32_t team)
{
    return team >= 0 && team < kSlotCount;
}

// A draw of 0 to 9.
int32_t DrawTenth(RandomStream& random)
{
    // A draw of 0.57 gives 5.7, truncated to 5. The cap keeps the result at 9 even for a draw of
    // 1.0.
    return std::min(TruncateToInt(static_cast<float>(static_cast<double>(random.NextFloat()) * 10.0)), 9);
}

// The product as a float, rounded to the nearest integer, ties to even;
// none where a scenario's density is not a number.
int32_t RoundedCount(int32_t count, float density)
{
    const float product = static_cast<float>(count) * density;
    // Tested before the clamp, which would pass a NaN through to an integer cast that has no
    // defined result.
    if (std::isnan(product))
        return 0;
    // The clamp to 0..count lets callers take this many different planets from a list of count
    // without emptying it too soon. With 10 planets, a density of 0.25 gives 2.5, rounded to 2,
    // and 0.75 gives 7.5, rounded to 8.
    return static_cast<int32_t>(std::clamp(std::nearbyint(static_cast<double>(product)), 0.0,
                                           static_cast<double>(count)));
}

// Shifts the entity and all its descendants by the same offset, so a moved star takes its planets
// along and the distances within its system stay the same. Entities without a modifiable spatial
// facet are passed over.
void MoveWithChildren(Entity& entity, const Vector3& offset)
{
    EntityList moved;
    moved.PushBack(&entity);
    if (const IParent* parent = entity.GetIParent())
        parent->CollectDescendants(moved, true);
    for (Entity* each : moved) {
        if (ISpatialModification* spatial = each->GetISpatialModification()) {
            GalaxyPosition& position = spatial->GetModifiableBasis().position;
            position.Add(offset);
            position.Normalize();
        }
    }
}

// Dereferences the spatial facet without a test, so the caller must know that the entity has one.
const GalaxyBasis& BasisOf(const Entity& entity)
{
    return entity.GetISpatial()->GetBasis();
}

// Null when the entity is no planet or has no upgrades, so callers need to test only this result.
PlanetUpgradePath* PathOf(Entity& planet, PlanetUpgradePathType type)
{
    IPlanet* facet = planet.GetIPlanet();
    PlanetUpgrade* upgrade = facet ? facet->GetPlanetUpgrade() : nullptr;
    return upgrade ? &upgrade->GetPath(type) : nullptr;
}

// A missing path reads as stage 0, which lets BonusCandidates treat a planet without upgrades as
// no one's home.
int32_t StageOf(Entity& planet, PlanetUpgradePathType type)
{
    const PlanetUpgradePath* path = PathOf(planet, type);
    return path ? path->currentStage : 0;
}

// The planets that may take bonuses and artifacts: colonisable, and no one's
// home.
std::vector<Entity*> BonusCandidates(const EntityList& planets)
{
    std::vector<Entity*> candidates;
    for (Entity* planet : planets) {
        IPlanet* facet = planet->GetIPlanet();
        // The Home stage is read as it stands now, so the list is right only after the planets
        // have been created and given their start levels.
        if (facet && facet->IsColonizable() && StageOf(*planet, PlanetUpgradePathType::Home) == 0)
            candidates.push_back(planet);
    }
    return candidates;
}

// Draws without replacement: the planet leaves the list, so later calls on the same list can't
// pick it again. The list must not be empty. Erasing keeps the order of the rest, on which the
// meaning of later draws depends.
Entity* TakeRandom(std::vector<Entity*>& planets, RandomStream& random)
{
    const int32_t index = random.RandomIndex(static_cast<int32_t>(planets.size()));
    Entity* taken = planets[static_cast<size_t>(index)];
    planets.erase(planets.begin() + index);
    return taken;
}

// Reads the effect from the definition's prototype, so a bonus can be judged before one is
// created. A missing prototype, facet or definition counts as 0, meaning no change to the gravity
// well.
float GravityWellOf(const EntityDefName& name)
{
    EntityDefName lookup = name;
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype = definitions ? definitions->GetPrototypeEntity(lookup, -1) : nullptr;
    const IPlanetBonus* bonus = prototype ? prototype->GetIPlanetBonus() : nullptr;
    return bonus && bonus->GetDefinition() ? bonus->GetDefinition()->GetFloatBonus(PlanetBonusFloatType::GravityWellRadiusPerc)
                                           : 0.0f;
}

} // namespace

// Adding, dropping or reordering a draw on this stream changes what is generated after it, even in
// steps that look unrelated.
GalaxyGenerator::GalaxyGenerator(Galaxy& galaxy, const GalaxySetup& setup)
    : galaxy_(galaxy), setup_(setup), definition_(GetGalaxyScenarioDef()), random_(GetCore().SynchronisedRandom()),
      scenario_(&definition_)
{
}

bool GalaxyGenerator::IsQuickStart() const
{
    return setup_.gameOptions.useQuickStart;
}

void GalaxyGenerator::Run()
{
    LoadScenario();
    AddPlayersOfTheDefinition();
    // Comes after the definition's players are added, so the randomizer works on a scenario that
    // already contains them.
    if (scenario_.useRandomGenerator) {
        GalaxyScenarioRandomizer(random_, scenario_.randomizerParams)
            .Run(scenario_, galaxy_.Players().CountOccupiedSlots());
    }
    CreatePlayers();
    CreateStars();
    CreateInterStarConnections();
    // Needs the system radii that CreateStars stored, and must precede the render bases and the
    // galaxy's centre, which are taken from the final positions.
    RandomizeHeights();
    PlaceBonusesAndArtifacts();
    FinishRenderBases();
    galaxy_.ComputeCenterAndSpatialRadius();
    galaxy_.FlushPendingAdds();
    galaxy_.FlushPendingRemovals();
}

void GalaxyGenerator::LoadScenario()
{
    // A random scenario reads no file; it brings only the randomizer's setup, on which the
    // randomizer step in Run then builds.
    if (setup_.useRandomScenario) {
        scenario_.CopyRandomizerSetup(setup_.randomScenario);
        return;
    }
    // A failed load is reported but doesn't stop generation: the players are still created, so the
    // game has its slots filled.
    if (!Tarv::GalaxyScenario::LoadByFileName(setup_.scenarioFileLocation, scenario_, setup_.scenarioFileName.View()))
        ReportError(u"GalaxyGenerator: the scenario '%s' (location %d) could not be read; the galaxy is empty.\n",
                    setup_.scenarioFileName.View(), setup_.scenarioFileLocation);
}

void GalaxyGenerator::AddPlayersOfTheDefinition()
{
    // Drawn before either group is added, so the choice rests on the definition and the stream
    // alone. The automatic players then go in ahead of the militia.
    const GalaxyScenarioPlayerVector militia = definition_.ChooseMilitiaPlayers(random_);
    scenario_.AddPlayers(definition_.autoAddPlayers);
    scenario_.AddPlayers(militia);
}

// --- Players -----------------------------------------------------------------------------------------

std::vector<const GalaxyScenarioPlayer*>
GalaxyGenerator::RecordsInSlotOrder(const Tarv::GalaxyScenario::NormalPlayers& normal)
{
    // The caller hands these records to the occupied slots in turn, so with enough records for
    // all, the nth entry belongs to the nth occupied slot. The entries point at the records behind
    // the argument, which must stay alive while the result is used.
    std::vector<const GalaxyScenarioPlayer*> records;
    for (const GalaxyScenarioPlayer& record : normal)
        records.push_back(&record);
    // With fixed starting positions the scenario's own order is kept and the stream is not
    // touched.
    if (!scenario_.randomizeStartingPositions)
        return records;

    // Scenario teams in order of first appearance, and the slots' teams.
    std::vector<int32_t> teamNumbers;
    std::array<std::vector<const GalaxyScenarioPlayer*>, kSlotCount> members;
    for (const GalaxyScenarioPlayer* record : records) {
        // A record of no valid team takes no part in the team matching, but it stays in the
        // unassigned list and can be drawn in the last pass.
        if (!IsTeamIndex(record->teamIndex))
            continue;
        if (std::find(teamNumbers.begin(), teamNumbers.end(), record->teamIndex) == teamNumbers.end())
            teamNumbers.push_back(record->teamIndex);
        members[static_cast<size_t>(record->teamIndex)].push_back(record);
    }
    const PlayerSetup& lobby = galaxy_.Players().GetPlayerSetup();
    std::array<int32_t, kSlotCount> slotTeamSizes{};
    for (const PlayerSetupSlot& slot : lobby.slots) {
        if (slot.IsOccupied() && IsTeamIndex(slot.teamIndex))
            ++slotTeamSizes[static_cast<size_t>(slot.teamIndex)];
    }

    // Each slot team takes the remaining scenario team nearest its size,
    // searching from a drawn place.
    std::array<int32_t, kSlotCount> matched;
    // -1 marks a lobby team that got no scenario team, either because it has no members or because
    // the scenario teams ran out.
    matched.fill(-1);
    for (int32_t team = 0; team < kSlotCount; ++team) {
        const int32_t size = slotTeamSizes[static_cast<size_t>(team)];
        if (size < 1)
            continue;
        // Drawn for each lobby team with members, even when no scenario team remains, so the
        // number of draws here depends only on the lobby.
        const int32_t start = DrawTenth(random_);
        const auto remaining = static_cast<int32_t>(teamNumbers.size());
        int32_t best = -1;
        int32_t bestDifference = 0;
        for (int32_t k = 0; k < remaining; ++k) {
            const int32_t at = (start + k) % remaining;
            const auto count = static_cast<int32_t>(members[static_cast<size_t>(teamNumbers[static_cast<size_t>(at)])].size());
            const int32_t difference = std::abs(count - size);
            // The strict comparison leaves a tie with the team met first, which is why the
            // starting place is drawn. Say a lobby team of 2 meets scenario teams of 3, 1 and 1:
            // each differs by 1, and a draw of 4 starts at 4 % 3 = 1, so the second team is taken.
            if (best == -1 || difference < bestDifference) {
                best = at;
                bestDifference = difference;
            }
        }
        if (best != -1) {
            matched[static_cast<size_t>(team)] = teamNumbers[static_cast<size_t>(best)];
            // Removed once matched, so two lobby teams can't share a scenario team.
            teamNumbers.erase(teamNumbers.begin() + best);
        }
    }

    std::array<const GalaxyScenarioPlayer*, kSlotCount> assigned{};
    std::vector<const GalaxyScenarioPlayer*> unassigned = records;
    // The record must still be in the list, as erasing the end iterator is undefined. That holds
    // because a record leaves its team and this list together, in both passes below.
    const auto take = [&unassigned](const GalaxyScenarioPlayer* record) {
        unassigned.erase(std::find(unassigned.begin(), unassigned.end(), record));
    };
    // First pass: slots whose team was matched draw a record from that scenario team. When the
    // team has more slots than records, the surplus slots wait for the second pass.
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const PlayerSetupSlot& slot = lobby.slots[i];
        if (!slot.IsOccupied() || !IsTeamIndex(slot.teamIndex) || matched[static_cast<size_t>(slot.teamIndex)] == -1)
            continue;
        std::vector<const GalaxyScenarioPlayer*>& team = members[static_cast<size_t>(matched[static_cast<size_t>(slot.teamIndex)])];
        if (team.empty())
            continue;
        // The remainder fits the draw to the team's size: a draw of 7 among 3 records picks 7 % 3
        // = 1, the second.
        const auto at = static_cast<size_t>(DrawTenth(random_)) % team.size();
        assigned[static_cast<size_t>(i)] = team[at];
        take(team[at]);
        team.erase(team.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Second pass: occupied slots still without a record, being teamless, unmatched or surplus to
    // their team, draw from whatever is left, regardless of the team a record names. It ends early
    // when the records run out.
    for (int32_t i = 0; i < kSlotCount && !unassigned.empty(); ++i) {
        if (!lobby.slots[i].IsOccupied() || assigned[static_cast<size_t>(i)])
            continue;
        const auto at = static_cast<size_t>(DrawTenth(random_)) % unassigned.size();
        assigned[static_cast<size_t>(i)] = unassigned[at];
        // Out of its team too, so no later slot takes it twice.
        for (auto& team : members)
            team.erase(std::remove(team.begin(), team.end(), unassigned[at]), team.end());
        unassigned.erase(unassigned.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Slots without a record leave no gap, because the caller moves through this list only for
    // occupied slots.
    std::vector<const GalaxyScenarioPlayer*> ordered;
    for (const GalaxyScenarioPlayer* record : assigned) {
        if (record)
            ordered.push_back(record);
    }
    return ordered;
}

// When the slot's race yields an entity that is no player, that entity is queued for removal and
// the first playable race takes its place. Null remains possible, for instance with no playable
// races defined, so the caller must test the result.
Entity* GalaxyGenerator::CreateNormalPlayer(int32_t slot)
{
    PlayerSetupSlot& lobbySlot = galaxy_.Players().Setup().slots[slot];
    Entity* player = galaxy_.CreateEntity(lobbySlot.actualRace);
    if (GetPlayerFacet(player))
        return player;
    if (player)
        galaxy_.QueueEntityRemoval(player);
    // Every slot needs its player, so that indices and the table agree.
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!definitions || definitions->PlayableRaces().IsEmpty())
        return nullptr;
    EntityDefName race = definitions->PlayableRaces()[0];
    ReportError(u"GalaxyGenerator: slot %d plays no race ('%s'); it plays '%s'.\n", slot, lobbySlot.actualRace.View(),
                race.View());
    return galaxy_.CreateEntity(race);
}

// Every slot is tried, occupied or not, but only occupied ones take a scenario record and starting
// resources. NPC players follow, and the steps after them need the complete set, because their
// tables are sized by the final player count.
void GalaxyGenerator::CreatePlayers()
{
    PlayerSystem& system = galaxy_.Players();
    const Tarv::GalaxyScenario::NormalPlayers normal = scenario_.GetNormalPlayers();
    const std::vector<const GalaxyScenarioPlayer*> records = RecordsInSlotOrder(normal);
    const GalaxyScenarioPlayer defaultRecord;
    size_t nextRecord = 0;
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const PlayerSetupSlot& slot = system.GetPlayerSetup().slots[i];
        Entity* entity = CreateNormalPlayer(i);
        PlayerFacet* player = GetPlayerFacet(entity);
        if (!player)
            continue;
        system.SetNormalPlayer(i, entity);
        const GalaxyScenarioPlayer* record = nullptr;
        // Only occupied slots use up a record, which keeps nextRecord in step with the order
        // worked out above. Once the records run out, the remaining occupied slots share the
        // default one.
        if (slot.IsOccupied())
            record = nextRecord < records.size() ? records[nextRecord++] : &defaultRecord;
        player->InitFromRace(slot.name.View(), record ? record->nameInfo.designName.View() : std::u16string_view(),
                             slot.themeIndex, slot.pictureIndex);
        // When the scenario doesn't make the first capital ship a flagship, the player starts as
        // though that ship had already been built.
        player->economy.hasBuiltFirstCapitalShip = !scenario_.isFirstCapitalShipIsFlagship;
        // An unoccupied slot keeps its player entity but gets no starting resources and no race
        // override.
        if (!record)
            continue;
        // The order must match the economy's resource indices, since the loop below passes each
        // position as the resource.
        const int32_t starting[kResourceCount] = {record->startingCredits, record->startingMetal,
                                                  record->startingCrystal};
        for (int32_t resource = 0; resource < kResourceCount; ++resource)
            player->economy.AddResource(resource, ResourceChangeContext::GainedFromGameSetup,
                                        static_cast<float>(starting[resource]));
        EntityDefName race;
        // An override that names no known player type leaves the player with the race it was
        // created with.
        if (definition_.FindPlayerType(record->overrideRaceName.View(), &race))
            player->ChangeRace(race, false);
    }
    CreateNpcPlayers();
    // Placed after both kinds of player have been added and before the steps below, which look
    // players up and ask for their count.
    system.RebuildPlayerTable();
    InitializePlayers();
    AllyTeams();
    NameComputerPlayers();
}

// A record whose race can't be found, or whose entity is no player, is reported and skipped; the
// other NPC players are still created.
void GalaxyGenerator::CreateNpcPlayers()
{
    PlayerSystem& system = galaxy_.Players();
    const GalaxyScenarioPlayerVector others = scenario_.GetOtherPlayers();
    for (const GalaxyScenarioPlayer& record : others) {
        EntityDefName race;
        Entity* entity = definition_.FindPlayerType(record.overrideRaceName.View(), &race) ? galaxy_.CreateEntity(race)
                                                                                           : nullptr;
        PlayerFacet* player = GetPlayerFacet(entity);
        if (!player) {
            if (entity)
                galaxy_.QueueEntityRemoval(entity);
            ReportError(u"Failed to create NPC player! RaceName not found.\n\nDesign Name: %s\nRace Name: %s\n",
                        record.nameInfo.designName.View(), record.overrideRaceName.View());
            continue;
        }
        system.AddNpcPlayer(entity);
        player->InitCustom(GalaxyScenarioText(record.nameInfo.inGameName.View()).View(),
                           record.nameInfo.designName.View(), record.themeGroup.View(), record.themeIndex,
                           record.pictureGroup.View(), record.pictureIndex);
        // ResolveOwner reads these two flags to keep raiders and rebels out of the militia when an
        // owner is drawn.
        player->ai.isPirateRaider = record.isRaidingPlayer;
        player->ai.isRebel = record.isInsurgentPlayer;
    }
    // Clears out the entities rejected here and in CreateNormalPlayer before InitializePlayers
    // walks the galaxy's players.
    galaxy_.FlushPendingRemovals();
}

// Must run after the last player is added, because the alliance, sensor and diplomacy tables are
// sized by the total count, and before AllyTeams, whose entries the table reset would wipe out.
void GalaxyGenerator::InitializePlayers()
{
    PlayerSystem& system = galaxy_.Players();
    const PlayerSetup& lobby = system.GetPlayerSetup();
    for (Entity* entity : galaxy_.EntitiesOfType(EntityType::Player)) {
        PlayerFacet& player = *GetPlayerFacet(entity);
        player.alliance.ResetAllianceTable(system.GetPlayerCount());
        player.research.CreateResearchSubjects();
        player.economy.ComputeHighestPrices();
        player.entities.InitShipNamePools();
        // The computer player's view of the players and the offset of its
        // style.
        player.GetSensorInfo()->SetPlayerCount(system.GetPlayerCount());
        player.ai.diplomacy.SetPlayerCount(system.GetPlayerCount());
        // The bounty planner's first bids, drawn before the style's offset
        // (a Random player draws them by the Aggressive table).
        player.ai.build.buildBountyAI.bidCount = DrawBountyBidCount(player);
        // Gives 0 to 5: a draw of 0.4 becomes 2.4 and truncates to 2, and the cap covers a draw of
        // 1.0.
        player.ai.aiStyleRandomOffset = std::min(static_cast<int32_t>(random_.NextFloat() * 6.0f), 5);
        // NPC players are given unit control alone, AI slots both kinds of control, and for other
        // slots the flags stay as they were. NameComputerPlayers later uses the player flag to
        // decide whom to name.
        if (!IsNormalPlayerIndex(player.index))
            player.ai.isUnitAIControlActive = true;
        else if (lobby.slots[player.index].status == PlayerSlotStatus::AI)
            player.ai.isPlayerAIControlActive = player.ai.isUnitAIControlActive = true;
    }
}

// Goes through ordered pairs because each player holds its own table: the turn of (a, b) sets how
// a regards b, and the turn of (b, a) does the reverse. Both are needed for a mutual alliance.
void GalaxyGenerator::AllyTeams()
{
    PlayerSystem& system = galaxy_.Players();
    const PlayerSetup& lobby = system.GetPlayerSetup();
    for (int32_t a = 0; a < kSlotCount; ++a) {
        for (int32_t b = 0; b < kSlotCount; ++b) {
            const int32_t team = lobby.slots[a].teamIndex;
            PlayerFacet* player = GetPlayerFacet(system.GetNormalPlayer(a));
            // Slots of no team are on no one's side.
            if (a == b || !IsTeamIndex(team) || team != lobby.slots[b].teamIndex || !player)
                continue;
            // Teammates are granted every kind of alliance from the start, not just one.
            for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind)
                player->alliance.SetAllianceStatus(b, static_cast<AllianceType>(kind), true);
            player->ai.diplomacy.SetHappiness(b, 1.0f);
        }
    }
}

void GalaxyGenerator::NameComputerPlayers()
{
    PlayerSystem& system = galaxy_.Players();
    // One index for each slot is drawn whether or not a computer plays it, so the stream advances
    // alike for any lobby.
    const std::vector<int32_t> shuffled = ShuffledIndices(random_, kSlotCount);
    // A working copy: the new names are written here first and handed back in one call at the end,
    // and only if some name changed.
    PlayerSetup lobby = system.GetPlayerSetup();
    bool renamed = false;
    for (int32_t i = 0; i < kSlotCount; ++i) {
        PlayerFacet* player = GetPlayerFacet(system.GetNormalPlayer(i));
        const IPlayerDef* race = player ? player->Race() : nullptr;
        if (!player || !player->ai.isPlayerAIControlActive || !race || race->aiNameData.names.IsEmpty())
            continue;
        const auto& names = race->aiNameData.names;
        // Different shuffled indices keep players of one race from sharing a name while its list
        // has at least kSlotCount entries. A shorter list wraps around: index 3 among 2 names
        // gives 3 % 2 = 1.
        const auto& id = names[shuffled[static_cast<size_t>(i)] % names.Count()];
        player->name = GetStringSystem().GetString(id.View());
        lobby.slots[i].name = player->name.View();
        renamed = true;
    }
    // Both of the player system's copies of the lobby.
    if (renamed)
        system.SetPlayerSetup(lobby);
}

// --- Stars and planets -------------------------------------------------------------------------------

void GalaxyGenerator::NameBody(Entity& body, std::u16string_view inGameName, std::vector<int32_t>& pool,
                               size_t& cursor) const
{
    IName* named = body.GetIName();
    if (!named)
        return;
    // A name from the scenario wins. Only a body without one takes the next pool entry and moves
    // the cursor, so named bodies use up none. Past the end the pool starts again and names
    // repeat, and an id without a string leaves the name empty.
    FixedString<256> name = GalaxyScenarioText(inGameName);
    if (name.IsEmpty() && !pool.empty()) {
        const StringSystem::StringInfo* entry = GetStringSystem().GetStringInfo(pool[cursor % pool.size()]);
        ++cursor;
        if (entry)
            name = entry->value.View();
    }
    named->SetName(name.View().substr(0, IName::kDefaultMaxNameLength));
}

void GalaxyGenerator::CreateStars()
{
    // Shuffled before the first star is made, so that NameBody can go through the pools in order
    // for the whole galaxy. Without a source of names the pools are not filled, and bodies the
    // scenario leaves unnamed get an empty name.
    if (const GalaxyNamesCallback* names = GetGalaxyNamesCallback()) {
        starNames_ = names->GetShuffledNames(GalaxyNamesCallback::kStarNames, random_);
        planetNames_ = names->GetShuffledNames(GalaxyNamesCallback::kPlanetNames, random_);
    }
    GalaxyPlanetItems items(*this);
    for (const GalaxyScenarioStar& record : scenario_.stars) {
        // A star that fails its roll takes its planets, lanes and items with it, and none of their
        // draws are made.
        if (!RollChance(random_, record.spawnProbability))
            continue;
        Entity* star = CreateStar(record);
        if (!star)
            continue;
        const std::vector<Entity*> planets = CreatePlanets(record, *star);
        CreateStarLanes(record, *star, planets);
        // Items go on after the star's planets and lanes are in place. The planet is found by the
        // design name that CreatePlanet stored; when no planet carries it, for instance after a
        // failed spawn roll, the record's items are skipped.
        for (const GalaxyScenarioPlanet& planetRecord : record.planets) {
            for (Entity* planet : galaxy_.EntitiesOfType(EntityType::Planet)) {
                if (planet->GetIPlanet()->scenarioDesignName == planetRecord.nameInfo.designName) {
                    items.AddTo(planetRecord, *planet);
                    break;
                }
            }
        }
        RefreshPlanetsAfterStar();
        // Measured once all the star's planets stand at their positions; RandomizeHeights later
        // uses it as the limit for the star's shift.
        ComputeSystemRadius(*star);
        // Added last, so that while its lanes are made the list holds only earlier stars and the
        // star is not linked to itself.
        stars_.push_back(star);
    }
}

// Null when the type resolves to nothing or the entity can't be placed or hold lanes; CreateStars
// then skips the star with everything in it. An unsuitable entity is queued for removal instead of
// being left in the galaxy.
Entity* GalaxyGenerator::CreateStar(const GalaxyScenarioStar& record)
{
    EntityDefName name = definition_.ResolveStarType(record.type.View(), random_);
    if (!name.IsSet())
        return nullptr;
    Entity* star = galaxy_.CreateEntity(name);
    if (!star || !star->GetISpatialModification() || !star->GetIOrbitBody()) {
        if (star)
            galaxy_.QueueEntityRemoval(star);
        return nullptr;
    }
    galaxy_.FlushPendingAdds();
    // Keeps the orientation the star was created with; the placement below replaces only the
    // position.
    star->GetIOrbitBody()->initialRot = BasisOf(*star).orientation;
    if (IStar* facet = star->GetIStar())
        facet->ChooseSkybox(true);
    star->GetISpatialModification()->GetModifiableBasis().position = scenario_.GetGalaxyPosition(record.pos);
    NameBody(*star, record.nameInfo.inGameName.View(), starNames_, starNameCursor_);
    return star;
}

std::vector<Entity*> GalaxyGenerator::CreatePlanets(const GalaxyScenarioStar& record, Entity& star)
{
    std::vector<Entity*> planets;
    // A planet that isn't rolled or can't be made leaves a null in its place, so positions still
    // match the planet indices that the lanes use. Leaving it out would shift later planets and
    // tie lanes to the wrong bodies.
    for (const GalaxyScenarioPlanet& planet : record.planets)
        planets.push_back(RollChance(random_, planet.spawnProbability) ? CreatePlanet(planet, star) : nullptr);
    return planets;
}

Entity* GalaxyGenerator::CreatePlanet(const GalaxyScenarioPlanet& record, Entity& star)
{
    EntityDefName name = definition_.ResolvePlanetType(record.type.View(), random_);
    if (!name.IsSet())
        return nullptr;
    Entity* planet = galaxy_.CreateEntity(name);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    if (!facet || !planet->GetISpatialModification() || !planet->GetIOrbitBody()) {
        if (planet)
            galaxy_.QueueEntityRemoval(planet);
        return nullptr;
    }
    // Being a child of the star is what lets ComputeSystemRadius measure the planet and
    // MoveWithChildren carry it along.
    if (IParent* parent = star.GetIParent())
        parent->AddChild(planet);
    galaxy_.FlushPendingAdds();
    planet->GetIOrbitBody()->initialRot = BasisOf(*planet).orientation;
    planet->GetISpatialModification()->GetModifiableBasis().position = scenario_.GetGalaxyPosition(record.pos);
    NameBody(*planet, record.nameInfo.inGameName.View(), planetNames_, planetNameCursor_);
    // Stored so that CreateStars can find this planet again when it hands out the record's items.
    facet->scenarioDesignName = record.nameInfo.designName;
    if (IMesh* mesh = planet->GetIMesh())
        mesh->ApplyMesh();
    if (IAbilityContainer* abilities = planet->GetIAbilityContainer())
        abilities->CreateAbilities(true);
    facet->InitRandomAppearance();
    facet->ResetHealthAndAllegiance();
    galaxy_.FlushPendingAdds();
    // A planet that can't be colonised gets neither an owner nor start levels.
    if (!facet->IsColonizable())
        return planet;
    // May draw from the random stream when the owner is RandomMilitia, even if the test below then
    // leaves the planet unowned.
    const int32_t owner = ResolveOwner(record.owner.View(), *planet);
    // Only a scenario player's own planet, and only while the player plays.
    const PlayerFacet* player = owner == -1 ? nullptr : GetPlayerFacet(galaxy_.GetPlayerEntity(owner));
    // The name comparison holds only where the record names the player itself. An owner found
    // through a keyword is a player of another name, so it doesn't colonise the planet here.
    if (player && player->scenarioName == record.owner && player->IsSlotOccupied())
        Colonize(*planet, owner);
    SetStartLevels(record, *planet);
    return planet;
}

void GalaxyGenerator::SetStartLevels(const GalaxyScenarioPlanet& record, Entity& planet) const
{
    // Quick start picks its own table twice, here for the planet's levels and below for the home
    // levels. A path the planet lacks is skipped in both loops.
    const GalaxyScenarioPlanet::StartLevels& levels = IsQuickStart() ? record.quickStartLevels : record.normalStartLevels;
    for (int32_t i = 0; i < GalaxyScenarioPlanet::kStartLevelCount; ++i) {
        if (PlanetUpgradePath* path = PathOf(planet, GalaxyScenarioPlanet::kStartLevelPaths[i]))
            path->AdvanceStages(levels[i]);
    }
    if (!record.isHomePlanet)
        return;
    const Tarv::GalaxyScenario::HomePlanetLevels& home =
        IsQuickStart() ? scenario_.quickStartHomePlanetLevels : scenario_.normalStartHomePlanetLevels;
    for (int32_t type = 0; type < Tarv::GalaxyScenario::HomePlanetLevels::kSize; ++type) {
        // Home planets get this second round after their own start levels. The table belongs to
        // the scenario as a whole and is indexed by path type, unlike the planet's levels, which
        // go through kStartLevelPaths.
        if (PlanetUpgradePath* path = PathOf(planet, static_cast<PlanetUpgradePathType>(type)))
            path->AdvanceStages(home[type]);
    }
}

void GalaxyGenerator::Colonize(Entity& planet, int32_t playerIndex) const
{
    IPlanet* facet = planet.GetIPlanet();
    if (!facet)
        return;
    // Beginning and completion are called back to back, so the planet is settled at once. The
    // flush afterwards takes in whatever entities this added, before the caller goes on.
    facet->BeginColonizing(playerIndex, 0.0f);
    facet->Colonize(true);
    galaxy_.FlushPendingAdds();
}

// Null when the type is unknown, the entity isn't a connection or an end can't hold lanes. Both
// callers here ignore the result, so a lane that fails is simply absent. Flushing the new entity
// is left to them, once for a whole batch.
Entity* GalaxyGenerator::CreateConnection(Entity& a, Entity& b, PlanetConnectionType type)
{
    // Refused before an entity is created, so there is nothing to remove on this path.
    if (type != PlanetConnectionType::PhaseLane && type != PlanetConnectionType::Wormhole) {
        ReportError(u"GalaxyGenerator: a lane of no known type between entities %d and %d is not made.\n", a.id, b.id);
        return nullptr;
    }
    EntityDefName name(kConnectionDefinition);
    Entity* connection = galaxy_.CreateEntity(name);
    IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr;
    if (!link || !a.GetIOrbitBody() || !b.GetIOrbitBody()) {
        if (connection)
            galaxy_.QueueEntityRemoval(connection);
        return nullptr;
    }
    link->endPointA = &a;
    link->endPointB = &b;
    link->type = type;
    // The straight distance at this moment, so both bodies must already stand at their scenario
    // positions.
    link->length = Vector3Length(BasisOf(b).position.GetOffsetTo(BasisOf(a).position));
    // Entered at both ends, so the lane can be found from either body.
    a.GetIOrbitBody()->AddConnection(connection);
    b.GetIOrbitBody()->AddConnection(connection);
    return connection;
}

void GalaxyGenerator::CreateStarLanes(const GalaxyScenarioStar& record, Entity& star,
                                      const std::vector<Entity*>& planets)
{
    // -1 means the star itself, and other numbers count the star's planet records. An index out of
    // range and a planet that was not created both give null, and the lane is then left out
    // without a report.
    const auto endAt = [&star, &planets](int32_t index) -> Entity* {
        if (index == -1)
            return &star;
        return index >= 0 && static_cast<size_t>(index) < planets.size() ? planets[static_cast<size_t>(index)] : nullptr;
    };
    for (const GalaxyScenarioConnection& lane : record.connections) {
        // Rolled before the ends are looked up, so a missing planet doesn't alter the number of
        // draws.
        if (!RollChance(random_, lane.spawnProbability))
            continue;
        Entity* a = endAt(lane.planetIndexA);
        Entity* b = endAt(lane.planetIndexB);
        if (a && b)
            CreateConnection(*a, *b, lane.type);
    }
    // Links each new star to all earlier ones, which joins every pair once: four stars give 0 + 1
    // + 2 + 3 = 6 lanes.
    for (Entity* earlier : stars_)
        CreateConnection(star, *earlier, PlanetConnectionType::PhaseLane);
    galaxy_.FlushPendingAdds();
}

// Runs after each star over the planets of the whole galaxy, because new lanes can change jump
// counts for planets made earlier. The discovery and bonus notices are therefore repeated for
// owned planets of earlier stars.
void GalaxyGenerator::RefreshPlanetsAfterStar()
{
    for (Entity* planet : galaxy_.EntitiesOfType(EntityType::Planet)) {
        IPlanet& facet = *planet->GetIPlanet();
        const int32_t owner = GetEntityPlayerIndex(planet);
        // An unowned planet has no home to count from and gets -1.
        facet.homePlanetDistance = owner == -1 ? -1 : GetJumpCountBetween(facet.GetOwnerHomePlanet(), owner, planet);
    }
    // Derived values are worked out as they are read; nothing to refresh.
    for (Entity* planet : galaxy_.EntitiesOfType(EntityType::Planet)) {
        PlanetFeatures* features = planet->GetIPlanet()->GetFeatures();
        const int32_t owner = GetEntityPlayerIndex(planet);
        if (!features || owner == -1)
            continue;
        if (features->artifacts.artifactDefName.IsSet())
            features->artifacts.TryDiscover(owner, true);
        features->bonuses.NotifyBonusesAtLevel(StageOf(*planet, PlanetUpgradePathType::ArtifactLevel));
    }
}

void GalaxyGenerator::ComputeSystemRadius(Entity& star) const
{
    IStar* facet = star.GetIStar();
    const IParent* parent = star.GetIParent();
    if (!facet || !parent)
        return;
    float radius = 0.0f;
    // The radius is the farthest reach of any child, its distance plus its own move area. A planet
    // 100 away with an area of 20 reaches 120 and outdoes one 110 away with an area of 5, at 115.
    // A star without children gets 0, so its height won't change either.
    for (const Entity* child : parent->Children()) {
        const float distance = Vector3Length(BasisOf(*child).position.GetOffsetTo(BasisOf(star).position));
        // A child that is no orbit body counts with its distance alone.
        const float area = const_cast<Entity*>(child)->GetIOrbitBody() ? GetOrbitBodyMoveAreaRadius(*child) : 0.0f;
        radius = std::max(radius, distance + area);
    }
    facet->planetExtentsRadius = radius;
}

void GalaxyGenerator::CreateInterStarConnections()
{
    const auto endAt = [this](int32_t starIndex, int32_t planetIndex) -> Entity* {
        if (starIndex < 0 || static_cast<size_t>(starIndex) >= stars_.size())
            return nullptr;
        Entity* star = stars_[static_cast<size_t>(starIndex)];
        if (planetIndex == -1)
            return star;
        const EntityList& children = star->GetIParent()->Children();
        return planetIndex >= 0 && planetIndex < children.Count() ? *children.ConstIteratorAt(planetIndex) : nullptr;
    };
    for (const GalaxyScenarioInterStarConnection& link : scenario_.interStarConnections) {
        Entity* a = endAt(link.starIndexA, link.planetIndexA);
        Entity* b = endAt(link.starIndexB, link.planetIndexB);
        // Unlike CreateStarLanes, this reports a missing end before leaving the lane out. These
        // links make no spawn roll either, so they don't touch the random stream.
        if (!a || !b) {
            ReportError(u"GalaxyGenerator: the lane between star %d (planet %d) and star %d (planet %d) names a body "
                        u"that is not there; it is not made.\n",
                        link.starIndexA, link.planetIndexA, link.starIndexB, link.planetIndexB);
            continue;
        }
        CreateConnection(*a, *b, link.type);
    }
    galaxy_.FlushPendingAdds();
}

void GalaxyGenerator::RandomizeHeights()
{
    // A height between -r and r along the star's up axis, then each planet
    // by its parent's radius.
    for (Entity* star : galaxy_.EntitiesOfType(EntityType::Star)) {
        const IStar* facet = star->GetIStar();
        const float radius = facet ? facet->planetExtentsRadius : 0.0f;
        // Maps a draw from 0..1 onto -radius..radius: with a radius of 200, a draw of 0.75 gives
        // 300 - 200 = 100.
        const float height = random_.NextFloat() * 2.0f * radius - radius;
        // The system moves as one, so the distances from which its radius was measured still hold
        // afterwards.
        MoveWithChildren(*star, BasisOf(*star).orientation.Row(1) * height);
    }
    for (Entity* planet : galaxy_.EntitiesOfType(EntityType::Planet)) {
        // A planet without a parent that has a position is skipped and uses no draw.
        const Entity* parent = planet->GetIChild() ? planet->GetIChild()->GetParent() : nullptr;
        if (!parent || !parent->GetISpatial())
            continue;
        // This is the parent's own radius, not the extent of the system used above, so a planet's
        // further shift is bounded by the size of the body it belongs to.
        const float radius = const_cast<Entity*>(parent)->GetISpatial()->GetRadius();
        const float height = random_.NextFloat() * 2.0f * radius - radius;
        MoveWithChildren(*planet, BasisOf(*parent).orientation.Row(1) * height);
    }
}

// Works in three rounds over the same candidates: fixed bonuses for all of them, random bonuses
// for a share set by one density, and artifacts for a share set by another.
void GalaxyGenerator::PlaceBonusesAndArtifacts()
{
    const std::vector<Entity*> candidates = BonusCandidates(galaxy_.EntitiesOfType(EntityType::Planet));
    const auto count = static_cast<int32_t>(candidates.size());
    for (Entity* planet : candidates) {
        // Bonuses of group 0 are all given, without a choice; group 1, used below, is the list
        // that random picks come from.
        for (EntityDefName& bonus : planet->GetIPlanet()->GetPlanetBonusDefNames(0))
            AddPlanetBonus(*planet, bonus, random_);
    }
    galaxy_.FlushPendingAdds();

    // Each random round starts from a fresh copy, so a planet can get both bonuses and an artifact
    // but has at most one turn in each round. RoundedCount doesn't exceed the number of
    // candidates, so TakeRandom finds a planet every time.
    std::vector<Entity*> remaining = candidates;
    for (int32_t n = RoundedCount(count, scenario_.planetBonusDensity); n > 0; --n) {
        Entity* planet = TakeRandom(remaining, random_);
        IPlanet& facet = *planet->GetIPlanet();
        const std::span<EntityDefName> bonuses = facet.GetPlanetBonusDefNames(1);
        const auto choices = static_cast<int32_t>(bonuses.size());
        // A planet with nothing to choose from has still used its turn, so fewer planets than the
        // density suggests may gain a bonus.
        if (choices < 1)
            continue;
        // One planet in four gets two picks, the rest one, and no planet more picks than it has
        // choices.
        const int32_t picks = std::min(random_.NextFloat() < 0.25f ? 2 : 1, choices);
        int32_t previous = -1;
        for (int32_t pick = 0; pick < picks; ++pick) {
            int32_t index = random_.RandomIndex(choices);
            // Keeps the second pick different from the first by moving on one place, wrapping at
            // the end: with 3 choices, picks of 2 and 2 become 2 and 0. A second pick happens only
            // with at least two choices, so the step does reach another one.
            if (index == previous)
                index = (index + 1) % choices;
            previous = index;
            // Asked again for each pick, so bonuses already on the planet count. When they change
            // the gravity well, a pick that would change it too is dropped rather than redrawn,
            // and the planet ends up with fewer bonuses.
            const bool widensWell = facet.GetFeatures()->bonuses.GetFloatBonus(PlanetBonusFloatType::GravityWellRadiusPerc) != 0.0f;
            if (!(widensWell && GravityWellOf(bonuses[static_cast<size_t>(index)]) != 0.0f))
                AddPlanetBonus(*planet, bonuses[static_cast<size_t>(index)], random_);
        }
    }
    galaxy_.FlushPendingAdds();

    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!definitions)
        return;
    const EntityDefNameDynamicVector& artifacts = definitions->ArtifactResearchSubjects();
    std::vector<EntityDefName> pool(artifacts.begin(), artifacts.end());
    remaining = candidates;
    for (int32_t n = RoundedCount(count, scenario_.planetArtifactDensity); n > 0; --n) {
        Entity* planet = TakeRandom(remaining, random_);
        // Levels count from 0, so a planet with 3 artifact levels can hold artifacts whose minimum
        // level is 2 or lower.
        const int32_t highest = planet->GetIPlanet()->GetArtifactLevelCount() - 1;
        // Holds positions in the pool, not artifacts, so that the chosen one can be erased from
        // the pool directly.
        std::vector<size_t> eligible;
        for (size_t i = 0; i < pool.size(); ++i) {
            if (GetArtifactMinimumLevel(pool[i]) <= highest)
                eligible.push_back(i);
        }
        // The planet's turn is spent without an artifact, and no draw is made for the choice. An
        // empty artifact list ends here too, for every planet.
        if (eligible.empty())
            continue;
        const size_t chosen = eligible[static_cast<size_t>(random_.RandomIndex(static_cast<int32_t>(eligible.size())))];
        AddPlanetArtifact(*planet, pool[chosen], random_);
        // An artifact isn't handed out again until the pool is used up and refilled. With 5
        // artifacts that fit every planet, the sixth planet starts a second round.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(chosen));
        if (pool.empty())
            pool.assign(artifacts.begin(), artifacts.end());
    }
}

// Starts the render bases from the spatial ones, so it belongs after the last move; run earlier,
// it would show bodies at their old heights.
void GalaxyGenerator::FinishRenderBases()
{
    for (Entity* entity : galaxy_.SpatialEntities()) {
        if (IRender* render = entity->GetIRender())
            render->InitRenderBasis(BasisOf(*entity));
    }
}

// --- Owners -------------------------------------------------------------------------------------------

int32_t GalaxyGenerator::ResolveOwner(std::u16string_view owner, Entity& entity) const
{
    // Turns a scenario's owner text into a player index, with -1 for no owner. The two keywords
    // are tried before player names, so they win over a player who bears one of them.
    if (owner.empty())
        return -1;
    if (owner == u"PlanetOwner")
        return GetEntityPlayerIndex(&entity);
    const PlayerSystem& system = galaxy_.Players();
    // Militia is any NPC player that is neither raider nor rebel; the flags were set from the
    // scenario in CreateNpcPlayers.
    const auto isMilitia = [](const PlayerFacet* player) {
        return player && !IsNormalPlayerIndex(player->index) && !player->ai.isPirateRaider && !player->ai.isRebel;
    };
    if (owner == u"RandomMilitia") {
        int32_t found = -1;
        if (const IParent* parent = entity.GetIParent()) {
            // A militia that already owns one of the entity's children is reused, so things placed
            // at one body stay with one owner and no draw is needed. With several, the last child
            // decides.
            for (const Entity* child : parent->Children()) {
                const PlayerFacet* player = GetPlayerFacet(GetEntityPlayer(child));
                if (isMilitia(player))
                    found = player->index;
            }
        }
        if (found != -1)
            return found;
        // Otherwise each militia has an equal chance. The list is built in index order, which ties
        // a given draw to the same player each time, and nothing is drawn when it is empty.
        std::vector<int32_t> militia;
        for (int32_t index = 0; index < system.GetPlayerCount(); ++index) {
            if (isMilitia(GetPlayerFacet(system.GetPlayer(index))))
                militia.push_back(index);
        }
        return militia.empty() ? -1
                               : militia[static_cast<size_t>(random_.RandomIndex(static_cast<int32_t>(militia.size())))];
    }
    // A plain name is compared with the players' scenario names, and the lowest matching index
    // wins.
    for (int32_t index = 0; index < system.GetPlayerCount(); ++index) {
        const PlayerFacet* player = GetPlayerFacet(system.GetPlayer(index));
        if (player && player->scenarioName == owner)
            return index;
    }
    return -1;
}

// Goes from a player index back to its scenario record by way of the design name, the reverse of
// the name search in ResolveOwner. The result points into the scenario's own list.
const GalaxyScenarioPlayer* GalaxyGenerator::FindScenarioPlayer(int32_t playerIndex) const
{
    const PlayerFacet* player = GetPlayerFacet(galaxy_.Players().GetPlayer(playerIndex));
    // A player without a scenario name stops here; otherwise its empty name could match a record
    // that has none either.
    if (!player || player->scenarioName.IsEmpty())
        return nullptr;
    for (const GalaxyScenarioPlayer& record : scenario_.players) {
        if (record.nameInfo.designName == player->scenarioName.View())
            return &record;
    }
    return nullptr;
}

} // namespace Tarv
