/*
 * Keeps a planet's health, allegiance, bombing record and colonise attempt, and drives its other
 * parts through a callback. Each Update first completes a due attempt, then moves the allegiance
 * and may drop the owner over it; a planet still owned is then either lost to bombing or has its
 * parts and health stepped. Owner changes go out through the entity's player-owned facet, while
 * OnOwnerChanged holds what a change entails and must run with the new owner already in place.
 * Bombing only records damage and its last bomber, which a later Update acts on.
 */
#include "facets/planets/state/IPlanet.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/BuffCombatQueries.h"
#include "facets/DebugOverrideSwitches.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerCombat.h"
#include "facets/PlayerLookup.h"
#include "facets/PlayerMiscStat.h"
#include "facets/PlayerQueries.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/EntityMessages.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IParent.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/OrbitBodyName.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "foundation/math/Matrix3.h"

#include <algorithm>

namespace Tarv {

namespace {

// The parts of a planet that has none yet, and the definition of a planet
// made without one.
class AbsentPlanetParts final : public PlanetPartsCallback {};

// One shared instance, built on first use, lets a planet made without parts hold a valid
// reference, so no method has to test for missing parts.
AbsentPlanetParts& GetAbsentPlanetParts()
{
    static AbsentPlanetParts parts;
    return parts;
}

const IPlanetDefinition& GetEmptyPlanetDefinition()
{
    static const IPlanetDefinition definition;
    return definition;
}

const PlanetData& GetPlanetData()
{
    return GetGameplayConstants().planet;
}

float NowSeconds()
{
    return static_cast<float>(GetGameTime());
}

// An index that names no player counts as having no research: the result is 0, which callers can
// add without a test of their own.
float PlayerResearchFloat(const Entity& planet, int32_t playerIndex, ResearchFloatModifier modifier)
{
    const IPlayer* player = GetPlayerAtIndex(planet, playerIndex);
    return player ? player->GetResearchFloatModifier(modifier) : 0.0f;
}

void AddPlayerStat(const Entity& planet, int32_t playerIndex, PlayerMiscStat stat, float amount)
{
    if (IPlayer* player = GetPlayerAtIndex(planet, playerIndex))
        player->AddMiscStat(static_cast<int32_t>(stat), amount);
}

int32_t LocalPlayerIndex(const Entity& planet)
{
    // Without a galaxy this is -1, the same value an unowned planet has as its owner, so callers
    // must rule out -1 before they compare the two.
    return planet.galaxy ? planet.galaxy->GetLocalPlayerIndex() : -1;
}

// The current planet's knowledge for a player, as the colonise test uses it.
struct ColonizeFacts {
    // The defaults stand when knowledge is not asked for or the entity is no orbit body: the
    // planet then counts as explored and detected.
    bool explored = true;
    bool detected = true;
    int32_t knownOwner = -1;
};

} // namespace

IPlanet::IPlanet(Entity& owner, const IPlanetDefinition& definition, PlanetPartsCallback& parts)
    : owner_(owner), definition_(definition), parts_(parts)
{
    // The timers run from construction, so their elapsed time alone proves nothing. hasBeenBombed
    // and colonizingPlayerIndex say whether a bombing or an attempt really took place; without
    // that flag a new planet would count as just bombed.
    hasBeenBombedTimer.Start();
    beingColonizedTimer.Start();
    colonizedTime.Start();
}

IPlanet::IPlanet(Entity& owner) : IPlanet(owner, GetEmptyPlanetDefinition(), GetAbsentPlanetParts()) {}

IPlanet::~IPlanet()
{
    // Most planets never build scenery: the definitions are left untouched.
    if (asteroids.asteroids.Count() > 0)
        GetAsteroidDef().ClearAsteroidList(asteroids);
    if (dustClouds.count > 0)
        GetDustCloudsDef().ClearDustClouds(dustClouds);
}

int32_t IPlanet::OwnerIndex() const
{
    return GetEntityPlayerIndex(&owner_);
}

// --- Queries --------------------------------------------------------------------

float IPlanet::GetMaxHealth() const
{
    return parts_.GetInfrastructureMaxHealth() + parts_.GetAdditivePlanetHealth();
}

float IPlanet::GetHealthFraction() const
{
    const float maxHealth = GetMaxHealth();
    return maxHealth > 0.0f ? health / maxHealth : 0.0f;
}

float IPlanet::GetBaseAllegiance() const
{
    return GetPlanetData().GetBaseAllegianceAtDistance(homePlanetDistance);
}

// Research and star bases raise the cap only for an owner; an unowned planet has just its base
// plus the culture gain from the data.
float IPlanet::GetMaxAllegiance() const
{
    float max = GetBaseAllegiance() + GetPlanetData().allegianceGainFromCultureMax;
    const int32_t owner = OwnerIndex();
    if (owner != -1) {
        max += PlayerResearchFloat(owner_, owner, ResearchFloatModifier::AllegianceFromCultureMaxPerc);
        max += parts_.GetStarBaseMaxAllegianceBonus(owner);
    }
    return max;
}

// UpdateAllegiance knows hostile culture by a negative result, so the loss rate in the data has to
// be negative itself. A culture of -0.5 with a loss rate of -0.2 gives 0.5 x -0.2 = -0.1 per
// second.
float IPlanet::GetCultureAllegianceRate() const
{
    const float culture = parts_.GetAverageConnectionCulture(OwnerIndex());
    if (culture > 0.0f)
        return culture * GetPlanetData().allegianceFriendlyMaxGainRate;
    if (culture < 0.0f)
        return -culture * GetPlanetData().allegianceEnemyMaxLossRate;
    return 0.0f;
}

bool IPlanet::IsBombedWithin(float seconds) const
{
    return hasBeenBombed && hasBeenBombedTimer.GetElapsedSeconds() < seconds;
}

bool IPlanet::IsRecentlyBombed(bool forHealth) const
{
    const PlanetData& data = GetPlanetData();
    return IsBombedWithin(forHealth ? data.considerBeingBombedTimeForHealthRegen
                                    : data.considerBeingBombedTimeForPopulationGrowth);
}

namespace {

// An attacker by its own test; a module without one, damaged lately.
bool IsOwnedEntityInCombat(const Entity& entity, int32_t owner)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    if (!owned || owned->GetPlayerIndex() != owner)
        return false;
    if (const IAttacker* attacker = const_cast<Entity&>(entity).GetIAttacker())
        return attacker->IsInCombat();
    const IDamage* damage = entity.GetIPlanetModule() ? const_cast<Entity&>(entity).GetIDamage() : nullptr;
    return damage && damage->WasRecentlyDamaged();
}

} // namespace

bool IPlanet::IsInCombat() const
{
    // Bombing alone counts as combat, for the same span in which it changes the health
    // regeneration.
    if (IsRecentlyBombed(true))
        return true;
    const int32_t owner = OwnerIndex();
    if (const IParent* parent = owner_.GetIParent()) {
        for (const Entity* child : parent->Children()) {
            // Only children that can attack are asked, so a damaged child without weapons does not
            // put the planet in combat. Modules are walked separately below, where recent damage
            // can be enough.
            if (child->GetIAttacker() && IsOwnedEntityInCombat(*child, owner))
                return true;
        }
    }
    const PlanetModules* modules = const_cast<IPlanet*>(this)->GetModules();
    if (!modules)
        return false;
    for (const Entity* module : modules->AllModules()) {
        if (IsOwnedEntityInCombat(*module, owner))
            return true;
    }
    return false;
}

float IPlanet::GetHealthRegenRate() const
{
    const PlanetData& data = GetPlanetData();
    const float factor = IsRecentlyBombed(true) ? data.healthRegenRatePercWhenBombed : 1.0f;
    // The factors multiply: a rate of 4 with a bombed factor of 0.25 gives 1 health per second
    // before the owner's research is applied.
    float rate = definition_.healthRegenRate * factor;
    const int32_t owner = OwnerIndex();
    if (owner != -1)
        rate *= ModifierToMultiplier(
            PlayerResearchFloat(owner_, owner, ResearchFloatModifier::PlanetHealthRegenRateAdjustment));
    return rate;
}

// With the star base flag an owner keeps the planet at 0 health, and Update goes on to regenerate
// it instead of handing it to LoseToBombing.
bool IPlanet::IsDead() const
{
    return health <= 0.0f &&
           !parts_.HasStarBaseFlag(OwnerIndex(), StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing);
}

bool IPlanet::HasColonizeResearch(int32_t playerIndex) const
{
    Entity* player = owner_.galaxy ? owner_.galaxy->GetPlayerEntity(playerIndex) : nullptr;
    // A missing player entity, or one without queries, passes the test, so only a player's own
    // answer can refuse.
    if (!player)
        return true;
    const PlayerQueries* queries = GetPlayerQueries(player);
    return !queries || queries->CanColonizePlanetType(definition_.planetTypeForResearch);
}

// The first refusal that applies wins, so the order of the tests decides which reason the caller
// gets. With useKnowledge an unexplored planet does not give away that it cannot be colonised or
// that research is missing, and an undetected one does not give away its culture, a running
// attempt or a star base.
ColonizeStatus IPlanet::GetCanColonizeStatus(int32_t playerIndex, bool useKnowledge) const
{
    ColonizeFacts facts;
    facts.knownOwner = OwnerIndex();
    const IOrbitBody* body = owner_.GetIOrbitBody();
    if (useKnowledge && body) {
        const OrbitBodyKnowledgeCallback& knowledge = body->Knowledge();
        facts.explored = knowledge.IsExploredBy(playerIndex);
        // Only a sighting in the galaxy's current detection frame counts as detected; an older one
        // does not.
        facts.detected = owner_.galaxy &&
                         knowledge.GetLastDetectedFrame(playerIndex) == owner_.galaxy->GetDetectionFrame();
        // The owner as last seen can differ from the real one: a planet lost since then still
        // answers Owned.
        facts.knownOwner = knowledge.GetLastSeenOwnerIndex(playerIndex);
    }
    if (facts.explored && !definition_.isColonizable)
        return ColonizeStatus::NotColonizable;
    if (facts.knownOwner != -1)
        return ColonizeStatus::Owned;
    if (facts.explored && !HasColonizeResearch(playerIndex))
        return ColonizeStatus::NoResearch;
    // The bound is strict, so a culture of exactly -0.5 still lets the player colonise.
    if (facts.detected && parts_.GetAverageConnectionCulture(playerIndex) < -0.5f)
        return ColonizeStatus::HostileCulture;
    if (facts.detected && colonizingPlayerIndex != -1)
        return ColonizeStatus::BeingColonized;
    if (HasBuffFlag(owner_, BuffEntityBoolModifierType::CannotBeColonized))
        return ColonizeStatus::PreventedByBuff;
    if (facts.detected) {
        const PlayerQueries* player = GetPlayerQueries(owner_.galaxy ? owner_.galaxy->GetPlayerEntity(playerIndex)
                                                                     : nullptr);
        const int32_t count = owner_.galaxy ? owner_.galaxy->GetPlayerCount() : 0;
        for (int32_t other = 0; other < count; ++other) {
            // The player's own and friendly star bases never block. When the player has no
            // queries, every other player is treated as hostile.
            if (other == playerIndex || (player && player->IsFriendlyToPlayerIndex(other)))
                continue;
            if (parts_.HasStarBaseFlag(other, StarBaseUpgradeBoolPropertyType::CanPreventEnemyColonize))
                return ColonizeStatus::PreventedByStarBase;
        }
    }
    return ColonizeStatus::CanColonize;
}

// Null for an unowned planet, which GetJumpCountBetween turns into a distance of -1.
Entity* IPlanet::GetOwnerHomePlanet() const
{
    const int32_t owner = OwnerIndex();
    Entity* player = owner_.galaxy && owner != -1 ? owner_.galaxy->GetPlayerEntity(owner) : nullptr;
    const PlayerQueries* queries = GetPlayerQueries(player);
    return queries ? queries->GetHomePlanet() : nullptr;
}

int32_t IPlanet::GetTrafficCount() const
{
    if (OwnerIndex() == -1)
        return 0;
    // The cast cuts towards zero: a population of 100 gives 100 x 20 / 350 = 5.71, so 5, and
    // anything from 0 to just under 17.5 gives 0.
    return static_cast<int32_t>(parts_.GetPopulation() * 20.0f / 350.0f);
}

GalaxyPositionOffset IPlanet::GetRandomSurfaceOffset(const Vector3& direction, float coneAngle,
                                                     bool /*useShieldRadius*/) const
{
    // The shield's radius stands in once planets carry shields; until then
    // every offset reaches the surface of the mesh.
    const Vector3 picked =
        GetCore().SynchronisedRandom().GetRandomDirectionInCone(NormalizedVector3(direction), coneAngle);
    // The surface distance is looked up in the planet's own frame, so the picked direction is
    // turned back with the transposed orientation, the inverse of a rotation. The offset itself
    // stays along the unturned direction, since it is given in galaxy space. Without a spatial
    // facet the two frames are taken as one.
    const ISpatial* spatial = owner_.GetISpatial();
    const Vector3 local =
        spatial ? RotateVector3(picked, TransposeMatrix3(spatial->GetBasis().orientation)) : picked;
    return GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, picked * GetSurfaceDistanceAlong(local));
}

Vector3 IPlanet::GetRandomAxisOffset(int32_t moduleType) const
{
    const float factor = moduleType == kSpaceMineModuleType ? 0.5f : 1.0f;
    const float u = GetCore().SynchronisedRandom().NextFloat();
    // The range is not centred on the planet: u = 0 gives -666.67 and u = 1 gives 1333.33 along
    // the up axis. The space mine factor halves both, to -333.33 and 666.67.
    const float length = -666.6666f * factor + u * 2000.0f * factor;
    return EntityUpAxis(owner_) * length;
}

// --- The half-second step ----------------------------------------------------------

void IPlanet::Update(float dt)
{
    // The order matters. An attempt that completes here sets the owner before the steps below read
    // it, and UpdateCultureLoss needs the allegianceRate that UpdateAllegiance has just stored.
    CheckColonizeTimer();
    UpdateAllegiance(dt);
    UpdateCultureLoss(dt);
    // The owner is read afresh because the culture step may have removed it. Without an owner the
    // resources, upgrades, ruin countdowns and regeneration stand still, while the modules step
    // either way.
    if (OwnerIndex() != -1) {
        if (IsDead()) {
            LoseToBombing();
        } else {
            parts_.UpdateResources(dt);
            parts_.UpdateUpgrades(dt);
            parts_.UpdateRuin(dt);
            // The minimum also works downwards: when the maximum has dropped below the current
            // health, the health is cut to it in this step.
            health = std::min(GetMaxHealth(), health + GetHealthRegenRate() * dt);
        }
    }
    parts_.UpdateModules(dt);
}

void IPlanet::CheckColonizeTimer()
{
    // The comparison is strict, so an attempt completes on the first step past its time, not at
    // it. A time that is NaN fails the comparison and never completes.
    if (colonizingPlayerIndex == -1 || !(timeUntilColonized < beingColonizedTimer.GetElapsedSeconds()))
        return;
    if (!GetPlayerAtIndex(owner_, colonizingPlayerIndex)) {
        // A colonist that is no player (a damaged save) colonises nothing.
        colonizingPlayerIndex = -1;
        return;
    }
    Colonize(true);
}

void IPlanet::LoseToBombing()
{
    // The tutorial's note of the loss joins with the tutorial.
    const int32_t bomber = lastBomberPlayerIndex;
    // The bounty is paid before SetOwner, while the planet passed along can still tell whose it
    // was. A bomber index of -1 pays nobody.
    if (PlayerCombat* combat = GetPlayerCombat(owner_.galaxy && bomber != -1 ? owner_.galaxy->GetPlayerEntity(bomber)
                                                                            : nullptr))
        combat->PayBounty(owner_);
    SetOwner(-1, 0);
    if (bomber != -1)
        AddPlayerStat(owner_, bomber, PlayerMiscStat::PlanetsDestroyed, 1.0f);
}

// Asked only when culture is not hostile and allegiance has reached the base. Friendly culture
// holds allegiance up to max; with none it sinks to base, and clampToBase is set even when the
// answer is false. With a base of 50, a max of 80 and an allegiance of 70, no culture means decay
// and friendly culture means none.
bool IPlanet::ShouldAllegianceDecay(float culture, float base, float max, bool& clampToBase) const
{
    if (culture > 0.0f)
        return allegiance > max;
    clampToBase = true;
    return allegiance > base;
}

void IPlanet::UpdateAllegiance(float dt)
{
    if (OwnerIndex() == -1)
        return;
    const PlanetData& data = GetPlanetData();
    const float base = GetBaseAllegiance();
    const float max = GetMaxAllegiance();
    const float culture = GetCultureAllegianceRate();
    bool clampToMax = false;
    bool clampToBase = false;
    // The rate is a saved field and not a local, because UpdateCultureLoss reads it right after
    // this step.
    allegianceRate = 0.0f;
    if (culture >= 0.0f) {
        if (allegiance < base) {
            allegianceRate = data.allegiancePassiveGainRate + culture;
        } else if (ShouldAllegianceDecay(culture, base, max, clampToBase)) {
            // The passive loss rate is added, here and below, so it has to be negative in the data
            // for allegiance to sink.
            allegianceRate += data.allegiancePassiveLossRate;
        } else {
            clampToMax = true;
            allegianceRate += culture;
        }
    }
    // Hostile culture sets neither clamp, so allegiance can fall through the base down to 0, where
    // UpdateCultureLoss takes the planet from its owner.
    if (culture < 0.0f)
        allegianceRate = culture + (allegiance > max ? data.allegiancePassiveLossRate : 0.0f);
    allegiance += allegianceRate * dt;
    if (clampToMax)
        allegiance = std::min(allegiance, max);
    // Stops a decay from overshooting: 50.1 with a rate of -0.5 over a dt of 0.5 gives 49.85,
    // which a base of 50 lifts back to 50.
    if (clampToBase)
        allegiance = std::max(allegiance, base);
}

void IPlanet::UpdateCultureLoss(float dt)
{
    const int32_t owner = OwnerIndex();
    if (owner == -1)
        return;
    // Taking the step off again gives the allegiance before this update, clamps aside, so the
    // warning goes out only on crossing the mark. With a mark of 10, an allegiance of 9.8 and a
    // step of -0.4 it was 10.2 before, so the message is posted; at 9.4 it was 9.8, so nothing is.
    const float step = allegianceRate * dt;
    const float warning = GetPlanetData().planetCultureTakeOverPercWarning;
    const int32_t local = LocalPlayerIndex(owner_);
    if (allegiance <= warning && allegiance - step > warning && local != -1 && owner == local)
        PostEntityMessage(GameEventType::PlayerPlanetSoonLostToCulture,
                          u"IDS_GAMEMESSAGE_PLAYERPLANETSOONLOSTTOCULTURE", owner_);
    if (allegiance > 0.0f)
        return;
    SetOwner(-1, kReasonCulture);
    if (local != -1 && parts_.LeadsCultureOnAnyLane(local)) {
        // Focused on the planet only while the local player detects it.
        const IOrbitBody* body = owner_.GetIOrbitBody();
        const bool detected = body && owner_.galaxy &&
                              body->Knowledge().GetLastDetectedFrame(local) == owner_.galaxy->GetDetectionFrame();
        if (detected)
            PostEntityMessage(GameEventType::PlayerCultureFlippedEnemyPlanet,
                              u"IDS_GAMEMESSAGE_PLAYERCULTUREFLIPPEDENEMYPLANET", owner_);
        else
            PostUnfocusedMessage(GameEventType::PlayerCultureFlippedEnemyPlanet,
                                 u"IDS_GAMEMESSAGE_PLAYERCULTUREFLIPPEDENEMYPLANET");
    }
}

// --- Bombing --------------------------------------------------------------------

void IPlanet::TakeBombingDamage(Entity* bomber, float healthDamage, float populationDamage)
{
    // Only a planet owned by a player takes bombing damage. Reaching 0 health does not change the
    // owner here; the next Update finds the planet dead and does that.
    const int32_t owner = OwnerIndex();
    IPlayer* ownerPlayer = GetPlayerAtIndex(owner_, owner);
    if (!ownerPlayer || GetDebugOverrideSwitches().damageDisabled)
        return;
    const float buffReduction = GetBuffModifierSum(owner_, BuffEntityModifierType::PlanetBombingDamageAbsorption);
    const float researchReduction =
        PlayerResearchFloat(owner_, owner, ResearchFloatModifier::BombingPopulationKilledPercAsDamageTarget);
    // Buffs and the owner's research add up against population loss, and the cap at 1 keeps the
    // factor from turning negative: 0.2 + 0.3 lets half through, 0.7 + 0.5 lets nothing through.
    parts_.TakePopulationDamage(populationDamage * (1.0f - std::min(1.0f, buffReduction + researchReduction)));
    // Health is shielded by buffs alone; another research value then scales what is left. 100
    // damage with 0.25 absorbed leaves 75, and an adjustment of -0.2 makes the loss 60.
    const float damage = healthDamage * (1.0f - std::min(1.0f, buffReduction));
    const float targetAdjustment =
        PlayerResearchFloat(owner_, owner, ResearchFloatModifier::BombingDamageAsDamageTargetAdjustment);
    const float loss = damage * std::max(0.0f, 1.0f + targetAdjustment);
    health = std::max(0.0f, health - loss);
    hasBeenBombed = true;
    hasBeenBombedTimer.Start();
    // Each hit overwrites this, so LoseToBombing pays the last player to bomb the planet, not the
    // one who did the most damage.
    lastBomberPlayerIndex = GetEntityPlayerIndex(bomber);
    // Both statistics take the damage after buffs but before the research adjustment, and they are
    // not cut to the health that was left.
    AddPlayerStat(owner_, owner, PlayerMiscStat::PlanetBombingDamageTaken, damage);
    AddPlayerStat(owner_, lastBomberPlayerIndex, PlayerMiscStat::PlanetBombingDamageDone, damage);
    PostBombingMessages();
    // The last argument is true at 0 health even when the owner's star base keeps the planet from
    // being lost.
    ownerPlayer->OnPlanetBombed(owner_, lastBomberPlayerIndex, health <= 0.0f);
}

void IPlanet::NotifyUnderAttack() const
{
    // Posts the messages without starting the bombing timer, so the planet does not count as
    // recently bombed because of this call.
    if (!GetDebugOverrideSwitches().damageDisabled)
        PostBombingMessages();
}

void IPlanet::PostBombingMessages() const
{
    const PlayerQueries* local = GetLocalPlayerQueries(owner_);
    if (!local)
        return;
    if (OwnerIndex() == local->GetPlayerIndex())
        PostEntityMessage(GameEventType::PlayerPlanetUnderAttack, u"IDS_GAMEMESSAGE_PLAYERPLANETUNDERATTACK", owner_);
    else if (IsAllyEventVisible(*local, OwnerIndex(), owner_)) {
        PostEntityMessage(GameEventType::AllyPlanetUnderAttack, u"IDS_GAMEMESSAGE_ALLYPLANETUNDERATTACK", owner_);
        TrySendTauntForPlayerIndex(owner_, OwnerIndex(), TauntType::AllyPlanetUnderAttack,
                                   GetOrbitBodyDisplayName(&owner_));
    }
}

// --- Colonising and owners ------------------------------------------------------------

void IPlanet::BeginColonizing(int32_t playerIndex, float time)
{
    // A second call replaces a running attempt, player and time alike, and the count starts again
    // from 0.
    timeUntilColonized = time;
    colonizingPlayerIndex = playerIndex;
    beingColonizedTimer.Start();
}

void IPlanet::SetOwner(int32_t playerIndex, int32_t reason)
{
    // Of the reasons only culture is passed on, as a flag; every other value arrives as false.
    if (IPlayerOwned* owned = owner_.GetIPlayerOwned())
        owned->SetPlayerIndex(playerIndex, reason == kReasonCulture);
}

void IPlanet::Colonize(bool withModuleConstructor)
{
    // The colonist is copied first because the field is cleared halfway through, while the
    // message, the buff and the artifact search still need the index.
    const int32_t colonist = colonizingPlayerIndex;
    SetOwner(colonist, 0);
    colonizedTime.Start();
    colonizingPlayerIndex = -1;
    if (colonist != -1 && colonist == LocalPlayerIndex(owner_))
        PostEntityMessage(GameEventType::PlayerPlanetColonized, u"IDS_GAMEMESSAGE_PLAYERPLANETCOLONIZED", owner_);
    parts_.ApplyBuffToPlanet(u"BuffRecentlyColonized",
                             owner_.galaxy && colonist != -1 ? owner_.galaxy->GetPlayerEntity(colonist) : nullptr);
    if (withModuleConstructor)
        parts_.SpawnModuleConstructorNow();
    // The base rests on homePlanetDistance, which OnOwnerChanged works out from the new owner's
    // home planet, so this has to come after SetOwner.
    allegiance = GetBaseAllegiance();
    if (colonist != -1)
        parts_.TryDiscoverArtifact(colonist);
    // Pinning in the empire window joins with the interface.
}

// The new owner is read from the entity, so the change must already have been made there. When
// both owners are the same nothing runs, which keeps the statistics from counting twice.
void IPlanet::OnOwnerChanged(int32_t oldOwner, int32_t reason)
{
    const int32_t newOwner = OwnerIndex();
    if (oldOwner == newOwner)
        return;
    lastTimePlayerOwnerChanged = NowSeconds();
    if (newOwner != -1)
        AddPlayerStat(owner_, newOwner, PlayerMiscStat::PlanetsAcquiredWithColonization, 1.0f);
    if (oldOwner != -1)
        AddPlayerStat(owner_, oldOwner, PlayerMiscStat::PlanetsLost, 1.0f);
    parts_.OnModulesOwnerChanged(oldOwner);
    parts_.OnResourcesOwnerChanged();
    parts_.OnUpgradesOwnerChanged(oldOwner);
    parts_.OnArtifactOwnerChanged(oldOwner, newOwner);
    homePlanetDistance = GetJumpCountBetween(GetOwnerHomePlanet(), newOwner, &owner_);
    if (IOrbitBody* body = newOwner != -1 ? owner_.GetIOrbitBody() : nullptr) {
        // The players sharing the owner's sight see it too once shared
        // internal vision is kept per player.
        body->Knowledge().RecordDetectionNow(newOwner);
    }
    // Comes after the parts have handled the change, because GetMaxHealth is summed from their
    // values. With a maximum of 500 and a healthOnColonize of 800 the planet starts at 500.
    health = newOwner == -1 ? 0.0f : std::min(GetMaxHealth(), GetPlanetData().healthOnColonize);
    PostOwnerChangeMessages(oldOwner, reason);
    if (owner_.galaxy)
        owner_.galaxy->RefreshPlayerEconomies();
}

// Posts at most one message: the local player's own loss comes first, then an ally's, then that of
// a hostile planet the local player bombed last. A planet that had no owner posts nothing here.
void IPlanet::PostOwnerChangeMessages(int32_t oldOwner, int32_t reason) const
{
    const PlayerQueries* local = GetLocalPlayerQueries(owner_);
    if (!local)
        return;
    const int32_t localIndex = local->GetPlayerIndex();
    if (oldOwner != -1 && oldOwner == localIndex) {
        if (reason == kReasonCulture)
            PostEntityMessage(GameEventType::PlayerPlanetLostToCulture, u"IDS_GAMEMESSAGE_PLAYERPLANETLOSTTOCULTURE",
                              owner_);
        else
            PostEntityMessage(GameEventType::PlayerPlanetLost, u"IDS_GAMEMESSAGE_PLAYERPLANETLOST", owner_);
        return;
    }
    // The taunts come from the planet's new owner.
    if (oldOwner != -1 && IsAllyEventVisible(*local, oldOwner, owner_)) {
        PostEntityMessage(GameEventType::AllyPlanetLost, u"IDS_GAMEMESSAGE_ALLYPLANETLOST", owner_);
        TrySendTauntForPlayerIndex(owner_, OwnerIndex(), TauntType::AllyPlanetLost, GetOrbitBodyDisplayName(&owner_));
        return;
    }
    if (oldOwner != -1 && !local->IsFriendlyToPlayerIndex(oldOwner) && local->CanSeeEntity(owner_) &&
        lastBomberPlayerIndex == localIndex) {
        PostEntityMessage(GameEventType::HostilePlanetDestroyed, u"IDS_GAMEMESSAGE_HOSTILEPLANETDESTROYED", owner_);
        TrySendTauntForPlayerIndex(owner_, OwnerIndex(), TauntType::HostilePlanetDestroyed, {});
    }
    // The chat notice of a planet the local player acquires joins with the
    // chat window.
}

// --- Set-up and entry vehicles -------------------------------------------------------

void IPlanet::InitRandomAppearance()
{
    // The number is drawn whatever the chance is, so the stream moves on equally for planets with
    // and without rings.
    hasRings = definition_.ringsChance > GetCore().SynchronisedRandom().NextFloat();
    parts_.SetupResourceAsteroids();
}

void IPlanet::ResetHealthAndAllegiance()
{
    health = GetMaxHealth();
    allegiance = GetBaseAllegiance();
}

void IPlanet::RemoveIncomingEntryVehicle(Entity* entity)
{
    // The entry leaves the list even when there is no galaxy. The pending test keeps an entity
    // already on its way out from being queued again.
    incomingEntryVehicles.EraseValue(entity);
    if (owner_.galaxy && entity && !owner_.galaxy->IsEntityPendingRemoval(entity))
        owner_.galaxy->QueueEntityRemoval(entity);
}

void IPlanet::RemoveAllIncomingEntryVehicles()
{
    // The loop ends because each call takes the front entry off the list, a null one included.
    while (!incomingEntryVehicles.IsEmpty())
        RemoveIncomingEntryVehicle(incomingEntryVehicles.Front());
}

void IPlanet::FinishLoad()
{
    // Entries that stay here are later queued for removal from the galaxy by
    // RemoveAllIncomingEntryVehicles, so one of another type would take an unrelated entity with
    // it. Erase returns the next entry, so the iterator steps on only past a kept one.
    for (auto it = incomingEntryVehicles.Begin(); it != incomingEntryVehicles.End();) {
        if (*it && (*it)->definition->entityType == EntityType::EntryVehicle)
            ++it;
        else
            it = incomingEntryVehicles.Erase(it);
    }
}

void IPlanet::ReleaseWithPlanet()
{
    parts_.ReleaseModules();
    RemoveAllIncomingEntryVehicles();
}

// --- Saved state and checksum --------------------------------------------------------

template <class Fields>
void IPlanet::ArchivePart(Fields& fields, std::u16string_view label, PlanetPartsCallback::Part part)
{
    // The planet sums its parts together (ComputePartsCheckSum).
    fields.NotSummed(label, parts_.GetPartRecord(part));
}

// This one list drives reading, writing and the checksum, so a field added here enters all three
// unless it is marked NotSummed.
template <class Fields>
void IPlanet::ArchiveState(Fields& fields)
{
    using Part = PlanetPartsCallback::Part;
    EntityReferenceList vehicles(u"numEntities", incomingEntryVehicles);
    // The sum uses entity ids, since pointers differ from one run to the next.
    fields.SummedAs(u"incomingEntryVehicles", vehicles, [this] { return SumEntityIds(incomingEntryVehicles); });
    fields(u"hasBeenBombed", hasBeenBombed);
    fields(u"hasBeenBombedTimer", hasBeenBombedTimer);
    fields(u"lastBomberPlayerIndex", lastBomberPlayerIndex);
    // An empty record holds the label's place in the saved state and adds nothing to the sum.
    EmptyRecord<> planetAI;
    fields.NotSummed(u"planetAI", planetAI);
    fields(u"beingColonizedTimer", beingColonizedTimer);
    fields(u"timeUntilColonized", timeUntilColonized);
    fields(u"colonizingPlayerIndex", colonizingPlayerIndex);
    ArchivePart(fields, u"ruin", Part::Ruin);
    ArchivePart(fields, u"resources", Part::Resources);
    ArchivePart(fields, u"modules", Part::Modules);
    ArchivePart(fields, u"bonuses", Part::Bonuses);
    ArchivePart(fields, u"artifacts", Part::Artifacts);
    fields(u"lastTimePlayerOwnerChanged", lastTimePlayerOwnerChanged);
    fields(u"health", health);
    fields(u"allegiance", allegiance);
    fields(u"allegianceRate", allegianceRate);
    fields(u"hasRings", hasRings);
    ArchivePart(fields, u"planetUpgrade", Part::Upgrade);
    fields(u"homePlanetDistance", homePlanetDistance);
    fields.SumTerm(u"population", [this] { return FloatCheckSum(parts_.GetPopulation()); });
    fields.SumTerm(u"parts", [this] { return parts_.ComputePartsCheckSum(); });
    if constexpr (Fields::kReading) {
        // Saved state is outside data: a negative index means none; one
        // that names no player is dropped when the attempt completes.
        lastBomberPlayerIndex = std::max(lastBomberPlayerIndex, -1);
        colonizingPlayerIndex = std::max(colonizingPlayerIndex, -1);
        homePlanetDistance = std::max(homePlanetDistance, -1);
    }
}

TARV_SUMMED_STATE(IPlanet)

// --- Jumps --------------------------------------------------------------------------

int32_t GetJumpCountBetween(Entity* from, int32_t playerIndex, Entity* to)
{
    // The result is the number of entries in the path found, or -1 for a missing end, no galaxy or
    // no path, so callers must tell -1 from a count. The search weighs travel time, so the path
    // need not be the one with the fewest jumps.
    if (!from || !to || !to->galaxy)
        return -1;
    OrbitBodyFindPathRequest request;
    request.start = GetEntityOrbitBody(from);
    request.goal = to;
    request.player = to->galaxy->GetPlayerEntity(playerIndex);
    request.costModel = OrbitBodyFindPathRequest::kTravelTime;
    if (!request.start)
        return -1;
    EntityList path;
    if (to->galaxy->FindOrbitBodyPath(&path, request) != OrbitBodyFindPathRequest::kFound)
        return -1;
    return path.Count();
}

Entity* PlanetInSpaceOrNull(Entity* entity)
{
    // Passes the entity through only when it has both the planet and the spatial facet, so a
    // caller with a non-null result can use either without testing.
    return entity && entity->GetIPlanet() && entity->GetISpatial() ? entity : nullptr;
}

} // namespace Tarv
