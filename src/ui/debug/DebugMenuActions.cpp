/*
 * Carries out the debug menu entries that act on the running game: its players, the selected
 * entities, planets, options, pausing and camera. An entry reaches its target through
 * DebugMenuContext, whose getters answer null or -1 when something is absent, and then does
 * nothing or posts a message. The base items choose the targets, being the occupied slots, the
 * selection or the primary entity's planet, and call the ApplyTo method of the derived item for
 * them. AutoSingleStepDebugMenuItem also needs its Update called regularly, because its Activate
 * merely changes the rate.
 */
#include "ui/debug/DebugMenuActions.h"

#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/diplomacy/QuestManager.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/GameClock.h"
#include "foundation/math/Matrix3.h"
#include "ui/debug/DebugMenu.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/production/IResearchSubject.h"
#include "facets/units/ICapitalShip.h"
#include "foundation/SystemMessage.h"
#include "foundation/Timer.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "game/core/Game.h"
#include "input/Selection.h"
#include "input/camera/CameraController.h"
#include "input/camera/GalaxyCamera.h"
#include "player/setup/PlayerSetup.h"
#include "media/sound/SoundSystem.h"
#include "net/system/NetworkSystem.h"
#include "player/PlayerFacet.h"

#include <algorithm>
#include <array>

namespace Tarv {

namespace {

// Answers a reference so that the caller changes the galaxy's option in place.
int32_t& OptionField(GameOptions& options, ChangeGameSpeedDebugMenuItem::Option option)
{
    using Option = ChangeGameSpeedDebugMenuItem::Option;
    switch (option) {
    case Option::Build:
        return options.buildSpeed;
    case Option::Culture:
        return options.cultureSpeed;
    case Option::Income:
        return options.incomeSpeed;
    case Option::Research:
        return options.researchSpeed;
    case Option::ShipPhysics:
        return options.shipPhysicsSpeed;
    case Option::FleetSupply:
        // Leaves the switch for the return at the end, which also gives the function a result for
        // a value that no case names.
        break;
    }
    return options.fleetSupplyScalar;
}

std::u16string_view OptionMessage(ChangeGameSpeedDebugMenuItem::Option option)
{
    // Indexed by the enumerator's value, so the order here must follow Option's. Each text has
    // exactly one %s for the value's name.
    constexpr std::array<std::u16string_view, 6> messages = {
        u"BuildSpeed changed to %s",       u"CultureSpeed changed to %s",     u"IncomeSpeed changed to %s",
        u"ResearchSpeed changed to %s",    u"ShipPhysicsSpeed changed to %s", u"FleetSupplyScalar changed to %s"};
    return messages[static_cast<size_t>(option)];
}

// Each player of an occupied slot other than the local player's.
template <class Visit>
void ForEachOtherOccupiedPlayer(Galaxy& galaxy, int32_t local, Visit visit)
{
    for (int32_t slot = 0; slot < kDebugPlayerSlotCount; ++slot) {
        PlayerFacet* player = GetPlayerFacet(galaxy.Players().GetNormalPlayer(slot));
        if (slot != local && player && galaxy.Players().IsSlotOccupied(slot))
            visit(*player);
    }
}

} // namespace

Galaxy* DebugMenuContext::GetGalaxy() const
{
    // A galaxy set directly takes precedence over the game's own.
    return galaxy ? galaxy : game ? &game->GetGalaxy() : nullptr;
}

int32_t DebugMenuContext::LocalPlayerIndex() const
{
    const Galaxy* galaxy = GetGalaxy();
    const int32_t index = galaxy ? galaxy->GetLocalPlayerIndex() : -1;
    // An index outside the player slots becomes -1. Callers rely on the reverse: an index of 0 or
    // more means that there is a galaxy and that the index is a valid slot.
    return index >= 0 && index < kDebugPlayerSlotCount ? index : -1;
}

PlayerFacet* DebugMenuContext::LocalPlayer() const
{
    const int32_t index = LocalPlayerIndex();
    // GetGalaxy needs no null test here, since a non-negative index was obtained from it.
    return index >= 0 ? GetPlayerFacet(GetGalaxy()->Players().GetNormalPlayer(index)) : nullptr;
}

Entity* DebugMenuContext::PrimaryEntity() const
{
    return selection ? selection->Primary() : nullptr;
}

void AllPlayersDebugMenuItem::Activate(bool forward)
{
    Galaxy* galaxy = context.GetGalaxy();
    if (!galaxy)
        return;
    // Covers the player slots alone; players with higher indices, such as those
    // KillAllPiratesDebugMenuItem deals with, are not visited.
    for (int32_t slot = 0; slot < kDebugPlayerSlotCount; ++slot) {
        if (!galaxy->Players().IsSlotOccupied(slot))
            continue;
        if (PlayerFacet* player = GetPlayerFacet(galaxy->Players().GetNormalPlayer(slot)))
            ApplyToPlayer(forward, *player);
    }
}

void AllSelectedEntitiesDebugMenuItem::Activate(bool forward)
{
    if (!context.selection)
        return;
    // A copy: an entity acted on may leave the selection.
    DynamicVector<Entity*, 1> entities;
    for (Entity* entity : context.selection->Entities())
        entities.PushBack(entity);
    for (Entity* entity : entities)
        ApplyToEntity(forward, *entity);
}

// Finds the planet an entity belongs to: the entity itself if it is one, otherwise the planet its
// IChild names. Null for a null entity or one without an IChild.
Entity* DebugPlanetOf(Entity* entity)
{
    if (!entity)
        return nullptr;
    if (entity->GetIPlanet())
        return entity;
    const IChild* child = entity->GetIChild();
    return child ? child->GetPlanet() : nullptr;
}

void PlanetDebugMenuItem::Activate(bool)
{
    // Works from the primary entity alone, however many are selected.
    Entity* planet = DebugPlanetOf(context.PrimaryEntity());
    if (!planet) {
        AddSystemMessage(u"No planet selected.");
        return;
    }
    ApplyToPlanet(*planet);
}

void GivePlayerResourcesDebugMenuItem::ApplyToPlayer(bool, PlayerFacet& player)
{
    player.economy.AddResource(kResourceMetal, ResourceChangeContext::GainedFromDebug, kAmount);
    player.economy.AddResource(kResourceCrystal, ResourceChangeContext::GainedFromDebug, kAmount);
}

void GivePlayerCreditsDebugMenuItem::ApplyToPlayer(bool, PlayerFacet& player)
{
    player.economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromDebug,
                               GivePlayerResourcesDebugMenuItem::kAmount);
}

void GivePlayerMaxResearchLevelsDebugMenuItem::ApplyToPlayer(bool forward, PlayerFacet& player)
{
    for (Entity* entity : player.research.subjects) {
        if (IResearchSubject* subject = SubjectOf(entity))
            subject->GrantAllLevels(forward);
    }
    // Runs after the loop, once for either value of the flag, so that the modifiers are computed
    // from the levels of all subjects and not again for every one of them.
    player.research.RecomputeModifiers(true);
    player.research.RecomputeModifiers(false);
    AddSystemMessage(FormatString(u"%s now has all research.", player.name));
}

void KillEntityDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    if (IDamage* damage = entity.GetIDamage())
        damage->Destroy();
}

void RemoveAllBuffsDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    if (IBuffContainer* buffs = entity.GetIBuffContainer())
        buffs->RemoveAllBuffs(true);
}

void GiveEntityExperienceDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    ICapitalShip* ship = entity.GetICapitalShip();
    // The limit is tested against the level before the raise: a ship at kHighestRaisedLevel still
    // goes up one, and a ship above it is left alone.
    if (ship && ship->GetExperienceLevel() <= kHighestRaisedLevel)
        ship->RaiseLevelToStartOf(ship->GetExperienceLevel() + 1, false);
}

void DamageEntityDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    if (IDamage* damage = entity.GetIDamage()) {
        DamageInfo hit;
        hit.m_enums.attackType = AttackType::CAPITALABILITY;
        hit.m_enums.damageAffectType = DamageAffectType::AFFECTS_SHIELDS_AND_HULL;
        hit.m_enums.damageApplyType = DamageApplyType::BACKLOADED;
        hit.m_enums.damageType = DamageType::PHYSICAL;
        hit.m_enums.weaponClassType = WeaponClassType::AUTOCANNON;
        // A fifth of the maximum hull, whatever hull is left, so the hit scales with its target:
        // 2500 points give a hit of 500.
        hit.m_damageAmount = damage->GetMaxHullPoints() / 5.0f;
        damage->TakeDamage(nullptr, hit, 0.0f, 0.0f, true, true, true);
    } else if (const IPlanet* planet = entity.GetIPlanet()) {
        // Reached only by an entity without an IDamage; a planet that has one takes the hit above
        // instead.
        planet->NotifyUnderAttack();
    }
}

void ColonizePlanetDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    IPlanet* planet = entity.GetIPlanet();
    const int32_t local = context.LocalPlayerIndex();
    // The test of local matters beyond the missing player: without it an unowned planet, whose
    // owner is -1, would be colonised for player -1.
    if (!planet || !planet->GetPlanetDefinition().isColonizable || local < 0)
        return;
    // Three cases: a planet without an owner is colonised for the local player, the local player's
    // own is given up, and another player's is handed over directly, with no colonising.
    const int32_t owner = GetEntityPlayerIndex(&entity);
    if (owner == -1) {
        // BeginColonizing has to come first: it names the player, which Colonize is not told.
        planet->BeginColonizing(local, 0.0f);
        planet->Colonize(true);
    } else if (owner == local) {
        // Colonised by nobody: the planet is left without an owner.
        planet->BeginColonizing(-1, 0.0f);
        planet->Colonize(false);
    } else if (IPlayerOwned* owned = entity.GetIPlayerOwned()) {
        owned->SetPlayerIndex(local, false);
    }
}

void GiveEntityMaxPlanetUpgradesDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    IPlanet* planet = entity.GetIPlanet();
    PlanetUpgrade* upgrades = planet ? planet->GetPlanetUpgrade() : nullptr;
    if (!upgrades)
        return;
    for (const PlanetUpgradePathType type :
         {PlanetUpgradePathType::Population, PlanetUpgradePathType::CivilianModules,
          PlanetUpgradePathType::TacticalModules, PlanetUpgradePathType::ArtifactLevel,
          PlanetUpgradePathType::Infrastructure}) {
        PlanetUpgradePath& path = upgrades->GetPath(type);
        // Stages count from zero, so a path of 4 stages is set to 3. For a path without stages the
        // count less one is -1, and max turns that into 0.
        path.currentStage = std::max(0, path.GetStageCount() - 1);
    }
    // The buffer is declared outside the call because the message text is built from a view into
    // it.
    char16_t name[Entity::kDebugNameCapacity];
    AddSystemMessage(FormatString(u"%s now has max planet upgrades.", std::u16string_view(entity.FormatDebugName(name))));
}

void RotateEntityDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    ISpatialModification* spatial = entity.GetISpatialModification();
    if (!spatial)
        return;
    Matrix3& orientation = spatial->GetModifiableBasis().orientation;
    Matrix3 turn;
    // Turns about row 1 of the entity's own orientation, not a fixed world axis. The angle is the
    // debug menu's current RotateObjectsAngle in degrees; its starting value of 10 is about 0.1745
    // radians.
    MakeAxisAngleMatrix(turn, orientation.Row(1),
                        GetDebugMenu().GetFloat(kDebugRotateObjectsAngle) * kRadiansPerDegree);
    MultiplyMatrix3InPlace(orientation, turn);
    // Rounding errors add up over repeated turns; without this the rows would slowly lose unit
    // length and right angles.
    OrthonormalizeBasis(orientation);
}

namespace {

// The planet's first module that is not dying and works.
Entity* FirstWorkingModule(Entity& planet)
{
    IPlanet* facet = planet.GetIPlanet();
    const PlanetModules* modules = facet ? facet->GetModules() : nullptr;
    if (!modules)
        return nullptr;
    for (Entity* module : modules->AllModules()) {
        const IDamage* damage = module->GetIDamage();
        const IBuildOverTime* building = module->GetIBuildOverTime();
        // A module without an IDamage counts as not dying, but one without an IBuildOverTime is
        // passed over. The GetISpatial test is there for the caller, which dereferences that facet
        // unchecked.
        if ((!damage || !damage->IsDying()) && building && building->IsOperationalNow() && module->GetISpatial())
            return module;
    }
    return nullptr;
}

} // namespace

// Places a ship in front of a working module of its planet, then gives it two move orders, the
// first relative to the module and the second relative to the planet.
void DoPhysicsTestBedDebugMenuItem::ApplyToEntity(bool, Entity& entity)
{
    IOrder* orders = entity.GetIOrder();
    ISpatialModification* spatial = entity.GetISpatialModification();
    if (!entity.GetIShipPhysics() || !orders || !spatial)
        return;
    // Comes before the search for a module, so a ship whose planet has no working one is still
    // stopped, but not moved.
    orders->StopAndLeaveFormation();
    Entity* planet = DebugPlanetOf(&entity);
    Entity* module = planet ? FirstWorkingModule(*planet) : nullptr;
    if (!module)
        return;
    const ISpatial& moduleSpatial = *module->GetISpatial();
    const GalaxyBasis& moduleBasis = moduleSpatial.GetBasis();
    GalaxyBasis& basis = spatial->GetModifiableBasis();
    // Distance between the two centres. With a ship radius of 50 and a module radius of 300 it is
    // 400, which leaves a gap of 50, one ship radius, between them.
    const float clearance = 2.0f * entity.GetISpatial()->GetRadius() + moduleSpatial.GetRadius();
    // The ship takes the module's basis first and is then shifted along the module's row 2, so it
    // ends up turned the same way as the module.
    basis.AssignOrthonormalized(moduleBasis);
    basis.position.Add(moduleBasis.orientation.Row(2) * clearance);
    basis.position.Normalize();
    // A point relative to the module, offset along its rows 0 and 2, so the path keeps its shape
    // however the module is turned.
    GalaxyPosition pass = moduleBasis.position;
    pass.Add(moduleBasis.orientation.Row(0) * kPassSideways + moduleBasis.orientation.Row(2) * kPassAhead);
    pass.Normalize();
    orders->IssueMoveArbitraryOrder(module, pass.GetOffsetTo(basis.position), 0);
    orders->IssueMoveArbitraryOrder(planet, Vector3{20000.0f, 0.0f, -20000.0f}, 2);
}

void KillAllPiratesDebugMenuItem::Activate(bool)
{
    Galaxy* galaxy = context.GetGalaxy();
    const EntityList* entities = galaxy ? galaxy->GetOrderedEntities() : nullptr;
    if (!entities)
        return;
    // Copies: the dead and the freed leave the lists.
    DynamicVector<Entity*, 1> doomed;
    for (Entity* entity : *entities) {
        const IDamage* damage = entity->GetIDamage();
        // Indices from kDebugPlayerSlotCount up lie beyond the normal players. An entity whose
        // index is -1 fails this test and is spared, and one already dying is not destroyed a
        // second time.
        if (damage && !damage->IsDying() && GetEntityPlayerIndex(entity) >= kDebugPlayerSlotCount)
            doomed.PushBack(entity);
    }
    for (Entity* entity : doomed)
        entity->GetIDamage()->Destroy();
    PlayerSystem& players = galaxy->Players();
    // Goes through all players beyond the slots, since there may be more than one.
    for (int32_t index = kDebugPlayerSlotCount; index < players.GetPlayerCount(); ++index) {
        PlayerFacet* pirates = GetPlayerFacet(players.GetPlayer(index));
        if (!pirates)
            continue;
        DynamicVector<Entity*, 1> planets;
        for (Entity* planet : pirates->entities.ownedPlanets)
            planets.PushBack(planet);
        // Index -1 leaves the planet without an owner.
        for (Entity* planet : planets)
            planet->GetIPlayerOwned()->SetPlayerIndex(-1, false);
    }
}

void ChangeActivePlayerIsAIDebugMenuItem::Activate(bool)
{
    PlayerFacet* player = context.LocalPlayer();
    if (!player)
        return;
    // The two flags are flipped separately, so if they differ beforehand they still differ
    // afterwards. The message reports the first one.
    player->ai.isPlayerAIControlActive = !player->ai.isPlayerAIControlActive;
    player->ai.isUnitAIControlActive = !player->ai.isUnitAIControlActive;
    context.GetGalaxy()->Players().Setup().slots[context.LocalPlayerIndex()].aiDifficulty = kDifficulty;
    AddSystemMessage(
        FormatString(u"%s changed to %s", player->name, player->ai.isPlayerAIControlActive ? u"AI" : u"NotAI"));
}

void ChangePlayerRaceDebugMenuItem::Activate(bool)
{
    PlayerFacet* player = context.LocalPlayer();
    const EntitySystem* definitions = GetEntitySystem();
    if (!player || !definitions || definitions->playerDefNames.Count() == 0)
        return;
    const EntityDefNameDynamicVector& races = definitions->playerDefNames;
    const std::u16string_view current = player->Self().definition ? player->Self().definition->name.View() : u"";
    // Not found counts as before the first.
    int32_t next = 0;
    for (int32_t i = 0; i < races.Count(); ++i) {
        // With three races, index 2 gives (2 + 1) % 3 = 0, back to the first. If the current race
        // is not in the list, next keeps its 0.
        if (races[i].View() == current)
            next = (i + 1) % races.Count();
    }
    EntityDefName race = races[next];
    player->ChangeRace(race, true);
    AddSystemMessage(FormatString(u"Player race changed to %s", race.View()));
}

void AIGiveHappinessDebugMenuItem::Activate(bool forward)
{
    Galaxy* galaxy = context.GetGalaxy();
    const int32_t local = context.LocalPlayerIndex();
    // Also covers a missing galaxy, for which the index is -1, so dereferencing it below is sound.
    if (local < 0)
        return;
    ForEachOtherOccupiedPlayer(*galaxy, local, [&](PlayerFacet& player) {
        PlayerDiplomacyRecord& record = player.ai.diplomacy;
        // Changes what the other player feels towards the local one, not the reverse: up by kStep
        // when going forward, down by kStep otherwise.
        record.SetHappiness(local, record.GetHappiness(local) + (forward ? kStep : -kStep));
    });
    AddSystemMessage(u"Changed Happiness!");
}

void AIGiveQuestDebugMenuItem::Activate(bool)
{
    Galaxy* galaxy = context.GetGalaxy();
    const int32_t local = context.LocalPlayerIndex();
    if (local < 0)
        return;
    // The manager is a temporary built around the player for this one call.
    ForEachOtherOccupiedPlayer(*galaxy, local, [&](PlayerFacet& player) { QuestManager(player).ForceQuest(local); });
}

void AIForceSendHostileFleetArrivedTauntDebugMenuItem::Activate(bool)
{
    Entity* primary = context.PrimaryEntity();
    Galaxy* galaxy = context.GetGalaxy();
    if (!primary || !galaxy)
        return;
    // The taunt comes from the owner of the primary entity. That owner may have an index beyond
    // the slots, hence GetPlayer and not GetNormalPlayer.
    if (PlayerFacet* owner = GetPlayerFacet(galaxy->Players().GetPlayer(GetEntityPlayerIndex(primary))))
        PlayerDiplomacyAI(*owner).TrySendTaunt(TauntType::HostileFleetArrived, u"planet name param");
}

void ShowLoadScreenDebugMenuItem::Activate(bool)
{
    Game* game = context.game;
    if (!game)
        return;
    // Successive activations walk through the screen's life: the first opens it at 0, later ones
    // add kProgressStep, and the one that finds progress at 1 or more closes it. With a step of
    // 0.25, for instance, the sixth activation closes it.
    if (!shown) {
        shown = true;
        progress = 0.0f;
        game->ShowLoadingScreen(u"");
    } else if (progress >= 1.0f) {
        shown = false;
        game->CloseLoadingScreen();
    } else {
        progress += kProgressStep;
    }
}

void ResetEntityCreateCountsDebugMenuItem::Activate(bool)
{
    EntitySystem* definitions = GetEntitySystem();
    if (!definitions)
        return;
    for (const EntityManifest& entry : definitions->Manifest()) {
        // The count is kept in the shared definition, so the reset holds for all entities made
        // from it.
        if (entry.definition)
            entry.definition->createdCount = 0;
    }
}

void SpawnPirateRaidDebugMenuItem::Activate(bool)
{
    // Launches nothing itself; it zeroes the time at which the wait kept in the galaxy's raid
    // state ends.
    if (Galaxy* galaxy = context.GetGalaxy())
        galaxy->PirateRaids().finishWaitingTime = 0.0f;
}

void ChangeActivePlayerDebugMenuItem::Activate(bool)
{
    if (context.network && context.network->Server().IsStarted()) {
        AddSystemMessage(u"Sorry, can't change active player in a multiplayer game.");
        return;
    }
    Galaxy* galaxy = context.GetGalaxy();
    const int32_t start = context.LocalPlayerIndex();
    if (!galaxy || start < 0)
        return;
    PlayerSystem& players = galaxy->Players();
    // Looks for the next occupied slot after the current one, going round the end. With 10 slots,
    // a start of 8 and slot 1 the only other one occupied, it tests 9, 0 and then 1. The start
    // itself is not tested, so a lone player stays active and no message appears.
    for (int32_t step = 1; step < kDebugPlayerSlotCount; ++step) {
        const int32_t slot = (start + step) % kDebugPlayerSlotCount;
        if (!players.IsSlotOccupied(slot))
            continue;
        const PlayerFacet* from = GetPlayerFacet(players.GetNormalPlayer(start));
        const PlayerFacet* to = GetPlayerFacet(players.GetNormalPlayer(slot));
        AddSystemMessage(FormatString(u"Active Player changed from '%s' to '%s'.", from ? from->name.View() : u"",
                                      to ? to->name.View() : u""));
        players.localPlayerIndex = slot;
        return;
    }
}

void SingleStepDebugMenuItem::StepIfPaused(Game* game)
{
    if (!game)
        return;
    // The pause is kept in two places: a flag when the game is connected as a client, otherwise a
    // counter, where anything above zero means paused.
    const bool paused = game->IsClientConnected() ? game->isMultiPlayerPaused : game->localPauseCount > 0;
    // Only requests a step by raising the count, and only while paused, so that requests do not
    // pile up in a running game.
    if (paused)
        ++game->singleStepCount;
}

void SingleStepDebugMenuItem::Activate(bool)
{
    StepIfPaused(context.game);
}

void AutoSingleStepDebugMenuItem::Activate(bool forward)
{
    // The rate is the number of seconds between steps, so raising it makes stepping slower. Zero
    // or less switches it off in Update.
    stepRate += forward ? kRateStep : -kRateStep;
}

void AutoSingleStepDebugMenuItem::Update()
{
    if (!(stepRate > 0.0f))
        return;
    const float now = Timer<kRealTimeClock>::Now();
    // With a rate of 0.5 a step is requested once more than half a second has passed. The time is
    // set to now and not advanced by the rate, so a long frame leads to one step and no catching
    // up.
    if (now - lastStepTime > stepRate) {
        lastStepTime = now;
        SingleStepDebugMenuItem::StepIfPaused(context.game);
    }
}

DebugMenuText AutoSingleStepDebugMenuItem::GetText() const
{
    DebugMenuText text;
    // The * takes its width from the argument before the label, which lines the value up with
    // other items using kLabelWidth.
    FormatText(text.Buffer(), u"%-*s %.2f", BoolDebugMenuItem::kLabelWidth, u"AutoSingleStepRate", stepRate);
    return text;
}

void ChangeGameSpeedDebugMenuItem::Activate(bool forward)
{
    Galaxy* galaxy = context.GetGalaxy();
    if (!galaxy)
        return;
    int32_t& value = OptionField(galaxy->gameOptions, option);
    // Cycles through 0, 1 and 2 both ways: 2 forward gives 3 % 3 = 0, and 0 backward gives (-1 +
    // 3) % 3 = 2. A stored value outside that range is brought back into it as well.
    value = ((value + (forward ? 1 : -1)) % 3 + 3) % 3;
    AddSystemMessage(FormatString(OptionMessage(option), ValueName(option, value)));
}

std::u16string_view ChangeGameSpeedDebugMenuItem::ValueName(Option option, int32_t value)
{
    constexpr std::array<std::u16string_view, 3> speeds = {u"Slow", u"Normal", u"Fast"};
    constexpr std::array<std::u16string_view, 3> sizes = {u"Small", u"Normal", u"Large"};
    // Must precede the casts below, where a negative value would turn into a huge index.
    if (value < 0 || value > 2)
        return u"Invalid";
    // Fleet supply is a size and the other options are speeds, so the same number reads "Large"
    // for one and "Fast" for the rest.
    return option == Option::FleetSupply ? sizes[static_cast<size_t>(value)] : speeds[static_cast<size_t>(value)];
}

Color LagTimeDebugMenuItem::GetTextColor() const
{
    return OpaqueNamedColor(Milliseconds() > 0 ? NamedColor::Red : NamedColor::White);
}

void LagTimeDebugMenuItem::Activate(bool forward)
{
    // Added in 64 bits so that a large step cannot overflow before the clamp. Going back by 50
    // from 30 gives -20, which is stored as 0.
    const int64_t value = static_cast<int64_t>(Milliseconds()) + (forward ? stepMilliseconds : -stepMilliseconds);
    *milliseconds_ = static_cast<int32_t>(std::clamp<int64_t>(value, 0, kMaxMilliseconds));
}

DebugMenuText LagTimeDebugMenuItem::GetText() const
{
    DebugMenuText text;
    FormatText(text.Buffer(), u"%-*s %d (ms)", BoolDebugMenuItem::kLabelWidth, label, Milliseconds());
    return text;
}

void PlaySoundStressTestDebugMenuItem::Activate(bool)
{
    if (context.game)
        GetSoundSystem().PlayRandomSoundsTest(context.game->gameTimeTick);
}

} // namespace Tarv

namespace Tarv {

void CameraDebugMenuItem::Activate(bool)
{
    // Two objects are involved: the controller, which holds the angles and the stored position,
    // and its own camera member, which may be null and supplies the current position.
    CameraController* camera = context.camera;
    if (!camera)
        return;
    switch (action) {
    case Action::StorePosition:
        if (camera->camera)
            camera->storedPosition = camera->camera->Position();
        AddSystemMessage(u"Camera Position Stored.");
        break;
    case Action::ResetAngles:
        camera->verticalAngle = 0.0f;
        camera->horizontalAngle = 0.0f;
        AddSystemMessage(u"Camera Angles Reset.");
        break;
    case Action::Shake:
        // The zero offset puts the source of the shake at the primary entity itself.
        camera->AddShakeFromEntity(GalaxyPositionOffset(), context.PrimaryEntity(), kShakeRange, 1.0f, 0.0f);
        break;
    }
}

void ChangePlayerLookDebugMenuItem::Activate(bool forward)
{
    PlayerFacet* player = context.LocalPlayer();
    if (!player)
        return;
    const int32_t step = forward ? 1 : -1;
    switch (look) {
    case Look::Color: {
        // The colour is kept in the slot of the player setup, not in the player. Having a local
        // player already implies a galaxy and a valid slot index, so neither is tested again.
        int32_t& colour = context.GetGalaxy()->Players().Setup().slots[context.LocalPlayerIndex()].colorIndex;
        colour = (colour + 1) % PlayerSetupSlot::kColorCount;
        break;
    }
    case Look::Theme:
        player->themeRef.entryIndex += step;
        break;
    case Look::Picture:
        player->pictureRef.entryIndex += step;
        break;
    }
}

} // namespace Tarv
