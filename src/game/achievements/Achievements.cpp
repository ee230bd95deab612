/*
 * Decides when the local player has earned an achievement, records it and announces it. Update
 * leads to the periodic checks in RunChecks, and OnPlayerWon to the victory checks in
 * OnLocalPlayerWon; both hand their conditions to CompleteWhen, which passes the fulfilled ones to
 * Complete. Complete sets the flag, posts the event and saves through ProgressFile. Load has to
 * come before the checks, since race names, thresholds and text ids are taken from definition, and
 * without a galaxy the checks do nothing.
 */
#include "game/achievements/Achievements.h"

#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/IPlanetBonusDefinition.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IResearchSubject.h"
#include "facets/units/ICapitalShip.h"
#include "files/FolderTable.h"
#include "files/StringSystem.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerFacet.h"
#include "player/race/IPlayerDef.h"
#include "player/setup/PlayerSetup.h"

#include <cmath>

namespace Tarv {

namespace {

using A = AchievementType;
using Context = ResourceChangeContext;

constexpr std::u16string_view kProgressFileName = u"achievements.achievements";

int32_t CountOf(const PlayerEntityCounts::Counts& counts, StatCountType type)
{
    return counts[static_cast<int32_t>(type)];
}

float Amount(const PlayerFacet& player, int32_t resource, Context context)
{
    return player.stats.resourceChangeTotals.GetContextAmount(resource, context);
}

float Misc(const PlayerFacet& player, PlayerMiscStat stat)
{
    return player.stats.playerMiscStats[stat];
}

bool IsOccupied(const PlayerSetupSlot& slot)
{
    return slot.IsOccupied();
}

// The player's race among the three the definitions name: 0 the first
// (Tech), 1 Psi, 2 Phase; -1 for none of them.
int32_t RaceIndex(const AchievementsDef& def, const PlayerFacet& player)
{
    const EntityDefName& race = player.Self().definition->name;
    const EntityDefName* names[] = {&def.techName, &def.psiName, &def.phaseName};
    for (int32_t index = 0; index < 3; ++index) {
        // A race name the definitions leave unset is skipped, so it matches nobody.
        if (names[index]->IsSet() && race.Equals(*names[index]))
            return index;
    }
    return -1;
}

// The achievement of the race among three consecutive ones.
A OfRace(A first, int32_t race)
{
    // HasWonAsTech with race 2 gives HasWonAsPhase. The race must be 0 to 2: callers sort out the
    // -1 of RaceIndex first.
    return static_cast<A>(static_cast<int32_t>(first) + race);
}

// A research field's subjects and those standing at their maximum level
// (the effective level: an artifact counts once found, a subject short of
// its labs counts at 0). A field without subjects is never complete, so a
// race that offers none earns nothing by it.
struct FieldTally {
    int32_t subjects = 0;
    int32_t atMaximum = 0;
    bool All() const { return subjects > 0 && atMaximum == subjects; }
    // Also true for a field without subjects. With 0 subjects None holds and All does not; with 5
    // of 5 at maximum All holds and None does not.
    bool None() const { return atMaximum == 0; }
};

FixedArray<FieldTally, kResearchFieldCount> TallyResearch(const PlayerFacet& player)
{
    FixedArray<FieldTally, kResearchFieldCount> tally{};
    for (Entity* entity : player.research.subjects) {
        const IResearchSubject* subject = SubjectOf(entity);
        const int32_t field = subject ? static_cast<int32_t>(subject->GetResearchField()) : -1;
        // Guards the array index below: an entity that is no research subject carries -1 and is
        // left out, as is a field past the last one.
        if (field < 0 || field >= kResearchFieldCount)
            continue;
        ++tally[field].subjects;
        tally[field].atMaximum += subject->IsAtMaxLevel() ? 1 : 0;
    }
    return tally;
}

// Compares definition names among the ships owned now, so a type that was built and has since been
// lost does not count.
bool OwnsCapitalShipOfType(const PlayerFacet& player, const EntityDefName& type)
{
    for (const Entity* ship : player.entities.ownedCapitalShips) {
        if (ship && ship->definition && ship->definition->name.Equals(type))
            return true;
    }
    return false;
}

// Every capital-ship type the race lists owned at least once; a race that
// lists none has nothing to complete.
bool OwnsEveryCapitalShipType(const PlayerFacet& player)
{
    const IPlayerDef* race = player.Race();
    if (!race)
        return false;
    bool listsAny = false;
    for (const GroupedEntityDefNames& page : race->entities.capitalShipInfo.pages) {
        for (const EntityDefName& type : page.names) {
            listsAny = true;
            // One missing type settles the answer. A type listed on two pages is merely looked up
            // twice.
            if (!OwnsCapitalShipOfType(player, type))
                return false;
        }
    }
    return listsAny;
}

// Goes from the planet to its features and on to each bonus's definition. A link missing on the
// way means no ponies there, and the search goes on with the next bonus.
bool HoldsSpacePonies(Entity* planet)
{
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    const PlanetFeatures* features = facet ? facet->GetFeatures() : nullptr;
    if (!features)
        return false;
    for (const Entity* bonus : features->bonuses.Bonuses()) {
        const IPlanetBonus* held = bonus ? bonus->GetIPlanetBonus() : nullptr;
        const IPlanetBonusDefinition* definition = held ? held->GetDefinition() : nullptr;
        if (definition && definition->GetIntBonus(PlanetBonusIntType::SpacePonies) > 0)
            return true;
    }
    return false;
}

// Rounds the research total down, so 7.9 is level 7 and does not pass a test for 8.
int32_t SlotLevel(const PlayerFacet& player, ResearchFloatModifier modifier)
{
    return static_cast<int32_t>(std::floor(player.research.CurrentTotals().Float(modifier)));
}

} // namespace

// The progress file: after "Version", one bool an achievement.
class Achievements::ProgressFile final : public VersionedFileArchive {
public:
    explicit ProgressFile(Achievements& owner)
        : VersionedFileArchive(ProgressPath().View(), false, kProgressVersion), owner_(owner)
    {
    }

    // Static because the constructor needs the path to build its base class, before the object's
    // own members exist.
    static PathString ProgressPath()
    {
        PathString path = GetFolderPath(kFolderSetting);
        path.Append(u"/");
        path.Append(kProgressFileName);
        return path;
    }

    // Cleared only by a ReadBody that met damage. When ReadBody does not run it stays true, and
    // LoadProgress then does not write the file itself.
    bool readWhole = true;

protected:
    void ReadBody(Archive& archive, int32_t /*storedVersion*/) override
    {
        // The flags go into a local array first, so a file that breaks off halfway cannot leave
        // the owner's flags partly overwritten.
        FixedArray<bool, kAchievementCount> read{};
        for (int32_t type = 0; type < kAchievementCount; ++type)
            archive.ReadBool(EnumName(static_cast<A>(type)), read[type]);
        // A damaged file gives nothing: the defaults stay, and it is
        // written anew.
        readWhole = archive.ReadCleanly();
        if (readWhole)
            owner_.completed = read;
    }

    void WriteBody(Archive& archive) override
    {
        // Same labels and same order as the loop in ReadBody; the two have to change together.
        for (int32_t type = 0; type < kAchievementCount; ++type)
            archive.WriteBool(EnumName(static_cast<A>(type)), owner_.completed[type]);
    }

private:
    Achievements& owner_;
};

Achievements::Achievements() = default;

// The progress does not depend on the definitions, so it is read even when they fail to load.
void Achievements::Load()
{
    definition.Load();
    LoadProgress();
}

bool Achievements::LoadProgress()
{
    ProgressFile file(*this);
    if (!file.Load())
        return false;
    // After a damaged read the flags in memory are still those from before, and they are what gets
    // written. The answer is then whether that write succeeded.
    return file.readWhole || file.WriteDefaults();
}

bool Achievements::SaveProgress()
{
    ProgressFile file(*this);
    // WriteBody takes the flags from the owner, not from a fixed set of defaults, so this call
    // stores the progress as it stands.
    return file.WriteDefaults();
}

bool Achievements::IsCompleted(AchievementType type) const
{
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kAchievementCount && completed[index];
}

// Runs from 0 to 1: 21 completed of 63 gives about 0.333.
float Achievements::GetCompletedFraction() const
{
    int32_t count = 0;
    for (const bool done : completed)
        count += done ? 1 : 0;
    return static_cast<float>(count) / static_cast<float>(kAchievementCount);
}

std::u16string Achievements::GetName(AchievementType type) const
{
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= kAchievementCount)
        return {};
    return GetStringSystem().GetString(definition.uiInfo.infos[index].name.View());
}

// The number a description shows, taken from the same definition fields that RunChecks compares
// with. An achievement without a case has no threshold in the definitions and gets an empty text.
// A new threshold needs a case here as well as its check, or its description shows no number.
std::u16string Achievements::ThresholdText(AchievementType type) const
{
    const AchievementsDef& def = definition;
    auto whole = [](int32_t value) { return FormatString(u"%d", value); };
    // std::round takes halves away from zero, so 2.5 is shown as 3 however the formatting would
    // treat a half.
    auto rounded = [](float value) { return FormatString(u"%.0f", static_cast<double>(std::round(value))); };
    switch (type) {
    case A::HasBuiltSquads: return whole(def.squadsBuilt);
    case A::HasDoneQuests: return whole(def.questsCompleted);
    case A::HasKilledFrigates: return whole(def.frigatesKilled);
    case A::HasKilledCapitalShips: return whole(def.capitalShipsKilled);
    case A::HasKilledModules: return whole(def.modulesKilled);
    case A::HasKilledFighters: return whole(def.fightersKilled);
    case A::HasKilledPirates: return whole(def.piratesKilled);
    case A::HasKilledTradeShips: return whole(def.tradeShipsKilled);
    case A::HasKilledRefineryShips: return whole(def.refineryShipsKilled);
    case A::HasKilledModuleConstructors: return whole(def.moduleConstructorShipsKilled);
    case A::HasColonizedPlanets: return whole(def.planetsColonized);
    case A::HasGivenCredits: return rounded(def.giveAmountCredits);
    case A::HasGivenMetal: return rounded(def.giveAmountMetal);
    case A::HasGivenCrystal: return rounded(def.giveAmountCrystal);
    case A::HasPopulation: return rounded(def.population);
    case A::HasMadeTaxIncome: return rounded(def.taxIncome);
    case A::HasMadeTradeIncome: return rounded(def.tradeIncome);
    case A::HasMadeMetalIncome: return rounded(def.metalIncome);
    case A::HasMadeCrystalIncome: return rounded(def.crystalIncome);
    case A::HasMadeRefineryIncome: return rounded(def.refineryIncome);
    case A::HasBombedPlanet: return rounded(def.planetBombingDamage);
    case A::HasBoughtMetal: return rounded(def.metalBought);
    case A::HasSoldMetalToMarket: return rounded(def.metalSoldToMarket);
    case A::HasBoughtCrystal: return rounded(def.crystalBought);
    case A::HasSoldCrystalToMarket: return rounded(def.crystalSoldToMarket);
    case A::HasSoldResourcesToPlayers: return rounded(def.creditsFromSellingToPlayers);
    case A::HasIncreasedBounty: return rounded(def.bountyIncreased);
    // The definition holds a fraction and the text shows a percentage: 0.25 becomes 25%.
    case A::HasUsedCulture: return FormatString(u"%.0f%%", static_cast<double>(def.galaxyCulturePerc * 100.0f));
    default: return {};
    }
}

std::u16string Achievements::GetDescription(AchievementType type) const
{
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= kAchievementCount)
        return {};
    // The threshold is passed as finished text, so counts, rounded amounts and percentages all fit
    // the same kind of placeholder in the description string.
    return FormatString(GetStringSystem().GetString(definition.uiInfo.infos[index].desc.View()), ThresholdText(type));
}

bool Achievements::Complete(AchievementType type)
{
    const auto index = static_cast<int32_t>(type);
    // A value outside the enum is answered like one completed earlier: nothing is posted or saved,
    // and no flag beyond the array is touched.
    if (index < 0 || index >= kAchievementCount || completed[index])
        return true;
    // Set before the event is posted and the file saved. SaveProgress writes these flags, so
    // saving first would lose this one, and a second Complete for the same type during the event
    // returns at once.
    completed[index] = true;
    const std::u16string context =
        FormatString(GetStringSystem().GetString(u"IDS_GAMEMESSAGE_ACHIEVEMENTCOMPLETED"), GetName(type));
    PostGameEvent(GameEvent::ConstructAchievementCompleted(GetDescription(type), context, index));
    SaveProgress();
    // False means newly completed, not failed; the outcome of the save is not reported.
    return false;
}

// The caller has worked out the condition by now, whether or not the achievement is still open.
// Repeats are dropped in Complete, so the checks need not ask IsCompleted.
void Achievements::CompleteWhen(AchievementType type, bool condition)
{
    if (condition)
        Complete(type);
}

bool Achievements::AreAchievementsCountable() const
{
    if (!isGameRunning || !galaxy)
        return false;
    const int32_t local = galaxy->GetLocalPlayerIndex();
    // The index is checked before it is used to fetch the player's entity, and that entity must
    // have a player facet.
    if (local < 0 || local >= PlayerSetup::kSlotCount || !GetPlayerFacet(galaxy->GetPlayerEntity(local)))
        return false;
    const GalaxySetup& setup = galaxy->galaxySetup;
    // A tutorialType other than -1 rules the game out, as does a preview.
    if (setup.isPreview || setup.tutorialType != -1)
        return false;
    // Two occupied slots of different teams.
    const PlayerSetup& lobby = galaxy->Players().GetPlayerSetup();
    // Starting b after a looks at each pair once. Occupied slots on teams 0, 0 and 1 count through
    // the pair 0 and 1; three slots on team 0 do not.
    for (int32_t a = 0; a < PlayerSetup::kSlotCount; ++a) {
        for (int32_t b = a + 1; b < PlayerSetup::kSlotCount; ++b) {
            if (IsOccupied(lobby.slots[a]) && IsOccupied(lobby.slots[b]) &&
                lobby.slots[a].teamIndex != lobby.slots[b].teamIndex)
                return true;
        }
    }
    return false;
}

void Achievements::Update(int32_t tick)
{
    // Only an exact multiple passes, tick 0 included. If the tick went from 499 straight to 501,
    // the next checks would come at 1000.
    if (!galaxy || tick % kCheckPeriod != 0)
        return;
    // Has to come before AreAchievementsCountable, which turns every preview down.
    if (galaxy->galaxySetup.isPreview)
        Complete(A::HasPreviewedRandomGalaxy);
    if (!AreAchievementsCountable())
        return;
    const PlayerFacet* player = GetPlayerFacet(galaxy->GetPlayerEntity(galaxy->GetLocalPlayerIndex()));
    // Once victoryStatus is no longer 0 the periodic checks stop for this player.
    if (player && player->victoryStatus == 0)
        RunChecks(*player);
}

void Achievements::OnPlayerWon(const PlayerFacet& player)
{
    // The galaxy is tested first because the other conditions and OnLocalPlayerWon use it. Wins of
    // other players end here.
    if (galaxy && player.index == galaxy->GetLocalPlayerIndex() && AreAchievementsCountable())
        OnLocalPlayerWon(player);
}

// Uses galaxy without testing it, so a direct caller must make sure it is set, as OnPlayerWon
// does.
void Achievements::OnLocalPlayerWon(const PlayerFacet& player)
{
    const int32_t race = RaceIndex(definition, player);
    if (race >= 0)
        Complete(OfRace(A::HasWonAsTech, race));
    const PlayerSetupSlot* own = player.GetSetupSlot();
    // Comes on top of the race's own achievement: a random slot that turned out Psi earns both
    // HasWonAsPsi and HasWonAsRandom.
    CompleteWhen(A::HasWonAsRandom, own && own->isRaceRandom);
    // Against computer players: nobody of a held slot friendly, and the
    // hard or unfair ones counted.
    bool anyFriend = false;
    int32_t hardOpponents = 0;
    const PlayerSetup& lobby = galaxy->Players().GetPlayerSetup();
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        // The winner's own slot is passed over, since it would otherwise be looked at as friend or
        // opponent. Slots without a player or not occupied are neither.
        const PlayerFacet* other = slot == player.index ? nullptr : player.GetOtherPlayer(slot);
        if (!other || !IsOccupied(lobby.slots[slot]))
            continue;
        anyFriend = anyFriend || player.alliance.IsFriendlyToEntity(&other->Self());
        const int32_t difficulty = lobby.slots[slot].aiDifficulty;
        // Humans and computer players of other difficulties are not counted, but unless they are
        // friendly they do not spoil the achievement either.
        if (lobby.slots[slot].status == PlayerSlotStatus::AI &&
            (difficulty == static_cast<int32_t>(PlayerAIDifficulty::Hard) ||
             difficulty == static_cast<int32_t>(PlayerAIDifficulty::Unfair)))
            ++hardOpponents;
    }
    // With three hard opponents, 3 > 0, 3 > 1 and 3 > 2 hold and 3 > 3 does not, so the
    // achievements for one, two and three are completed together. A single friend keeps the loop
    // from running at all.
    for (int32_t more = 0; more < 4 && !anyFriend; ++more)
        CompleteWhen(static_cast<A>(static_cast<int32_t>(A::HasWonAgainst1AI) + more), hardOpponents > more);
    const PlayerEntityCounts::Counts& built = player.stats.playerEntityCounts.built;
    // These four read the built tally, not the alive one, so having none left at the end is not
    // enough.
    CompleteWhen(A::HasWonWithNoCapitalShips, CountOf(built, StatCountType::AllCapitalShips) == 0);
    CompleteWhen(A::HasWonWithNoSquads, CountOf(built, StatCountType::AllSquads) == 0);
    CompleteWhen(A::HasWonWithNoTacticalModules, CountOf(built, StatCountType::AllTacticalModules) == 0);
    CompleteWhen(A::HasWonWithNoFrigates, CountOf(built, StatCountType::AllFrigates) == 0);
}

// Works out each condition afresh from the player's present state. No check reads another's flag,
// so their order is free. A condition need only hold at one of the periodic checks, because
// Complete keeps the flag for good. The galaxy must be set, which Update has made sure of.
void Achievements::RunChecks(const PlayerFacet& player)
{
    const AchievementsDef& def = definition;
    const PlayerEntityCounts& counts = player.stats.playerEntityCounts;
    const int32_t race = RaceIndex(def, player);
    const FixedArray<FieldTally, kResearchFieldCount> research = TallyResearch(player);
    const auto field = [&research](ResearchField which) { return research[static_cast<int32_t>(which)]; };
    if (race >= 0) {
        // Complete Combat research counts only while no subject of Defense or NonCombat stands at
        // its maximum. A Defense subject at level 1 of 2 does no harm, at 2 of 2 it blocks the
        // achievement. The NonCombat check below mirrors this.
        CompleteWhen(OfRace(A::HasResearchedAllCombatTech, race), field(ResearchField::Combat).All() &&
                                                                     field(ResearchField::Defense).None() &&
                                                                     field(ResearchField::NonCombat).None());
        CompleteWhen(OfRace(A::HasResearchedAllNonCombatTech, race), field(ResearchField::NonCombat).All() &&
                                                                        field(ResearchField::Combat).None() &&
                                                                        field(ResearchField::Defense).None());
    }
    CompleteWhen(A::HasFoundEveryArtifact, field(ResearchField::Artifact).All());
    if (race >= 0)
        CompleteWhen(OfRace(A::HasBuiltEveryCapitalShipTypeTech, race), OwnsEveryCapitalShipType(player));
    bool maxLevel = false;
    for (const Entity* ship : player.entities.ownedCapitalShips) {
        const ICapitalShip* capital = ship ? ship->GetICapitalShip() : nullptr;
        // One ship above level 8 is enough; exactly 8 does not pass.
        maxLevel = maxLevel || (capital && capital->GetExperienceLevel() > 8);
    }
    CompleteWhen(A::HasReachedMaxCapitalShipLevel, maxLevel);
    // Needs more than the threshold, and squads alive at the same time: with a threshold of 50,
    // the 51st living squad completes it.
    CompleteWhen(A::HasBuiltSquads, CountOf(counts.alive, StatCountType::AllSquads) > def.squadsBuilt);
    // Slot research at level 8 or more with no slot free.
    CompleteWhen(A::HasMaxedCapitalShipSlots,
                 SlotLevel(player, ResearchFloatModifier::CapitalShipMaxSlotLevel) >= 8 &&
                     player.shipOrders.GetAvailableCapitalShipSlots(true, false) <= 0);
    // Testing for zero or less also takes a negative remainder as full.
    CompleteWhen(A::HasMaxedShipSlots, SlotLevel(player, ResearchFloatModifier::ShipMaxSlotLevel) >= 8 &&
                                           player.shipOrders.GetAvailableSupply(true, false) <= 0.0f);
    // The statistic is a float, so it is cut to whole quests first: 9.9 counts as 9.
    CompleteWhen(A::HasDoneQuests,
                 static_cast<int32_t>(std::floor(Misc(player, PlayerMiscStat::QuestsCompleted))) >= def.questsCompleted);
    CompleteWhen(A::HasTravelledStarLane, player.entities.hasTravelledStarLane);
    CompleteWhen(A::HasTravelledWormHole, !player.entities.travelledWormHoleConnections.IsEmpty());
    // Gifts are read from the giver's side, as resources lost to a transfer.
    CompleteWhen(A::HasGivenCredits, Amount(player, kResourceCredits, Context::LostToPlayerTransfer) >= def.giveAmountCredits);
    CompleteWhen(A::HasGivenMetal, Amount(player, kResourceMetal, Context::LostToPlayerTransfer) >= def.giveAmountMetal);
    CompleteWhen(A::HasGivenCrystal,
                 Amount(player, kResourceCrystal, Context::LostToPlayerTransfer) >= def.giveAmountCrystal);
    // With locked teams the agreements earn nothing.
    if (!galaxy->gameOptions.areTeamsLocked) {
        constexpr AllianceType kAgreements[] = {AllianceType::CeaseFire, AllianceType::PeaceTreaty, AllianceType::Trade,
                                                AllianceType::InternalVision, AllianceType::ExternalVision};
        const PlayerSetup& lobby = galaxy->Players().GetPlayerSetup();
        // The agreements stand in the same order as the HasFormedAlliance entries: kind 2 tests
        // Trade and completes HasFormedAllianceTrade. Changing one order alone would credit the
        // wrong achievement. One partner in an occupied slot other than the player's own is
        // enough.
        for (int32_t kind = 0; kind < 5; ++kind) {
            bool holds = false;
            for (int32_t slot = 0; slot < PlayerSetup::kSlotCount && !holds; ++slot)
                holds = slot != player.index && IsOccupied(lobby.slots[slot]) &&
                        player.alliance.HasMutualAlliance(slot, kAgreements[kind], false);
            CompleteWhen(static_cast<A>(static_cast<int32_t>(A::HasFormedAllianceCeaseFire) + kind), holds);
        }
    }
    CompleteWhen(A::HasPopulation, Misc(player, PlayerMiscStat::PlanetPopulation) >= def.population);
    CompleteWhen(A::HasMadeTaxIncome, Amount(player, kResourceCredits, Context::GainedFromPlanetIncome) >= def.taxIncome);
    CompleteWhen(A::HasMadeTradeIncome, Amount(player, kResourceCredits, Context::GainedFromCargoShip) >= def.tradeIncome);
    CompleteWhen(A::HasMadeMetalIncome,
                 Amount(player, kResourceMetal, Context::GainedFromResourceAsteroid) >= def.metalIncome);
    CompleteWhen(A::HasMadeCrystalIncome,
                 Amount(player, kResourceCrystal, Context::GainedFromResourceAsteroid) >= def.crystalIncome);
    // Metal and crystal from cargo ships are added up: 600 and 500 together meet a threshold of
    // 1000. Credits from cargo ships count as trade income instead.
    CompleteWhen(A::HasMadeRefineryIncome, Amount(player, kResourceMetal, Context::GainedFromCargoShip) +
                                                   Amount(player, kResourceCrystal, Context::GainedFromCargoShip) >=
                                               def.refineryIncome);
    // The definition's fraction is brought to the statistic's scale, as in ThresholdText: 0.25
    // asks for 25.
    CompleteWhen(A::HasUsedCulture,
                 Misc(player, PlayerMiscStat::OverallCulturePercentage) >= def.galaxyCulturePerc * 100.0f);
    CompleteWhen(A::HasBombedPlanet, Misc(player, PlayerMiscStat::PlanetBombingDamageDone) >= def.planetBombingDamage);
    CompleteWhen(A::HasKilledFrigates, CountOf(counts.killed, StatCountType::AllFrigates) >= def.frigatesKilled);
    CompleteWhen(A::HasKilledCapitalShips,
                 CountOf(counts.killed, StatCountType::AllCapitalShips) >= def.capitalShipsKilled);
    CompleteWhen(A::HasKilledModules, CountOf(counts.killed, StatCountType::AllModules) >= def.modulesKilled);
    CompleteWhen(A::HasKilledFighters, CountOf(counts.killed, StatCountType::AllFighters) >= def.fightersKilled);
    // Needs more than the threshold, where the other kill checks are content with reaching it.
    CompleteWhen(A::HasKilledPirates, Misc(player, PlayerMiscStat::PiratesKilled) > static_cast<float>(def.piratesKilled));
    CompleteWhen(A::HasKilledTradeShips,
                 CountOf(counts.killed, StatCountType::FrigateTradeShip) >= def.tradeShipsKilled);
    CompleteWhen(A::HasKilledRefineryShips,
                 CountOf(counts.killed, StatCountType::FrigateRefineryShip) >= def.refineryShipsKilled);
    CompleteWhen(A::HasKilledModuleConstructors,
                 CountOf(counts.killed, StatCountType::FrigateConstructor) >= def.moduleConstructorShipsKilled);
    bool pirateBase = false;
    // An unset pirateBaseName matches no planet.
    for (const Entity* planet : player.entities.ownedPlanets)
        pirateBase = pirateBase || (planet && def.pirateBaseName.IsSet() && planet->definition->name.Equals(def.pirateBaseName));
    CompleteWhen(A::HasColonizedPiratePlanet, pirateBase);
    bool ponies = false;
    for (Entity* planet : player.entities.ownedPlanets)
        ponies = ponies || HoldsSpacePonies(planet);
    CompleteWhen(A::HasFoundSpacePonies, ponies);
    // Counts the planets owned now, so one that has been lost no longer helps.
    CompleteWhen(A::HasColonizedPlanets, player.entities.ownedPlanets.Count() >= def.planetsColonized);
    CompleteWhen(A::HasBoughtMetal, Amount(player, kResourceMetal, Context::GainedFromStockMarketPurchase) >= def.metalBought);
    CompleteWhen(A::HasSoldMetalToMarket,
                 Amount(player, kResourceMetal, Context::LostToStockMarketPurchase) >= def.metalSoldToMarket);
    CompleteWhen(A::HasBoughtCrystal,
                 Amount(player, kResourceCrystal, Context::GainedFromStockMarketPurchase) >= def.crystalBought);
    CompleteWhen(A::HasSoldCrystalToMarket,
                 Amount(player, kResourceCrystal, Context::LostToStockMarketPurchase) >= def.crystalSoldToMarket);
    // Measured in credits received, where the two market sale checks measure the metal or crystal
    // given up.
    CompleteWhen(A::HasSoldResourcesToPlayers, Amount(player, kResourceCredits, Context::GainedFromStockMarketBucketPurchase) >=
                                                   def.creditsFromSellingToPlayers);
    CompleteWhen(A::HasIncreasedBounty,
                 Amount(player, kResourceCredits, Context::LostToBountyIncrease) >= def.bountyIncreased);
}

} // namespace Tarv
