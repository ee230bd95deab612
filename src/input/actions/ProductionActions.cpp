/*
 * Turns build, cancel and upgrade actions into production commands, aimed at the entity the
 * selection resolves for the matching capability. For ships and planet modules, TypeOf finds the
 * type from the local player's race, the action number and the current grid page, so the page must
 * be right when the action runs. Extractors on asteroids take their type from the asteroid's
 * resource instead. A method that resolves no entity returns without sending anything. Building a
 * module may also just begin placement targeting, with no command sent from here.
 */
#include "input/actions/ProductionActions.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/IResourceAsteroidDef.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IUnitSound.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/movement/IChild.h"
#include "facets/units/IModuleConstructor.h"
#include "files/Settings.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/UnitSettingCommands.h"
#include "input/ActionAvailability.h"
#include "input/CapabilityKinds.h"
#include "input/Selection.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

#include <vector>

namespace Tarv {

namespace {

// Ship ids run in blocks of ten: 126 to 135 build capital ships, 136 to 145 cancel them, 146 to
// 155 build frigates and 156 to 165 cancel those.
constexpr int32_t kFirstCapitalShipCancel = 136;
constexpr int32_t kFirstFrigateBuild = 146;
constexpr int32_t kFirstFrigateCancel = 156;
constexpr int32_t kFirstStarBaseUpgrade = 293;

// What the module type extracts; Invalid for none.
ResourceType ExtractionOf(const EntityDefName& type)
{
    // A missing system, an unknown name and a definition that is no planet module all read as
    // Invalid, just like a module that extracts nothing.
    EntitySystem* system = GetEntitySystem();
    EntityDefName name = type;
    EntityDef* definition = system ? system->FindDefinition(name) : nullptr;
    const IPlanetModuleDefinition* module = definition ? definition->GetIPlanetModuleDefinition() : nullptr;
    return module ? module->resourceExtractionType : ResourceType::Invalid;
}

// The race's module that extracts the resource; null for none.
const EntityDefName* GetPlayerExtractorType(const PlayerFacet* player, ResourceType resource)
{
    const IPlayerDef* race = player ? player->Race() : nullptr;
    // Invalid must be turned away here. ExtractionOf gives Invalid for modules that extract
    // nothing, so the search would return the first of those as an extractor.
    if (!race || resource == ResourceType::Invalid)
        return nullptr;
    // The first match in page order wins. The pointer returned leads into the race's own lists and
    // is good for as long as they stay unchanged.
    for (const GroupedEntityDefNames& page : race->entities.planetModuleInfo.pages) {
        for (const EntityDefName& name : page.names) {
            if (name.IsSet() && ExtractionOf(name) == resource)
                return &name;
        }
    }
    return nullptr;
}

} // namespace

const EntityDefName* ProductionActions::TypeOf(int32_t id) const
{
    const PlayerFacet* player = context_.LocalPlayer();
    const IPlayerDef* race = player ? player->Race() : nullptr;
    return race ? GetBuildTypeForAction(*race, id, context_.grid.page) : nullptr;
}

void ProductionActions::RequestShips(int32_t id)
{
    const bool capital = id < kFirstFrigateBuild;
    // Action 158 is past 146 and past 156, so it cancels a frigate; 140 is below 146 but past 136,
    // so it cancels a capital ship.
    const bool cancel = capital ? id >= kFirstCapitalShipCancel : id >= kFirstFrigateCancel;
    Entity* builder = context_.Resolve(capital ? kCapabilityBuildCapitalShips : kCapabilityBuildFrigates);
    if (!builder)
        return;
    const int32_t count = ActionContext::BuildCount();
    for (int32_t i = 0; i < count; ++i) {
        // The slot's type is looked up for every request: a request may
        // change what the race's pages show.
        const EntityDefName* type = TypeOf(id);
        // The auto parameter lets the four command types share this code; each needs the same
        // three fields.
        const auto send = [&](auto command) {
            command.shipBuilderID = builder->id;
            command.requestingPlayerIndex = context_.LocalPlayerIndex();
            if (type)
                command.shipType = *type;
            context_.Send(command);
        };
        if (capital && !cancel)
            send(AddCapitalShipRequestCommand());
        else if (capital)
            send(RemoveCapitalShipRequestCommand());
        else if (!cancel)
            send(AddFrigateRequestCommand());
        else
            send(RemoveFrigateRequestCommand());
    }
}

void ProductionActions::ChangeSquads(int32_t squadType, int32_t delta)
{
    EntityList holders;
    context_.Collect(holders, kCapabilityHoldSquads);
    // The modifier changes the number of commands, not the delta: with a count of 5, five commands
    // go out, each with a delta of 1 or -1.
    const int32_t count = ActionContext::BuildCount();
    for (int32_t i = 0; i < count; ++i) {
        ChangeSquadRequestCommand command;
        command.squadOwnerIDs = MakeIdList(holders);
        command.squadTypeIndex = squadType;
        command.delta = delta;
        context_.Send(command);
    }
}

void ProductionActions::BuildPlanetModule(int32_t id)
{
    const EntityDefName* type = TypeOf(id);
    Entity* planet = context_.Resolve(kCapabilityBuildModules);
    if (!type || !planet)
        return;
    const bool extractsNothing = ExtractionOf(*type) == ResourceType::Invalid;
    const Settings& settings = GetSettings();
    // With automatic placement on, the module is ordered at once whatever its type. With it off,
    // that happens for extractors alone, and if their own setting is on; other cases ask the
    // player for a position.
    if (settings.GetBool(kSettingIsAutoPlaceModuleActive) ||
        (settings.GetBool(kSettingAlwaysAutoPlaceExtractors) && !extractsNothing)) {
        // A count of zero or less also skips the acknowledgement sound at the end.
        if (ActionContext::BuildCount() <= 0)
            return;
        AddRemovePlanetModuleCommand build;
        build.planetID = planet->id;
        build.moduleType = *type;
        // One command carries the whole count, where RequestShips sends a command per ship.
        // Positions are to be assigned for modules that extract nothing, not for extractors.
        build.count = ActionContext::BuildCount();
        build.assignPositions = extractsNothing;
        context_.Send(build);
    } else {
        context_.host.SetModulePlacementTargetingMode(*planet, *type);
    }
    // The voice is that of the primary selected entity, not of the planet, and is heard both when
    // the order was sent and when placement has just begun. A primary that is no module
    // constructor stays silent.
    Entity* primary = context_.selection.Primary();
    const IModuleConstructor* constructor = primary ? primary->GetIModuleConstructor() : nullptr;
    IUnitSound* sound = primary ? primary->GetIUnitSound() : nullptr;
    if (constructor && constructor->IsModuleConstructor() && sound)
        sound->PlayEventSound(OrderAcknowledgementType::ONGENERALORDERISSUED);
}

// Appends to out and stops once it holds limit entries, counting those it already had on entry.
EntityList& ProductionActions::FindCancellableModules(EntityList& out, int32_t limit, const EntityDefName& type) const
{
    Entity* planet = context_.Resolve(kCapabilityBuildModules);
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    const PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    if (!modules)
        return out;
    // With three modules listed and a limit of 2, the walk from the end yields the third and then
    // the second, if both can be cancelled.
    std::vector<Entity*> all(modules->AllModules().begin(), modules->AllModules().end());
    // Newest first.
    for (auto it = all.rbegin(); it != all.rend() && out.Count() < limit; ++it) {
        if (*it && IsCancellableModule(**it, type))
            out.PushBack(*it);
    }
    return out;
}

void ProductionActions::CancelPlanetModules(int32_t id)
{
    const EntityDefName* type = TypeOf(id);
    if (!type)
        return;
    EntityList modules;
    if (FindCancellableModules(modules, ActionContext::BuildCount(), *type).IsEmpty())
        return;
    AddRemovePlanetModuleCommand remove;
    // Removal names the module entities themselves, so the planet and type fields are left at
    // their defaults.
    remove.removeEntityIDs = MakeIdList(modules);
    context_.Send(remove);
}

void ProductionActions::BuildExtractor()
{
    Entity* asteroid = context_.Resolve(kCapabilityResourceAsteroid);
    const IResourceAsteroid* facet = asteroid ? asteroid->GetIResourceAsteroid() : nullptr;
    // A type can be found only through an asteroid that is not null, so the test of type also
    // covers the use of asteroid->id below.
    const EntityDefName* type =
        facet ? GetPlayerExtractorType(context_.LocalPlayer(), facet->GetDefinition().resource) : nullptr;
    if (!type)
        return;
    const Entity* body = GetEntityOrbitBody(asteroid);
    AddRemovePlanetModuleCommand build;
    // An asteroid with no orbit body gives -1, and the command is sent all the same.
    build.planetID = body ? body->id : -1;
    build.moduleType = *type;
    build.count = 1;
    build.assignPositions = false;
    build.resourceAsteroidID = asteroid->id;
    context_.Send(build);
}

void ProductionActions::CancelExtractor()
{
    Entity* asteroid = context_.Resolve(kCapabilityResourceAsteroid);
    const IResourceAsteroid* facet = asteroid ? asteroid->GetIResourceAsteroid() : nullptr;
    if (!facet || !facet->extractor)
        return;
    // Cancelling an extractor scuttles it; a second press resumes it.
    ToggleScuttleCapitalShipCommand scuttle;
    // The id is the extractor's, not the asteroid's, though the command is named for capital
    // ships.
    scuttle.entityID = facet->extractor->id;
    context_.Send(scuttle);
}

void ProductionActions::ChangePlanetUpgrade(int32_t path, bool raise)
{
    Entity* planet = context_.Resolve(kCapabilityPlanet);
    if (!planet)
        return;
    // One command per press: the modifier's build count plays no part here.
    ChangePlanetUpgradeQueuedLevelCommand change;
    change.planetID = planet->id;
    change.pathType = path;
    change.doIncrease = raise;
    context_.Send(change);
}

void ProductionActions::ChangeStarBaseUpgrade(int32_t id, bool raise)
{
    const Entity* base = context_.Resolve(kCapabilityStarBase);
    const IStarBase* facet = base ? base->GetIStarBase() : nullptr;
    // Ids 293 to 302 raise and 303 to 312 lower the same ten slots; action 305 gives 12 % 10 = 2.
    const int32_t slot = (id - kFirstStarBaseUpgrade) % 10;
    if (!facet || slot >= facet->GetStarBaseDef().upgradeTypes.Count())
        return;
    int32_t index = 0;
    for (const Entity* upgrade : facet->GetUpgrades()) {
        // Null entries are counted as well, which keeps the index in step with the slot. A null at
        // the wanted slot sends nothing.
        if (index++ != slot)
            continue;
        if (!upgrade)
            return;
        ChangeStarBaseUpgradeQueueCommand change;
        change.upgradeEntityID = upgrade->id;
        change.isIncrease = raise;
        context_.Send(change);
        return;
    }
}

} // namespace Tarv
