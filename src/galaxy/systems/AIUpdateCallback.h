#pragma once
// What the AI update system asks of the computer players (src/ai), one
// entity at a time: a planet's forces react, a player's AI takes a step, a
// normal player considers alliance offers. The computer players install
// their answers; without them nothing happens.

#include "foundation/InstalledCallback.h"

namespace Tarv {

class Entity;

class AIUpdateCallback {
public:
    virtual ~AIUpdateCallback() = default;
    virtual void UpdatePlanet(Entity& /*planet*/) {}
    virtual void UpdatePlayer(Entity& /*player*/) {}
    virtual void UpdateAllianceOffers(Entity& /*player*/) {}
};

using InstalledAIUpdate = InstalledCallback<AIUpdateCallback>;

} // namespace Tarv
