/*
 * Opening the root page makes one page per player choice, and the constructors below it go on to
 * make the race pages, ship pages and entries, so the whole tree reflects the definitions at that
 * moment. The player choice is copied down the ship branch and becomes a slot number only when a
 * ship entry is activated. What an entry spawns depends on the selection at activation, and most
 * entries answer an unsuitable selection with a system message.
 */
#include "ui/debug/DebugMenuSpawnPages.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "facets/OwnedByPlayer.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IShipBuilder.h"
#include "facets/spawned/ICannonShell.h"
#include "files/StringSystem.h"
#include "foundation/Core.h"
#include "foundation/SystemMessage.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/DebrisSystem.h"
#include "input/Selection.h"
#include "player/PlayerFacet.h"
#include "player/race/IPlayerDef.h"

#include <algorithm>

namespace Tarv {

namespace {

const char16_t* ShipKindWord(int32_t shipKind)
{
    return shipKind == 0 ? u"CapitalShip" : u"Frigate";
}

// Null passes through: no entity, or one without a child facet, gives no orbit body, so callers
// need to test only the result.
Entity* OrbitBodyOf(Entity* entity)
{
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    return child ? child->GetOrbitBody() : nullptr;
}

// The race's prototype player definition; null for an unknown race.
IPlayerDef* RaceOf(EntityDefName& raceName)
{
    // Takes a non-const reference, so callers holding a const name must pass a copy. A missing
    // entity system, an unknown name and a definition without a player facet all give null.
    EntitySystem* definitions = GetEntitySystem();
    EntityDef* definition = definitions ? definitions->FindDefinition(raceName) : nullptr;
    return definition ? definition->GetIPlayerDef() : nullptr;
}

// The own debris pieces of each named definition that can be damaged.
template <class Names>
void SpawnOwnDebris(DebrisSystem& debris, Entity& source, const Names& names)
{
    // Not tested for null here: the caller must have made sure that the entity system exists.
    EntitySystem* definitions = GetEntitySystem();
    for (EntityDefName name : names) {
        Entity* prototype = definitions->GetPrototypeEntity(name);
        // The mesh names come from the prototype's damage definition, so no entity of that type
        // has to be in the galaxy. Names without a prototype or a damage facet are passed over.
        const IDamage* damage = prototype ? prototype->GetIDamage() : nullptr;
        if (!damage)
            continue;
        for (const IDamageDefinition::DebrisMeshName& mesh : damage->Definition().specificDebrisMeshNames)
            debris.SpawnDebrisPiece(source, mesh.View());
    }
}

} // namespace

DebugMenuText DebugSpawnPlayerChoice::Text(const DebugMenuContext& context) const
{
    switch (kind) {
    case Kind::Random:
        return DebugMenuText(u"Random Player");
    case Kind::Active:
        return DebugMenuText(u"Active Player");
    case Kind::Slot:
        break;
    }
    // The name is looked up at each call, so the text follows the player in the slot. Without a
    // galaxy or a player facet it is empty.
    const Galaxy* galaxy = context.GetGalaxy();
    const PlayerFacet* player = galaxy ? GetPlayerFacet(galaxy->Players().GetNormalPlayer(index)) : nullptr;
    return DebugMenuText(player ? player->name.View() : u"");
}

// A random choice is drawn anew at each call, so activating the same entry twice can give two
// different players. A negative result means no player.
int32_t DebugSpawnPlayerChoice::Resolve(const DebugMenuContext& context) const
{
    switch (kind) {
    case Kind::Slot:
        return index;
    case Kind::Random:
        // The cast drops the fraction: a draw of 0.37 gives 3.7 and so slot 3. The min holds the
        // result at the last slot.
        return std::min(static_cast<int32_t>(GetCore().PresentationRandom().NextFloat() * 10.0f),
                        kDebugPlayerSlotCount - 1);
    case Kind::Active:
        return context.LocalPlayerIndex();
    }
    return -1;
}

void SpawnEntityRootPage::Build()
{
    using Kind = DebugSpawnPlayerChoice::Kind;
    // The index -1 is a filler: Text and Resolve read the index only for the Slot kind.
    Add<SpawnEntitySelectEntityTypePage>(menu, context, DebugSpawnPlayerChoice{Kind::Active, -1});
    Add<SpawnEntitySelectEntityTypePage>(menu, context, DebugSpawnPlayerChoice{Kind::Random, -1});
    const Galaxy* galaxy = context.GetGalaxy();
    // The galaxy test in the loop condition leaves just the two entries above when there is no
    // galaxy.
    for (int32_t slot = 0; galaxy && slot < kDebugPlayerSlotCount; ++slot) {
        if (galaxy->Players().IsSlotOccupied(slot))
            Add<SpawnEntitySelectEntityTypePage>(menu, context, DebugSpawnPlayerChoice{Kind::Slot, slot});
    }
}

SpawnEntitySelectEntityTypePage::SpawnEntitySelectEntityTypePage(DebugMenu2& menu, const DebugMenuContext& context,
                                                                 DebugSpawnPlayerChoice choice)
    : DebugMenuPage(menu, nullptr), context(context), choice(choice), capitalShips(menu, context, choice, 0),
      frigates(menu, context, choice, 1), planetBonuses(menu, context), cannonShell(context), allDebris(context)
{
    // The entries are members of this page, so items points into the page itself and nothing has
    // to be freed. The order here decides each entry's key letter.
    for (DebugMenuItem2* item :
         std::initializer_list<DebugMenuItem2*>{&capitalShips, &frigates, &planetBonuses, &cannonShell, &allDebris})
        items.PushBack(item);
}

Color SpawnEntitySelectEntityTypePage::GetTextColor() const
{
    return OpaqueNamedColor(NamedColor::White);
}

DebugMenuText SpawnEntitySelectEntityTypePage::GetText() const
{
    return choice.Text(context);
}

DebugMenuText SpawnEntitySelectEntityTypePage::GetTitle() const
{
    DebugMenuText title;
    FormatText(title.Buffer(), u"%s - Select Entity Type", choice.Text(context).View());
    return title;
}

SpawnShipSelectPlayerRacePage::SpawnShipSelectPlayerRacePage(DebugMenu2& menu, const DebugMenuContext& context,
                                                             DebugSpawnPlayerChoice choice, int32_t shipKind)
    : DebugMenuPage(menu, nullptr), context(context), choice(choice), shipKind(shipKind)
{
    const EntitySystem* definitions = GetEntitySystem();
    if (!definitions)
        return;
    // Each race page lists its ships in its own constructor, so adding a race makes all its ship
    // entries at once. races_ owns the pages, items only points to them.
    auto addRace = [&](const EntityDefName& race) {
        races_.push_back(std::make_unique<SpawnShipSelectShipDefNamePage>(menu, context, choice, shipKind, race));
        items.PushBack(races_.back().get());
    };
    const EntityDefNameDynamicVector& selectable = definitions->selectablePlayerDefNames;
    for (const EntityDefName& race : selectable)
        addRace(race);
    // The remaining races follow the selectable ones, compared by text: with A and B selectable
    // and A, C, B as the full list, the page shows A, B, C.
    for (const EntityDefName& race : definitions->playerDefNames) {
        if (std::none_of(selectable.begin(), selectable.end(),
                         [&](const EntityDefName& listed) { return listed.View() == race.View(); }))
            addRace(race);
    }
}

DebugMenuText SpawnShipSelectPlayerRacePage::GetText() const
{
    return DebugMenuText(ShipKindWord(shipKind));
}

DebugMenuText SpawnShipSelectPlayerRacePage::GetTitle() const
{
    DebugMenuText title;
    FormatText(title.Buffer(), u"%s:%s - Select Race", choice.Text(context).View(), ShipKindWord(shipKind));
    return title;
}

SpawnShipSelectShipDefNamePage::SpawnShipSelectShipDefNamePage(DebugMenu2& menu, const DebugMenuContext& context,
                                                               DebugSpawnPlayerChoice choice, int32_t shipKind,
                                                               const EntityDefName& raceName)
    : DebugMenuPage(menu, nullptr), context(context), choice(choice), shipKind(shipKind), raceName(raceName)
{
    // The member is named through this because the parameter hides it and is const, while RaceOf
    // takes a non-const reference. An unknown race leaves the page without entries.
    const IPlayerDef* race = RaceOf(this->raceName);
    if (!race)
        return;
    const PlayerDefEntities& entities = race->entities;
    auto addShip = [&](const EntityDefName& ship) {
        ships_.push_back(std::make_unique<SpawnShipDebugMenuItem>(context, choice, shipKind, ship));
        items.PushBack(ships_.back().get());
    };
    // Kind 0 lists only the first page of the race's capital ships; other kinds list its frigates.
    if (shipKind == 0) {
        for (const EntityDefName& ship : entities.capitalShipInfo.pages[0].names)
            addShip(ship);
    } else {
        for (const EntityDefName& ship : entities.frigateInfo.allFrigates)
            addShip(ship);
    }
}

DebugMenuText SpawnShipSelectShipDefNamePage::GetText() const
{
    // A copy, since raceName is const in this method and RaceOf takes a non-const reference.
    EntityDefName name = raceName;
    const IPlayerDef* race = RaceOf(name);
    // The race's display name is preferred; when the race or its string is not found, the
    // definition name is shown instead.
    const char16_t* display = race ? GetStringSystem().GetString(race->raceNameStringID.View()) : nullptr;
    return DebugMenuText(display ? std::u16string_view(display) : raceName.View());
}

DebugMenuText SpawnShipSelectShipDefNamePage::GetTitle() const
{
    DebugMenuText title;
    FormatText(title.Buffer(), u"%s:%s:%s - Spawn", choice.Text(context).View(), ShipKindWord(shipKind),
               GetText().View());
    return title;
}

SpawnShipDebugMenuItem::SpawnShipDebugMenuItem(const DebugMenuContext& context, DebugSpawnPlayerChoice choice,
                                               int32_t shipKind, const EntityDefName& shipName)
    : ContextDebugMenuItem(context, nullptr), choice(choice), shipKind(shipKind), shipName(shipName),
      shipText(shipName.View())
{
    // Set here and not through the base constructor, because shipText does not exist yet when the
    // base is built. The pointer stays valid because the entry cannot be copied.
    fixedText = shipText.c_str();
}

void SpawnShipDebugMenuItem::Activate(bool)
{
    Entity* primary = context.PrimaryEntity();
    // The builder belongs to the body that the primary entity orbits, not to the primary entity,
    // which is passed to SpawnShip as well.
    Entity* body = OrbitBodyOf(primary);
    IShipBuilder* builder = body ? body->GetIShipBuilder() : nullptr;
    if (!builder) {
        AddSystemMessage(FormatString(u"Need orbit body selected to spawn %s.", ShipKindWord(shipKind)));
        return;
    }
    // Resolved only after a builder is found, so a refused activation takes no number from the
    // random stream.
    const int32_t player = choice.Resolve(context);
    if (player < 0)
        return;
    builder->SpawnShip(player, shipName, primary, true);
}

SpawnPlanetBonusPage::SpawnPlanetBonusPage(DebugMenu2& menu, const DebugMenuContext& context)
    : DebugMenuPage(menu, u"Planet Bonus")
{
    const EntitySystem* definitions = GetEntitySystem();
    if (!definitions)
        return;
    for (const EntityDefName& bonus : definitions->planetBonusDefNames) {
        bonuses_.push_back(std::make_unique<SpawnPlanetBonusItem>(context, bonus));
        items.PushBack(bonuses_.back().get());
    }
}

SpawnPlanetBonusItem::SpawnPlanetBonusItem(const DebugMenuContext& context, const EntityDefName& bonusName)
    : ContextDebugMenuItem(context, nullptr), bonusName(bonusName), bonusText(bonusName.View())
{
    // Points into the entry's own copy of the name, which exists only once the members are built.
    fixedText = bonusText.c_str();
}

void SpawnPlanetBonusItem::Activate(bool)
{
    Entity* primary = context.PrimaryEntity();
    // Here the primary entity must itself be the planet; unlike the ship entries, this one does
    // not go through the orbit body.
    IPlanet* planet = primary ? primary->GetIPlanet() : nullptr;
    PlanetFeatures* features = planet ? planet->GetFeatures() : nullptr;
    Galaxy* galaxy = context.GetGalaxy();
    if (!features || !galaxy) {
        AddSystemMessage(u"Need planet selected to add planet bonus.");
        return;
    }
    Entity* bonus = galaxy->CreateEntity(bonusName);
    IPlanetBonus* facet = bonus ? bonus->GetIPlanetBonus() : nullptr;
    if (!facet)
        return;
    // The level is rolled before the bonus joins the planet's list, so it is added with its level
    // settled. The draw advances the synchronised stream, whereas the random player choice uses
    // the presentation stream.
    facet->RollUpgradeLevelNeeded(GetCore().SynchronisedRandom());
    features->bonuses.AddBonus(bonus);
}

void SpawnCannonShellDebugMenuItem::Activate(bool)
{
    const Selection* selection = context.selection;
    Galaxy* galaxy = context.GetGalaxy();
    Entity* planets[2] = {};
    int32_t taken = 0;
    if (selection && galaxy) {
        for (Entity* entity : selection->Entities()) {
            // Only the first two selected entities count, whatever they are: the first gives the
            // planet fired from, the second the target. A null in either place, like a missing
            // selection or galaxy, ends in the message below.
            if (taken == 2)
                break;
            planets[taken++] = DebugPlanetOf(entity);
        }
    }
    Entity* from = planets[0];
    Entity* to = planets[1];
    if (!from || !to) {
        AddSystemMessage(u"Failed to spawn cannon shell.");
        return;
    }
    EntityDefName name(u"CannonShellTech");
    Entity* shell = galaxy->CreateEntity(name);
    // The target comes first, then the basis and the player index of the firing planet, so the
    // shell starts from that planet and belongs to its owner.
    if (ICannonShell* facet = shell ? shell->GetICannonShell() : nullptr)
        facet->Launch(to, from->GetISpatial()->GetBasis(), GetEntityPlayerIndex(from));
}

void SpawnAllDebrisDebugMenuItem::Activate(bool)
{
    Entity* primary = context.PrimaryEntity();
    Galaxy* galaxy = context.GetGalaxy();
    EntitySystem* definitions = GetEntitySystem();
    if (!primary || !galaxy || !definitions)
        return;
    DebrisSystem& debris = galaxy->Debris();
    // Collected once because two loops below need the races; names that give no player definition
    // are left out here, so those loops need no null test.
    std::vector<const IPlayerDef*> races;
    for (EntityDefName name : definitions->playerDefNames) {
        if (const IPlayerDef* race = RaceOf(name))
            races.push_back(race);
    }
    for (const IPlayerDef* race : races) {
        // Goes over pointers to the two lists, which avoids copying them; both must be of the same
        // type for this to compile.
        for (const auto* names : {&race->debrisData.largeMeshNames, &race->debrisData.smallMeshNames}) {
            for (const PlayerDefString& mesh : *names)
                debris.SpawnDebrisPiece(*primary, mesh.View());
        }
    }
    // A second pass, so the shared meshes of all races are spawned before the pieces belonging to
    // single ship types.
    for (const IPlayerDef* race : races) {
        SpawnOwnDebris(debris, *primary, race->entities.capitalShipInfo.pages[0].names);
        SpawnOwnDebris(debris, *primary, race->entities.frigateInfo.allFrigates);
    }
    // The star base names come from the entity system and not from a race, so they are handled
    // once, outside the loop.
    SpawnOwnDebris(debris, *primary, definitions->starBaseDefNames);
}

} // namespace Tarv
