/*
 * Counts down the scuttling of one entity and ends it. ToggleScuttle starts or cancels the
 * countdown, Update polls it and, once no time remains, refunds and destroys the entity, gives up
 * a planet or queues the entity for removal. The length is worked out anew at each question from
 * the base duration and the owner's research, so a modifier gained midway changes a running
 * countdown.
 */
#include "facets/IScuttle.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/BuffCombatQueries.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/ResearchEnums.h"
#include "facets/combat/IDamage.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "foundation/CheckSum.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

IPlayer* PlayerOf(const Entity& entity)
{
    Entity* player = GetEntityPlayer(entity);
    return player ? player->GetIPlayer() : nullptr;
}

} // namespace

IScuttle::IScuttle(Entity& owner) : owner_(owner)
{
    timer.Start();
}

ScuttleTimeInfo IScuttle::GetScuttleTimeInfo() const
{
    ScuttleTimeInfo info;
    info.baseTime = GetScuttleDuration();
    if (const IPlayer* player = PlayerOf(owner_)) {
        const float factor =
            ModifierToMultiplier(player->GetResearchFloatModifier(ResearchFloatModifier::ScuttleRateAdjustment));
        // A rate turns into a time by its reciprocal: a factor of 1.25 gives a multiplier of 0.8,
        // so 60 seconds become 48. A factor of zero or less has no usable reciprocal and leaves
        // the multiplier at its initial value.
        if (factor > 0.0f)
            info.timeMultiplier = 1.0f / factor;
    }
    info.totalTime = info.baseTime * info.timeMultiplier;
    return info;
}

float IScuttle::GetRemainingTime() const
{
    // "Instant Build Times" leaves nothing to count down.
    const float total = GetDebugBuildSwitches().instantBuildTimes ? 0.0f : GetScuttleTimeInfo().totalTime;
    const float remaining = total - timer.GetElapsedSeconds();
    return remaining > 0.0f ? remaining : 0.0f;
}

// The total here ignores the instant build switch while GetRemainingTime obeys it, so with the
// switch on the remaining time is 0 and the progress is 1.
float IScuttle::GetProgress() const
{
    const float total = GetScuttleTimeInfo().totalTime;
    // A countdown of no time is done as soon as it starts.
    return total > 0.0f ? 1.0f - GetRemainingTime() / total : 1.0f;
}

bool IScuttle::TellsOwner(float totalTime) const
{
    const IPlayer* player = PlayerOf(owner_);
    return player && player->IsLocalPlayer() && totalTime > 0.0f;
}

void IScuttle::PostToggled(float totalTime) const
{
    // A planet has its own messages.
    const bool planet = owner_.GetIPlanet() != nullptr;
    if (isScuttling) {
        // Whole seconds, ties to even.
        const int32_t seconds = static_cast<int32_t>(std::nearbyint(totalTime));
        PostGameEvent(GameEvent::ConstructWithFocusEntity(
            planet ? GameEventType::ScuttlePlanetStarted : GameEventType::ScuttleShipStarted,
            FormatGameMessage(planet ? u"IDS_GAMEMESSAGE_SCUTTLEPLANETSTARTED" : u"IDS_GAMEMESSAGE_SCUTTLESHIPSTARTED",
                              GetScuttleName(), seconds)
                .View(),
            &owner_));
        return;
    }
    PostGameEvent(GameEvent::ConstructWithFocusEntity(
        planet ? GameEventType::ScuttlePlanetStopped : GameEventType::ScuttleShipStopped,
        FormatGameMessage(planet ? u"IDS_GAMEMESSAGE_SCUTTLEPLANETSTOPPED" : u"IDS_GAMEMESSAGE_SCUTTLESHIPSTOPPED",
                          GetScuttleName())
            .View(),
        &owner_));
}

void IScuttle::ToggleScuttle()
{
    const float total = GetScuttleTimeInfo().totalTime;
    // A refused toggle changes nothing and posts no message; it refuses a cancel just as it does a
    // start.
    const IDamage* damage = owner_.GetIDamage();
    if (HasBuffFlag(owner_, BuffEntityBoolModifierType::CannotBeScuttled) || (damage && damage->IsDying()))
        return;
    // A later start counts from the start; a cancel keeps the start time.
    isScuttling = !isScuttling;
    if (isScuttling)
        timer.Start();
    if (TellsOwner(total))
        PostToggled(total);
}

void IScuttle::Update()
{
    if (!isScuttling || GetRemainingTime() > 0.0f)
        return;
    // Cleared before any of the endings below, so the next Update returns at once and no ending
    // runs twice.
    isScuttling = false;
    if (IDamage* damage = owner_.GetIDamage()) {
        // A ship that died meanwhile is worth nothing back.
        if (damage->IsDying())
            return;
        // The fraction is read and the refund paid before DestroyBy, while the entity still stands
        // with its owner. The same fraction scales the refund and decides whether there is an
        // explosion.
        const float built = GetConstructionFraction();
        if (IPlayer* player = PlayerOf(owner_))
            player->RefundPrice(&owner_, GetScuttleBasePrice(), built);
        // What was never begun leaves quietly; the rest blows up.
        damage->DestroyBy(nullptr, built != 0.0f);
        return;
    }
    // A planet is not removed: it loses its owner, index -1, and stays in the galaxy.
    if (owner_.GetIPlanet()) {
        if (IPlayerOwned* owned = owner_.GetIPlayerOwned())
            owned->SetPlayerIndex(-1, false);
        return;
    }
    if (owner_.galaxy)
        owner_.galaxy->QueueEntityRemoval(&owner_);
}

// Tells what a scuttle would give back without paying it. The Price is a default one when there is
// no damage facet or no owning player, or when an expiry time other than -1 is set.
Price IScuttle::GetScuttleRefund() const
{
    const IDamage* damage = owner_.GetIDamage();
    const IPlayer* player = PlayerOf(owner_);
    if (!damage || damage->expiryTime != -1.0f || !player)
        return Price();
    return player->GetRefundPrice(&owner_, GetScuttleBasePrice(), GetConstructionFraction());
}

bool IsEntityScuttling(const Entity* entity)
{
    const IScuttle* scuttle = entity ? entity->GetIScuttle() : nullptr;
    return scuttle && scuttle->IsScuttling();
}

} // namespace Tarv
