/*
 * Keeps the modules and module constructor ships of one planet: it decides whether a module may be
 * built, prices and places it, creates it, and tracks who owns it. The list of all modules is the
 * base; the owner's list, the build pages and the counts per player are derived from it and have
 * to be brought up to date whenever a module or the owner changes. CreateModule runs the placement
 * checks first and registers the finished entity through AddModule. Update recounts resource
 * focus, replaces missing constructors and sends idle ones to unfinished modules. Owner, stages
 * and spawning come from the host.
 */
#include "facets/planets/features/PlanetModules.h"

#include "archive/IndexedLabel.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entity/model/TutorialEvents.h"
#include "facets/BuffCombatQueries.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/IScuttle.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerCombat.h"
#include "facets/ResearchEnums.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/features/PlanetBonuses.h"
#include "facets/planets/features/PlanetFeatureHost.h"
#include "facets/planets/features/PlanetResources.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/state/OrbitBodyName.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IBuildOverTimeDefinition.h"
#include "facets/units/IModuleConstructor.h"
#include "files/StringSystem.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/Timer.h"

#include <algorithm>
#include <array>

namespace Tarv {

namespace {

// Indexed by the numeric value of CanBuildModuleStatus, so the order here has to follow the enum,
// and a new status needs its string at the matching position.
constexpr std::array<std::u16string_view, 11> kCanBuildModuleStatusIds = {
    u"IDS_CANBUILDPLANETMODULESTATUS_CAN_BUILD",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHCREDITS",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHMETAL",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOTENOUGHCRYSTAL",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOT_RESEARCHED",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOT_OWNED_BY_PLAYER",
    u"IDS_CANBUILDPLANETMODULESTATUS_NO_SPACE_AVAILABLE",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOAVAILABLERESOURCEASTEROIDS",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOTACTICALSLOTAVAILABLE",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOCIVILIANSLOTAVAILABLE",
    u"IDS_CANBUILDPLANETMODULESTATUS_NOSPACEMINESLOTAVAILABLE",
};

// The module spending reason of the economy.
constexpr auto kModuleSpending = static_cast<ResourceChangeContext>(26);

// Null for a null entity and for one that is no module, so callers can test the result alone
// before they touch the module.
const IPlanetModuleDefinition* DefinitionOfModule(const Entity* module)
{
    const IPlanetModule* facet = module ? module->GetIPlanetModule() : nullptr;
    return facet ? facet->GetModuleDefinition() : nullptr;
}

// An entity without a damage facet never counts as dead. Only that facet is read, so the test
// serves for constructor ships as well as modules.
bool IsDeadModule(const Entity& module)
{
    const IDamage* damage = module.GetIDamage();
    return damage && damage->IsDying();
}

// Construction has begun (or is done).
bool IsModuleStarted(const Entity& module)
{
    const IBuildOverTime* building = module.GetIBuildOverTime();
    return !building || building->IsConstructionFinished() || building->GetConstructionPerc() > 0.0f;
}

bool IsOperationalModule(const Entity& module)
{
    // Here a missing build facet means not operational, while IsModuleStarted takes the same case
    // as started.
    const IBuildOverTime* building = module.GetIBuildOverTime();
    return building && building->IsOperationalNow();
}

IPlayer* PlayerFacetOf(Entity* player)
{
    return player ? player->GetIPlayer() : nullptr;
}

Price ScaledPrice(const Price& price, float factor)
{
    return Price(price.credits * factor, price.metal * factor, price.crystal * factor);
}

} // namespace

std::u16string_view CanBuildModuleStatusStringID(CanBuildModuleStatus status)
{
    // A negative status turns into a huge unsigned index, so the one comparison catches values
    // outside the table at both ends and yields an empty view.
    const auto index = static_cast<size_t>(status);
    return index < kCanBuildModuleStatusIds.size() ? kCanBuildModuleStatusIds[index] : std::u16string_view();
}

PlanetModules::PlanetModules(PlanetFeatureHost& host, PlanetResources& resources, const PlanetBonuses& bonuses)
    : host_(host), resources_(resources), bonuses_(bonuses)
{
    // Sets the counts per player to zero, as the list is still empty. The recount does not call
    // the host.
    RecountPlayerModules(nullptr);
}

Entity& PlanetModules::Planet() const
{
    // host_ is a reference, so even the const methods can hand out the planet as a mutable entity.
    return host_.GetPlanetEntity();
}

int32_t PlanetModules::OwnerIndex() const
{
    return host_.GetPlanetOwnerIndex();
}

Entity* PlanetModules::OwnerPlayer() const
{
    return GetEntityPlayer(Planet());
}

// Null when no definition callback is installed, when the name is unknown, or when the definition
// has no module part. The callers each choose their own answer for null.
IPlanetModuleDefinition* PlanetModules::ModuleDefinition(EntityDefName& name) const
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    EntityDef* definition = definitions ? definitions->FindDefinition(name) : nullptr;
    return definition ? definition->GetIPlanetModuleDefinition() : nullptr;
}

// --- May it be built? ---------------------------------------------------------------

CanBuildModuleStatus PlanetModules::GetCanBuildModuleStatus(EntityDefName& name, bool ignoreOwner,
                                                            bool ignoreResearchAndPrice, bool ignoreSlots,
                                                            bool postMessage, Entity* asteroid) const
{
    using enum CanBuildModuleStatus;
    // The checks run in a fixed order and the first refusal is the one returned: owner, research,
    // slots, space mine limit, price, asteroid. A module that lacks both research and credits
    // therefore reports NotResearched.
    if (!ignoreOwner && OwnerIndex() == -1)
        return NotOwnedByPlayer;
    if (!ignoreResearchAndPrice && !HasModulePrerequisites(name, postMessage))
        return NotResearched;
    if (!ignoreSlots) {
        CanBuildModuleStatus status = CanBuild;
        // The strict form of the slot test: the new module itself is counted, and so are modules
        // whose construction has not begun. In return, queued upgrades are counted towards the
        // slots available.
        if (!HasFreeModuleSlot(name, true, true, true, postMessage, &status))
            return status;
    }
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    // None of the ignore flags switches off the space mine limit; CreateModule lifts it only by
    // overriding the returned status.
    if (module && module->planetModuleRoleType == PlanetModuleRoleType::SPACEMINE &&
        !IsBelowSpaceMineLimit(postMessage))
        return NoSpaceMineSlotAvailable;
    if (!ignoreResearchAndPrice && !CanAffordModule(name, postMessage)) {
        const CanBuildModuleStatus shortage = PriceShortage(GetModulePrice(name));
        if (shortage != CanBuild)
            return shortage;
    }
    // Only extractors need an asteroid; for other modules the argument has no effect here.
    if (module && module->resourceExtractionType != ResourceType::Invalid &&
        !HasFreeExtractorAsteroid(*module, asteroid))
        return NoAvailableResourceAsteroids;
    return CanBuild;
}

CanBuildModuleStatus PlanetModules::PriceShortage(const Price& price) const
{
    const IPlayer* player = PlayerFacetOf(OwnerPlayer());
    if (!player)
        return CanBuildModuleStatus::CanBuild;
    // Each resource is asked about alone, with the other two at zero, to name the one that is
    // short. With 600 credits and 100 metal against a price of 500 credits and 200 metal, the
    // credits pass and the result is NotEnoughMetal. If several are short, credits come before
    // metal and metal before crystal.
    if (!player->CanAfford(Price(price.credits, 0.0f, 0.0f), false, false))
        return CanBuildModuleStatus::NotEnoughCredits;
    if (!player->CanAfford(Price(0.0f, price.metal, 0.0f), false, false))
        return CanBuildModuleStatus::NotEnoughMetal;
    if (!player->CanAfford(Price(0.0f, 0.0f, price.crystal), false, false))
        return CanBuildModuleStatus::NotEnoughCrystal;
    return CanBuildModuleStatus::CanBuild;
}

bool PlanetModules::HasFreeExtractorAsteroid(const IPlanetModuleDefinition& module, Entity* asteroid) const
{
    // Without a chosen asteroid, one free asteroid of the right resource is enough. A chosen one
    // has to be free, of that resource, and a child of this very planet.
    if (!asteroid)
        return resources_.CountFreeAsteroids(module.resourceExtractionType) > 0;
    const IResourceAsteroid* facet = asteroid->GetIResourceAsteroid();
    const IChild* child = asteroid->GetIChild();
    return facet && !facet->extractor && facet->GetDefinition().resource == module.resourceExtractionType && child &&
           child->GetPlanet() == &Planet();
}

CanBuildModuleStatus PlanetModules::CheckModulePlacement(EntityDefName& name, Entity* asteroid,
                                                         const GalaxyPosition& position, bool ignoreOwner,
                                                         bool ignoreResearchAndPrice, bool postMessage) const
{
    const CanBuildModuleStatus status =
        GetCanBuildModuleStatus(name, ignoreOwner, ignoreResearchAndPrice, false, postMessage, asteroid);
    // The position matters only once all other checks have passed, and never for an extractor,
    // which sits on its asteroid. An earlier refusal is returned as it is.
    if (status != CanBuildModuleStatus::CanBuild || !IsNotExtractor(name) ||
        IsValidPlacementPosition(name, position))
        return status;
    if (postMessage) {
        PostGameEvent(GameEvent::Construct(GameEventType::InvalidModulePlacementPosition,
                                           FormatGameMessage(u"IDS_GAMEMESSAGE_INVALIDMODULEPLACEMENTPOSITION").View()));
    }
    return CanBuildModuleStatus::NoSpaceAvailable;
}

bool PlanetModules::HasFreeModuleSlot(EntityDefName& name, bool countThisModule, bool includeQueuedUpgrades,
                                      bool includeUnstartedModules, bool postMessage,
                                      CanBuildModuleStatus* statusOut) const
{
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    // A name without a module definition needs no slot and passes.
    if (!module)
        return true;
    const PlanetUpgradeSlotType slotType = module->planetUpgradeSlotType;
    const float need = module->planetUpgradeSlotCount;
    const IPlanet* planet = Planet().GetIPlanet();
    const PlanetUpgrade* upgrade = planet ? const_cast<IPlanet*>(planet)->GetPlanetUpgrade() : nullptr;
    const float most = upgrade ? upgrade->GetMaxModuleSlotCount(static_cast<int32_t>(slotType), includeQueuedUpgrades)
                               : 0.0f;
    const float free = most - GetUsedSlotCount(slotType, includeUnstartedModules);
    // With 4 slots and 3 used, 1 is free: a module that needs 2 gives 1 - 2 = -1 and fails when it
    // is counted, but passes when countThisModule is false, since 1 is not below zero. A module
    // that needs no slot passes even on a planet already over its limit.
    const bool ok = need == 0.0f || (countThisModule ? free - need >= 0.0f : free >= 0.0f);
    if (ok || GetDebugBuildSwitches().noSlotRestrictions)
        return true;
    const bool civilian = slotType == static_cast<PlanetUpgradeSlotType>(0);
    // Written only on failure, so the caller has to set the status to a start value itself.
    if (statusOut)
        *statusOut = civilian ? CanBuildModuleStatus::NoCivilianSlotAvailable
                              : CanBuildModuleStatus::NoTacticalSlotAvailable;
    if (postMessage) {
        const char16_t* slotName = GetStringSystem().GetString(civilian ? u"IDS_PLANETUPGRADEMODULESLOTTYPE_CIVILIAN"
                                                                        : u"IDS_PLANETUPGRADEMODULESLOTTYPE_TACTICAL");
        PostGameEvent(GameEvent::Construct(
            GameEventType::MoreModuleSlotsNeeded,
            FormatGameMessage(u"IDS_GAMEMESSAGE_MOREMODULESLOTSNEEDED", slotName ? slotName : u"").View()));
    }
    return false;
}

// Sums over the modules of all owners on the planet, not just those of the present one. A dying
// module gives up its slots at once, before it leaves the list.
float PlanetModules::GetUsedSlotCount(PlanetUpgradeSlotType slotType, bool includeUnstartedModules) const
{
    float used = 0.0f;
    for (const Entity* module : allModules_) {
        const IPlanetModuleDefinition* definition = DefinitionOfModule(module);
        if (!definition || IsDeadModule(*module) || definition->planetUpgradeSlotType != slotType)
            continue;
        // A module placed but not yet begun takes slots only if the caller asks for that.
        if (includeUnstartedModules || IsModuleStarted(*module))
            used += definition->planetUpgradeSlotCount;
    }
    return used;
}

bool PlanetModules::IsBelowSpaceMineLimit(bool postMessage) const
{
    const IOrbitBody* body = Planet().GetIOrbitBody();
    // Without an orbit body the limit is 0, and since the count must stay strictly below it, no
    // mine is allowed. With a limit of 10, the tenth mine passes at a count of 9 and the next is
    // refused.
    const int32_t most = body ? body->GetOrbitBodyDefinition().maxSpaceMineCountPerPlayer : 0;
    const Entity* player = OwnerPlayer();
    const int32_t count = player ? GetBuffActions().GetSpaceMineCount(*player, Planet()) : 0;
    if (count < most)
        return true;
    if (postMessage) {
        PostGameEvent(GameEvent::Construct(GameEventType::SpaceMineLimitReached,
                                           FormatGameMessage(u"IDS_GAMEMESSAGE_SPACEMINELIMITREACHED").View()));
    }
    return false;
}

// Fails when the planet has no owning player, because there is no research to ask. A name without
// a module definition has no prerequisites and passes.
bool PlanetModules::HasModulePrerequisites(EntityDefName& name, bool postMessage) const
{
    const IPlayer* player = PlayerFacetOf(OwnerPlayer());
    if (!player)
        return false;
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    return !module || player->ArePrerequisitesMet(module->prerequisites, false, postMessage);
}

bool PlanetModules::CanAffordModule(EntityDefName& name, bool postMessage) const
{
    const IPlayer* player = PlayerFacetOf(OwnerPlayer());
    return player && player->CanAfford(GetModulePrice(name), false, postMessage);
}

// --- Price, time and place ------------------------------------------------------------

Price PlanetModules::GetModulePrice(EntityDefName& name) const
{
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    // An unknown name costs a default price rather than being refused here.
    if (!module)
        return Price();
    float discount = 1.0f;
    const IPlayer* player = PlayerFacetOf(OwnerPlayer());
    if (player && module->isAffectedBySimilarModuleCostResearch) {
        const float research = player->GetResearchFloatModifier(ResearchFloatModifier::ModuleCostForSimilarTypesAdjustment);
        // The clamp keeps the factor between free and full price: research of 0.25 leaves 0.75 of
        // the base price, 1.5 leaves 0 rather than a negative price, and a negative value cannot
        // raise the price above the base.
        discount = std::clamp(1.0f - research, 0.0f, 1.0f);
    }
    Price price = GetPriceForOwner(&Planet(), ScaledPrice(module->basePrice, discount));
    // The planet's own cost bonuses apply only while somebody owns it, and they scale the price
    // already adjusted for the owner.
    if (OwnerIndex() != -1)
        price = ScaledPrice(price, bonuses_.GetFloatBonusModifier(PlanetBonusFloatType::ModuleBuildCostPerc));
    return price;
}

// Starts from the base time and applies one influence after another. Those that express a speed
// divide the time and the one that expresses a time multiplies it: 60 seconds at a speed factor of
// 1.5 become 40. A definition that is not built over time starts from 0.
float PlanetModules::GetModuleBuildTime(EntityDefName& name) const
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    EntityDef* definition = definitions ? definitions->FindDefinition(name) : nullptr;
    const IBuildOverTimeDefinition* building = definition ? definition->GetIBuildOverTimeDefinition() : nullptr;
    float seconds = building ? building->baseBuildTime : 0.0f;
    // The base time the owner is shown: its research quickens it.
    if (const IPlayer* player = PlayerFacetOf(OwnerPlayer()))
        seconds /= ModifierToMultiplier(player->GetResearchFloatModifier(ResearchFloatModifier::ModuleBuildRateAdjustment));
    seconds /= GetBuildSpeedFactor(Planet());
    seconds *= GetBuffModifierFactor(Planet(), BuffEntityModifierType::PlanetModuleBuildTime);
    seconds /= bonuses_.GetFloatBonusModifier(PlanetBonusFloatType::ModuleBuildRatePerc);
    // Enemy culture enters as a build rate as well, so it divides like the other rates.
    if (const IOrbitBody* body = Planet().GetIOrbitBody())
        seconds /= ModifierToMultiplier(body->cultureInfo.cachedEnemyCultureBuildRatePenalty);
    return seconds;
}

float PlanetModules::GetMinModulePlacementRadius(EntityDefName& name) const
{
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    const ISpatial* spatial = Planet().GetISpatial();
    // Measured from the planet's centre: a radius of 1000 and an offset of 500 give 1500. A
    // missing spatial facet or definition adds nothing.
    return (spatial ? spatial->GetRadius() : 0.0f) + (module ? module->nearPlacementDistOffset : 0.0f);
}

float PlanetModules::GetMaxModulePlacementRadius(EntityDefName& name) const
{
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    const IOrbitBody* body = Planet().GetIOrbitBody();
    // No orbit body leaves no room at all; IsValidPlacementPosition refuses every position in that
    // case too.
    if (!body)
        return 0.0f;
    return module ? body->GetPlacementRadius(module->nearPlacementDistOffset, module->farPlacementDistOffset)
                  : body->GetPlacementRadius(0.0f, 0.0f);
}

bool PlanetModules::IsValidPlacementPosition(EntityDefName& name, const GalaxyPosition& position) const
{
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    const IOrbitBody* body = Planet().GetIOrbitBody();
    return body && body->IsPlacementValid(position, module ? module->placementRadius : 0.0f,
                                          GetMinModulePlacementRadius(name), GetMaxModulePlacementRadius(name));
}

bool PlanetModules::IsNotExtractor(EntityDefName& name) const
{
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    // An unknown name counts as no extractor, so CheckModulePlacement still tests its position.
    return !module || module->resourceExtractionType == ResourceType::Invalid;
}

GalaxyBasis PlanetModules::ComputePlacementBasis(const GalaxyPosition& position, EntityDefName& name)
{
    const ISpatial* spatial = Planet().GetISpatial();
    const GalaxyBasis planetBasis = spatial ? spatial->GetBasis() : GalaxyBasis();
    const GalaxyPosition& centre = planetBasis.position;
    const Vector3 up = planetBasis.orientation.Row(1);
    // Removes the part of an offset that lies along the up axis. With up (0, 1, 0), an offset of
    // (3, 4, 5) becomes (3, 0, 5), which puts the position in the planet's plane.
    const auto flatten = [&up](const Vector3& offset) { return offset - up * Dot(offset, up); };
    const GalaxyPosition flat = centre.Offset(flatten(position.GetOffsetTo(centre)));
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    const int32_t type = module ? static_cast<int32_t>(module->planetModuleRoleType) : -1;
    // The fallback if no candidate is valid: the flattened position without a height offset.
    GalaxyPosition chosen = flat;
    // Tries kPlacementRetries + 1 candidates, the first attempt included. The offsets come from
    // the simulation's random stream, so how many are drawn affects what later users of the stream
    // get.
    for (int32_t attempt = 0; attempt <= kPlacementRetries; ++attempt) {
        const GalaxyPosition candidate = flat.Offset(host_.GetRandomAxisOffset(type));
        if (IsValidPlacementPosition(name, candidate)) {
            chosen = candidate;
            break;
        }
    }
    GalaxyBasis basis;
    // The direction is flattened again because the chosen position may lie above or below the
    // plane; without that the module would be tilted against the planet's up axis.
    basis.SetFromPositionAndDirection(chosen, up, flatten(chosen.GetOffsetTo(centre)));
    return basis;
}

// --- Building -------------------------------------------------------------------------

Entity* PlanetModules::CreateModule(const GalaxyPosition& position, Entity* asteroid, EntityDefName& name, bool force,
                                    bool ignoreOwner, bool spawnExtras, bool ignoreResearchAndPrice)
{
    using enum CanBuildModuleStatus;
    // Force already skips research and price inside the check, and messages stay off because this
    // call builds rather than answers a player's question.
    const CanBuildModuleStatus status =
        CheckModulePlacement(name, asteroid, position, ignoreOwner, ignoreResearchAndPrice || force, false);
    // The refusals that force may override: price, research and slot limits. A missing owner, an
    // invalid position or the lack of an asteroid still stops the module, as force cannot supply
    // what those need.
    const bool overridden = status == NotEnoughCredits || status == NotEnoughMetal || status == NotEnoughCrystal ||
                            status == NotResearched || status == NoTacticalSlotAvailable ||
                            status == NoCivilianSlotAvailable || status == NoSpaceMineSlotAvailable;
    Entity& planet = Planet();
    if ((status != CanBuild && !(force && overridden)) || !planet.galaxy)
        return nullptr;
    Entity* module = planet.galaxy->CreateEntity(name);
    IPlanetModule* facet = module ? module->GetIPlanetModule() : nullptr;
    // The entity already exists in the galaxy by now, so on this path it has to be queued for
    // removal instead of just being dropped.
    if (!facet) {
        // A name that names no module makes nothing.
        if (module)
            planet.galaxy->QueueEntityRemoval(module);
        return nullptr;
    }
    if (IParent* parent = planet.GetIParent())
        parent->AddChild(module);
    facet->SetModulePlanet(&planet);
    const IPlanetModuleDefinition* definition = ModuleDefinition(name);
    if (definition && definition->resourceExtractionType != ResourceType::Invalid) {
        // The caller's asteroid comes first, otherwise any free one of the right resource. The
        // link is made on both sides: the asteroid learns its extractor and the module its
        // asteroid.
        Entity* site = asteroid ? asteroid : resources_.FindFreeAsteroid(definition->resourceExtractionType);
        if (IResourceAsteroid* rock = site ? site->GetIResourceAsteroid() : nullptr) {
            rock->AttachExtractor(*module);
            facet->SetModuleResourceAsteroid(site);
        }
    } else if (ISpatialModification* place = module->GetISpatialModification()) {
        // Only modules that are no extractors are placed here, near the requested position and not
        // exactly at it, because of the height offset.
        place->GetModifiableBasis() = ComputePlacementBasis(position, name);
    }
    if (IWeaponOwner* weapons = module->GetIWeaponOwner())
        weapons->CreateWeapons();
    if (IAbilityContainer* abilities = module->GetIAbilityContainer())
        abilities->CreateAbilities(false);
    const int32_t owner = OwnerIndex();
    SpendFor(module, name, owner, force, ignoreResearchAndPrice);
    // The owner has to be set before AddModule, which compares it with the planet's owner to fill
    // the owner's list and the build page.
    if (IPlayerOwned* owned = module->GetIPlayerOwned())
        owned->SetPlayerIndex(owner, false);
    AddModule(module);
    // Modules on an unowned planet are not recorded as built by anyone, and no economy is
    // refreshed for them.
    if (PlayerCombat* builder = GetPlayerCombat(owner == -1 ? nullptr : OwnerPlayer())) {
        builder->RecordBuilt(*module);
        planet.galaxy->RefreshPlayerEconomies();
    }
    RecordTutorialEvent(planet.galaxy, TutorialEvent::ModuleCreated, name, owner);
    // The announcement is posted only if the cannon's owner is not the local player.
    if (definition && definition->planetModuleRoleType == PlanetModuleRoleType::CANNON &&
        owner != planet.galaxy->GetLocalPlayerIndex()) {
        PostGameEvent(GameEvent::ConstructWithFocusEntity(
            GameEventType::CannonUnderConstruction,
            FormatGameMessage(u"IDS_GAMEMESSAGE_CANNONUNDERCONSTRUCTION", GetOrbitBodyDisplayName(&planet)).View(),
            module));
    }
    if (spawnExtras)
        SpawnExtraModules(name, position);
    return module;
}

void PlanetModules::SpendFor(Entity* module, EntityDefName& name, int32_t owner, bool force,
                             bool ignoreResearchAndPrice)
{
    if (force) {
        // A forced module is finished on the spot and costs nothing.
        if (IBuildOverTime* building = module->GetIBuildOverTime())
            building->CompleteConstructionNow(module->galaxy ? module->galaxy->GetPlayerEntity(owner) : nullptr);
        return;
    }
    // Nothing is spent when the price was ignored in the check or when there is nobody to pay. The
    // price is worked out afresh here from the same function the check used.
    if (ignoreResearchAndPrice || owner == -1)
        return;
    if (IPlayer* player = PlayerFacetOf(OwnerPlayer()))
        player->SpendPrice(kModuleSpending, GetModulePrice(name));
}

void PlanetModules::SpawnExtraModules(EntityDefName& name, const GalaxyPosition& position)
{
    // The module already created counts as the first of spawnCount, and this adds the others: 3
    // makes 2 copies, while 1 or 0 makes none because the loop does not run.
    const IPlanetModuleDefinition* module = ModuleDefinition(name);
    const IOrbitBody* body = Planet().GetIOrbitBody();
    if (!module || !body)
        return;
    // A damaged count makes no more copies than the limit.
    const int32_t copies = std::min(module->spawnCount, kMaxExtraModules + 1) - 1;
    const float footprint = module->placementRadius;
    for (int32_t i = 0; i < copies; ++i) {
        // The orbit body's free-spot search from the first one's position,
        // in steps of one to two footprints.
        GalaxyPosition found;
        // No free spot skips this copy only; the next one searches again.
        if (!body->FindPlacementPosition(position, found, GetCore().SynchronisedRandom(), footprint,
                                         GetMinModulePlacementRadius(name), GetMaxModulePlacementRadius(name),
                                         2.0f * footprint, 4.0f * footprint))
            continue;
        // Slots and the space mine limit are checked again for each copy, since those made before
        // it have used some. The copy is created with spawnExtras false, which keeps the creation
        // from recursing, and with the price ignored, so only the first module is paid for.
        if (CheckModulePlacement(name, nullptr, found, true, true, false) == CanBuildModuleStatus::CanBuild)
            CreateModule(found, nullptr, name, false, true, false, true);
    }
}

// --- Modules and owners ---------------------------------------------------------------

void PlanetModules::AddModule(Entity* module)
{
    // A module already listed is left alone; a second entry would count twice in the slots and the
    // player counts.
    if (!module || allModules_.Contains(module))
        return;
    // FinishLoad keeps a module only if it names this planet, so the link and the list entry have
    // to be set together.
    if (IPlanetModule* facet = module->GetIPlanetModule())
        facet->SetModulePlanet(&Planet());
    allModules_.PushBack(module);
    AddToOwnerLists(module);
    RecountPlayerModules(module);
}

void PlanetModules::AddToOwnerLists(Entity* module)
{
    // On an unowned planet both indices can be -1, so modules of nobody do enter the planet's
    // list.
    if (GetEntityPlayerIndex(module) != OwnerIndex())
        return;
    modulesOwnedByPlanet_.PushBack(module);
    const int32_t page = GetModulePage(*module);
    // A module without a player, or one its player has on no page, gets an index outside the range
    // and stays off the pages.
    if (page >= 0 && page < kPageCount)
        modulesOnPage_[page].PushBack(module);
}

void PlanetModules::OnOwnerChanged(int32_t oldOwner)
{
    // Expects the planet to have its new owner already, as OwnerIndex is read as such. The owner's
    // lists are rebuilt from allModules_ rather than adjusted.
    modulesOwnedByPlanet_.Clear();
    for (EntityList& page : modulesOnPage_)
        page.Clear();
    const int32_t owner = OwnerIndex();
    for (Entity* module : allModules_) {
        const int32_t index = GetEntityPlayerIndex(module);
        if (index == owner) {
            AddToOwnerLists(module);
            continue;
        }
        // Modules of third players are neither listed nor touched.
        if (index != oldOwner)
            continue;
        const IBuildOverTime* building = module->GetIBuildOverTime();
        IScuttle* scuttle = module->GetIScuttle();
        // Unfinished modules of the old owner are scuttled, finished ones stay. Because the call
        // is a toggle, one that is already scuttling is left out.
        if (building && building->GetConstructionPerc() < 1.0f && scuttle && !scuttle->IsScuttling())
            scuttle->ToggleScuttle();
    }
    // Walks a copy, because a destroyed ship can come back through OnEntityRemoved, which erases
    // from the member list during the loop.
    const EntityList constructors(moduleConstructors_);
    for (Entity* constructor : constructors) {
        if (IDamage* damage = constructor->GetIDamage())
            damage->Destroy();
    }
}

// Without fromAllModules the module leaves only the owner's list and the pages; it keeps its links
// to the planet and asteroid, still takes slots, and is counted unless it is dying.
void PlanetModules::RemoveModule(Entity* module, bool fromAllModules)
{
    modulesOwnedByPlanet_.EraseValue(module);
    for (EntityList& page : modulesOnPage_)
        page.EraseValue(module);
    if (fromAllModules) {
        allModules_.EraseValue(module);
        if (IPlanetModule* facet = module ? module->GetIPlanetModule() : nullptr) {
            facet->SetModulePlanet(nullptr);
            facet->SetModuleResourceAsteroid(nullptr);
        }
    }
    // Comes after the erasing, since the recount walks allModules_.
    RecountPlayerModules(module);
}

void PlanetModules::AddModuleConstructor(Entity* ship)
{
    IModuleConstructor* constructor = ship ? ship->GetIModuleConstructor() : nullptr;
    // Ignores ships that are no constructors and those already listed. Accepting one also points
    // its targetPlanet here.
    if (!constructor || !constructor->IsModuleConstructor() || moduleConstructors_.Contains(ship))
        return;
    constructor->targetPlanet = &Planet();
    moduleConstructors_.PushBack(ship);
}

// Only constructors are dropped here; modules leave the lists through RemoveModule.
void PlanetModules::OnEntityRemoved(Entity* entity)
{
    moduleConstructors_.EraseValue(entity);
}

void PlanetModules::Release()
{
    EntityGalaxyCallback* galaxy = Planet().galaxy;
    if (!galaxy)
        return;
    for (Entity* module : allModules_) {
        // Skips modules already waiting for removal so that none is queued twice. The lists
        // themselves are not changed here.
        if (!galaxy->IsEntityPendingRemoval(module))
            galaxy->QueueEntityRemoval(module);
    }
}

// Counts from scratch instead of stepping a counter, so a change of owner or a death cannot leave
// a count behind. Only living modules of normal players count, and the index check also keeps the
// array access in range.
void PlanetModules::RecountPlayerModules(Entity* module)
{
    for (int32_t& count : playerModuleCount_.values)
        count = 0;
    for (const Entity* each : allModules_) {
        const int32_t owner = GetEntityPlayerIndex(each);
        if (!IsDeadModule(*each) && IsNormalPlayerIndex(owner))
            ++playerModuleCount_[owner];
    }
    // The owner's research counts its labs anew as its modules change.
    if (IPlayer* player = PlayerFacetOf(GetEntityPlayer(module)))
        player->OnModulesChanged();
}

int32_t PlanetModules::GetModulePage(const Entity& module) const
{
    // -1 stands for no page, which AddToOwnerLists filters out.
    const IPlayer* player = PlayerFacetOf(GetEntityPlayer(module));
    return player ? player->GetModuleBuildPage(module.definition->name) : -1;
}

void CollectModulesOfType(const EntityList& list, EntityList& out, PlanetModuleRoleType type, bool onlyOperational)
{
    // Appends to the output without clearing it, so a caller can gather from several lists. Dying
    // modules are left out.
    for (Entity* module : list) {
        const IPlanetModuleDefinition* definition = DefinitionOfModule(module);
        if (definition && definition->planetModuleRoleType == type && !IsDeadModule(*module) &&
            (!onlyOperational || IsOperationalModule(*module)))
            out.PushBack(module);
    }
}

int32_t PlanetModules::CountModulesOfType(PlanetModuleRoleType type) const
{
    // Includes modules still under construction, as onlyOperational is false.
    EntityList found;
    CollectModulesOfType(modulesOwnedByPlanet_, found, type, false);
    return found.Count();
}

int32_t PlanetModules::CountBuiltCultureModules() const
{
    int32_t count = 0;
    for (const Entity* module : modulesOwnedByPlanet_) {
        const IPlanetModuleDefinition* definition = DefinitionOfModule(module);
        const IBuildOverTime* building = module->GetIBuildOverTime();
        // The conditional binds more loosely than the && chain, so the whole chain decides between
        // 1 and 0.
        count += definition && definition->planetModuleRoleType == PlanetModuleRoleType::CULTURE && building &&
                         building->IsConstructionFinished()
                     ? 1
                     : 0;
    }
    return count;
}

// Searches all modules, so it also finds those of players who do not own the planet.
void PlanetModules::CollectModulesOwnedBy(EntityList& out, int32_t playerIndex) const
{
    for (Entity* module : allModules_) {
        if (GetEntityPlayerIndex(module) == playerIndex)
            out.PushBack(module);
    }
}

float PlanetModules::GetResourceFocusCount(int32_t playerIndex) const
{
    // As fresh as the last Update, which does the counting; players outside the normal range get
    // 0.
    return IsNormalPlayerIndex(playerIndex) ? cachedResourceFocusScalar_[playerIndex] : 0.0f;
}

int32_t PlanetModules::GetPlayerModuleCount(int32_t playerIndex) const
{
    return IsNormalPlayerIndex(playerIndex) ? playerModuleCount_[playerIndex] : 0;
}

// --- The planet's step ------------------------------------------------------------------

void PlanetModules::Update()
{
    // The step takes no time argument: kUpdateSeconds stands for the time since the last one, so
    // Update has to be called at that interval.
    RecountResourceFocus();
    UpdateConstructorRespawn();
    AssignConstructors(kUpdateSeconds);
}

namespace {

// A module that may go on being built and that no constructor builds now.
bool NeedsConstructor(const Entity& module)
{
    const IBuildOverTime* building = module.GetIBuildOverTime();
    // The flag keeps a second constructor from being sent to a module that one is working on.
    return building && !building->IsConstructionFinished() && building->CanUpdateConstruction() &&
           !HasBuffFlag(module, BuffEntityBoolModifierType::ActivelyBeingConstructed);
}

// Nothing to do but automatic work, and alive.
bool IsIdleConstructor(const Entity& ship)
{
    const IOrder* order = ship.GetIOrder();
    const int32_t kind = order ? order->GetCurrentOrderKind() : OrderKind::kNone;
    // Automatic orders may be replaced, while an order of any other kind keeps the ship from being
    // taken.
    return (kind == OrderKind::kNone || IsAutomaticOrderKind(kind)) && !IsDeadModule(ship);
}

} // namespace

Entity* PlanetModules::FindNearestIdleConstructor(const Entity& module) const
{
    Entity* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Entity* constructor : moduleConstructors_) {
        const IOrder* order = constructor->GetIOrder();
        // One constructor already heading for the module ends the search, even if an idle one was
        // found earlier in the list, so that no two are sent to the same module.
        if (order && order->GetFinalTarget() == &module)
            return nullptr;
        // A ship without an order facet is never returned; AssignConstructors relies on this and
        // uses the facet unchecked.
        if (!order || !IsIdleConstructor(*constructor))
            continue;
        const float distance = GetEntityDistance(*constructor, module, true);
        // The strict comparison keeps the ship listed first when two are equally far away.
        if (!nearest || distance < nearestDistance) {
            nearest = constructor;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void PlanetModules::AssignConstructors(float dt)
{
    if (OwnerIndex() == -1)
        return;
    // The largest finite float in each coordinate marks the order as having no offset.
    constexpr float kNoOffset = 3.4028235e38f;
    for (Entity* module : modulesOwnedByPlanet_) {
        if (!NeedsConstructor(*module))
            continue;
        if (Entity* constructor = FindNearestIdleConstructor(*module)) {
            constructor->GetIOrder()->IssueUseTargetAbilityOrder(Vector3{kNoOffset, kNoOffset, kNoOffset}, 0, module,
                                                                 true, IOrder::kReplaceAndLeaveFormation);
        }
        // With this switch construction advances by the step's time whether or not a constructor
        // was found. NeedsConstructor has already made sure the build facet exists.
        if (GetDebugBuildSwitches().instantBuildTimes)
            module->GetIBuildOverTime()->AddConstructionTime(dt);
    }
}

// Each module with an active resource focus adds 1 to its owner's value. The sum is rebuilt from
// zero, so a focus that ends drops out at the next update.
void PlanetModules::RecountResourceFocus()
{
    for (float& value : cachedResourceFocusScalar_.values)
        value = 0.0f;
    for (const Entity* module : allModules_) {
        const int32_t owner = GetEntityPlayerIndex(module);
        if (IsNormalPlayerIndex(owner) && HasBuffFlag(*module, BuffEntityBoolModifierType::IsResourceFocusActive))
            cachedResourceFocusScalar_[owner] += 1.0f;
    }
}

void PlanetModules::UpdateConstructorRespawn()
{
    const float now = GameTimer::Now();
    const int32_t owner = OwnerIndex();
    const IPlanet* planet = Planet().GetIPlanet();
    const PlanetUpgrade* upgrade = planet ? const_cast<IPlanet*>(planet)->GetPlanetUpgrade() : nullptr;
    const int32_t most = upgrade ? upgrade->GetMaxModuleConstructorCount() : 0;
    if (owner == -1 || moduleConstructors_.Count() >= most) {
        // While the planet is unowned or has all its constructors, the clock is held at the
        // present. The wait therefore runs from the last update with a full set: if a ship is lost
        // just after time 100 and the wait is 30, the next one comes at the first update past 130.
        moduleConstructorLastSpawnTime = now;
        return;
    }
    const IOrbitBody* body = Planet().GetIOrbitBody();
    const EntityList* enemies = body ? body->Knowledge().GetAttackableEnemies(owner) : nullptr;
    const PlanetData& data = GetGameplayConstants().planet;
    // No list of enemies counts the same as an empty one.
    const float wait = enemies && enemies->Count() > 0 ? data.moduleConstructorRespawnTimeWithEnemies
                                                       : data.moduleConstructorRespawnTime;
    if (wait < now - moduleConstructorLastSpawnTime) {
        SpawnModuleConstructor();
        // Restarts even if no ship could be spawned, so a failed attempt waits the full time
        // again. Several missing constructors come back one at a time.
        moduleConstructorLastSpawnTime = now;
    }
}

void PlanetModules::SpawnModuleConstructor()
{
    const IPlayer* player = PlayerFacetOf(OwnerPlayer());
    const EntityDefName* name = player ? player->GetFirstFrigateOfRole(FrigateRoleType::ModuleConstructor) : nullptr;
    if (!name)
        return;
    // A copy, because the host takes the name by non-const reference and the player's own is
    // const. The spawned ship is not listed here; that happens in AddModuleConstructor.
    EntityDefName ship(*name);
    host_.SpawnShipForPlayer(ship, OwnerIndex());
}

// --- Saved state and sums -------------------------------------------------------------------

void ForgetStrayModuleLinks(Entity& entity)
{
    IPlanetModule* module = entity.GetIPlanetModule();
    if (!module)
        return;
    // A link to an entity of another kind reads as none, but would still be
    // followed to ask its kind after that entity is gone.
    if (!module->GetModuleResourceAsteroid())
        module->SetModuleResourceAsteroid(nullptr);
    // The planet link is kept only if that planet also lists the module. It is the counterpart to
    // FinishLoad, which drops list entries whose module does not name the planet, so after both
    // the two sides agree.
    Entity* planet = module->GetModulePlanet();
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    const PlanetModules* list = facet ? facet->GetModules() : nullptr;
    if (!list || !list->AllModules().Contains(&entity))
        module->SetModulePlanet(nullptr);
}

void PlanetModules::FinishLoad()
{
    // A module lives on the one planet it names: a list elsewhere naming it
    // would keep it past its removal, which only its own planet hears of.
    const Entity* planet = &Planet();
    const auto isHere = [planet](const Entity& entity) {
        const IPlanetModule* module = entity.GetIPlanetModule();
        return module && module->GetModulePlanet() == planet;
    };
    // The base list and those derived from it go through the same filter, so a module rejected
    // from one cannot remain in another.
    KeepEntitiesOnce(allModules_, isHere);
    KeepEntitiesOnce(modulesOwnedByPlanet_, isHere);
    for (EntityList& page : modulesOnPage_)
        KeepEntitiesOnce(page, isHere);
    // Constructors are checked only for their kind, not for the planet they are assigned to.
    KeepEntitiesOnce(moduleConstructors_, [](const Entity& entity) { return entity.GetIModuleConstructor() != nullptr; });
}

template <class Fields>
void PlanetModules::ArchiveFields(Fields& fields)
{
    // This one list drives reading, writing and the checksum, so its labels and order are the
    // saved format; a field added, renamed or moved changes all three.
    ArchiveEntityReferences(fields, u"allModules", allModules_);
    ArchiveEntityReferences(fields, u"modulesOwnedByPlanet", modulesOwnedByPlanet_);
    // Each page is saved as a list of its own, so kPageCount is part of the saved layout too.
    for (int32_t page = 0; page < kPageCount; ++page)
        ArchiveEntityReferences(fields, IndexedLabel(u"modulesOwnedByPlanetOnPage-", page).View(), modulesOnPage_[page]);
    fields(u"cachedResourceFocusScalar", cachedResourceFocusScalar_);
    ArchiveEntityReferences(fields, u"moduleConstructors", moduleConstructors_);
    fields(u"moduleConstructorLastSpawnTime", moduleConstructorLastSpawnTime);
    fields(u"playerModuleCount", playerModuleCount_);
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlanetModules)

} // namespace Tarv
