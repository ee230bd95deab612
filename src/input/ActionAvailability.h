#pragma once
// Whether a user-input action (identifiers 17 to 312) is available for the
// current selection (its button exists on the shown action-grid page, its
// key may do anything) and whether it is enabled now (it can be paid for,
// no limit is reached, the game is not a playback). Both are answered from
// the selection, the galaxy's entities and the local player; commands sent
// but not yet carried out are not counted here.
//
// Pages of the action grid: 0 the main page, 1 squadrons, 2 a capital
// ship's internals, 3 tactics, 4 capital-ship building, 5 and 6 the two
// frigate pages, 7 and 8 the two module pages, 9 planet upgrades, 10 star
// base upgrades.

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;
class EntityGalaxyCallback;
class IPlayerDef;
class PlayerFacet;
class Selection;

// The race's type in the slot of a build or cancel action (capital ships
// 126-145, frigates 146-165 from the frigate page shown, modules 166-205);
// null for none.
const EntityDefName* GetBuildTypeForAction(const IPlayerDef& race, int32_t id, int32_t gridPage);

// A module of the type still under construction and not being scuttled.
bool IsCancellableModule(const Entity& module, const EntityDefName& type);

class ActionAvailability {
public:
    static constexpr int32_t kPageCount = 11;

    ActionAvailability(const Selection& selection, const EntityGalaxyCallback& galaxy)
        : selection_(selection), galaxy_(galaxy)
    {
    }

    // With the page test, an action of a grid page only while that page is
    // shown. False outside 17 to 312.
    bool IsUserInputActionAvailable(int32_t id, bool pageTest) const;
    // With report, the failing status checks post their messages. False
    // outside 17 to 312.
    bool IsUserInputActionEnabled(int32_t id, bool report) const;
    bool IsActionGridPageValid(int32_t page) const;
    // The page to show once the selection changed: the main page when the
    // one shown is no longer valid, the squadron page when the primary
    // stands as a squad holder for a planet module (a hangar).
    int32_t PageAfterSelectionChange() const;

    // The action grid's page shown.
    int32_t page = 0;
    // The game client is connected to a server (game speed is the host's).
    bool connectedToServer = false;
    // The game is a recording played back.
    bool playback = false;

private:
    Entity* Resolve(int32_t kind) const;
    bool AnyCollected(int32_t kind) const;
    bool OnPage(int32_t wanted, bool pageTest) const { return !pageTest || page == wanted; }
    bool IsAbilityAvailable(int32_t index) const;
    bool HasSquadTypeInSlot(int32_t slot) const;
    bool IsLaunchOrDockAllAvailable(int32_t squadType, bool launch) const;
    bool IsSelectedSquadsActionAvailable(bool dock) const;
    bool IsAllyPingAvailable() const;
    bool IsRallyAvailable() const;
    bool IsAnyInFleet() const;
    // The race's type of the build action's slot; null for none.
    const EntityDefName* BuildTypeOf(int32_t id, bool pageTest) const;
    bool IsBuildEnabled(int32_t id, bool report) const;
    bool IsModuleBuildEnabled(int32_t id, bool report) const;
    bool IsPlanetUpgradeEnabled(int32_t id, bool report) const;
    bool IsStarBaseUpgradeEnabled(int32_t id, bool report) const;
    bool IsEnabledWhilePlaying(int32_t id, bool report) const;

    const PlayerFacet* LocalPlayer() const;

    const Selection& selection_;
    const EntityGalaxyCallback& galaxy_;
};

} // namespace Tarv
