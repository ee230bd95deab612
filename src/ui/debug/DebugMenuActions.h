#pragma once
// The game debug menu's entries that act when activated: cheats on the
// players and the selected entities, stepping the simulation, the running
// game's speeds, lag values and a few counters. Each finds what it acts on
// through the menu's context and does nothing without it.

#include "ui/debug/DebugMenuPage.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class CameraController;
class Entity;
class Galaxy;
class Game;
struct MainViewEntityLists;
class NetworkSystem;
class PlayerFacet;
class Selection;

// The normal player slots the entries walk.
inline constexpr int32_t kDebugPlayerSlotCount = 10;

// What the menu acts on; any of it may be missing.
struct DebugMenuContext {
    Game* game = nullptr;
    // The game's galaxy when null.
    Galaxy* galaxy = nullptr;
    Selection* selection = nullptr;
    NetworkSystem* network = nullptr;
    CameraController* camera = nullptr;
    // The main view's lists of the last classification.
    const MainViewEntityLists* mainView = nullptr;

    Galaxy* GetGalaxy() const;
    // The local player (0 .. 9) and its facet; -1 and null without one.
    int32_t LocalPlayerIndex() const;
    PlayerFacet* LocalPlayer() const;
    Entity* PrimaryEntity() const;
};

// An entry that acts on what the menu's context reaches.
class ContextDebugMenuItem : public DebugMenuItem2 {
public:
    ContextDebugMenuItem(const DebugMenuContext& context, const char16_t* label)
        : DebugMenuItem2(label), context(context)
    {
    }

    const DebugMenuContext& context;
};

// Calls ApplyToPlayer for every taken player slot 0 .. 9, in order.
class AllPlayersDebugMenuItem : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
    virtual void ApplyToPlayer(bool forward, PlayerFacet& player) = 0;
};

// Calls ApplyToEntity for every selected entity, in selection order.
class AllSelectedEntitiesDebugMenuItem : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
    virtual void ApplyToEntity(bool forward, Entity& entity) = 0;
};

// The entity itself when it is a planet, else its first planet ancestor;
// null for none.
Entity* DebugPlanetOf(Entity* entity);

// Calls ApplyToPlanet with the planet of the selection's primary entity;
// "No planet selected." without one.
class PlanetDebugMenuItem : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
    virtual void ApplyToPlanet(Entity& planet) = 0;
};

class GivePlayerResourcesDebugMenuItem final : public AllPlayersDebugMenuItem {
public:
    static constexpr float kAmount = 1000.0f;
    using AllPlayersDebugMenuItem::AllPlayersDebugMenuItem;
    void ApplyToPlayer(bool forward, PlayerFacet& player) override;
};

class GivePlayerCreditsDebugMenuItem final : public AllPlayersDebugMenuItem {
public:
    using AllPlayersDebugMenuItem::AllPlayersDebugMenuItem;
    void ApplyToPlayer(bool forward, PlayerFacet& player) override;
};

class GivePlayerMaxResearchLevelsDebugMenuItem final : public AllPlayersDebugMenuItem {
public:
    using AllPlayersDebugMenuItem::AllPlayersDebugMenuItem;
    void ApplyToPlayer(bool forward, PlayerFacet& player) override;
};

class KillEntityDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

class RemoveAllBuffsDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

// A capital ship of level 8 or less rises a level and starts it.
class GiveEntityExperienceDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    static constexpr int32_t kHighestRaisedLevel = 8;
    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

// A fifth of the maximum hull as one hit without an attacker, through the
// damage facet; a planet, which has no hull, only hears of an attack.
class DamageEntityDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

// A ship with orders is stopped, put just off the first working module of
// its planet, facing as the module does, and sent drifting past the module
// and out to a point beside the planet: the physics test run.
class DoPhysicsTestBedDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    static constexpr float kPassSideways = 1500.0f;
    static constexpr float kPassAhead = 8000.0f;

    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

// A colonisable planet changes hands: an unowned one is colonised by the
// local player, the local player's own is given up, another player's is
// taken.
class ColonizePlanetDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

// Every upgrade path of a planet but Home at its last stage.
class GiveEntityMaxPlanetUpgradesDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

// Turns the entity about its up axis by the engine menu's
// "RotateObjectsAngle" in degrees.
class RotateEntityDebugMenuItem final : public AllSelectedEntitiesDebugMenuItem {
public:
    static constexpr float kRadiansPerDegree = 0.017453293f;
    using AllSelectedEntitiesDebugMenuItem::AllSelectedEntitiesDebugMenuItem;
    void ApplyToEntity(bool forward, Entity& entity) override;
};

// Every damageable entity of the pirate players (the players past the ten
// slots) dies, and their planets are left without an owner.
class KillAllPiratesDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// The local player's player and unit AI switched over together, at
// difficulty 2.
class ChangeActivePlayerIsAIDebugMenuItem final : public ContextDebugMenuItem {
public:
    static constexpr int32_t kDifficulty = 2;
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// The local player becomes the next race of the player definitions
// (wrapping; an unknown race gives the first), with the new race's
// research.
class ChangePlayerRaceDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// Every other taken slot's happiness with the local player, up or down by
// 0.1 within 0 .. 1.
class AIGiveHappinessDebugMenuItem final : public ContextDebugMenuItem {
public:
    static constexpr float kStep = 0.1f;
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// Every other taken slot drops the quest it holds for the local player and
// gives it a new one.
class AIGiveQuestDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// The owner of the primary entity tries its "hostile fleet arrived" taunt.
class AIForceSendHostileFleetArrivedTauntDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// Steps the game's loading screen: shown, then a quarter more progress
// each time, then finished once full.
class ShowLoadScreenDebugMenuItem final : public ContextDebugMenuItem {
public:
    static constexpr float kProgressStep = 0.25f;
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;

    // The screen as this entry left it.
    bool shown = false;
    float progress = 0.0f;
};

// Every entity definition's creation count back to 0.
class ResetEntityCreateCountsDebugMenuItem final : public DebugMenuItem2 {
public:
    using DebugMenuItem2::DebugMenuItem2;
    void Activate(bool forward) override;
};

class SpawnPirateRaidDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// The next taken slot after the local player becomes the local player;
// refused while this machine hosts a network game.
class ChangeActivePlayerDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

// One more single step while the game is paused.
class SingleStepDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
    // The step itself, shared with the automatic stepper.
    static void StepIfPaused(Game* game);
};

// Steps the paused game every stepRate seconds of real time while its page
// is shown; the activation changes the rate by 0.01.
class AutoSingleStepDebugMenuItem final : public DebugMenuItem2 {
public:
    static constexpr float kRateStep = 0.01f;

    explicit AutoSingleStepDebugMenuItem(const DebugMenuContext& context) : context(context) {}
    void Activate(bool forward) override;
    void Update() override;
    DebugMenuText GetText() const override;

    const DebugMenuContext& context;
    float stepRate = 0.0f;
    float lastStepTime = 0.0f;
};

// Steps one of the running game's speeds through 0 .. 2 and says so.
class ChangeGameSpeedDebugMenuItem final : public ContextDebugMenuItem {
public:
    enum class Option : int32_t { Build, Culture, Income, Research, ShipPhysics, FleetSupply };

    ChangeGameSpeedDebugMenuItem(const DebugMenuContext& context, const char16_t* label, Option option)
        : ContextDebugMenuItem(context, label), option(option)
    {
    }
    void Activate(bool forward) override;
    // "Slow", "Normal", "Fast" ("Small", "Normal", "Large" for the fleet
    // supply); "Invalid" for anything else.
    static std::u16string_view ValueName(Option option, int32_t value);

    Option option;
};

// A lag in milliseconds, stepped by stepMilliseconds within 0 .. 100000;
// the value is its own or the lag of a system it is bound to.
class LagTimeDebugMenuItem final : public DebugMenuItem2 {
public:
    static constexpr int32_t kMaxMilliseconds = 100000;

    LagTimeDebugMenuItem(const char16_t* label, int32_t stepMilliseconds)
        : label(label), stepMilliseconds(stepMilliseconds)
    {
    }
    Color GetTextColor() const override;
    void Activate(bool forward) override;
    DebugMenuText GetText() const override;

    void Bind(int32_t& target) { milliseconds_ = &target; }
    int32_t Milliseconds() const { return *milliseconds_; }

    const char16_t* label;
    int32_t stepMilliseconds;

private:
    int32_t own_ = 0;
    int32_t* milliseconds_ = &own_;
};

// A value the escape menu reads, stepped by one.
class ForceEscapeMenuNetworkStatusActionDebugMenuItem final : public DebugMenuItem2 {
public:
    using DebugMenuItem2::DebugMenuItem2;
    void Activate(bool forward) override { forcedAction += forward ? 1 : -1; }

    int32_t forcedAction = 0;
};

// The camera controller's actions: store its position, put its two angles
// back to 0, shake it from the primary entity.
class CameraDebugMenuItem final : public ContextDebugMenuItem {
public:
    enum class Action : int32_t { StorePosition, ResetAngles, Shake };
    static constexpr float kShakeRange = 40000.0f;

    CameraDebugMenuItem(const DebugMenuContext& context, const char16_t* label, Action action)
        : ContextDebugMenuItem(context, label), action(action)
    {
    }
    void Activate(bool forward) override;

    Action action;
};

// The theme or the picture index of the local player's slot, stepped by
// one (the reference takes it modulo its group's count when used); the
// colour index steps forward modulo 10.
class ChangePlayerLookDebugMenuItem final : public ContextDebugMenuItem {
public:
    enum class Look : int32_t { Color, Theme, Picture };

    ChangePlayerLookDebugMenuItem(const DebugMenuContext& context, const char16_t* label, Look look)
        : ContextDebugMenuItem(context, label), look(look)
    {
    }
    void Activate(bool forward) override;

    Look look;
};

class PlaySoundStressTestDebugMenuItem final : public ContextDebugMenuItem {
public:
    using ContextDebugMenuItem::ContextDebugMenuItem;
    void Activate(bool forward) override;
};

} // namespace Tarv
