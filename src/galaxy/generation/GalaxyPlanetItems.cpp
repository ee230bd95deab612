/*
 * Turns a planet's scenario record into modules, ships, bonuses and artifacts on that planet.
 * Control runs from AddTo through templates, which may nest, down to groups; a group passes its
 * spawn condition, settles its owner and may colonise the planet before its items are added one by
 * one. AddItem looks at the item's prototype to choose how it is added. Conditions, owners,
 * colonising, bonuses and artifacts can draw from the run's random stream, so the order of the
 * steps, and the tests that skip a draw, are part of the result for a given seed.
 */
#include "galaxy/generation/GalaxyPlanetItems.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "facets/production/IShipBuilder.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IFrigate.h"
#include "foundation/ErrorReport.h"
#include "foundation/RandomDraws.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/text/Scan.h"
#include "galaxy/Galaxy.h"
#include "galaxy/generation/GalaxyGenerator.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "player/ModulePlacement.h"
#include "player/PlayerFacet.h"

#include <algorithm>

namespace Tarv {

namespace {

// One in 250 bonuses is a space pony.
constexpr float kSpacePonyChance = 0.004f;

constexpr std::u16string_view kPlanetOwner = u"PlanetOwner";

// Null both when there is no entity system and when the lookup finds nothing. The lookup takes the
// name by non-const reference, so callers holding a const name copy it first.
Entity* PrototypeOf(EntityDefName& name)
{
    EntitySystem* definitions = GetEntitySystem();
    return definitions ? definitions->GetPrototypeEntity(name, -1) : nullptr;
}

// Being a research subject is not enough: one of another research field is refused here, and
// AddItem then reports it as unsupported.
bool IsArtifact(Entity& prototype)
{
    const IResearchSubject* subject = prototype.GetIResearchSubject();
    return subject && subject->GetResearchField() == ResearchField::Artifact;
}

// Text that does not parse counts as a chance of 0, whatever the parser may have left in the
// variable.
float ChanceOf(const ScenarioText& param)
{
    std::u16string_view text = param.View();
    float chance = 0.0f;
    return ParseFloat(text, chance) ? chance : 0.0f;
}

} // namespace

// Makes its draws in a fixed order: first the space pony roll, then the bonus's upgrade level. A
// planet without features or a galaxy is reported before any draw, so the stream does not advance
// for it.
void AddPlanetBonus(Entity& planet, const EntityDefName& name, RandomStream& random)
{
    IPlanet* facet = planet.GetIPlanet();
    PlanetFeatures* features = facet ? facet->GetFeatures() : nullptr;
    if (!features || !planet.galaxy) {
        ReportError(u"AddPlanetBonus Failed - PlanetID does not exist: %d\n", planet.id);
        return;
    }
    // A copy, because the roll below may put another definition in place of the requested one.
    EntityDefName bonusName = name;
    if (RollChance(random, kSpacePonyChance)) {
        if (EntitySystem* definitions = GetEntitySystem())
            bonusName = definitions->spacePonyBonusDefName;
    }
    Entity* bonus = planet.galaxy->CreateEntity(bonusName);
    IPlanetBonus* bonusFacet = bonus ? bonus->GetIPlanetBonus() : nullptr;
    // An entity that turns out to be no bonus must not stay behind in the galaxy, so it is queued
    // for removal. No level is drawn in that case.
    if (!bonusFacet) {
        if (bonus)
            planet.galaxy->QueueEntityRemoval(bonus);
        return;
    }
    bonusFacet->RollUpgradeLevelNeeded(random);
    features->bonuses.AddBonus(bonus);
}

// Gives -1 when the name has no prototype or the prototype is no research subject; the research
// field itself is not looked at.
int32_t GetArtifactMinimumLevel(const EntityDefName& name)
{
    EntityDefName lookup = name;
    Entity* prototype = PrototypeOf(lookup);
    const IResearchSubject* subject = prototype ? prototype->GetIResearchSubject() : nullptr;
    return subject ? subject->GetDefinition().minimumArtifactLevel : -1;
}

// Picks evenly among the levels from the artifact's minimum to the planet's top one. Levels count
// from 0, so a planet with 4 levels has 3 as its highest, and one with none has -1.
void AddPlanetArtifact(Entity& planet, const EntityDefName& name, RandomStream& random)
{
    IPlanet* facet = planet.GetIPlanet();
    PlanetFeatures* features = facet ? facet->GetFeatures() : nullptr;
    if (!features)
        return;
    const int32_t lowest = GetArtifactMinimumLevel(name);
    const int32_t highest = facet->GetArtifactLevelCount() - 1;
    // The planet's levels end below what the artifact needs. It returns before drawing, so the
    // stream stays where it was.
    if (lowest > highest)
        return;
    // With lowest 1 and highest 3 the span covers 3 levels: a draw of 0.5 gives 1.5, cut to 1, so
    // level 2. The min below holds the level at the highest should the product ever reach the full
    // span.
    const auto span = static_cast<float>(static_cast<double>(random.NextFloat()) * (highest - lowest + 1));
    const int32_t level = std::min(lowest + TruncateToInt(span), highest);
    features->artifacts.SetArtifact(name.View(), level);
}

// --- Templates and groups -------------------------------------------------------------------------

void GalaxyPlanetItems::AddTo(const GalaxyScenarioPlanet& record, Entity& planet)
{
    // The default template goes first, then the record's own sub-templates, then its groups. The
    // order matters beyond the draws: a group can colonise the planet, and the conditions of later
    // groups then see the new owner.
    if (record.useDefaultTemplate && planet.definition) {
        const ScenarioText* defaultTemplate = run_.Definition().GetDefaultTemplateName(planet.definition->name);
        if (defaultTemplate && !defaultTemplate->IsEmpty())
            ApplyTemplateNamed(defaultTemplate->View(), planet);
    }
    for (const ScenarioText& name : record.planetItems.subTemplates)
        ApplyTemplateNamed(name.View(), planet);
    for (const GalaxyScenarioPlanetItemsGroup& group : record.planetItems.groups)
        ApplyGroup(group, planet);
}

// Finds a template by name and applies it, keeping its name on the applying_ stack meanwhile.
// ApplyTemplate calls back into this method for sub-templates, so the checks here cover each level
// of nesting.
void GalaxyPlanetItems::ApplyTemplateNamed(std::u16string_view name, Entity& planet)
{
    const GalaxyScenarioPlanetItemsTemplate* found = nullptr;
    // The scenario's own templates are searched first, so one of them hides a template of the same
    // name in the definition.
    for (const GalaxyScenarioPlanetItemsTemplate& candidate : run_.Scenario().templates) {
        if (candidate.templateName == name) {
            found = &candidate;
            break;
        }
    }
    if (!found)
        found = run_.Definition().FindTemplate(name);
    if (!found) {
        ReportError(u"GalaxyGenerator AddTemplate Error: No Template '%s'found.\n", name);
        return;
    }
    // Looks just at templates still in progress. If A applies B and B applies A, the second A is
    // refused; two uses of A side by side are fine, since the first has been popped by then.
    if (std::find(applying_.begin(), applying_.end(), name) != applying_.end()) {
        ReportError(u"GalaxyGenerator AddTemplate Error: Template '%s' applies itself; it is not applied again.\n",
                    name);
        return;
    }
    // The stack does not yet hold this name, so 16 nested templates are applied and a seventeenth
    // is refused.
    if (static_cast<int32_t>(applying_.size()) >= kMaxTemplateDepth) {
        ReportError(u"GalaxyGenerator AddTemplate Error: Template '%s' lies more than %d templates deep; it is not "
                    u"applied.\n",
                    name, kMaxTemplateDepth);
        return;
    }
    // Push and pop must stay paired around the call; a name left behind would make later uses of
    // the template look like recursion.
    applying_.emplace_back(name);
    ApplyTemplate(*found, planet);
    applying_.pop_back();
}

void GalaxyPlanetItems::ApplyTemplate(const GalaxyScenarioPlanetItemsTemplate& found, Entity& planet)
{
    for (const ScenarioText& name : found.subTemplates)
        ApplyTemplateNamed(name.View(), planet);
    for (const GalaxyScenarioPlanetItemsGroup& group : found.groups)
        ApplyGroup(group, planet);
}

// Works in the order condition, owner, colonising, items. The first three can each draw, so moving
// one would change what a seed produces.
void GalaxyPlanetItems::ApplyGroup(const GalaxyScenarioPlanetItemsGroup& group, Entity& planet)
{
    if (!SpawnConditionHolds(group.condition, planet))
        return;
    // A group without an owner keeps -1 and still runs its items: bonuses and artifacts are added,
    // while AddItem passes over modules and ships.
    int32_t owner = -1;
    if (group.owner != GalaxyScenarioPlanetItemsGroup::kNoOwner) {
        owner = run_.ResolveOwner(group.owner.View(), planet);
        // A group that names an owner who cannot be resolved is dropped whole, its bonuses and
        // artifacts included.
        if (owner == -1)
            return;
        const IPlanet* facet = planet.GetIPlanet();
        // The roll comes last in the test, so no chance is drawn for a planet that cannot be
        // colonised or already belongs to the owner. If the roll fails, the items are still added
        // for that owner.
        if (facet && facet->IsColonizable() && GetEntityPlayerIndex(&planet) != owner &&
            RollChance(run_.Random(), group.colonizeChance))
            run_.Colonize(planet, owner);
    }
    for (const ScenarioText& item : group.items)
        AddItem(item.View(), owner, planet);
}

// Compares the race behind the player type with the definition the owner's player entity was made
// from. Any missing link, such as no owner record, an empty type or an unset race, makes it false,
// and so does a militia owner.
bool GalaxyPlanetItems::OwnerIsRace(std::u16string_view playerType, Entity& planet) const
{
    const GalaxyScenarioPlayer* record = run_.FindScenarioPlayer(GetEntityPlayerIndex(&planet));
    const Entity* player = planet.galaxy ? planet.galaxy->GetPlayerEntity(GetEntityPlayerIndex(&planet)) : nullptr;
    EntityDefName race;
    if (!record || record->IsMilitia() || !player || !player->definition || playerType.empty() ||
        !run_.Definition().FindPlayerType(playerType, &race) || !race.IsSet())
        return false;
    return race.Equals(EntityDefName(player->definition->name.View()));
}

bool GalaxyPlanetItems::OwnerIsMilitia(Entity& planet) const
{
    const int32_t owner = GetEntityPlayerIndex(&planet);
    const GalaxyScenarioPlayer* record = owner == -1 ? nullptr : run_.FindScenarioPlayer(owner);
    return record && record->IsMilitia();
}

bool GalaxyPlanetItems::SpawnConditionHolds(const GalaxyScenarioItemSpawnCondition& condition, Entity& planet) const
{
    using enum GalaxyScenarioItemSpawnConditionType;
    switch (condition.type) {
    case PlanetOwnerIsRaceNormalStart:
        // This case and the next exclude each other within one run, so a template can carry one
        // group for each kind of start.
        return !run_.IsQuickStart() && OwnerIsRace(condition.param.View(), planet);
    case PlanetOwnerIsRaceQuickStart:
        return run_.IsQuickStart() && OwnerIsRace(condition.param.View(), planet);
    case PlanetOwnerIsMilitia:
        return OwnerIsMilitia(planet);
    case PlanetOwnerIsMilitiaWithChance:
        return OwnerIsMilitia(planet) && RollChance(run_.Random(), ChanceOf(condition.param));
    case NoPlanetOwner:
        return GetEntityPlayerIndex(&planet) == -1;
    case NoPlanetOwnerWithChance:
        return GetEntityPlayerIndex(&planet) == -1 && RollChance(run_.Random(), ChanceOf(condition.param));
    case Always:
        return true;
    default:
        return false;
    }
}

// --- Items -----------------------------------------------------------------------------------------

void GalaxyPlanetItems::AddItem(std::u16string_view designName, int32_t owner, Entity& planet)
{
    // The design name is a key of the scenario definition, not an entity name; it is translated to
    // one here.
    const EntityDefName* type = run_.Definition().FindPlanetItemType(designName);
    if (!type) {
        ReportError(u"GalaxyGenerator-AddScenarioPlanetItem Error - Undefined entity type: %s\n", designName);
        return;
    }
    EntityDefName name = *type;
    Entity* prototype = PrototypeOf(name);
    if (!prototype) {
        ReportError(u"GalaxyGenerator-AddScenarioPlanetItem Error: No EntityRef found for '%s'.\n", designName);
        return;
    }
    // The first kind that matches decides. Modules and ships need an owner and are passed over
    // without a report when there is none; bonuses and artifacts ignore the owner.
    if (prototype->GetIPlanetModule()) {
        if (owner != -1)
            AddModule(name, owner, planet);
    } else if (prototype->GetIFrigate() || prototype->GetICapitalShip()) {
        if (owner != -1)
            AddShip(name, owner, planet);
    } else if (prototype->GetIPlanetBonus()) {
        AddPlanetBonus(planet, name, run_.Random());
    } else if (IsArtifact(*prototype)) {
        AddPlanetArtifact(planet, name, run_.Random());
    } else {
        ReportError(u"GalaxyGenerator-AddScenarioPlanetItem Error: Unsupported EntityRef found for '%s'.\n",
                    designName);
        return;
    }
    // Pending entities are flushed before the next item is handled. The error paths above return
    // before this point.
    run_.World().FlushPendingAdds();
}

void GalaxyPlanetItems::AddModule(EntityDefName& name, int32_t owner, Entity& planet)
{
    IPlanet* facet = planet.GetIPlanet();
    PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    if (!modules) {
        ReportError(u"AddPlanetModule Failed - PlanetID does not exist: %d\n", planet.id);
        return;
    }
    // AddItem has already found a prototype for this name, so the lookup is used without a null
    // test; a new caller would have to ensure the same.
    EntityDef* definition = PrototypeOf(name)->definition;
    const IPlanetModuleDefinition* module = definition ? definition->GetIPlanetModuleDefinition() : nullptr;
    // An extractor takes its place at a free resource asteroid; any other
    // module a place in orbit.
    GalaxyPosition position;
    if (module && module->resourceExtractionType == ResourceType::Invalid)
        ModulePlacement::FindAndAdjustModulePosition(planet, name, position);
    // The call is given no owner, so the module's owner is compared afterwards and set if it
    // differs, for instance when the group's colonise roll failed and the planet belongs to
    // someone else.
    Entity* built = modules->CreateModule(position, nullptr, name, true, true, true, true);
    IPlayerOwned* owned = built ? built->GetIPlayerOwned() : nullptr;
    if (owned && owned->GetPlayerIndex() != owner)
        owned->SetPlayerIndex(owner, false);
}

void GalaxyPlanetItems::AddShip(EntityDefName& name, int32_t owner, Entity& planet)
{
    IShipBuilder* builder = planet.GetIPlanet() ? planet.GetIShipBuilder() : nullptr;
    if (!builder) {
        ReportError(PrototypeOf(name)->GetICapitalShip() ? u"AddCapitalShip Failed - PlanetID does not exist: %d\n"
                                                        : u"AddFrigate Failed - PlanetID does not exist: %d\n",
                    planet.id);
        return;
    }
    // The owner goes straight into the call, so unlike a module the ship needs no correction
    // afterwards.
    builder->SpawnShip(owner, name, nullptr, true);
}

} // namespace Tarv
