#pragma once
// Pirate raids. While pirates are active in the game and the pirate raider
// player holds a planet, the galaxy keeps one normal player as the next
// target (the one with the largest bounty on its head: only a strictly
// larger bounty takes over, and equal ones are drawn between), warns the
// local view when the wait runs out, and after a drawn delay sends a fleet
// from the pirate planet with the cheapest route to one of the target's
// planets, sized and composed by the raid's strength: the planets, cargo
// ships and bounties of the normal players. The pirate raider's mission
// management leads the fleet (MissionPlannerCallback::CreateRaidMission).
//
// The timing, strength and fleets are the gameplay constants'
// (facets/constants/PirateRaidDef.h). The galaxy runs Update every 100
// frames, starts the first wait when a game starts, and saves the state
// with the galaxy. Saved state is outside data: a state other than 0 to 2
// reads as none (-1, as a missing one), a time that is no finite number as
// 0 (the wait is over), a target that names no player as none, and only
// raid missions stay on the list, each once.

#include "archive/Archivable.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class Entity;
class Galaxy;
class PirateRaidDef;
enum class GameEventType : int32_t;

class PirateRaidSystem final : public Archivable {
public:
    enum State : int32_t { kNone = -1, kIdle = 0, kWaitingToWarn = 1, kWarned = 2 };

    PirateRaidSystem(Galaxy& galaxy, const PirateRaidDef& definition);

    // A new game: the first wait, as long as "firstWarningTime", no target.
    void Start();
    // Every 100 frames.
    void Update();
    // The target passes to a valid player with strictly more bounty on it
    // than on the current target (ties drawn); nothing while idle. The
    // bounty code calls it whenever a bounty changes.
    void ChooseTarget();

    // The planets, the cargo ships and the bounties of the normal players,
    // per player still in the game, scaled down to a sum of 1 when above.
    Vector3 ComputeStrength() const;
    // The last threshold the sum of the strength reaches, from 0 to 4.
    int32_t GetStrengthTier(const Vector3& strength) const;
    // The HUD's raid timer: the wait to the next warning, 0 unless waiting.
    float GetTimeToNextWarning() const;
    // Whether a raid under way targets the player.
    bool IsPlayerRaided(int32_t playerIndex) const;

    // The waiting times, the state, the target's id and the missions' ids,
    // from the list.
    int32_t ComputeChecksum() const;
    // "CurrentRaidCount : %d".
    void DebugPrintRaidCount(DebugTextRender::StringList& lines) const;

    // An entity that leaves is no longer the target or a raid under way.
    void OnEntityRemoved(const Entity& entity);
    // The state, both times, the target and the missions, by id.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // After the references of a load are resolved.
    void FinishLoad();

    int32_t state = kIdle;
    float finishWaitingTime = 0.0f;
    float totalWaitingTime = 0.0f;
    Entity* currentTargetPlayer = nullptr;
    EntityList currentRaidMissions;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    void KeepSavedValuesSound();

    // Not out of the game and, for a normal player, in a played slot.
    bool IsValidTarget(const Entity& player) const;
    Entity* ActivePirates() const;
    void Warn(const Entity& pirates);
    void Launch(Entity& pirates);
    // Posts the event of the type with the title and the detail text for
    // the target (its own when it is the local player, else naming it).
    void PostRaidEvent(GameEventType type, std::u16string_view title, std::u16string_view localDetails,
                       std::u16string_view otherDetails) const;
    // The pirate planet from which the planet costs the least to reach;
    // null when none reaches it.
    Entity* FindRaidBase(Entity& pirates, Entity& planet) const;
    // The fleet made at the base and sent at the planet.
    void SendFleet(Entity& pirates, Entity& planet, Entity& base);

    Galaxy& galaxy_;
    const PirateRaidDef& definition_;
};

} // namespace Tarv
