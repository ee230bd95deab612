#pragma once
// A ping marks an entity for a few seconds of real time and tells the
// local player who pinged what, in words that give away no more than the
// local player knows of the target. Interface state: the ping time is
// neither saved nor summed.

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

// What a ping asks of the layers that know what the local player's
// sensors see, the names shown and the effects.
class PingCallback {
public:
    // Whether one of the local player's detections covers the entity now.
    virtual bool IsDetectedByLocalPlayer(const Entity& entity) const = 0;
    // The player's name; empty for an index with no player.
    virtual std::u16string_view GetPlayerName(int32_t playerIndex) const = 0;
    // The name the interface shows for the entity.
    virtual std::u16string_view GetDisplayName(const Entity& entity) const = 0;
    // The gameplay constants' ping effect, attached to the target at its
    // first buff attach point (its origin without one), scale 1.
    virtual void PlayPingEffect(Entity& target) = 0;

protected:
    ~PingCallback() = default;
};

class IPing {
public:
    IPing() = default;
    IPing(const IPing&) = delete;
    IPing& operator=(const IPing&) = delete;
    virtual ~IPing() = default;

    // Marks the entity now. When reporting a ping of another player than
    // the local one, posts the "Ping" event; plays the effect on a target
    // in a galaxy and not queued for removal. The entity is the one that
    // owns this facet.
    void Ping(Entity& target, int32_t pingingPlayerIndex, bool report, PingCallback& callback);
    // While less than the gameplay constant "pingTime" seconds have passed
    // since a ping.
    bool IsPingActive() const;

    // Seconds of real time since start-up; -1 before any ping.
    float pingTime = -1.0f;
};

} // namespace Tarv
