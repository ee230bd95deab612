// Damage, weapons and rewards in a real galaxy: lancers (hull 700, shields
// 300, armour 2, so hull damage is cut by 0.1 / 1.1) of players 0 and 1 at
// a planet, with the damage tables of support/CombatTesting.h.
#include "entity/model/Entity.h"
#include "entitytypes/CapitalShip.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "entity/model/EntityDefName.h"
#include "facets/BuffCombatQueries.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/combat/TargetFilter.h"
#include "facets/combat/UnderAttackMessages.h"
#include "facets/combat/WeaponEffects.h"
#include "facets/combat/WeaponBankDirection.h"
#include "facets/combat/WeaponEffectsDef.h"
#include "facets/movement/SpatialQueries.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/MissileEffect.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/IPlanetConnection.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "facets/movement/ISpatial.h"
#include "player/race/IPlayerDef.h"
#include "player/knowledge/FleetInfo.h"
#include "player/PlayerFacet.h"
#include "support/CombatTesting.h"
#include "support/EffectTesting.h"
#include "support/RecordedGameEvents.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kCombatStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kCombatPlanetOffset{30000.0f, 0.0f, 0.0f};
// What armour 2 leaves of hull damage.
constexpr float kArmorKept = 1.0f - 0.1f / 1.1f;

DamageInfo Record(float amount, DamageAffectType affect, DamageApplyType apply = DamageApplyType::BACKLOADED)
{
    DamageInfo record;
    record.m_enums.attackType = AttackType::ANTIMEDIUM;
    record.m_enums.damageAffectType = affect;
    record.m_enums.damageApplyType = apply;
    record.m_enums.damageType = DamageType::ENERGY;
    record.m_enums.weaponClassType = WeaponClassType::MISSILE;
    record.m_damageAmount = amount;
    return record;
}

class Combat : public testing::Test {
protected:
    Combat()
    {
        scenario.PlaceTravellingPlayers(3);
        // The race's shield bonus is tested on its own; elsewhere it stays 0.
        // The players' research adds nothing unless a test says so.
        for (int32_t index = 0; index < 3; ++index) {
            scenario.PlayerAt(index).Race()->shieldData = PlayerShieldData();
            scenario.PlayerAt(index).research.EditCurrentTotals([](PlayerResearch::ModifierTotals& totals) {
                for (float& total : totals.floats)
                    total = 0.0f;
            });
        }
        Entity* star = scenario.PlaceStar(u"StarYellow", kCombatStarPlace);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, kCombatPlanetOffset);
    }

    Entity* Ship(std::u16string_view definition, const Vector3& offset, int32_t owner)
    {
        Entity* ship = scenario.PlaceShip(definition, *planet, offset, owner);
        scenario.Flush();
        scenario.ArmShip(*ship);
        scenario.Flush();
        return ship;
    }

    void AdvanceSeconds(float seconds)
    {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds * 100.0f + 0.5f); ++i)
            scenario.Clock().EndTick();
    }

    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }
    PlayerResearch::FloatTotalHandle Research(int32_t index, ResearchFloatModifier modifier)
    {
        return Player(index).research.WritableTotal(modifier);
    }
    float Misc(int32_t index, PlayerMiscStat stat) { return Player(index).stats.playerMiscStats[stat]; }
    int32_t Counted(int32_t index, PlayerEntityCounts::Counts PlayerEntityCounts::*counts)
    {
        int32_t total = 0;
        for (const int32_t count : Player(index).stats.playerEntityCounts.*counts)
            total += count;
        return total;
    }
    float Credits(int32_t index) { return Player(index).economy.GetResource(0, false); }

    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    Entity* planet = nullptr;
};

// Mitigation of 1 or more stops a shields-and-hull delivery whole, though it
// still counts as one; shields-only damage beyond the shields takes them
// and leaves the hull; hull-only damage passes the shields but not the
// armour, and negative armour adds to it.
TEST_F(Combat, DeliveriesThroughShieldsMitigationAndArmour)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    IDamage& damage = *target->GetIDamage();
    ASSERT_EQ(damage.hullPoints, 700.0f);
    ASSERT_EQ(damage.shieldPoints, 300.0f);

    Research(1, ResearchFloatModifier::ShieldMaxMitigationAdjustment) = 1.0f;
    AdvanceSeconds(1.0f);
    damage.ApplyDamageNow(attacker, 100.0f, false, true, Record(100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL));
    EXPECT_EQ(damage.shieldPoints, 300.0f);
    EXPECT_EQ(damage.hullPoints, 700.0f);
    EXPECT_FLOAT_EQ(damage.lastTimeDamaged, 1.0f);
    EXPECT_EQ(target->GetIStats()->Get(StatType::HullDamageTaken), 0.0f);
    Research(1, ResearchFloatModifier::ShieldMaxMitigationAdjustment) = 0.0f;

    damage.ApplyDamageNow(attacker, 500.0f, false, true, Record(500.0f, DamageAffectType::AFFECTS_ONLY_SHIELDS));
    EXPECT_EQ(damage.shieldPoints, 0.0f);
    EXPECT_EQ(damage.hullPoints, 700.0f);

    damage.shieldPoints = 300.0f;
    damage.ApplyDamageNow(attacker, 110.0f, false, true, Record(110.0f, DamageAffectType::AFFECTS_ONLY_HULL));
    EXPECT_EQ(damage.shieldPoints, 300.0f);
    EXPECT_FLOAT_EQ(damage.hullPoints, 700.0f - kArmorKept * 110.0f);

    // 400 against 300 shields: 100 reaches the hull, less the armour.
    damage.hullPoints = 700.0f;
    damage.ApplyDamageNow(attacker, 400.0f, false, true, Record(400.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL));
    EXPECT_EQ(damage.shieldPoints, 0.0f);
    EXPECT_FLOAT_EQ(damage.hullPoints, 700.0f - kArmorKept * 100.0f);

    // Armour -2: 1 - 0.95^2 more, 109.75 for 100.
    Research(1, ResearchFloatModifier::ArmorBaseAdjustment) = -4.0f;
    damage.hullPoints = 700.0f;
    damage.ApplyDamageNow(attacker, 100.0f, false, true, Record(100.0f, DamageAffectType::AFFECTS_ONLY_HULL));
    EXPECT_FLOAT_EQ(damage.hullPoints, 700.0f - 109.75f);

    // The statistics of both sides and of both players.
    const float shieldTotal = 300.0f + 300.0f;
    EXPECT_FLOAT_EQ(target->GetIStats()->Get(StatType::ShieldDamageTaken), shieldTotal);
    EXPECT_FLOAT_EQ(attacker->GetIStats()->Get(StatType::ShieldDamageDone), shieldTotal);
    EXPECT_FLOAT_EQ(Misc(1, PlayerMiscStat::ShieldDamageTaken), shieldTotal);
    EXPECT_FLOAT_EQ(Misc(0, PlayerMiscStat::ShieldDamageDone), shieldTotal);
    EXPECT_FLOAT_EQ(attacker->GetIStats()->Get(StatType::HullDamageDone),
                    target->GetIStats()->Get(StatType::HullDamageTaken));
}

// The armour's power and the banks' angles are evaluated in double and
// rounded once, as every peer's processor gives the same bits that way;
// the float library functions differ in the last bit for these inputs.
TEST_F(Combat, ArmourAndBankAnglesRoundOnceFromDouble)
{
    Entity* ship = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    TestKit::FaceAlongZ(*ship, 1.0f);
    const IDamage& damage = *ship->GetIDamage();

    // Armour 2 - 6 = -4 at 1.4 % a point: -(1 - 0.986^4), 0.986 being the
    // float 0.98600000143..., is -0.054834961 in double, the float
    // -0x1.c1354p-5 (the float pow gives -0x1.c1352p-5).
    GetGameplayConstants().damage.hullPointPercentageIncreasePerArmorPoint = 0.014f;
    Research(1, ResearchFloatModifier::ArmorBaseAdjustment) = -6.0f;
    EXPECT_EQ(damage.GetArmorDamageReduction(), -0x1.c1354p-5f);

    // Facing +z, the right bank points along +x, so the dot with (d, 0.5,
    // 0) is d. acos(-0.8) is 2.49809146 in double, the float 0x1.3fc176p+1
    // (the float acos gives 0x1.3fc178p+1).
    const Vector3 right = GetWeaponBankDirection(WeaponBank::RIGHT, ship->GetISpatial()->GetBasis());
    ASSERT_EQ(right, (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(GetAngleToBank(*ship, WeaponBank::RIGHT, {-0.8f, 0.5f, 0.0f}), 0x1.3fc176p+1f);
    // At the dot 0x1.87de26p-2 the angle in double is 0x1.2d97cap+0, past
    // the bank's arc 0x1.2d97c8p+0 (1.1780972): out of the bank (the float
    // acos gives the arc itself, in).
    EXPECT_FALSE(IsDirectionInBank(*ship, WeaponBank::RIGHT, {0x1.87de26p-2f, 0.5f, 0.0f}));
}

// The race's bonus grows with the damage taken up to the ship's cap and
// decays to its floor: 0.02 a point caps at the lancer's 0.25 after 100,
// and a second later it has lost 0.15, down to the floor of 0.1.
TEST_F(Combat, TheShieldBonusGrowsWithDamageAndDecays)
{
    PlayerShieldData& race = scenario.PlayerAt(1).Race()->shieldData;
    race.shieldAbsorbGrowthPerDamage = 0.02f;
    race.shieldAbsorbDecayRate = 0.15f;
    race.shieldAbsorbBaseMin = 0.1f;
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    IDamage& damage = *target->GetIDamage();
    damage.FastUpdate();
    EXPECT_FLOAT_EQ(damage.shieldBonus, 0.1f);
    damage.ApplyDamageNow(attacker, 100.0f, false, true, Record(100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL));
    // The bonus of 0.1 took its share first.
    EXPECT_FLOAT_EQ(damage.shieldPoints, 300.0f - 90.0f);
    EXPECT_FLOAT_EQ(damage.shieldBonus, 0.25f);
    EXPECT_FLOAT_EQ(damage.GetShieldMitigation(), 0.25f);
    AdvanceSeconds(1.0f);
    damage.FastUpdate();
    EXPECT_NEAR(damage.shieldBonus, 0.1f, 1e-6f);
}

// Hull and shields grow back at their rates (the lancer's 0.5 and 2 a
// second), the hull at half that for 10 s after damage; not in hyperspace.
// An expiring entity dies by itself without counting as a loss.
TEST_F(Combat, RegenerationAndExpiry)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    IDamage& damage = *target->GetIDamage();
    damage.hullPoints = 600.0f;
    damage.shieldPoints = 200.0f;
    AdvanceSeconds(10.0f);
    damage.SlowUpdate();
    EXPECT_FLOAT_EQ(damage.hullPoints, 605.0f);
    EXPECT_FLOAT_EQ(damage.shieldPoints, 220.0f);
    damage.ApplyDamageNow(attacker, 0.0f, false, true, Record(0.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL));
    AdvanceSeconds(4.0f);
    damage.SlowUpdate();
    EXPECT_FLOAT_EQ(damage.hullPoints, 606.0f);
    EXPECT_FLOAT_EQ(damage.shieldPoints, 228.0f);
    target->GetIHyperspace()->state = IHyperspace::kHyperspace;
    AdvanceSeconds(4.0f);
    damage.SlowUpdate();
    EXPECT_FLOAT_EQ(damage.hullPoints, 606.0f);
    target->GetIHyperspace()->state = IHyperspace::kNone;

    const int32_t lost = Counted(1, &PlayerEntityCounts::lost);
    damage.expiryTime = 10.0f;
    damage.expiryTimer.Start();
    AdvanceSeconds(9.9f);
    damage.FastUpdate();
    EXPECT_FALSE(damage.dead);
    AdvanceSeconds(0.2f);
    damage.FastUpdate();
    EXPECT_TRUE(damage.dead);
    EXPECT_EQ(Counted(1, &PlayerEntityCounts::lost), lost);
}

// The owner's culture where a ship is adds to its shield mitigation,
// "CultureShieldMitigationAdjustment" (0.4) for each unit of culture: the
// planet's one lane holds 50 points of player 1's at one end, an average of
// 0.5 to player 1 and -0.5 to player 0. Player 1's lancer mitigates 0.2 of
// a hit of 100 (its shields take 80); player 0's, with the same research
// but the culture against it, nothing.
TEST_F(Combat, TheOwnersCultureAtItsPlanetAddsToAShipsShieldMitigation)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    Entity* far = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {150000.0f, 50000.0f, 50000.0f}));
    Entity* lane = scenario.Connect(*planet, *far);
    scenario.Flush();
    PlayerCultureInfoWithLeader& end = lane->GetIPlanetConnection()->playerCultureInfoFromA;
    end.leaderIndex = 1;
    end.records[1].culturePoints = 50.0f;
    IDamage& damage = *target->GetIDamage();
    EXPECT_EQ(damage.GetShieldMitigation(), 0.0f);
    Research(0, ResearchFloatModifier::CultureShieldMitigationAdjustment) = 0.4f;
    Research(1, ResearchFloatModifier::CultureShieldMitigationAdjustment) = 0.4f;
    EXPECT_FLOAT_EQ(damage.GetShieldMitigation(), 0.2f);
    EXPECT_EQ(attacker->GetIDamage()->GetShieldMitigation(), 0.0f);
    damage.ApplyDamageNow(attacker, 100.0f, false, true, Record(100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL));
    EXPECT_FLOAT_EQ(damage.shieldPoints, 300.0f - 80.0f);
    EXPECT_EQ(damage.hullPoints, 700.0f);
}

// A ship bombing a planet is in combat until a bombing cycle (the
// cruiser's 8 s) has passed since its last bomb, and meanwhile regenerates
// its hull at half the rate; nothing else makes the untouched, idle cruiser
// fight.
TEST_F(Combat, AShipBombingAPlanetIsInCombatForItsCycle)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", {4000.0f, 0.0f, 0.0f}, 0);
    const IAttacker& attacker = *cruiser->GetIAttacker();
    const IDamage& damage = *cruiser->GetIDamage();
    const float rate = damage.GetHullRestoreRate();
    EXPECT_FALSE(attacker.IsInCombat());
    IBombPlanet& bomber = *cruiser->GetIBombPlanet();
    bomber.target = planet;
    bomber.lastTimeBombed = GameTimer::Now();
    EXPECT_TRUE(attacker.IsInCombat());
    EXPECT_FLOAT_EQ(damage.GetHullRestoreRate(), 0.5f * rate);
    AdvanceSeconds(8.0f);
    EXPECT_FALSE(attacker.IsInCombat());
    EXPECT_FLOAT_EQ(damage.GetHullRestoreRate(), rate);
}

// A buff that phases its holder out as it is applied makes every attacker
// drop the holder; one that phases it out after a start delay leaves it
// their target.
TEST_F(Combat, OnlyAPhaseOutWithoutDelayMakesAttackersDropTheHolder)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    IAttacker& facet = *attacker->GetIAttacker();
    facet.SetUserTarget(target);
    ASSERT_EQ(facet.userTarget, target);
    EntityDefName phaseOut(u"BuffPhaseOut");
    IBuffContainer& buffs = *target->GetIBuffContainer();
    buffs.ApplyBuff(phaseOut, target, GetEntityPlayer(*target), target, nullptr, 0, 0.0f, 2.0f);
    EXPECT_EQ(facet.userTarget, target);
    buffs.ApplyBuff(phaseOut, target, GetEntityPlayer(*target), target, nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(facet.userTarget, nullptr);
}

// Four lancers of player 0 face four of player 1, each aiming at the one
// across and the first of player 0 also at the last of player 1 by taunt.
// All of player 1 and the first of player 0 leave in one flush: those that
// stay name none of them, whichever way they were named.
TEST_F(Combat, ShipsLeavingTogetherAreForgottenByEveryAttacker)
{
    std::vector<Entity*> sides[2];
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t owner = 0; owner < 2; ++owner)
            sides[owner].push_back(Ship(u"FrigateLancer", {4000.0f + 200.0f * static_cast<float>(i), 0.0f,
                                                            owner == 0 ? 300.0f : -300.0f},
                                        owner));
    }
    for (int32_t i = 0; i < 4; ++i) {
        sides[0][static_cast<size_t>(i)]->GetIAttacker()->SetUserTarget(sides[1][static_cast<size_t>(i)]);
        sides[1][static_cast<size_t>(i)]->GetIAttacker()->SetUserTarget(sides[0][static_cast<size_t>(i)]);
    }
    sides[0][1]->GetIAttacker()->SetTauntTarget(sides[1][3]);
    std::vector<const Entity*> leaving(sides[1].begin(), sides[1].end());
    leaving.push_back(sides[0][0]);
    for (const Entity* ship : leaving)
        scenario.World().QueueEntityRemoval(const_cast<Entity*>(ship));
    scenario.Flush();

    const auto left = [&leaving](const Entity* named) {
        return named && std::find(leaving.begin(), leaving.end(), named) != leaving.end();
    };
    for (size_t i = 1; i < 4; ++i) {
        const IAttacker& attacker = *sides[0][i]->GetIAttacker();
        EXPECT_FALSE(left(attacker.userTarget)) << i;
        EXPECT_FALSE(left(attacker.aiTarget)) << i;
        EXPECT_FALSE(left(attacker.tauntTarget)) << i;
        for (const EntityList& bank : attacker.BankTargets())
            EXPECT_TRUE(std::none_of(bank.begin(), bank.end(), left)) << i;
    }
    EXPECT_EQ(TestKit::IdsOf(scenario.World().Attackers()),
              (std::vector<int32_t>{sides[0][1]->id, sides[0][2]->id, sides[0][3]->id}));
}

// The galaxy keeps up who names whom as it changes, so an entity leaving
// is forgotten by each holder naming it now and by no other: an attacker
// that turned to another target keeps that one when its old one leaves,
// and loses it when it leaves in turn; the dealer of a queued delivery is
// forgotten with it.
TEST_F(Combat, WhatLeavesIsForgottenByWhoeverNamesItNow)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* first = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    Entity* second = Ship(u"FrigateLancer", {5000.0f, 300.0f, 0.0f}, 1);
    IAttacker& facet = *attacker->GetIAttacker();
    facet.SetUserTarget(first);
    facet.SetUserTarget(second);
    second->GetIDamage()->QueueDamage(attacker, Record(1.0f, DamageAffectType::AFFECTS_ONLY_HULL), 5.0f, 0.0f,
                                      false);
    scenario.World().QueueEntityRemoval(first);
    scenario.Flush();
    EXPECT_EQ(facet.userTarget, second);
    facet.SetTauntTarget(second);
    scenario.World().QueueEntityRemoval(attacker);
    scenario.Flush();
    ASSERT_EQ(second->GetIDamage()->Appliers().Count(), 1);
    EXPECT_EQ(second->GetIDamage()->Appliers()[0].dealer, nullptr);
    Entity* third = Ship(u"FrigateLancer", {4000.0f, 0.0f, 300.0f}, 0);
    third->GetIAttacker()->SetUserTarget(second);
    scenario.World().QueueEntityRemoval(second);
    scenario.Flush();
    EXPECT_EQ(third->GetIAttacker()->userTarget, nullptr);
}

// An attacker that leaves before its target is not reached when the target
// leaves, nor is a ship made after it (which may take its address), which
// keeps its own target.
TEST_F(Combat, AnAttackerThatLeftFirstIsNotReachedWhenItsTargetLeaves)
{
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    Entity* other = Ship(u"FrigateLancer", {5000.0f, 300.0f, 0.0f}, 1);
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    attacker->GetIAttacker()->SetUserTarget(target);
    scenario.World().QueueEntityRemoval(attacker);
    scenario.Flush();
    Entity* successor = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    successor->GetIAttacker()->SetUserTarget(other);
    scenario.World().QueueEntityRemoval(target);
    scenario.Flush();
    EXPECT_EQ(successor->GetIAttacker()->userTarget, other);
    scenario.World().QueueEntityRemoval(other);
    scenario.Flush();
    EXPECT_EQ(successor->GetIAttacker()->userTarget, nullptr);
}

// A fleet summary adds each ship's damage per second under its main attack
// type, its effective hit points under its armour (an unarmed frigate's as
// not fighting) and its supply slots under its roles and target type.
TEST_F(Combat, FleetSummariesAddTheShips)
{
    Entity* lancer = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* cruiser = Ship(u"CapitalShipCruiser", {-4000.0f, 0.0f, 0.0f}, 0);
    Entity* unarmed = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 4000.0f}, 0);
    scenario.Flush();
    unarmed->GetIDamage()->RestoreToMaximum();
    FleetInfo fleet;
    for (const Entity* ship : {lancer, cruiser, unarmed})
        fleet.AddEntity(*ship, false, nullptr, false);
    // 40 every 5 s; the beam's 120 every 4 s and the cannons' 36 every 1.5.
    EXPECT_FLOAT_EQ(fleet.dps[static_cast<int32_t>(AttackType::ANTIMEDIUM)], 8.0f);
    EXPECT_FLOAT_EQ(fleet.dps[static_cast<int32_t>(AttackType::ANTIHEAVY)], 54.0f);
    // 300 + 700 / (1 - 0.1 / 1.1); 2200 + 4000 / (1 - 0.25 / 1.25).
    EXPECT_NEAR(fleet.combatHitPoints[static_cast<int32_t>(ArmorType::Medium)], 1070.0f, 0.01f);
    EXPECT_NEAR(fleet.combatHitPoints[static_cast<int32_t>(ArmorType::CapitalShip)], 7200.0f, 0.01f);
    EXPECT_NEAR(fleet.nonCombatHitPoints[static_cast<int32_t>(ArmorType::Medium)], 1070.0f, 0.01f);
    // The lancer's 8 slots as Lrm and Support; the cruiser's 50 as a
    // capital ship.
    EXPECT_EQ(fleet.frigateRoleWeight[static_cast<int32_t>(FrigateRoleType::Lrm)], 8.0f);
    EXPECT_EQ(fleet.frigateRoleWeight[static_cast<int32_t>(FrigateRoleType::Support)], 8.0f);
    EXPECT_EQ(fleet.targetTypeWeight[1], 8.0f);
    EXPECT_EQ(fleet.targetTypeWeight[6], 8.0f);
    EXPECT_EQ(fleet.targetTypeWeight[9], 50.0f);
    EXPECT_FLOAT_EQ(fleet.GetTotalDps(), 62.0f);
}

// The effective hit points divide the lancer's 1070 (300 + 700 / (1 - 0.1 /
// 1.1)) by 1 - mitigation; shields that mitigate 1 or more stop every
// delivery, so the estimate is the largest float, never infinite or
// negative, and summaries and times built on it stop there too.
TEST_F(Combat, ShieldsThatStopEverythingGiveTheLargestEstimate)
{
    Entity* lancer = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* other = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 0);
    const IDamage& damage = *lancer->GetIDamage();
    struct Case {
        float mitigation;
        float effective;
    };
    const Case cases[] = {{-1.0f, 535.0f},        {0.0f, 1070.0f},       {0.5f, 2140.0f},
                          {0.75f, 4280.0f},       {1.0f, kLargestFloat}, {1.5f, kLargestFloat},
                          {1.0e9f, kLargestFloat}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.mitigation);
        Research(0, ResearchFloatModifier::ShieldMaxMitigationAdjustment) = entry.mitigation;
        EXPECT_NEAR(damage.GetEffectiveHitPoints(), entry.effective, entry.effective * 1.0e-6f);
        EXPECT_NEAR(damage.GetEffectiveMaxHitPoints(), entry.effective, entry.effective * 1.0e-6f);
        EXPECT_FALSE(damage.IsDoomedByPendingDamage());
    }
    // Two such ships: the sum stays the largest float, added to itself too;
    // against the four ships' 4 x 8 per second (every bonus 1) it lasts
    // that over 32 seconds, and two such times give a ratio of 1.
    FleetInfo fleet;
    for (const Entity* ship : {lancer, other})
        fleet.AddEntity(*ship, false, nullptr, false);
    const float& medium = fleet.combatHitPoints[static_cast<int32_t>(ArmorType::Medium)];
    EXPECT_EQ(medium, kLargestFloat);
    fleet.Add(fleet);
    EXPECT_EQ(medium, kLargestFloat);
    EXPECT_FLOAT_EQ(FleetInfo::GetTimeToDestroy(fleet.combatHitPoints, fleet), kLargestFloat / 32.0f);
    EXPECT_EQ(FleetInfo::GetTimeToDestroyRatio(fleet, fleet), 1.0f);
}

// No roll is made for a forced hit; with a chance of 0 nothing else is ever
// queued.
TEST_F(Combat, TheChanceToHitDecidesWhatIsQueued)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    IDamage& damage = *target->GetIDamage();
    GetGameplayConstants().damage.chanceToHit[static_cast<int32_t>(AttackType::ANTIMEDIUM)].capitalShip = 0.0f;
    const DamageInfo record = Record(50.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
    for (int32_t i = 0; i < 20; ++i) {
        const IDamage::HitResult missed = damage.TakeDamage(attacker, record, 0.0f, 0.0f, false, true, true);
        EXPECT_FALSE(missed.hullHit || missed.shieldHit);
    }
    EXPECT_EQ(damage.Appliers().Count(), 0);
    const IDamage::HitResult forced = damage.TakeDamage(attacker, record, 0.0f, 0.0f, true, true, true);
    EXPECT_TRUE(forced.shieldHit);
    EXPECT_FALSE(forced.hullHit);
    EXPECT_EQ(damage.Appliers().Count(), 1);
    EXPECT_EQ(damage.totalPendingDamage, 50.0f);
}

// A backloaded delivery waits out its delay and lands whole; one over time
// lands evenly and its last slice is cut so that the whole is delivered.
TEST_F(Combat, QueuedDeliveriesLandOnTime)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    IDamage& damage = *target->GetIDamage();
    damage.FastUpdate();
    damage.TakeDamage(attacker, Record(110.0f, DamageAffectType::AFFECTS_ONLY_HULL), 2.0f, 0.0f, true, true, true);
    AdvanceSeconds(1.5f);
    damage.FastUpdate();
    EXPECT_EQ(damage.hullPoints, 700.0f);
    AdvanceSeconds(0.6f);
    damage.FastUpdate();
    EXPECT_FLOAT_EQ(damage.hullPoints, 700.0f - kArmorKept * 110.0f);
    EXPECT_EQ(damage.Appliers().Count(), 0);
    EXPECT_EQ(damage.totalPendingDamage, 0.0f);

    damage.hullPoints = 700.0f;
    damage.TakeDamage(attacker, Record(400.0f, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::OVERTIME), 0.0f,
                      4.0f, true, true, true);
    std::vector<float> hull;
    for (int32_t step = 0; step < 12; ++step) {
        AdvanceSeconds(0.5f);
        damage.FastUpdate();
        hull.push_back(damage.hullPoints);
    }
    // 50 a half second (45.45 after armour) from the first update on.
    EXPECT_NEAR(hull[0], 700.0f - kArmorKept * 50.0f, 0.01f);
    EXPECT_NEAR(hull[3], 700.0f - kArmorKept * 200.0f, 0.01f);
    EXPECT_NEAR(hull.back(), 700.0f - kArmorKept * 400.0f, 0.01f);
    EXPECT_EQ(damage.Appliers().Count(), 0);

    // Over no time at all it lands whole, with no rate over nothing, also
    // from an update that finds no time elapsed (a saved last update at
    // the present).
    damage.hullPoints = 700.0f;
    damage.TakeDamage(attacker, Record(110.0f, DamageAffectType::AFFECTS_ONLY_HULL, DamageApplyType::OVERTIME), 0.0f,
                      0.0f, true, true, true);
    AdvanceSeconds(0.01f);
    damage.lastFastUpdateTime = GameTimer::Now();
    damage.FastUpdate();
    EXPECT_FLOAT_EQ(damage.hullPoints, 700.0f - kArmorKept * 110.0f);
}

// The delivery that empties the hull kills: the bounty goes to the killer's
// player, the loss and the kill to the statistics, salvage to every other
// player with a ship there; a second death pays nothing again.
TEST_F(Combat, DeathPaysOnceAndSalvageGoesToThoseAtTheWreck)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    Research(0, ResearchFloatModifier::SalvageWreckagePercent) = 0.25f;
    Research(2, ResearchFloatModifier::SalvageWreckagePercent) = 0.25f;
    const auto resources = [this](int32_t index) {
        const PlayerEconomy& economy = Player(index).economy;
        return std::vector<float>{economy.GetResource(0, false), economy.GetResource(1, false),
                                  economy.GetResource(2, false)};
    };
    const std::vector<float> before0 = resources(0);
    const std::vector<float> before1 = resources(1);
    const std::vector<float> before2 = resources(2);
    IDamage& damage = *target->GetIDamage();
    damage.ApplyDamageNow(attacker, 10000.0f, true, true, Record(10000.0f, DamageAffectType::AFFECTS_ONLY_HULL));
    EXPECT_EQ(damage.hullPoints, 0.0f);
    EXPECT_TRUE(damage.dead);
    EXPECT_TRUE(damage.detachPending);
    EXPECT_GT(Counted(0, &PlayerEntityCounts::killed), 0);
    EXPECT_GT(Counted(1, &PlayerEntityCounts::lost), 0);
    const int32_t killed = Counted(0, &PlayerEntityCounts::killed);
    const int32_t lost = Counted(1, &PlayerEntityCounts::lost);
    EXPECT_EQ(attacker->GetIStats()->Get(StatType::NumFrigatesKilled), 1.0f);
    // No bounty is placed; a quarter of 450 credits, 120 metal and 30
    // crystal is player 0's salvage; player 2 has no ship there.
    const std::vector<float> after0 = resources(0);
    EXPECT_FLOAT_EQ(after0[0] - before0[0], 112.5f);
    EXPECT_FLOAT_EQ(after0[1] - before0[1], 30.0f);
    EXPECT_FLOAT_EQ(after0[2] - before0[2], 7.5f);
    EXPECT_EQ(resources(1), before1);
    EXPECT_EQ(resources(2), before2);

    damage.DestroyBy(attacker, true);
    damage.ApplyDamageNow(attacker, 10.0f, true, true, Record(10.0f, DamageAffectType::AFFECTS_ONLY_HULL));
    EXPECT_EQ(Counted(0, &PlayerEntityCounts::killed), killed);
    EXPECT_EQ(Counted(1, &PlayerEntityCounts::lost), lost);
    EXPECT_EQ(resources(0), after0);

    // The dead leave the galaxy's lists at the end of the tick, and the
    // galaxy altogether, weapons and all, at its flush.
    const int32_t weapon = target->GetIWeaponOwner()->Weapons()[0]->id;
    const int32_t id = target->id;
    scenario.World().Start();
    scenario.RunTicks(1);
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
    EXPECT_EQ(scenario.World().FindEntityByID(weapon), nullptr);
    EXPECT_EQ(TestKit::IdsOf(scenario.World().Attackers()), std::vector<int32_t>{attacker->id});
}

// Experience 300 for a capital ship, shared by the three live capital ships
// of the killer's side at the planet, each scaled by its owner's research;
// a ship of a player at peace with the dead ship's owner pays nothing.
TEST_F(Combat, KillExperienceIsSharedAtTheOrbitBody)
{
    Research(0, ResearchFloatModifier::ExperienceAwardedAdjustment) = 0.5f;
    std::vector<Entity*> winners;
    for (int32_t i = 0; i < 3; ++i)
        winners.push_back(Ship(u"CapitalShipCruiser", {3000.0f, 0.0f, 3000.0f * static_cast<float>(i)}, 0));
    Entity* bystander = Ship(u"CapitalShipCruiser", {-3000.0f, 0.0f, 0.0f}, 2);
    Entity* loser = Ship(u"CapitalShipCruiser", {6000.0f, 0.0f, 0.0f}, 1);
    loser->GetIDamage()->DestroyBy(winners[0], true);
    for (Entity* winner : winners)
        EXPECT_FLOAT_EQ(winner->GetICapitalShip()->GetExperiencePoints(), 150.0f);
    EXPECT_EQ(bystander->GetICapitalShip()->GetExperiencePoints(), 0.0f);
    EXPECT_EQ(loser->GetICapitalShip()->GetExperiencePoints(), 0.0f);
    loser->GetIDamage()->DestroyBy(winners[1], true);
    EXPECT_FLOAT_EQ(winners[0]->GetICapitalShip()->GetExperiencePoints(), 150.0f);

    scenario.Ally(0, 2, AllianceType::CeaseFire);
    bystander->GetIDamage()->DestroyBy(winners[0], true);
    EXPECT_FLOAT_EQ(winners[0]->GetICapitalShip()->GetExperiencePoints(), 150.0f);
}

// A weapon class's own research adds to the general research in its
// weapons' range, cooldown and damage per second, and in the damage and the
// chance to ignore shields of a delivery of that class; another class's
// research changes nothing.
TEST_F(Combat, AWeaponClasssResearchAddsToTheGeneralResearch)
{
    Entity* shooter = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* target = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    const IWeapon& missiles = *shooter->GetIWeaponOwner()->Weapons()[0]->GetIWeapon();
    IDamage& damage = *target->GetIDamage();
    const auto dealt = [&](WeaponClassType weaponClass, bool& ignoresShields) {
        DamageInfo record = Record(100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
        record.m_enums.weaponClassType = weaponClass;
        return damage.ComputeDamageDealt(shooter, record, ignoresShields);
    };
    bool ignoresShields = true;
    const float plain = dealt(WeaponClassType::MISSILE, ignoresShields);
    EXPECT_FALSE(ignoresShields);
    using Totals = PlayerResearch::ModifierTotals;
    const auto setClassEntry = [this](auto Totals::*table, WeaponClassType weaponClass, float value) {
        Player(0).research.EditCurrentTotals(
            [&](Totals& totals) { (totals.*table)[static_cast<int32_t>(weaponClass)] = value; });
    };
    Research(0, ResearchFloatModifier::WeaponRangeAdjustment) = 0.5f;
    setClassEntry(&Totals::weaponRangeByWeaponClass, WeaponClassType::MISSILE, 0.25f);
    setClassEntry(&Totals::weaponRateOfFireByWeaponClass, WeaponClassType::MISSILE, 1.0f);
    setClassEntry(&Totals::weaponDamageByWeaponClass, WeaponClassType::MISSILE, 0.5f);
    setClassEntry(&Totals::weaponIgnoresShieldsByWeaponClass, WeaponClassType::MISSILE, 1.0f);
    for (auto table : {&Totals::weaponRangeByWeaponClass, &Totals::weaponRateOfFireByWeaponClass,
                       &Totals::weaponDamageByWeaponClass})
        setClassEntry(table, WeaponClassType::BEAM, 3.0f);
    EXPECT_FLOAT_EQ(missiles.GetRange(), 6000.0f * 1.75f);
    EXPECT_FLOAT_EQ(missiles.GetCooldown(), 2.5f);
    EXPECT_FLOAT_EQ(missiles.GetDamagePerSecond(), 40.0f * 1.5f / 2.5f);
    EXPECT_FLOAT_EQ(dealt(WeaponClassType::MISSILE, ignoresShields), plain * 1.5f);
    EXPECT_TRUE(ignoresShields);
    EXPECT_FLOAT_EQ(dealt(WeaponClassType::AUTOCANNON, ignoresShields), plain);
    EXPECT_FALSE(ignoresShields);
}

// A weapon keeps its owner's research between questions; each way of
// writing a research total, and a new owner, counts at the next question.
// The lancer's missiles: cooldown 5 s, a volley of 40, range 6000, each
// research total m scaling by 1 + m (the cooldown dividing by it).
TEST_F(Combat, AWeaponsKeptResearchFollowsEveryChange)
{
    Entity* shooter = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    const IWeapon& missiles = *shooter->GetIWeaponOwner()->Weapons()[0]->GetIWeapon();
    using enum ResearchFloatModifier;
    PlayerResearch::FloatTotalHandle range = Player(0).research.WritableTotal(WeaponRangeAdjustment);
    struct Case {
        const char* change;
        std::function<void()> apply;
        float cooldown;
        float damagePerSecond;
        float range;
    };
    const Case cases[] = {
        {"none", [] {}, 5.0f, 8.0f, 6000.0f},
        {"rate of fire +1 by the setter", [this] { Player(0).research.SetCurrentTotal(WeaponRateOfFireAdjustment, 1.0f); },
         2.5f, 16.0f, 6000.0f},
        {"missile damage +0.5 by an edit of the totals",
         [this] {
             Player(0).research.EditCurrentTotals([](PlayerResearch::ModifierTotals& totals) {
                 totals.weaponDamageByWeaponClass[static_cast<int32_t>(WeaponClassType::MISSILE)] = 0.5f;
             });
         },
         2.5f, 24.0f, 6000.0f},
        {"range +0.5 through a handle kept from before", [&range] { range = 0.5f; }, 2.5f, 24.0f, 9000.0f},
        {"another player's research", [this] { Player(1).research.SetCurrentTotal(WeaponRangeAdjustment, 1.0f); },
         2.5f, 24.0f, 9000.0f},
        {"taken by that player", [shooter] { shooter->GetIPlayerOwned()->SetPlayerIndex(1, false); }, 5.0f, 8.0f,
         12000.0f},
    };
    for (const Case& c : cases) {
        c.apply();
        EXPECT_FLOAT_EQ(missiles.GetCooldown(), c.cooldown) << c.change;
        EXPECT_FLOAT_EQ(missiles.GetDamagePerSecond(), c.damagePerSecond) << c.change;
        EXPECT_FLOAT_EQ(missiles.GetRange(), c.range) << c.change;
    }
}

// A weapon owner keeps its weapons' damage a second between questions;
// each write that changes it counts at the next question: research, a new
// owner, a cooldown buff, the level, a star base's upgrade (its damage
// multiplier, like the level), a weapon forgotten and the list emptied
// through its handle. Each answer is the weapons' sum asked afresh.
TEST_F(Combat, AKeptDamagePerSecondFollowsEveryChange)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", {4000.0f, 0.0f, 0.0f}, 0);
    IWeaponOwner& weapons = *cruiser->GetIWeaponOwner();
    ASSERT_GE(weapons.Weapons().Count(), 2);
    const auto freshSum = [&weapons] {
        float total = 0.0f;
        for (const Entity* weapon : weapons.Weapons())
            total += weapon->GetIWeapon()->GetDamagePerSecond();
        return total;
    };
    // A buff that doubles every weapon's cooldown.
    EntityDefName buffName(u"BuffShielded");
    scenario.AddBuffModifier(buffName.View(), BuffEntityModifierType::WeaponCooldown, 1.0f);
    IBuffContainer& buffs = *cruiser->GetIBuffContainer();
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"rate of fire +1", [this] { Player(0).research.SetCurrentTotal(ResearchFloatModifier::WeaponRateOfFireAdjustment, 1.0f); }},
        {"taken by player 1", [cruiser] { cruiser->GetIPlayerOwned()->SetPlayerIndex(1, false); }},
        {"a cooldown buff",
         [&] {
             buffs.ApplyBuff(buffName, cruiser, GetEntityPlayer(*cruiser), cruiser, nullptr, 0, 0.0f, 0.0f);
             buffs.MergeNewBuffs();
             ASSERT_EQ(buffs.GetModifierSum(BuffEntityModifierType::WeaponCooldown), 1.0f);
         }},
        {"level 5", [cruiser] { cruiser->GetICapitalShip()->RaiseLevelTo(5, false); }},
        {"the first weapon forgotten", [&weapons] { weapons.ForgetWeapon(weapons.Weapons()[0]); }},
        {"the list emptied", [&weapons] { weapons.GetWeapons().Clear(); }},
    };
    float before = weapons.GetTotalDamagePerSecond();
    EXPECT_GT(before, 0.0f);
    EXPECT_EQ(before, freshSum());
    for (const Case& c : cases) {
        c.apply();
        const float total = weapons.GetTotalDamagePerSecond();
        EXPECT_NE(total, before) << c.change;
        EXPECT_EQ(total, freshSum()) << c.change;
        before = total;
    }
    EXPECT_EQ(before, 0.0f);
}

// The hull and shield maximums, restore rates, armour and mitigation keep
// their owner's research between questions, which the target choice and
// every delivery ask. Each change below is seen at the next question, to
// the bit each value worked out afresh from the single queries.
TEST_F(Combat, AKeptDamageResearchFollowsEveryChange)
{
    using enum ResearchFloatModifier;
    using Buff = BuffEntityModifierType;
    Entity* cruiser = Ship(u"CapitalShipCruiser", {4000.0f, 0.0f, 0.0f}, 0);
    const IDamage& damage = *cruiser->GetIDamage();
    const auto research = [this](int32_t player, float value) {
        for (const ResearchFloatModifier modifier :
             {HullPointsMaxAdjustment, ShieldPointsMaxAdjustment, HullPointsRegenAdjustment,
              ShieldPointsRegenAdjustment, ArmorBaseAdjustment, ShieldMaxMitigationAdjustment,
              CultureShieldMitigationAdjustment})
            Player(player).research.SetCurrentTotal(modifier, value);
    };
    const auto single = [cruiser](ResearchFloatModifier modifier) { return OwnerResearchFloat(*cruiser, modifier); };
    const auto afresh = [&] {
        const bool owned = GetEntityPlayer(*cruiser) != nullptr;
        const auto maximum = [&](float base, ResearchFloatModifier modifier, Buff buff) {
            return (base > 0.0f && owned ? base * ModifierFactor(single(modifier)) : base) +
                   GetBuffModifierSum(*cruiser, buff);
        };
        float mitigation = damage.shieldBonus + GetBuffModifierSum(*cruiser, Buff::ShieldMitigation);
        if (owned)
            mitigation += single(ShieldMaxMitigationAdjustment) +
                          GetOwnerCultureBonus(*cruiser, single(CultureShieldMitigationAdjustment));
        return std::array{
            maximum(damage.GetBaseMaxHullPoints(), HullPointsMaxAdjustment, Buff::MaxHullPoints),
            maximum(damage.GetBaseMaxShieldPoints(), ShieldPointsMaxAdjustment, Buff::MaxShieldPoints),
            damage.GetBaseHullRestoreRate() * GetBuffModifierFactor(*cruiser, Buff::HullPointRestoreRate) *
                ModifierFactor(single(HullPointsRegenAdjustment)),
            damage.GetBaseShieldRestoreRate() * GetBuffModifierFactor(*cruiser, Buff::ShieldPointRestoreRate) *
                ModifierFactor(single(ShieldPointsRegenAdjustment)),
            damage.GetBaseArmorPoints() + single(ArmorBaseAdjustment) +
                GetBuffModifierSum(*cruiser, Buff::ArmorAsDamageTarget),
            mitigation};
    };
    const auto kept = [&damage] {
        return std::array{damage.GetMaxHullPoints(),     damage.GetMaxShieldPoints(), damage.GetHullRestoreRate(),
                          damage.GetShieldRestoreRate(), damage.GetArmorPoints(),     damage.GetShieldMitigation()};
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"research +1", [&] { research(0, 1.0f); }},
        {"research -0.5", [&] { research(0, -0.5f); }},
        {"taken by player 1", [cruiser] { cruiser->GetIPlayerOwned()->SetPlayerIndex(1, false); }},
        {"player 1's research +2", [&] { research(1, 2.0f); }},
        {"given up by its player", [cruiser] { cruiser->GetIPlayerOwned()->SetPlayerIndex(-1, false); }},
    };
    const auto bits = [](const std::array<float, 6>& values) { return std::bit_cast<std::array<uint32_t, 6>>(values); };
    std::array before = kept();
    EXPECT_EQ(bits(before), bits(afresh()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        const std::array now = kept();
        EXPECT_EQ(bits(now), bits(afresh()));
        for (size_t i = 0; i < now.size(); ++i)
            EXPECT_NE(now[i], before[i]) << i;
        before = now;
    }
}

// Every delivery tells the local player (player 0) of its own ships under
// attack, naming what it has at the planet; a lone capital ship also tells
// of its shields and hull on every delivery while they stay low. An ally's
// capital ship is told of, an ally's lone frigate and an enemy are not.
class UnderAttack : public Combat {
protected:
    UnderAttack() { scenario.LoadStrings(); }

    std::vector<GameEventType> Hit(Entity& target, float amount, DamageAffectType affect)
    {
        posted.events.clear();
        target.GetIDamage()->ApplyDamageNow(attacker, amount, false, true, Record(amount, affect));
        std::vector<GameEventType> types;
        for (const GameEvent& event : posted.events) {
            EXPECT_EQ(event.focusEntity, &target);
            types.push_back(event.type);
        }
        return types;
    }

    TestKit::RecordedGameEvents posted;
    Entity* attacker = Ship(u"FrigateLancer", {6000.0f, 0.0f, 0.0f}, 1);
};

TEST_F(UnderAttack, TheLocalPlayersShipsAreToldOfOnEveryDelivery)
{
    using enum GameEventType;
    Entity* frigate = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    EXPECT_EQ(Hit(*frigate, 10.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL),
              std::vector<GameEventType>{PlayerUnitUnderAttack});
    EXPECT_EQ(posted.events[0].contextString.View(), u"Our ship at  is under attack.");
    EXPECT_EQ(Hit(*attacker, 10.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL), std::vector<GameEventType>{});
    // The killing delivery is told of too.
    EXPECT_EQ(Hit(*frigate, 100000.0f, DamageAffectType::AFFECTS_ONLY_HULL),
              std::vector<GameEventType>{PlayerUnitUnderAttack});
}

TEST_F(UnderAttack, ALocalCapitalShipTellsOfItsShieldsAndHull)
{
    using enum GameEventType;
    Entity* cruiser = Ship(u"CapitalShipCruiser", {4000.0f, 0.0f, 0.0f}, 0);
    IDamage& damage = *cruiser->GetIDamage();
    EXPECT_EQ(Hit(*cruiser, 1.0f, DamageAffectType::AFFECTS_ONLY_SHIELDS),
              std::vector<GameEventType>{PlayerUnitUnderAttack});
    EXPECT_EQ(posted.events[0].contextString.View(), u"Our capital ship at  is under attack.");
    EXPECT_EQ(Hit(*cruiser, 100000.0f, DamageAffectType::AFFECTS_ONLY_SHIELDS),
              (std::vector<GameEventType>{PlayerUnitUnderAttack, PlayerCapitalShipShieldsDown}));
    damage.hullPoints = 0.5f * damage.GetMaxHullPoints();
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(Hit(*cruiser, 0.0f, DamageAffectType::AFFECTS_ONLY_HULL),
                  (std::vector<GameEventType>{PlayerUnitUnderAttack, PlayerCapitalShipShieldsDown,
                                              PlayerCapitalShipHullSeverelyDamaged}));
}

TEST_F(UnderAttack, AnAllysLargerForcesAreToldOf)
{
    using enum GameEventType;
    scenario.Ally(0, 2, AllianceType::PeaceTreaty);
    scenario.Ally(0, 2, AllianceType::ExternalVision);
    Entity* frigate = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 2);
    EXPECT_EQ(Hit(*frigate, 10.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL), std::vector<GameEventType>{});
    Entity* cruiser = Ship(u"CapitalShipCruiser", {4000.0f, 0.0f, 4000.0f}, 2);
    // Only what the local player's sensors know of.
    EXPECT_EQ(Hit(*cruiser, 10.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL), std::vector<GameEventType>{});
    Player(0).GetDetectedOrbitBodies().PushBack(planet);
    EXPECT_EQ(Hit(*cruiser, 10.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL),
              std::vector<GameEventType>{AllyUnitUnderAttack});
}

// A lone frigate is a ship (a scout alone, a scout), a lone capital ship
// a capital ship; small groups without capital ships and anything larger
// are told apart by whether the planet is the local player's.
TEST_F(UnderAttack, FleetsAreDescribedByWhatIsAtThePlanet)
{
    EXPECT_EQ(GetFleetDescriptionType(nullptr, 1), -1);
    EXPECT_EQ(GetFleetDescriptionType(planet, 1), 1);
    Ship(u"FrigateLancer", {6000.0f, 0.0f, 2000.0f}, 1);
    EXPECT_EQ(GetFleetDescriptionType(planet, 1), 5);
    Ship(u"CapitalShipCruiser", {4000.0f, 0.0f, 4000.0f}, 2);
    EXPECT_EQ(GetFleetDescriptionType(planet, 2), 3);
    Ship(u"CapitalShipCruiser", {6000.0f, 0.0f, 4000.0f}, 1);
    EXPECT_EQ(GetFleetDescriptionType(planet, 1), 6);
    planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    EXPECT_EQ(GetFleetDescriptionType(planet, 1), 4);
    EXPECT_EQ(FleetDescriptionIdentifier(7), u"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_HUGE");
    EXPECT_EQ(FleetDescriptionIdentifier(8), u"");
}

class Banks : public Combat {
protected:
    // The battery (4 points forward) or the twin (2) at the planet's centre
    // facing +z, and targets ahead of it on a line across.
    void Arm(std::u16string_view shooter, int32_t targetCount)
    {
        battery = Ship(shooter, {0.0f, 0.0f, 0.0f}, 0);
        for (int32_t i = 0; i < targetCount; ++i)
            targets.push_back(Ship(u"FrigateLancer", {-2000.0f + 1000.0f * static_cast<float>(i), 0.0f, 3000.0f}, 1));
        // Long enough for any cooldown jitter.
        AdvanceSeconds(20.0f);
    }

    // The damage of each shot queued at each target.
    std::vector<std::vector<float>> Fire()
    {
        BankTargetLists lists;
        for (Entity* target : targets)
            lists[static_cast<int32_t>(WeaponBank::FRONT)].PushBack(target);
        battery->GetIWeaponOwner()->FireWeapons(lists, nullptr);
        std::vector<std::vector<float>> shots;
        for (Entity* target : targets) {
            shots.emplace_back();
            for (const IDamage::DamageApplier& applier : target->GetIDamage()->Appliers())
                shots.back().push_back(applier.damageInfo.m_damageAmount);
        }
        return shots;
    }

    Entity* battery = nullptr;
    std::vector<Entity*> targets;
};

// 4 points and 2 targets: two shots of half the volley each, the full
// volley on each.
TEST_F(Banks, FourPointsShareTheVolleyOverTwoTargets)
{
    Arm(u"FrigateBattery", 2);
    ASSERT_EQ(battery->GetIWeaponOwner()->GetBankPoints(0, WeaponBank::FRONT).Count(), 4);
    EXPECT_EQ(Fire(), (std::vector<std::vector<float>>{{20.0f, 20.0f}, {20.0f, 20.0f}}));
}

// 2 points and 5 targets: one shot each, points 0, 1, 0, 1, 0.
TEST_F(Banks, TwoPointsReachFiveTargetsOneShotEach)
{
    Arm(u"FrigateTwin", 5);
    EXPECT_EQ(Fire(), (std::vector<std::vector<float>>(5, {40.0f})));
}

// A target behind the ship is passed over and its points go to the next,
// which fires with all four points and divides the volley over them.
TEST_F(Banks, ATargetOutOfArcPassesItsPointsOn)
{
    Arm(u"FrigateBattery", 2);
    targets[0]->GetISpatialModification()->GetModifiableBasis().position =
        battery->GetISpatial()->GetBasis().position.Offset({0.0f, 0.0f, -3000.0f});
    EXPECT_EQ(Fire(), (std::vector<std::vector<float>>{{}, {10.0f, 10.0f, 10.0f, 10.0f}}));
}

// A bank fires no earlier than 0.8 cooldowns after its last volley and
// always by 1.2 cooldowns (the lancer's 5 s).
TEST_F(Banks, TheCooldownJitterStaysWithinItsBounds)
{
    Arm(u"FrigateLancer", 1);
    IWeapon& weapon = *battery->GetIWeaponOwner()->Weapons()[0]->GetIWeapon();
    BankTargetLists lists;
    lists[0].PushBack(targets[0]);
    for (int32_t volley = 0; volley < 10; ++volley) {
        battery->GetIWeaponOwner()->FireWeapons(lists, nullptr);
        const float fired = weapon.lastFireTime[0];
        int32_t ticks = 0;
        while (weapon.lastFireTime[0] == fired && ticks < 1000) {
            scenario.Clock().EndTick();
            ++ticks;
            battery->GetIWeaponOwner()->FireWeapons(lists, nullptr);
        }
        EXPECT_GE(ticks, 400);
        EXPECT_LE(ticks, 601);
    }
}

// A ship that fires is in combat for its weapons' cooldown (the lancer's
// 5 s) though nothing hits it: its hull grows back at half its 0.5 a
// second meanwhile, at the whole rate once its banks have cooled.
TEST_F(Banks, AShipThatFiresUntouchedRegeneratesItsHullAtTheCombatRate)
{
    Arm(u"FrigateLancer", 1);
    IDamage& damage = *battery->GetIDamage();
    damage.SlowUpdate();
    Fire();
    EXPECT_FALSE(damage.WasRecentlyDamaged());
    EXPECT_TRUE(battery->GetIAttacker()->IsInCombat());
    damage.hullPoints = 600.0f;
    AdvanceSeconds(2.0f);
    damage.SlowUpdate();
    EXPECT_FLOAT_EQ(damage.hullPoints, 600.5f);
    AdvanceSeconds(10.0f);
    EXPECT_FALSE(battery->GetIAttacker()->IsInCombat());
    damage.SlowUpdate();
    EXPECT_FLOAT_EQ(damage.hullPoints, 605.5f);
}

// The shots of a burst: "burstCount" 5 and "burstDelay" 0.5 with a hit
// effect living 1.2 s show it on shots 0 and 3 and shield impacts on 0 and
// 4; "muzzleSoundMinRespawnTime" 0.05 under the floor of 0.1 with
// "burstDelay" 0.04 sounds on 0, 3 and 6.
TEST(WeaponEffectSchedule, BurstsShowTheirEffectsOnTheirShots)
{
    WeaponEffectsDef effects;
    effects.burstCount = 5;
    effects.burstDelay = 0.5f;
    BurstSchedule burst(effects, 1.0f, 1.2f, true, false, 2);
    std::vector<int32_t> hits;
    std::vector<int32_t> shields;
    std::vector<float> delays;
    BurstShot shot;
    for (int32_t i = 0; burst.Next(shot); ++i) {
        if (shot.hitEffect)
            hits.push_back(i);
        if (shot.shieldImpact)
            shields.push_back(i);
        EXPECT_EQ(shot.critical, i == 2);
        EXPECT_FALSE(shot.muzzleSound);
        delays.push_back(shot.delay);
    }
    EXPECT_EQ(hits, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(shields, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(delays, (std::vector<float>{1.0f, 1.5f, 2.0f, 2.5f, 3.0f}));

    effects.burstCount = 8;
    effects.burstDelay = 0.04f;
    effects.muzzleSoundMinRespawnTime = 0.05f;
    BurstSchedule sounds(effects, 0.0f, 0.0f, false, true, -1);
    std::vector<int32_t> sounded;
    for (int32_t i = 0; sounds.Next(shot); ++i) {
        if (shot.muzzleSound)
            sounded.push_back(i);
    }
    EXPECT_EQ(sounded, (std::vector<int32_t>{0, 3, 6}));
    // At full hull 0.05, at a fifth of it 0.2.
    EXPECT_FLOAT_EQ(GetCriticalHitChance(1.0f), 0.05f);
    EXPECT_FLOAT_EQ(GetCriticalHitChance(0.2f), 0.2f);
}

// A lancer's volley that hits sends its burst of two missiles, 0.25 s
// apart after the shot's flight; a cruiser's beam one beam; nothing is made
// without a local view.
TEST_F(Banks, AVolleyThatHitsSendsItsMissilesAndBeams)
{
    Arm(u"FrigateLancer", 1);
    Fire();
    EXPECT_EQ(GetEffectSystem().missiles.LiveCount(), 0);
    TestKit::EffectBench bench;
    GetEffectSystem().visibilityFilter = false;
    AdvanceSeconds(20.0f);
    Fire();
    std::vector<float> delays;
    GetEffectSystem().missiles.ForEachLive([&](auto& effect) {
        if (const auto* missile = dynamic_cast<const MissileEffect*>(&effect))
            delays.push_back(missile->startDelay);
        return true;
    });
    ASSERT_EQ(delays.size(), 2u);
    // The flight: the surface distance at 1200 a second.
    const float flight = GetEntityDistance(*battery, *targets[0], true) / 1200.0f;
    EXPECT_FLOAT_EQ(delays[0], flight);
    EXPECT_FLOAT_EQ(delays[1], flight + 0.25f);

    Entity* cruiser = Ship(u"CapitalShipCruiser", {0.0f, 0.0f, 1000.0f}, 0);
    AdvanceSeconds(20.0f);
    BankTargetLists lists;
    lists[0].PushBack(targets[0]);
    cruiser->GetIWeaponOwner()->FireWeapons(lists, nullptr);
    EXPECT_EQ(GetEffectSystem().beams.LiveCount(), 1);
}

// --- Buffs in combat ------------------------------------------------------------------------

// Gives the entity a buff of the spawner at level 0 and starts it.
void GiveBuff(GalaxyScenario& scenario, Entity& on, std::u16string_view name, Entity& spawner)
{
    EntityDefName definition(name);
    IBuffContainer& buffs = *on.GetIBuffContainer();
    buffs.ApplyBuff(definition, &spawner, GetEntityPlayer(spawner), &spawner, nullptr, 0, 0.0f, 0.0f);
    scenario.Flush();
    buffs.Update(0.0f);
}

// A buff that disables weapons keeps the banks quiet while it runs; once it
// is gone they fire as before.
TEST_F(Banks, ABuffThatDisablesWeaponsStopsTheBanks)
{
    Arm(u"FrigateBattery", 2);
    GiveBuff(scenario, *battery, u"BuffDisarm", *targets[0]);
    const float lastFired = battery->GetIWeaponOwner()->Weapons()[0]->GetIWeapon()->lastFireTime[0];
    EXPECT_EQ(Fire(), (std::vector<std::vector<float>>{{}, {}}));
    EXPECT_EQ(battery->GetIWeaponOwner()->Weapons()[0]->GetIWeapon()->lastFireTime[0], lastFired);
    battery->GetIBuffContainer()->RemoveAllBuffs(false);
    scenario.Flush();
    EXPECT_EQ(Fire(), (std::vector<std::vector<float>>{{20.0f, 20.0f}, {20.0f, 20.0f}}));
}

// A buff burning 2000 hull a second (the lancer's armour keeps 1 / 1.1 of
// it from the hull) kills its holder at its first half-second step: 1000
// queued at once, 909 of the 700 hull taken. The buff's spawner is the
// killer, is credited the kill and, being at the wreck, takes the salvage;
// the dead ship leaves the galaxy with its buff.
TEST_F(Combat, ABuffsDamageOverTimeKillsAndPaysTheSpawner)
{
    Entity* spawner = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* victim = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    Research(0, ResearchFloatModifier::SalvageWreckagePercent) = 0.25f;
    const float credits = Credits(0);
    const int32_t id = victim->id;
    GiveBuff(scenario, *victim, u"BuffBurn", *spawner);
    ASSERT_EQ(victim->GetIBuffContainer()->Buffs().Count(), 1);
    const int32_t buff = victim->GetIBuffContainer()->Buffs().Front()->id;
    // The starting step is 0 s long and burns nothing.
    EXPECT_EQ(victim->GetIDamage()->hullPoints, 700.0f);
    scenario.World().Start();
    float hullSeen = 700.0f;
    for (int32_t tick = 0; tick < 300 && scenario.World().FindEntityByID(id); ++tick) {
        hullSeen = scenario.World().FindEntityByID(id)->GetIDamage()->hullPoints;
        scenario.RunTicks(1);
    }
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
    EXPECT_EQ(scenario.World().FindEntityByID(buff), nullptr);
    // Full at the start of the tick it died in.
    EXPECT_EQ(hullSeen, 700.0f) << "one step kills";
    EXPECT_EQ(spawner->GetIStats()->Get(StatType::NumFrigatesKilled), 1.0f);
    EXPECT_GT(Counted(0, &PlayerEntityCounts::killed), 0);
    EXPECT_GT(Counted(1, &PlayerEntityCounts::lost), 0);
    // A quarter of the lancer's 450 credits.
    EXPECT_FLOAT_EQ(Credits(0) - credits, 112.5f);
}

// A guarding buff (of a guard, its first spawner) halves the damage its
// holder takes and passes a quarter of each shared hit to the guard, whole;
// and it makes the holder's weapons harmless, though not its abilities.
TEST_F(Combat, AGuardingBuffSharesHalvesAndDisarmsDamage)
{
    Entity* attacker = Ship(u"FrigateLancer", {4000.0f, 0.0f, 0.0f}, 0);
    Entity* holder = Ship(u"FrigateLancer", {5000.0f, 0.0f, 0.0f}, 1);
    Entity* guard = Ship(u"FrigateLancer", {6000.0f, 0.0f, 0.0f}, 1);
    GiveBuff(scenario, *holder, u"BuffGuarded", *guard);
    const auto dealt = [](Entity* entity) {
        std::vector<float> amounts;
        for (const IDamage::DamageApplier& applier : entity->GetIDamage()->Appliers())
            amounts.push_back(applier.damageDealt);
        return amounts;
    };
    const DamageInfo hit = Record(100.0f, DamageAffectType::AFFECTS_SHIELDS_AND_HULL);
    holder->GetIDamage()->TakeDamage(attacker, hit, 0.0f, 0.0f, true, true, true);
    EXPECT_EQ(dealt(holder), std::vector<float>{37.5f});
    EXPECT_EQ(dealt(guard), std::vector<float>{25.0f});
    EXPECT_EQ(guard->GetIDamage()->Appliers().Data()[0].dealer, attacker);
    // Unshared: the whole hit, halved.
    holder->GetIDamage()->TakeDamage(attacker, hit, 0.0f, 0.0f, true, false, true);
    EXPECT_EQ(dealt(holder), (std::vector<float>{37.5f, 50.0f}));
    EXPECT_EQ(dealt(guard), std::vector<float>{25.0f});

    attacker->GetIDamage()->TakeDamage(holder, hit, 0.0f, 0.0f, true, true, true);
    EXPECT_TRUE(dealt(attacker).empty());
    DamageInfo ability = hit;
    ability.m_enums.weaponClassType = WeaponClassType::CAPITALABILITY;
    attacker->GetIDamage()->TakeDamage(holder, ability, 0.0f, 0.0f, true, true, true);
    EXPECT_EQ(dealt(attacker), std::vector<float>{100.0f});
}

class Filters : public Combat {
protected:
    Filters()
    {
        acting = Ship(u"FrigateLancer", {0.0f, 0.0f, 0.0f}, 0);
        own = Ship(u"FrigateLancer", {2000.0f, 0.0f, 0.0f}, 0);
        enemy = Ship(u"FrigateLancer", {0.0f, 0.0f, 3000.0f}, 1);
        cruiser = Ship(u"CapitalShipCruiser", {-4000.0f, 0.0f, 0.0f}, 1);
        // Not armed: no weapons.
        unarmed = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, -3000.0f}, 1);
        scenario.Flush();
        filter.spaces.PushBack(TargetSpaceType::Normal);
        filter.ownerships.PushBack(TargetOwnershipType::Enemy);
        filter.objects.PushBack(TargetObjectType::Frigate);
        filter.constraints.PushBack(TargetConstraintType::NotSelf);
        filter.constraints.PushBack(TargetConstraintType::HasWeapons);
    }

    GameEventType Refusal(const Entity* target, const TargetRangeRequirement& range = {})
    {
        TestKit::RecordedGameEvents posted;
        const bool valid = IsTargetValid(target, filter, true, acting, scenario.World().Players().GetPlayer(0),
                                         acting, false, range);
        EXPECT_EQ(valid, posted.events.empty());
        return posted.events.empty() ? GameEventType::Invalid : posted.events.front().type;
    }

    TargetFilter filter;
    Entity* acting = nullptr;
    Entity* own = nullptr;
    Entity* enemy = nullptr;
    Entity* cruiser = nullptr;
    Entity* unarmed = nullptr;
};

// The checks in their order, each failure with its event: owner, object
// kind, then the constraints in list order, then the range.
TEST_F(Filters, TheFirstFailingCheckIsReported)
{
    EXPECT_EQ(Refusal(enemy), GameEventType::Invalid);
    // A ship with buffs that none phases out is in normal space; no space
    // listed matches nothing and reports nothing.
    filter.spaces[0] = TargetSpaceType::Phase;
    EXPECT_EQ(Refusal(own), GameEventType::UseAbilityNormalSpaceTarget);
    filter.spaces.Clear();
    EXPECT_FALSE(IsTargetValid(enemy, filter, true, acting, scenario.World().Players().GetPlayer(0), acting, false, {}));
    filter.spaces.PushBack(TargetSpaceType::Normal);
    EXPECT_EQ(Refusal(own), GameEventType::UseAbilityUnmetOwnerHostile);
    EXPECT_EQ(Refusal(cruiser), GameEventType::UseAbilityNoValidObjectType);
    EXPECT_EQ(Refusal(unarmed), GameEventType::UseAbilityUnmetConstraintHasWeapons);
    filter.ownerships[0] = TargetOwnershipType::Player;
    EXPECT_EQ(Refusal(acting), GameEventType::UseAbilityUnmetConstraintNotSelf);
    filter.ownerships[0] = TargetOwnershipType::Enemy;
    // 3000 apart less both radii: within 4000, not within 2000; -1 is any.
    EXPECT_EQ(Refusal(enemy, {4000.0f, TargetRangeRequirement::kDistance}), GameEventType::Invalid);
    EXPECT_EQ(Refusal(enemy, {2000.0f, TargetRangeRequirement::kDistance}), GameEventType::UseAbilityTargetNotInRange);
    EXPECT_EQ(Refusal(enemy, {-1.0f, TargetRangeRequirement::kDistance}), GameEventType::Invalid);
    // Without reporting nothing is posted; a null target fails silently.
    TestKit::RecordedGameEvents posted;
    EXPECT_FALSE(IsTargetValid(own, filter, false, acting, scenario.World().Players().GetPlayer(0), acting, false,
                               {}));
    EXPECT_FALSE(IsTargetValid(nullptr, filter, true, acting, nullptr, nullptr, false, {}));
    EXPECT_TRUE(posted.events.empty());
}

// The collectors walk the planet's ships in their order, skip the dead and
// stop at the maximum count.
TEST_F(Filters, CollectorsGatherTheValidAndLiveTargetsInOrder)
{
    Entity* second = Ship(u"FrigateLancer", {0.0f, 0.0f, 6000.0f}, 1);
    const Entity* player = scenario.World().Players().GetPlayer(0);
    EntityList found;
    CollectTargetsInGravityWell(filter, found, *acting, player);
    EXPECT_EQ(TestKit::IdsOf(found), (std::vector<int32_t>{enemy->id, second->id}));
    found.Clear();
    CollectTargetsInRange(filter, found, *acting, player, *acting, 4000.0f, -1);
    EXPECT_EQ(TestKit::IdsOf(found), std::vector<int32_t>{enemy->id});
    found.Clear();
    CollectTargetsInRange(filter, found, *acting, player, *acting, 10000.0f, 1);
    EXPECT_EQ(TestKit::IdsOf(found), std::vector<int32_t>{enemy->id});
    found.Clear();
    CollectTargetsWithinSphere(filter, found, *acting, player, *acting, *second, 1000.0f, -1);
    EXPECT_EQ(TestKit::IdsOf(found), std::vector<int32_t>{second->id});
    enemy->GetIDamage()->Destroy();
    found.Clear();
    CollectTargetsInGravityWell(filter, found, *acting, player);
    EXPECT_EQ(TestKit::IdsOf(found), std::vector<int32_t>{second->id});
}

// The target's buffs decide its space and the constraints on them: phased
// out, a lancer is in phase space; none of its buffs lets it dodge, makes it
// immune to jump blocking or builds it.
TEST_F(Filters, TheTargetsBuffsMeetOrFailTheirChecks)
{
    GiveBuff(scenario, *enemy, u"BuffPhaseOut", *acting);
    EXPECT_EQ(Refusal(enemy), GameEventType::UseAbilityPhaseSpaceTarget);
    filter.spaces[0] = TargetSpaceType::Phase;
    EXPECT_EQ(Refusal(enemy), GameEventType::Invalid);
    using enum TargetConstraintType;
    const std::pair<TargetConstraintType, GameEventType> cases[] = {
        {CanBeJumpBlocked, GameEventType::Invalid},
        {NotActivelyBeingConstructed, GameEventType::Invalid},
        {CanPhaseDodge, GameEventType::UseAbilityUnmetConstraintCanPhaseDodge},
        {IsActivelyBeingConstructed, GameEventType::UseAbilityUnmetConstraintModuleIsActivelyBeingConstructed},
        {CanSpreadWeaponDamage, GameEventType::UseAbilityUnmetConstraintCanSpreadWeaponDamage},
    };
    for (const auto& [constraint, refusal] : cases) {
        SCOPED_TRACE(static_cast<int32_t>(constraint));
        filter.constraints.Clear();
        filter.constraints.PushBack(constraint);
        EXPECT_EQ(Refusal(enemy), refusal);
    }
}

// The attacker's own choice: with focus fire the first preferred enemy
// (armed, of the armour its attack is best against) in range; refusals by
// their codes.
TEST_F(Filters, TheAttackerChoosesAndRefusesByItsRules)
{
    // Missiles are best against medium armour.
    DamageData& damage = GetGameplayConstants().damage;
    damage.damageBonus[static_cast<int32_t>(AttackType::ANTIMEDIUM)][static_cast<int32_t>(ArmorType::Medium)] = 2.0f;
    damage.SortArmorTypes();
    scenario.World().Start();
    scenario.RunTicks(1);
    IAttacker& attacker = *acting->GetIAttacker();
    EntityList candidates;
    EXPECT_EQ(attacker.ChooseTargetAtOrbitBody(&candidates), enemy);
    EXPECT_TRUE(IAttacker::IsGoodTarget(*acting, enemy));
    EXPECT_FALSE(IAttacker::IsGoodTarget(*acting, cruiser));
    EXPECT_EQ(IAttacker::GetCanAttackStatus(*acting, own), CanAttackStatus::NotEnemy);
    EXPECT_EQ(IAttacker::GetCanAttackStatus(*acting, planet), CanAttackStatus::NoDamageableTarget);
    EXPECT_EQ(IAttacker::GetCanAttackStatus(*acting, enemy), CanAttackStatus::CanAttack);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetCanAttackStatusStringID(CanAttackStatus::NotEnemy)),
                 reinterpret_cast<const char*>(u"IDS_GAMEMESSAGE_ATTACKTARGETINVALIDASNOTENEMY"));
    // The upkeep makes it the AI target and aims the front bank at it.
    attacker.UpdateAutoAttackTargets();
    EXPECT_EQ(attacker.aiTarget, enemy);
    EXPECT_EQ(TestKit::IdsOf(attacker.BankTargets()[0]), std::vector<int32_t>{enemy->id});
    // A user target that may not be attacked is refused.
    attacker.SetUserTarget(own);
    EXPECT_EQ(attacker.userTarget, nullptr);
    attacker.SetUserTarget(cruiser);
    EXPECT_EQ(attacker.GetCurrentTarget(), cruiser);
    // A cease-fire drops the targets of its players' attackers.
    scenario.Ally(0, 1, AllianceType::CeaseFire);
    EXPECT_EQ(attacker.userTarget, nullptr);
    EXPECT_EQ(IAttacker::GetCanAttackStatus(*acting, enemy), CanAttackStatus::NotEnemy);
    // A target that dies is forgotten by every attacker.
    enemy->GetIDamage()->Destroy();
    scenario.RunTicks(1);
    EXPECT_TRUE(attacker.BankTargets()[0].IsEmpty() || attacker.BankTargets()[0].Front() != enemy);
    EXPECT_NE(attacker.aiTarget, enemy);
}

// The role predicates as the rule states them: an entity that can attack
// (its weapons asked first) and of the role (a frigate's listed role, any
// other attacker's attack type). The predicates ask the role first; over
// every role a frigate may list, the attack types a cruiser may have, with
// and without guns that fire at fighters, they answer as the rule for an
// armed lancer and cruiser, an unarmed lancer (no weapon fires) and the
// planet (no attacker).
TEST_F(Filters, TheRolePredicatesAnswerAsTheRule)
{
    const auto attackType = [](const Entity& entity) {
        return entity.GetIAttacker()->GetAttackSetupIndex();
    };
    const auto antiFighterRule = [&](const Entity& entity) {
        if (!CanEntityAttack(&entity) || !CanFireAtFighters(entity))
            return false;
        if (entity.GetIFrigate())
            return HasFrigateRole(entity, FrigateRoleType::AntiFighter);
        return attackType(entity) == AttackType::ANTIVERYLIGHT || attackType(entity) == AttackType::ANTILIGHT;
    };
    const auto antiModuleRule = [&](const Entity& entity) {
        if (!CanEntityAttack(&entity))
            return false;
        return entity.GetIFrigate() ? HasFrigateRole(entity, FrigateRoleType::AntiModule)
                                    : attackType(entity) == AttackType::ANTIMODULE;
    };
    const auto antiMineRule = [&](const Entity& entity) {
        return CanEntityAttack(&entity) && (HasFrigateRole(entity, FrigateRoleType::AntiMine) ||
                                            HasFrigateRole(entity, FrigateRoleType::AntiFighter));
    };
    auto& roles = static_cast<FrigateDef*>(acting->definition)->frigateDefinition.roleTypes;
    auto& lancerWeapons = const_cast<IWeaponOwnerDefinition&>(acting->GetIWeaponOwner()->GetWeaponOwnerDefinition());
    auto& cruiserWeapons = const_cast<IWeaponOwnerDefinition&>(cruiser->GetIWeaponOwner()->GetWeaponOwnerDefinition());
    const auto savedRoles = roles;
    const bool savedLancerAtFighters = lancerWeapons.anyWeaponCanFireAtFighters;
    const bool savedCruiserAtFighters = cruiserWeapons.anyWeaponCanFireAtFighters;
    const AttackType savedCruiserType = cruiserWeapons.mainAttackType;
    ASSERT_FALSE(CanEntityAttack(unarmed));
    int32_t antiSeen = 0;
    for (const FrigateRoleType role : {FrigateRoleType::AntiFighter, FrigateRoleType::AntiModule,
                                       FrigateRoleType::AntiMine, FrigateRoleType::Siege}) {
        for (const AttackType type : {AttackType::ANTIMODULE, AttackType::ANTILIGHT, AttackType::ANTIVERYLIGHT,
                                      AttackType::ANTIHEAVY}) {
            for (const bool atFighters : {false, true}) {
                roles.Clear();
                roles.PushBack(role);
                cruiserWeapons.mainAttackType = type;
                lancerWeapons.anyWeaponCanFireAtFighters = atFighters;
                cruiserWeapons.anyWeaponCanFireAtFighters = atFighters;
                for (const Entity* entity : {acting, cruiser, unarmed, planet}) {
                    SCOPED_TRACE(testing::Message() << "entity " << entity->id << " role "
                                                    << static_cast<int32_t>(role) << " type "
                                                    << static_cast<int32_t>(type) << " at fighters " << atFighters);
                    const bool attacks = entity->GetIAttacker() != nullptr;
                    EXPECT_EQ(IsAntiFighterAttacker(*entity), attacks && antiFighterRule(*entity));
                    EXPECT_EQ(IsAntiModuleAttacker(*entity), attacks && antiModuleRule(*entity));
                    EXPECT_EQ(IsAntiMineAttacker(*entity), attacks && antiMineRule(*entity));
                    antiSeen += IsAntiFighterAttacker(*entity) + IsAntiModuleAttacker(*entity) +
                                IsAntiMineAttacker(*entity);
                }
            }
        }
    }
    roles = savedRoles;
    lancerWeapons.anyWeaponCanFireAtFighters = savedLancerAtFighters;
    cruiserWeapons.anyWeaponCanFireAtFighters = savedCruiserAtFighters;
    cruiserWeapons.mainAttackType = savedCruiserType;
    // The table met both answers.
    EXPECT_GT(antiSeen, 0);
}

// The choice's reach, which takes the distance between centres once for
// the reach and the surface distance where the ship returns to where it
// stands, answers as the reach asked alone (IsTargetWithinDistance): from
// the lancer's own place and from a return position 4,000 out, for
// enemies on either side of the limit, some of them reached from one and
// not from the other.
TEST_F(Filters, TheChoicesReachAnswersAsTheReachAskedAlone)
{
    GetGameplayConstants().damage.SortArmorTypes();
    scenario.World().Start();
    scenario.RunTicks(1);
    IAttacker& attacker = *acting->GetIAttacker();
    attacker.autoAttackRange = AutoAttackRangeType::LocalArea;
    const float limit = attacker.GetAutoAttackDistance() + attacker.GetAttackRange();
    std::vector<Entity*> enemies;
    for (const float x : {-limit - 1000.0f, -limit + 1000.0f, limit - 3000.0f, limit + 1000.0f, limit + 3000.0f})
        enemies.push_back(Ship(u"FrigateLancer", {x, 0.0f, 0.0f}, 1));
    IOrder& order = *acting->GetIOrder();
    const Vector3 elsewhere = GetEntityOffset(*planet, *acting) + Vector3{4000.0f, 0.0f, 0.0f};
    std::vector<bool> reachedFromHere;
    int32_t differing = 0;
    for (const bool fromElsewhere : {false, true}) {
        SCOPED_TRACE(fromElsewhere);
        if (fromElsewhere)
            order.SetPreAutoActionPosition(planet, GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, elsewhere));
        int32_t reached = 0;
        for (size_t i = 0; i < enemies.size(); ++i) {
            SCOPED_TRACE(i);
            Entity* enemy = enemies[i];
            ASSERT_EQ(IAttacker::GetCanAttackStatus(*acting, enemy), CanAttackStatus::CanAttack);
            const bool reaches = attacker.IsTargetWithinDistance(*enemy, attacker.GetAttackRange());
            EntityList list;
            list.PushBack(enemy);
            EXPECT_EQ(IAttacker::ChooseBestTarget(attacker, list, nullptr, false) == enemy, reaches);
            reached += reaches ? 1 : 0;
            if (fromElsewhere)
                differing += reaches != reachedFromHere[i] ? 1 : 0;
            else
                reachedFromHere.push_back(reaches);
        }
        // Both answers met from each place.
        EXPECT_GT(reached, 0);
        EXPECT_LT(reached, static_cast<int32_t>(enemies.size()));
    }
    // The return position elsewhere decided some answers.
    EXPECT_GT(differing, 0);
}

TEST_F(Filters, TheNearestBandWithAnArmedTargetDecidesWhateverLiesBeyond)
{
    GetGameplayConstants().damage.SortArmorTypes();
    scenario.World().Start();
    scenario.RunTicks(1);
    // 9000 out, less the radii: beyond the first band (5000) and the
    // lancer's range (6000). The cruiser, 4000 out, is the first band's one
    // armed candidate, so one draw over a list of one picks it, and only it
    // is in range, wherever the others stand in the list.
    Entity* farArmed = Ship(u"FrigateLancer", {0.0f, 0.0f, 9000.0f}, 1);
    Entity* farUnarmed = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, -9000.0f}, 1);
    scenario.Flush();
    IAttacker& attacker = *acting->GetIAttacker();
    RandomStream& stream = GetCore().SynchronisedRandom();
    std::vector<float> nextDraws;
    for (const std::vector<Entity*>& order : {std::vector<Entity*>{cruiser, farArmed, farUnarmed},
                                              std::vector<Entity*>{farUnarmed, farArmed, cruiser}}) {
        EntityList list;
        for (Entity* entity : order)
            list.PushBack(entity);
        EntityList inRange;
        stream.Seed(5);
        EXPECT_EQ(IAttacker::ChooseBestTarget(attacker, list, &inRange, false), cruiser);
        EXPECT_EQ(TestKit::IdsOf(inRange), std::vector<int32_t>{cruiser->id});
        nextDraws.push_back(stream.NextFloat());
    }
    // Both orders drew alike.
    EXPECT_EQ(nextDraws[0], nextDraws[1]);
}

// A choice judges every candidate by its own owner, as the agreements stand
// at that choice: warships and cargo ships of players 1 and 2 stand
// interleaved in reach of player 0's lancer, listed either way round, while
// the agreements change between the choices (a trade partner's cargo ships
// are welcome, its warships are not; a withdrawn peace treaty keeps the
// players friendly through its grace time). The choice's list of targets in
// range holds just those each test alone finds attackable.
TEST_F(Combat, EachChoiceJudgesEveryCandidateByItsOwnerAsTheAgreementsStandThen)
{
    TestKit::ScopedGameplayConstants gameplay;
    gameplay->timeForPeaceTreatyCooldown = 60.0f;
    Entity* acting = Ship(u"FrigateLancer", {0.0f, 0.0f, 0.0f}, 0);
    struct Candidate {
        const char16_t* definition;
        Vector3 offset;
        int32_t owner;
    };
    const Candidate placed[] = {
        {u"FrigateLancer", {0.0f, 0.0f, 3000.0f}, 1},    {u"FrigateCargo", {3000.0f, 0.0f, 0.0f}, 2},
        {u"FrigateLancer", {0.0f, 0.0f, -3000.0f}, 2},   {u"FrigateCargo", {-3000.0f, 0.0f, 0.0f}, 1},
        {u"FrigateLancer", {2500.0f, 0.0f, 2500.0f}, 1}, {u"FrigateLancer", {-2500.0f, 0.0f, -2500.0f}, 2},
    };
    std::vector<Entity*> candidates;
    for (const Candidate& candidate : placed)
        candidates.push_back(scenario.PlaceShip(candidate.definition, *planet, candidate.offset, candidate.owner));
    scenario.Flush();
    scenario.World().Start();
    scenario.RunTicks(1);
    const auto setClock = [this](double seconds) { scenario.Clock().seconds = seconds; };
    // Which of the candidates above may be attacked after each change.
    struct Case {
        const char* agreements;
        std::function<void()> change;
        std::vector<bool> attackable;
    };
    const std::vector<bool> atWar(candidates.size(), true);
    const Case cases[] = {
        {"at war with both", [] {}, atWar},
        {"a cease-fire with 1", [this] { scenario.Ally(0, 1, AllianceType::CeaseFire); },
         {false, true, true, false, false, true}},
        {"trade with 2 too", [this] { scenario.Ally(0, 2, AllianceType::Trade); },
         {false, false, true, false, false, true}},
        {"a peace treaty with 1, withdrawn, in its grace time",
         [this, &setClock] {
             setClock(100.0);
             scenario.Ally(0, 1, AllianceType::PeaceTreaty);
             scenario.PlayerAt(0).alliance.BreakAllAlliancesWith(1);
         },
         {false, false, true, false, false, true}},
        {"the grace time over", [&setClock] { setClock(161.0); }, {true, false, true, true, true, true}},
    };
    IAttacker& attacker = *acting->GetIAttacker();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.agreements);
        test.change();
        std::vector<int32_t> expected;
        for (size_t i = 0; i < candidates.size(); ++i) {
            const bool alone = IAttacker::GetCanAttackStatus(*acting, candidates[i]) == CanAttackStatus::CanAttack;
            EXPECT_EQ(alone, test.attackable[i]) << i;
            if (test.attackable[i])
                expected.push_back(candidates[i]->id);
        }
        std::sort(expected.begin(), expected.end());
        for (const bool reversed : {false, true}) {
            EntityList list;
            for (Entity* candidate : candidates) {
                if (reversed)
                    list.PushFront(candidate);
                else
                    list.PushBack(candidate);
            }
            EntityList inRange;
            IAttacker::ChooseBestTarget(attacker, list, &inRange, false);
            std::vector<int32_t> chosen = TestKit::IdsOf(inRange);
            std::sort(chosen.begin(), chosen.end());
            EXPECT_EQ(chosen, expected) << reversed;
        }
    }
}

// The banks take their candidates as the target upkeep gathered them, each
// passed by the can-attack test: of the enemies all round a cruiser, those
// beyond the reach its movement is limited to are in its weapons' range
// and in its player's list of enemies to attack, yet no bank takes them;
// every bank target is one the test passes, and the banks are not left
// empty.
TEST_F(Combat, TheBanksTakeOnlyTargetsTheCanAttackTestPasses)
{
    // Well clear of the planet, which would push what it overlaps.
    const Vector3 centre{0.0f, 0.0f, 10000.0f};
    Entity* cruiser = Ship(u"CapitalShipCruiser", centre, 0);
    std::vector<Entity*> far;
    for (const Vector3& offset : {Vector3{4500.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 4500.0f},
                                  Vector3{-4500.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, -4500.0f}})
        far.push_back(Ship(u"FrigateLancer", centre + offset, 1));
    for (const Vector3& offset : {Vector3{1500.0f, 0.0f, 1500.0f}, Vector3{-1500.0f, 0.0f, 1500.0f},
                                  Vector3{-1500.0f, 0.0f, -1500.0f}, Vector3{1500.0f, 0.0f, -1500.0f}})
        Ship(u"FrigateLancer", centre + offset, 1);
    cruiser->GetIMove()->targetRangeLimit = 3000.0f;
    scenario.World().Start();
    scenario.RunTicks(1);
    IAttacker& attacker = *cruiser->GetIAttacker();
    for (const Entity* enemy : far) {
        EXPECT_EQ(IAttacker::GetCanAttackStatus(*cruiser, enemy), CanAttackStatus::CannotMoveToTarget);
        EXPECT_LE(GetEntityDistance(*cruiser, *enemy, true), attacker.GetAttackRange());
    }
    EXPECT_TRUE(planet->GetIOrbitBody()->Knowledge().GetAttackableEnemies(0)->Contains(far[0]));
    attacker.UpdateAutoAttackTargets();
    int32_t taken = 0;
    for (const EntityList& bank : attacker.BankTargets()) {
        for (const Entity* target : bank) {
            EXPECT_EQ(IAttacker::GetCanAttackStatus(*cruiser, target), CanAttackStatus::CanAttack) << target->id;
            ++taken;
        }
    }
    EXPECT_GT(taken, 0);
}

// Each bank takes only candidates within its arc: enemies ahead, astern
// and to either side of a cruiser facing +z, gathered in turn, each go to
// the bank that faces them, whichever came before.
TEST_F(Combat, EachBankTakesTheCandidatesWithinItsArc)
{
    const Vector3 centre{0.0f, 0.0f, 10000.0f};
    Entity* cruiser = Ship(u"CapitalShipCruiser", centre, 0);
    for (const Vector3& offset : {Vector3{0.0f, 0.0f, 1500.0f}, Vector3{1500.0f, 0.0f, 0.0f},
                                  Vector3{0.0f, 0.0f, -1500.0f}, Vector3{-1500.0f, 0.0f, 0.0f}})
        Ship(u"FrigateLancer", centre + offset, 1);
    scenario.World().Start();
    scenario.RunTicks(1);
    IAttacker& attacker = *cruiser->GetIAttacker();
    attacker.UpdateAutoAttackTargets();
    int32_t banksTaking = 0;
    for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
        const EntityList& targets = attacker.BankTargets()[bank];
        banksTaking += targets.IsEmpty() ? 0 : 1;
        for (const Entity* target : targets) {
            EXPECT_LE(GetAngleToBank(*cruiser, static_cast<WeaponBank>(bank), GetDirectionTo(*cruiser, *target)),
                      kWeaponBankArc)
                << "bank " << bank << ", target " << target->id;
        }
    }
    EXPECT_GE(banksTaking, 2);
}

} // namespace
} // namespace Tarv
