#pragma once
// The game debug menu's spawning pages. "Spawn Entity", made when opened,
// lists one page per player choice (the active player, a random player,
// each taken slot); each lists the capital-ship and frigate race pages,
// the planet bonuses, a cannon shell and the debris. The race pages and
// their ship pages are made with their player page, which the root page
// makes anew at each opening.

#include "entity/model/EntityDefName.h"
#include "ui/debug/DebugMenuActions.h"
#include "ui/debug/DebugMenuDynamicPages.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {

// Whom a spawned thing is for.
struct DebugSpawnPlayerChoice {
    enum class Kind : int32_t { Slot = 0, Random = 1, Active = 2 };

    Kind kind = Kind::Active;
    // The slot for Kind::Slot; -1 otherwise.
    int32_t index = -1;

    // The slot's player name, "Random Player" or "Active Player".
    DebugMenuText Text(const DebugMenuContext& context) const;
    // The player index: the slot, a draw of 0 .. 9 from the presentation
    // stream, or the local player; -1 for none.
    int32_t Resolve(const DebugMenuContext& context) const;
};

class SpawnEntityRootPage final : public DynamicDebugMenuPage {
public:
    SpawnEntityRootPage(DebugMenu2& menu, const DebugMenuContext& context, const char16_t* label)
        : DynamicDebugMenuPage(menu, label), context(context)
    {
    }

    const DebugMenuContext& context;

protected:
    void Build() override;
};

// One spawned ship of the definition for the choice's player, built by
// the ship builder of the primary entity's orbit body.
class SpawnShipDebugMenuItem final : public ContextDebugMenuItem {
public:
    SpawnShipDebugMenuItem(const DebugMenuContext& context, DebugSpawnPlayerChoice choice, int32_t shipKind,
                           const EntityDefName& shipName);
    void Activate(bool forward) override;

    DebugSpawnPlayerChoice choice;
    // 0 a capital ship, 1 a frigate.
    int32_t shipKind;
    EntityDefName shipName;
    DebugMenuText shipText;
};

// The race's capital ships or frigates.
class SpawnShipSelectShipDefNamePage final : public DebugMenuPage {
public:
    SpawnShipSelectShipDefNamePage(DebugMenu2& menu, const DebugMenuContext& context, DebugSpawnPlayerChoice choice,
                                   int32_t shipKind, const EntityDefName& raceName);
    DebugMenuText GetText() const override;
    DebugMenuText GetTitle() const override;

    const DebugMenuContext& context;
    DebugSpawnPlayerChoice choice;
    int32_t shipKind;
    EntityDefName raceName;

private:
    std::vector<std::unique_ptr<SpawnShipDebugMenuItem>> ships_;
};

// One ship page per race: the selectable races, then the others.
class SpawnShipSelectPlayerRacePage final : public DebugMenuPage {
public:
    SpawnShipSelectPlayerRacePage(DebugMenu2& menu, const DebugMenuContext& context, DebugSpawnPlayerChoice choice,
                                  int32_t shipKind);
    DebugMenuText GetText() const override;
    DebugMenuText GetTitle() const override;

    const DebugMenuContext& context;
    DebugSpawnPlayerChoice choice;
    int32_t shipKind;

private:
    std::vector<std::unique_ptr<SpawnShipSelectShipDefNamePage>> races_;
};

// A bonus of the definition added to the selected planet.
class SpawnPlanetBonusItem final : public ContextDebugMenuItem {
public:
    SpawnPlanetBonusItem(const DebugMenuContext& context, const EntityDefName& bonusName);
    void Activate(bool forward) override;

    EntityDefName bonusName;
    DebugMenuText bonusText;
};

// One entry per planet-bonus definition.
class SpawnPlanetBonusPage final : public DebugMenuPage {
public:
    SpawnPlanetBonusPage(DebugMenu2& menu, const DebugMenuContext& context);

private:
    std::vector<std::unique_ptr<SpawnPlanetBonusItem>> bonuses_;
};

// A cannon shell from the first selected entity's planet at the second's.
class SpawnCannonShellDebugMenuItem final : public ContextDebugMenuItem {
public:
    explicit SpawnCannonShellDebugMenuItem(const DebugMenuContext& context)
        : ContextDebugMenuItem(context, u"Cannon Shell")
    {
    }
    void Activate(bool forward) override;
};

// One piece of every debris mesh the definitions name, at the primary
// entity: each race's large and small pieces, then the own pieces of the
// races' capital ships and frigates, then of the star bases.
class SpawnAllDebrisDebugMenuItem final : public ContextDebugMenuItem {
public:
    explicit SpawnAllDebrisDebugMenuItem(const DebugMenuContext& context)
        : ContextDebugMenuItem(context, u"Spawn All Debris")
    {
    }
    void Activate(bool forward) override;
};

class SpawnEntitySelectEntityTypePage final : public DebugMenuPage {
public:
    SpawnEntitySelectEntityTypePage(DebugMenu2& menu, const DebugMenuContext& context, DebugSpawnPlayerChoice choice);
    Color GetTextColor() const override;
    DebugMenuText GetText() const override;
    DebugMenuText GetTitle() const override;

    const DebugMenuContext& context;
    DebugSpawnPlayerChoice choice;
    SpawnShipSelectPlayerRacePage capitalShips;
    SpawnShipSelectPlayerRacePage frigates;
    SpawnPlanetBonusPage planetBonuses;
    SpawnCannonShellDebugMenuItem cannonShell;
    SpawnAllDebrisDebugMenuItem allDebris;
};

} // namespace Tarv
