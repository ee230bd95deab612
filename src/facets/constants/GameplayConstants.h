/*
 * Keeps the tuning values as a tree of plain records, with GameplayConstants at the top holding
 * one record by value for each area. Every record lists its labels and fields once, in
 * ArchiveFields, and its ArchivedRecord base uses that one list for both reading and writing. The
 * top record passes the archive on to its parts, so one read or write of it covers the whole tree.
 * Values that come from a running game, such as a distance, a level or a speed setting, go through
 * accessors that keep them inside the arrays. All readers share the instance behind
 * GetGameplayConstants.
 */
#pragma once
// The one global record of gameplay tuning: economy, planets, capital-ship
// experience, culture, orbit bodies, star bases, damage tables, research
// tiers and rebellions, visibility distances, ship physics, the scalars of
// the game-speed settings, and the definition records the market, pirate
// raids, the trade network and the computer players keep in it.
//
// Readers at every level from the facets up take the fields of the global
// instance in place, so a reload changes the running game at once. The
// records live here, below everything that reads them; the game loads the
// file "Gameplay.constants" into the instance (game/GameplayConstantsSystem.h)
// and never writes it. Values the file lacks keep what they had: at start
// the defaults below (-1 where a value has no sensible zero).

#include "archive/AngleInDegrees.h"
#include "archive/ArchiveFields.h"
#include "archive/IndexedLabel.h"
#include "facets/constants/DamageData.h"
#include "facets/constants/GameSpeedData.h"
#include "facets/constants/MarketDef.h"
#include "facets/constants/PirateRaidDef.h"
#include "facets/constants/PlayerAISharedDef.h"
#include "facets/constants/PlayerDiplomacyAIDef.h"
#include "facets/constants/PlayerTradeNetworkDef.h"
#include "facets/constants/ResearchData.h"
#include "facets/constants/TargetTypeCounterData.h"
#include "foundation/containers/FixedArray.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <algorithm>
#include <cstdint>

namespace Tarv {

// A declaration is enough because GetIncomeSpeedFactor takes the entity by reference; the source
// file includes the full type. This keeps the entity model out of everything that includes the
// constants.
class Entity;

// Shows the pattern of the records here: public fields with defaults, and a private list that ties
// each field to its label. A new value needs both parts, since a field missing from ArchiveFields
// is neither loaded nor saved and stays at its default.
class EconomyData final : public ArchivedRecord<EconomyData> {
public:
    // Starts at 0, while the other floats of this record start at -1, so its default cannot be
    // told from a 0 set by the file.
    float defaultSalvageRefundPercent = 0.0f;
    // This and the next three fields form two min/max pairs. Each value is stored as the file
    // gives it; the record does not compare the two ends, so their order is up to the file.
    float bountyPerExperiencePointMin = -1.0f;
    float bountyPerExperiencePointMax = -1.0f;
    float bountyThresholdMin = -1.0f;
    float bountyThresholdMax = -1.0f;
    float percOfBuildTimeForScuttleTime = -1.0f;
    // Units one press of a build button queues, without and with the
    // large-count modifier.
    int32_t buildCountSmallPerButtonPress = 0;
    int32_t buildCountLargePerButtonPress = 0;
    float minTimeBetweenResourcePickUps = -1.0f;

private:
    // ArchiveFields is private, so the base class needs this to call it on the derived record.
    friend ArchivedRecord<EconomyData>;
    // Fields is the archive being read or written. Because both directions run the same calls, a
    // label or its place in the order cannot differ between them.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The label, not the field's name, ties the value to the file, and the two differ here in
        // their first letter. The field can be renamed freely; a changed label no longer matches
        // the files that carry the old one.
        fields(u"DefaultSalvageRefundPercent", defaultSalvageRefundPercent);
        fields(u"bountyPerExperiencePointMin", bountyPerExperiencePointMin);
        fields(u"bountyPerExperiencePointMax", bountyPerExperiencePointMax);
        fields(u"bountyThresholdMin", bountyThresholdMin);
        fields(u"bountyThresholdMax", bountyThresholdMax);
        fields(u"percOfBuildTimeForScuttleTime", percOfBuildTimeForScuttleTime);
        fields(u"buildCountSmallPerButtonPress", buildCountSmallPerButtonPress);
        fields(u"buildCountLargePerButtonPress", buildCountLargePerButtonPress);
        fields(u"minTimeBetweenResourcePickUps", minTimeBetweenResourcePickUps);
    }
};
// Read and Write are made in GameplayConstants.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(EconomyData)

class PlanetData final : public ArchivedRecord<PlanetData> {
public:
    // Distances in jumps from the owner's reference planet; 10 and beyond
    // (and an unknown distance) share the last entry.
    static constexpr int32_t kAllegianceDistanceCount = 11;

    // The base allegiance of a planet at a distance in jumps (-1 unknown).
    float GetBaseAllegianceAtDistance(int32_t distance) const
    {
        // Distance 3 reads entry 3, and 14 is cut to entry 10. An unknown distance of -1 has to be
        // tested first, because std::min(-1, 10) would leave -1 and index before the array.
        // Unknown thus counts as farthest, not as nearest.
        const int32_t last = kAllegianceDistanceCount - 1;
        return planetBaseAllegianceAtDistance[distance < 0 ? last : std::min(distance, last)];
    }

    float allegiancePassiveGainRate = 0.0f;
    float allegiancePassiveLossRate = 0.0f;
    float allegianceFriendlyMaxGainRate = 0.0f;
    float allegianceEnemyMaxLossRate = 0.0f;
    float allegianceGainFromCultureMax = 0.0f;
    float startingPopulationPercOfMax = 0.0f;
    float healthOnColonize = 0.0f;
    // The one value of this record that starts at -1, so a rate the file left out can be told from
    // a rate of 0.
    float healthRegenRatePercWhenBombed = -1.0f;
    // Health and population each have their own time here and in the next field, so one can be
    // tuned without moving the other.
    float considerBeingBombedTimeForHealthRegen = 0.0f;
    float considerBeingBombedTimeForPopulationGrowth = 0.0f;
    float populationGrowthPercWhenBombed = 0.0f;
    float moduleConstructorRespawnTime = 0.0f;
    float moduleConstructorRespawnTimeWithEnemies = 0.0f;
    float baseTaxRatePerPopulation = 0.0f;
    // Entry i belongs to distance i. kAllegianceDistanceCount sets the length, the cut-off in
    // GetBaseAllegianceAtDistance and the count assumed when the file has none, so all three
    // change together.
    FixedArray<float, kAllegianceDistanceCount> planetBaseAllegianceAtDistance;
    float planetCultureTakeOverPercWarning = 0.0f;
    float experienceGainedForDestroying = 0.0f;
    float scuttleTime = 0.0f;

private:
    friend ArchivedRecord<PlanetData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"allegiancePassiveGainRate", allegiancePassiveGainRate);
        fields(u"allegiancePassiveLossRate", allegiancePassiveLossRate);
        fields(u"allegianceFriendlyMaxGainRate", allegianceFriendlyMaxGainRate);
        fields(u"allegianceEnemyMaxLossRate", allegianceEnemyMaxLossRate);
        fields(u"allegianceGainFromCultureMax", allegianceGainFromCultureMax);
        fields(u"startingPopulationPercOfMax", startingPopulationPercOfMax);
        fields(u"healthOnColonize", healthOnColonize);
        fields(u"healthRegenRatePercWhenBombed", healthRegenRatePercWhenBombed);
        fields(u"considerBeingBombedTimeForHealthRegen", considerBeingBombedTimeForHealthRegen);
        fields(u"considerBeingBombedTimeForPopulationGrowth", considerBeingBombedTimeForPopulationGrowth);
        fields(u"populationGrowthPercWhenBombed", populationGrowthPercWhenBombed);
        fields(u"moduleConstructorRespawnTime", moduleConstructorRespawnTime);
        fields(u"moduleConstructorRespawnTimeWithEnemies", moduleConstructorRespawnTimeWithEnemies);
        fields(u"baseTaxRatePerPopulation", baseTaxRatePerPopulation);
        // Written whole; a file without the count still offers every entry.
        fields(u"planetBaseAllegianceAtDistanceCount", u"allegiance", planetBaseAllegianceAtDistance,
               CountWhenMissing{kAllegianceDistanceCount});
        fields(u"planetCultureTakeOverPercWarning", planetCultureTakeOverPercWarning);
        fields(u"experienceGainedForDestroying", experienceGainedForDestroying);
        fields(u"scuttleTime", scuttleTime);
    }
};
// Pairs with this record's line in GameplayConstants.cpp. A record added here needs both lines, or
// its Read and Write are made nowhere.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlanetData)

class PerExperienceLevelData final : public ArchivedRecord<PerExperienceLevelData> {
public:
    // The record of the last level carries this field and the upgrade price too, since all ten
    // levels share one form.
    float experienceNeededForNextLevel = 0.0f;
    float experienceGainedForDestroying = 0.0f;
    float upgradePriceForNextLevel = 0.0f;

private:
    friend ArchivedRecord<PerExperienceLevelData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"ExperienceNeededForNextLevel", experienceNeededForNextLevel);
        // PlanetData archives a value of the same name, but with a small first letter and in its
        // own record. The two are independent.
        fields(u"ExperienceGainedForDestroying", experienceGainedForDestroying);
        fields(u"UpgradePriceForNextLevel", upgradePriceForNextLevel);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PerExperienceLevelData)

class CapitalShipData final : public ArchivedRecord<CapitalShipData> {
public:
    // Sets the array's length, the clamp in GetExperienceLevel and the number of labels
    // ArchiveFields goes through. With a higher count, a file that lacks the added levels leaves
    // their records at 0.
    static constexpr int32_t kExperienceLevelCount = 10;

    // The record of a ship's level, kept within the ten levels.
    const PerExperienceLevelData& GetExperienceLevel(int32_t level) const
    {
        // Levels count from 0 here: level 0 takes the first record and 9 the last. Level 12 also
        // takes record 9, and -1 takes record 0, so the index is valid for any level.
        return experienceLevels[std::clamp(level, 0, kExperienceLevelCount - 1)];
    }

    // Indexing this directly skips the clamp; a level that may lie outside 0 to 9 should go
    // through GetExperienceLevel.
    FixedArray<PerExperienceLevelData, kExperienceLevelCount> experienceLevels;
    ParticleSimulationDefinitionRef levelUpEffectName;
    SoundID levelUpEffectSoundID;
    float purchaseNextLevelTime = 0.0f;

private:
    friend ArchivedRecord<CapitalShipData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Every level is a record under a label of its own, built from the prefix and the index,
        // so no count is stored and a file may leave single levels out. The label is a temporary
        // that lives until the call ends, which is as long as its view is needed.
        for (int32_t level = 0; level < kExperienceLevelCount; ++level)
            fields(IndexedLabel(u"ExperienceLevelData:", level).View(), experienceLevels[level]);
        fields(u"LevelUpEffectName", levelUpEffectName);
        fields(u"LevelUpEffectSoundID", levelUpEffectSoundID);
        fields(u"PurchaseNextLevelTime", purchaseNextLevelTime);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(CapitalShipData)

class CultureData final : public ArchivedRecord<CultureData> {
public:
    float minPropagatedCultureRate = 0.0f;
    float culturePropagationPerc = 0.0f;
    float cultureDecayRate = 0.0f;
    // Only neutral and enemy orbit bodies have a repel multiplier in this record; there is none
    // for friendly ones.
    float neutralOrbitBodyCultureRepelRateMultiplier = 0.0f;
    float enemyOrbitBodyCultureRepelRateMultiplier = 0.0f;

private:
    friend ArchivedRecord<CultureData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"minPropagatedCultureRate", minPropagatedCultureRate);
        fields(u"culturePropagationPerc", culturePropagationPerc);
        fields(u"cultureDecayRate", cultureDecayRate);
        fields(u"neutralOrbitBodyCultureRepelRateMultiplier", neutralOrbitBodyCultureRepelRateMultiplier);
        fields(u"enemyOrbitBodyCultureRepelRateMultiplier", enemyOrbitBodyCultureRepelRateMultiplier);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(CultureData)

// The effect shown on a pinged entity and the one at a rally point.
class EffectData final : public ArchivedRecord<EffectData> {
public:
    ParticleSimulationDefinitionRef pingEffect;
    ParticleSimulationDefinitionRef rallyPointEffect;

private:
    friend ArchivedRecord<EffectData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"pingEffect", pingEffect);
        fields(u"rallyPointEffect", rallyPointEffect);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(EffectData)

class OrbitBodyData final : public ArchivedRecord<OrbitBodyData> {
public:
    // The distance from the star has only a lower end, while the distance between planets has
    // both. The ends are stored as read, without being compared.
    float minStarToPlanetGravityDistance = -1.0f;
    float minInterPlanetGravityDistance = -1.0f;
    float maxInterPlanetGravityDistance = -1.0f;

private:
    friend ArchivedRecord<OrbitBodyData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"MinStarToPlanetGravityDistance", minStarToPlanetGravityDistance);
        fields(u"MinInterPlanetGravityDistance", minInterPlanetGravityDistance);
        fields(u"MaxInterPlanetGravityDistance", maxInterPlanetGravityDistance);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(OrbitBodyData)

// A star base's build-time scalar by the allegiance of the orbit body it is
// built at.
class StarBaseData final : public ArchivedRecord<StarBaseData> {
public:
    // The three scalars start at -1, so one the file never set can be told from a scalar of 0.
    float friendlyOrbitBodyBuildTimeScalar = -1.0f;
    float neutralOrbitBodyBuildTimeScalar = -1.0f;
    float enemyOrbitBodyBuildTimeScalar = -1.0f;

private:
    friend ArchivedRecord<StarBaseData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"friendlyOrbitBodyBuildTimeScalar", friendlyOrbitBodyBuildTimeScalar);
        fields(u"neutralOrbitBodyBuildTimeScalar", neutralOrbitBodyBuildTimeScalar);
        fields(u"enemyOrbitBodyBuildTimeScalar", enemyOrbitBodyBuildTimeScalar);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(StarBaseData)

class VisibilityDistanceData final : public ArchivedRecord<VisibilityDistanceData> {
public:
    // The fields named as multipliers relate to an object's radius. The exceptions are
    // maxFighterMeshDistanceToCamera and the two icon fade thresholds, which are distances in
    // themselves, so a change of scale affects the two groups differently.
    float capitalShipRadiusMultiplier = 0.0f;
    float entryVehicleRadiusMultiplier = 0.0f;
    float frigateRadiusMultiplier = 0.0f;
    float planetRadiusMultiplier = 0.0f;
    float asteroidRadiusMultiplier = 0.0f;
    float resourceAsteroidRadiusMultiplier = 0.0f;
    float debrisRadiusMultiplier = 0.0f;
    float cannonShellRadiusMultiplier = 0.0f;
    float starRadiusMultiplier = 0.0f;
    float planetModuleRadiusMultiplier = 0.0f;
    float starBaseRadiusMultiplier = 0.0f;
    float spaceMineRadiusMultiplier = 0.0f;
    float fighterRadiusMultiplier = 0.0f;
    // Fighters have this distance besides their radius multiplier; the other kinds of object have
    // only multipliers.
    float maxFighterMeshDistanceToCamera = 0.0f;
    float mainViewIconChildrenPlanetRadiusMultiplier = 0.0f;
    float mainViewIconChildrenAsteroidRadiusMultiplier = 0.0f;
    float mainViewIconChildrenStarRadiusMultiplier = 0.0f;
    // The near and far thresholds are read as two independent values, and nothing in the record
    // puts them in order.
    float veryDistantIconFadeNearThresholdDistance = 0.0f;
    float veryDistantIconFadeFarThresholdDistance = 0.0f;

private:
    friend ArchivedRecord<VisibilityDistanceData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"capitalShipRadiusMultiplier", capitalShipRadiusMultiplier);
        fields(u"entryVehicleRadiusMultiplier", entryVehicleRadiusMultiplier);
        fields(u"frigateRadiusMultiplier", frigateRadiusMultiplier);
        fields(u"planetRadiusMultiplier", planetRadiusMultiplier);
        fields(u"asteroidRadiusMultiplier", asteroidRadiusMultiplier);
        fields(u"resourceAsteroidRadiusMultiplier", resourceAsteroidRadiusMultiplier);
        fields(u"debrisRadiusMultiplier", debrisRadiusMultiplier);
        fields(u"cannonShellRadiusMultiplier", cannonShellRadiusMultiplier);
        fields(u"starRadiusMultiplier", starRadiusMultiplier);
        fields(u"planetModuleRadiusMultiplier", planetModuleRadiusMultiplier);
        fields(u"starBaseRadiusMultiplier", starBaseRadiusMultiplier);
        fields(u"spaceMineRadiusMultiplier", spaceMineRadiusMultiplier);
        fields(u"fighterRadiusMultiplier", fighterRadiusMultiplier);
        fields(u"maxFighterMeshDistanceToCamera", maxFighterMeshDistanceToCamera);
        fields(u"mainViewIconChildrenPlanetRadiusMultiplier", mainViewIconChildrenPlanetRadiusMultiplier);
        fields(u"mainViewIconChildrenAsteroidRadiusMultiplier", mainViewIconChildrenAsteroidRadiusMultiplier);
        fields(u"mainViewIconChildrenStarRadiusMultiplier", mainViewIconChildrenStarRadiusMultiplier);
        fields(u"veryDistantIconFadeNearThresholdDistance", veryDistantIconFadeNearThresholdDistance);
        fields(u"veryDistantIconFadeFarThresholdDistance", veryDistantIconFadeFarThresholdDistance);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(VisibilityDistanceData)

class PhysicsData final : public ArchivedRecord<PhysicsData> {
public:
    // These three scalars exist once and are the same for every game. Those in shipPhysicsSpeed
    // come three times, and the game's setting picks which apply, so a change here reaches all
    // speed settings.
    float shipLinearMaxSpeedWhileSafeScalar = 0.0f;
    float shipLinearAccelerationWhileSafeScalar = 0.0f;
    float shipLinearDecelerationWhileSafeScalar = 0.0f;

private:
    friend ArchivedRecord<PhysicsData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"shipLinearMaxSpeedWhileSafeScalar", shipLinearMaxSpeedWhileSafeScalar);
        fields(u"shipLinearAccelerationWhileSafeScalar", shipLinearAccelerationWhileSafeScalar);
        fields(u"shipLinearDecelerationWhileSafeScalar", shipLinearDecelerationWhileSafeScalar);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PhysicsData)

class AIData final : public ArchivedRecord<AIData> {
public:
    // An attack mission holds while its fleet's strength against the
    // defenders' is at least this.
    float aiRetreatThreshold = 0.25f;

private:
    friend ArchivedRecord<AIData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The default is a working 0.25 rather than 0 or -1, and a file without this label leaves
        // it in force.
        fields(u"aiRetreatThreshold", aiRetreatThreshold);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(AIData)

// The block "GameplayConstants" of the file.
class GameplayConstants final : public ArchivedRecord<GameplayConstants> {
public:
    static constexpr std::u16string_view kLabel = u"GameplayConstants";

    // How long a ping marks an entity.
    float pingTime = 0.0f;
    // The camera's zoom levels and the main view's near/far switch.
    float zoomDistanceLevel0ScalarForPlanets = 0.0f;
    float zoomDistanceLevel0ScalarForNonPlanets = 0.0f;
    // Only level 0 has separate scalars for planets and other objects; levels 1 and 2 have one
    // distance each.
    float zoomDistanceLevel0 = 0.0f;
    float zoomDistanceLevel1 = 0.0f;
    float zoomDistanceLevel2 = 0.0f;
    float nearFarThreshold = 0.0f;
    // Stored; nothing reads it.
    float baseHyperspaceRange = 0.0f;
    // The hyperspace jump's angle tolerance.
    AngleInDegrees jumpAngle;
    // The grace time after a broken treaty.
    float timeForPeaceTreatyCooldown = 0.0f;
    // The records are held by value, so they are built and destroyed with the instance, and a
    // reference to one stays valid across a reload, which fills the same objects again.
    EconomyData economy;
    PlanetData planet;
    CapitalShipData capitalShip;
    CultureData culture;
    EffectData effects;
    OrbitBodyData orbitBody;
    StarBaseData starBase;
    // Its constructor sorts the armour types, so the order table holds valid entries even before a
    // file is loaded.
    DamageData damage;
    ResearchData research;
    VisibilityDistanceData visibilityDistance;
    PhysicsData physics;
    PirateRaidDef pirateRaidDef;
    // Each indexed by the game options' value of its setting.
    GameSpeedRecords<BuildSpeedData> buildSpeed;
    // Reading through operator[] clamps the setting, so a value of 7 from a saved game takes
    // record 2 and a negative one takes record 0. Going through the records member directly skips
    // that.
    GameSpeedRecords<CultureSpeedData> cultureSpeed;
    GameSpeedRecords<ResearchSpeedData> researchSpeed;
    GameSpeedRecords<IncomeSpeedData> incomeSpeed;
    // The values mean Small, Normal and Large here, not speeds, but they are indexed and clamped
    // in the same way.
    GameSpeedRecords<FleetSupplyData> fleetSupply;
    GameSpeedRecords<ShipPhysicsSpeedData> shipPhysicsSpeed;
    MarketDef marketDef;
    PlayerAISharedDef playerAISharedDef;
    PlayerDiplomacyAIDef playerDiplomacyAIDef;
    PlayerTradeNetworkDef playerTradeNetworkDef;
    TargetTypeCounterData targetTypeCounterData;
    AIData ai;

private:
    friend ArchivedRecord<GameplayConstants>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Writing follows the order of these calls, so moving one moves its value in the written
        // file.
        fields(u"pingTime", pingTime);
        fields(u"zoomDistanceLevel0ScalarForPlanets", zoomDistanceLevel0ScalarForPlanets);
        fields(u"zoomDistanceLevel0ScalarForNonPlanets", zoomDistanceLevel0ScalarForNonPlanets);
        fields(u"zoomDistanceLevel0", zoomDistanceLevel0);
        fields(u"zoomDistanceLevel1", zoomDistanceLevel1);
        fields(u"zoomDistanceLevel2", zoomDistanceLevel2);
        fields(u"nearFarThreshold", nearFarThreshold);
        fields(u"baseHyperspaceRange", baseHyperspaceRange);
        fields(u"jumpAngle", jumpAngle);
        fields(u"timeForPeaceTreatyCooldown", timeForPeaceTreatyCooldown);
        // From here on most calls hand over a whole record, whose own ArchiveFields then lists its
        // values under this label. Labels therefore need to be unique only within their record.
        fields(u"EconomyData", economy);
        fields(u"PlanetData", planet);
        fields(u"CapitalShipData", capitalShip);
        // The labels mix capital and small first letters, as here and in the line before. Each is
        // part of the file's format and is not to be evened out.
        fields(u"cultureData", culture);
        fields(u"effectData", effects);
        fields(u"OrbitBodyData", orbitBody);
        fields(u"StarBaseData", starBase);
        // Reading this record ends by sorting its armour types again, so the order table follows
        // the new bonuses on every load without a call from here.
        fields(u"DamageData", damage);
        fields(u"ResearchData", research);
        fields(u"VisibilityDistanceData", visibilityDistance);
        fields(u"PhysicsData", physics);
        fields(u"pirateRaidDef", pirateRaidDef);
        // GameSpeedRecords is no archived record and has no label of its own, so it is called
        // directly. It adds three records at this level: "buildSpeedData-Slow",
        // "buildSpeedData-Normal" and "buildSpeedData-Fast".
        buildSpeed.ArchiveFields(fields, u"buildSpeedData-", kGameSpeedValueNames);
        cultureSpeed.ArchiveFields(fields, u"cultureSpeedData-", kGameSpeedValueNames);
        researchSpeed.ArchiveFields(fields, u"researchSpeedData-", kGameSpeedValueNames);
        incomeSpeed.ArchiveFields(fields, u"incomeSpeedData-", kGameSpeedValueNames);
        // Fleet supply passes its own value names. With the speed names it would ask for
        // "fleetSupplyData-Slow" instead of "fleetSupplyData-Small", and the Small and Large
        // records would keep their defaults.
        fleetSupply.ArchiveFields(fields, u"fleetSupplyData-", kFleetSupplyValueNames);
        shipPhysicsSpeed.ArchiveFields(fields, u"shipPhysicsSpeedData-", kGameSpeedValueNames);
        fields(u"marketDef", marketDef);
        fields(u"playerAISharedDef", playerAISharedDef);
        fields(u"playerDiplomacyAIDef", playerDiplomacyAIDef);
        fields(u"playerTradeNetworkDef", playerTradeNetworkDef);
        fields(u"targetTypeCounterData", targetTypeCounterData);
        fields(u"aiData", ai);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GameplayConstants)

// The program's gameplay constants, built with the defaults at start.
GameplayConstants& GetGameplayConstants();

// The factor of the galaxy's income speed (its scalar through the modifier
// rule); 1 outside a galaxy.
float GetIncomeSpeedFactor(const Entity& entity);

} // namespace Tarv
