#pragma once
// How the forces at a planet react without any player's planning: the
// factions beyond the ten players guard unowned planets against colony
// ships and bomb owned ones with their siege frigates, and the owner's
// defences and ships turn on enemy siege ships, committing more of the
// fleet the more the planet is damaged. It acts for every player, human
// or computer, one planet at a time, and keeps nothing of its own.

#include <cstdint>

namespace Tarv {

class Entity;

class PlanetAI {
public:
    explicit PlanetAI(Entity& planet) : planet_(planet) {}

    void Update();

private:
    void GuardFor(int32_t factionIndex);
    void DefendAgainstSiege(int32_t ownerIndex);

    Entity& planet_;
};

} // namespace Tarv
