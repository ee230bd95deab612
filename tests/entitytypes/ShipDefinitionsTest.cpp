// The definitions of ships, strike craft, star bases, planets, planet
// modules, stars, resource asteroids and pip clouds as whole files: the
// order of their parts (two of which differ from the order of their
// members), and the frigate's weapon levels.

#include "entitytypes/definitions/CapitalShipDef.h"
#include "entitytypes/definitions/FighterDef.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "entitytypes/definitions/PipCloudDef.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "entitytypes/definitions/ResourceAsteroidDef.h"
#include "entitytypes/definitions/SquadDef.h"
#include "entitytypes/definitions/StarBaseDef.h"
#include "entitytypes/definitions/StarBaseUpgradeDef.h"
#include "entitytypes/definitions/StarDef.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;

// One row of the table below: a kind of definition and the keys that must turn up in its saved
// form in this order. Only the first key of a part is listed, so a field added inside a part does
// not disturb the row.
struct PartOrder {
    const char* name;
    // A plain function pointer, so that a row can name an instance of the MakeDefinition template
    // and the definition is made only when its row is checked.
    std::unique_ptr<EntityDef> (*make)();
    // The first key of each part or field, in file order.
    std::vector<std::string> keys;
};

// Makes a definition with its default values and hands it over as its base, so that definitions of
// different classes fit one function type in the table.
template <class Definition>
std::unique_ptr<EntityDef> MakeDefinition()
{
    return std::make_unique<Definition>();
}

// The labels of a definition's lines, without their values.
std::vector<std::string> LabelsOf(EntityDef& definition)
{
    // Labels are taken from saving, so no definition file is needed. Each line is cut at its first
    // space: "hasWeaponLevels 0" gives "hasWeaponLevels", and a line without a space is kept
    // whole, since find then returns npos.
    RecordingArchive archive;
    definition.Save(archive);
    std::vector<std::string> labels;
    for (const std::string& line : archive.Lines())
        labels.push_back(line.substr(0, line.find(' ')));
    return labels;
}

// Saves each definition with its default values and looks for its keys from front to back. Lines
// between two keys are passed over, so the test proves the order of the parts, not that nothing
// else is written.
TEST(ShipDefinitions, WriteTheirPartsInFileOrder)
{
    // Keys ending in ":0" are the first of a numbered run. The same part may stand in different
    // places: the abilities open a capital ship and a star base, but follow the engine sounds in a
    // frigate.
    const PartOrder orders[] = {
        {"CapitalShip",
         &MakeDefinition<CapitalShipDef>,
         {"ability:0",
          "defaultAutoAttackRange",
          "autoJoinFleetDefault",
          "canBomb",
          "mainViewIcon",
          "numRandomDebrisLarge",
          "hudIcon",
          "minZoomDistanceMult",
          "NumWeapons",
          "mass",
          "ShieldMeshName",
          "maxAccelerationLinear",
          "squadTypeEntityDef:0",
          "NumSoundsFor:ONATTACKORDERISSUED",
          "MeshNameInfoCount",
          "ExhaustParticleSystemName",
          "ExplosionName",
          "CommandPoints",
          "weaponCooldownDecreasePerc",
          "weaponDamageIncreasePerc",
          "HyperspaceChargingSoundID",
          "HyperspaceTravelSoundID",
          "EngineSoundID",
          "formationRank",
          "minShadow"}},
        {"Frigate",
         &MakeDefinition<FrigateDef>,
         {"defaultAutoAttackRange",
          "autoJoinFleetDefault",
          "canBomb",
          "typeCount",
          "numRandomDebrisLarge",
          "hudIcon",
          "minZoomDistanceMult",
          "NumWeapons",
          "hasWeaponLevels",
          "mass",
          "ShieldMeshName",
          "maxAccelerationLinear",
          "squadTypeEntityDef:0",
          "maxNumCommandPoints",
          "NumSoundsFor:ONATTACKORDERISSUED",
          "MeshNameInfoCount",
          "ExhaustParticleSystemName",
          "ExplosionName",
          "HyperspaceChargingSoundID",
          "HyperspaceTravelSoundID",
          "EngineSoundID",
          "ability:0",
          "MaxAntiMatter",
          "AntiMatterRestoreRate",
          "cargoType",
          "formationRank",
          "minShadow"}},
        {"Fighter",
         &MakeDefinition<FighterDef>,
         {"defaultAutoAttackRange", "numRandomDebrisLarge", "hudIcon", "minZoomDistanceMult", "nameStringID", "mass",
          "maxAccelerationLinear", "NumWeapons", "meshName", "exhaustParticleSystemName", "ExplosionName",
          "exhaustTrailTextureName", "exhaustTrailWidth", "engineSoundID", "maxHullPoints", "hullPointRestoreRate",
          "armorPoints", "maxMitigation", "experiencePointsForDestroying", "minShadow"}},
        {"Squad",
         &MakeDefinition<SquadDef>,
         {"defaultAutoAttackRange", "hudIcon", "fighterEntityDef", "NumSoundsFor:ONATTACKORDERISSUED", "minShadow",
          "ability:0"}},
        {"StarBase",
         &MakeDefinition<StarBaseDef>,
         {"ability:0", "defaultAutoAttackRange", "numRandomDebrisLarge", "hudIcon", "minZoomDistanceMult",
          "NumWeapons", "ShieldMeshName", "squadTypeEntityDef:0", "mainViewIcon", "MeshNameInfoCount",
          "NumSoundsFor:ONATTACKORDERISSUED", "ExplosionName", "formationRank", "minShadow", "cargoShipType",
          "baseBuildTime", "angularSpeed", "maxAccelerationLinear", "mass"}},
        {"StarBaseUpgrade", &MakeDefinition<StarBaseUpgradeDef>, {"stageCount"}},
        {"Planet",
         &MakeDefinition<PlanetDef>,
         {"meshInfoCount", "renderAsVolcanic", "ShieldMeshName", "moveAreaRadius", "minShadow", "ability:0"}},
        // The hangar defence's attack part comes last, the weapon
        // defence's first.
        {"PlanetModuleHangarDefense",
         &MakeDefinition<PlanetModuleOrbit_HangarDefenseDef>,
         {"minZoomDistanceMult", "ability:0", "MaxAntiMatter", "AntiMatterRestoreRate", "numRandomDebrisLarge",
          "hudIcon", "planetUpgradeSlotType", "angularSpeed", "ShieldMeshName", "NumSoundsFor:ONATTACKORDERISSUED",
          "MeshNameInfoCount", "ExplosionName", "mainViewIcon", "picture", "minShadow", "formationRank",
          "baseBuildTime", "squadTypeEntityDef:0", "NumWeapons", "baseCommandPoints", "defaultAutoAttackRange"}},
        {"PlanetModuleWeaponDefense",
         &MakeDefinition<PlanetModuleOrbit_WeaponDefenseDef>,
         {"minZoomDistanceMult", "buildEffectName", "defaultAutoAttackRange", "NumWeapons", "canOnlyTargetStructures"}},
        {"PlanetModuleShipFactory", &MakeDefinition<PlanetModuleOrbit_ShipFactoryDef>,
         {"minZoomDistanceMult", "buildEffectName"}},
        {"PlanetModuleStandard", &MakeDefinition<PlanetModuleOrbit_StandardDef>,
         {"minZoomDistanceMult", "buildEffectName"}},
        {"PlanetModuleTradePort",
         &MakeDefinition<PlanetModuleOrbit_TradePortDef>,
         {"minZoomDistanceMult", "buildEffectName", "cargoShipType", "cargoShipRespawnTime", "baseTradeIncomeRate"}},
        {"PlanetModuleRefinery",
         &MakeDefinition<PlanetModuleOrbit_RefineryDef>,
         {"minZoomDistanceMult", "buildEffectName", "cargoShipType", "cargoShipRespawnTime"}},
        {"Star",
         &MakeDefinition<StarDef>,
         {"coronaStartColor", "iconTextureName", "ability:0", "hudIcon", "minZoomDistanceMult", "moveAreaRadius",
          "mainViewIcon", "picture", "MeshName", "MaxMeshVisibilityDistanceToCamera", "minShadow"}},
        {"ResourceAsteroid", &MakeDefinition<ResourceAsteroidDef>,
         {"resource", "farPlacementDistOffset", "minShadow", "minZoomDistanceMult"}},
        {"PipCloud", &MakeDefinition<PipCloudDef>, {"pipCloudType", "mainViewIconMaxEntityCount"}},
    };
    for (const PartOrder& order : orders) {
        // Puts the row's name into each failure message of this round, as the checks are shared by
        // all the rows.
        SCOPED_TRACE(order.name);
        const std::unique_ptr<EntityDef> definition = order.make();
        const std::vector<std::string> labels = LabelsOf(*definition);
        // Calling front() on an empty vector is undefined, so a definition that writes nothing
        // ends the test here.
        ASSERT_FALSE(labels.empty());
        // The search below skips lines it does not know, so only this check notices something
        // written ahead of the first part.
        EXPECT_EQ(labels.front(), order.keys.front());
        auto from = labels.begin();
        for (const std::string& key : order.keys) {
            // The search starts behind the previous match, so a key that exists only earlier
            // counts as not found. If a star base wrote its mass before its angular speed, the
            // search for "mass" after "maxAccelerationLinear" would run to the end and fail.
            const auto found = std::find(from, labels.end(), key);
            EXPECT_NE(found, labels.end()) << key << " missing or out of order";
            // After a failure the start stays where it was: one lost key gives one message, and
            // the keys after it are still checked.
            if (found != labels.end())
                from = found + 1;
        }
    }
}

// A frigate whose weapon deals 10 in FRONT and 4 in LEFT every 2 seconds.
FrigateDef& ArmedFrigate(FrigateDef& frigate)
{
    // Bank 0 is FRONT and bank 2 is LEFT; the banks not set here keep their defaults, and the test
    // below expects 0 for bank 1.
    IWeaponDefinition weapon;
    weapon.damagePerBank[0] = 10.0f;
    weapon.damagePerBank[2] = 4.0f;
    weapon.preBuffCooldownTime = 2.0f;
    frigate.weaponOwnerDefinition.weapons.PushBack(weapon);
    frigate.weaponOwnerDefinition.firingAlignmentType = FiringAlignmentType::Default;
    // Returns the frigate it was given, not a copy, so a caller can set a further field in the
    // same expression.
    return frigate;
}

// Each level is the file's weapons scaled by that level's factors, level 0
// included; the file keeps the weapons as it gave them, so a definition
// read and written again is the same however often that happens.
TEST(FrigateWeaponLevels, AreScaledCopiesAndTheFileKeepsTheUnscaledWeapons)
{
    FrigateDef source;
    ArmedFrigate(source).hasWeaponLevels = true;
    // One factor for each level. The loop below runs to kWeaponLevelCount, so both arrays must
    // hold at least that many values.
    const float damage[] = {2.0f, 2.5f, 3.0f};
    const float cooldown[] = {0.5f, 0.45f, 0.4f};
    for (int32_t level = 0; level < FrigateDef::kWeaponLevelCount; ++level) {
        source.weaponDamageMult.values[level] = damage[level];
        source.weaponCooldownMult.values[level] = cooldown[level];
    }
    RecordingArchive file;
    source.Save(file);
    // Kept before anything is read back, to compare with what the loaded frigate writes further
    // down.
    const std::vector<std::string> lines = file.Lines();

    FrigateDef read;
    // The level copies have to come from loading alone, as nothing else is called on this frigate
    // before they are read.
    read.Load(file);
    EXPECT_TRUE(file.AtEnd());
    for (int32_t level = 0; level < FrigateDef::kWeaponLevelCount; ++level) {
        SCOPED_TRACE(level);
        // Level 1, for example, must deal 10 * 2.5 = 25 in front and 4 * 2.5 = 10 to the left,
        // with a cooldown of 2 * 0.45 = 0.9. EXPECT_EQ compares floats exactly, so the loaded
        // value must round as this single product does.
        const IWeaponDefinition& weapon = read.GetWeaponOwnerDefinition(level).weapons[0];
        EXPECT_EQ(weapon.damagePerBank[0], 10.0f * damage[level]);
        // An unarmed bank stays at 0 at every level, as scaling must not bring in damage of its
        // own.
        EXPECT_EQ(weapon.damagePerBank[1], 0.0f);
        EXPECT_EQ(weapon.damagePerBank[2], 4.0f * damage[level]);
        EXPECT_EQ(weapon.preBuffCooldownTime, 2.0f * cooldown[level]);
    }
    // The unscaled weapons keep their 10 beside level 0's 20; Save writes from these.
    EXPECT_EQ(read.weaponOwnerDefinition.weapons[0].damagePerBank[0], 10.0f);
    // Levels outside the three take the nearest one.
    EXPECT_EQ(&read.GetWeaponOwnerDefinition(-1), &read.GetWeaponOwnerDefinition(0));
    EXPECT_EQ(&read.GetWeaponOwnerDefinition(7), &read.GetWeaponOwnerDefinition(2));

    RecordingArchive again;
    read.Save(again);
    // Equal line for line, factors included, so reading and writing adds or loses nothing.
    EXPECT_EQ(again.Lines(), lines);
    FrigateDef twice;
    twice.Load(again);
    // 10 * 2 = 20 again. If the scaled weapons had been saved, the file would hold 20 and this
    // second reading would give 40.
    EXPECT_EQ(twice.GetWeaponOwnerDefinition(0).weapons[0].damagePerBank[0], 20.0f);
}

TEST(FrigateWeaponLevels, WithoutFactorsEveryLevelHasTheFileWeapons)
{
    FrigateDef source;
    // The factor is set while hasWeaponLevels keeps its default, which the saved line below shows
    // to be false, so that there is a value which must not reach the file.
    ArmedFrigate(source).weaponDamageMult.values[0] = 5.0f;
    RecordingArchive file;
    source.Save(file);
    const std::vector<std::string> lines = file.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "hasWeaponLevels 0"), 1);
    // Neither list of factors may appear, not even with zeros: a reader that sees hasWeaponLevels
    // 0 does not expect them, and AtEnd below would fail on lines left over.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("weaponDamageMult") || line.starts_with("weaponCooldownMult");
                            }),
              0);

    FrigateDef read;
    read.Load(file);
    EXPECT_TRUE(file.AtEnd());
    for (int32_t level = 0; level < FrigateDef::kWeaponLevelCount; ++level) {
        // Each level must still be filled. The factors are 0 here, so multiplying by them
        // regardless would leave weapons with no damage and no cooldown.
        const IWeaponOwnerDefinition& owner = read.GetWeaponOwnerDefinition(level);
        EXPECT_EQ(owner.weapons[0].damagePerBank[0], 10.0f) << level;
        EXPECT_EQ(owner.weapons[0].preBuffCooldownTime, 2.0f) << level;
        // Level 0 shows that the 5 set in the source was lost on the way, as it was never written.
        EXPECT_EQ(read.weaponDamageMult.values[level], 0.0f) << level;
    }
}

} // namespace
} // namespace Tarv
