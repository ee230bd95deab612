#pragma once
// The scuttle facet of what a player may scuttle: capital ships, frigates,
// star bases, planet modules, space mines, squads and planets. Scuttling is
// a countdown on game time that the owner can cancel; when it runs out the
// entity is destroyed or removed and its owner gets part of its price back
// (a planet is abandoned instead). The entity class answers the name the
// messages give it, its base time, and, where it has them, its price and
// how much of it is built.
//
// The header stays light so that every facet family may ask whether an
// entity is scuttling; the workings live with the production facets
// (facets/production/IScuttle.cpp).

#include "facets/FacetState.h"
#include "facets/Price.h"
#include "foundation/Timer.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

struct ScuttleTimeInfo {
    float baseTime = 0.0f;
    float timeMultiplier = 1.0f;
    float totalTime = 0.0f;
};

class IScuttle : public ArchivedFacetState<IScuttle> {
public:
    // The timer starts with the entity.
    explicit IScuttle(Entity& owner);
    IScuttle(const IScuttle&) = delete;
    IScuttle& operator=(const IScuttle&) = delete;
    virtual ~IScuttle() = default;

    // --- The entity class's answers ---
    virtual std::u16string_view GetScuttleName() const = 0;
    // Seconds before research.
    virtual float GetScuttleDuration() const = 0;
    // The price a refund is worked out from; none by default (squads and
    // planets).
    virtual Price GetScuttleBasePrice() const { return Price(); }
    // How much of the entity is built; all of it unless it is built over
    // time.
    virtual float GetConstructionFraction() const { return 1.0f; }

    bool IsScuttling() const { return isScuttling; }
    // Starts the countdown, or cancels it, with a message to the local
    // owner; nothing while the buffs forbid it or the owner is dying.
    void ToggleScuttle();
    // The base time scaled by the owner's "ScuttleRateAdjustment".
    ScuttleTimeInfo GetScuttleTimeInfo() const;
    // Never negative.
    float GetRemainingTime() const;
    // 0 as the countdown starts, 1 as it runs out; 1 for a total of none.
    float GetProgress() const;
    // Finishes the job once the countdown has run out.
    void Update();
    // What the owner would get back now; none for an entity without hull,
    // owner, or with a timed death on its way.
    Price GetScuttleRefund() const;

    bool isScuttling = false;
    GameTimer timer;

private:
    friend ArchivedFacetState<IScuttle>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields(u"IsScuttled", isScuttling);
        fields(u"ScuttleTimer", timer);
    }

    // Messages go to the owner when it is this machine's player and the
    // countdown takes any time.
    bool TellsOwner(float totalTime) const;
    // The started or stopped message, as the flag now stands.
    void PostToggled(float totalTime) const;

    Entity& owner_;
};

// Whether the entity has a scuttle facet whose countdown runs; false for
// null.
bool IsEntityScuttling(const Entity* entity);

} // namespace Tarv
