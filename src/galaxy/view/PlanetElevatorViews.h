#pragma once
// The buildings that stand on the planets a view draws: one set of
// elevator visuals per owned planet, made when the planet is first drawn
// and made anew, with the meshes of the new owner's race, when the planet
// changes hands. Each frame every planet drawn from outside that the local
// player detects is given its traffic (the population's share, dealt over
// the seven kinds in turn) and its buildings and cars are drawn; a
// building that goes while the planet is watched explodes.
//
// The visuals are what is seen only: never saved, and found by planet id.

#include "media/scene/PlanetElevators.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Tarv {

class EntityMeshRenderer;
class Galaxy;

class PlanetElevatorViews {
public:
    // The shared elevator data (the game's); null draws no buildings.
    explicit PlanetElevatorViews(PlanetElevators* data) : data_(data) {}

    // After the mesh passes, for the planets of the renderer's planet pass,
    // while the setting "ShowElevators" is on.
    void Draw(EntityMeshRenderer& renderer, const Galaxy& galaxy);
    // The visuals of the planet; null before it was drawn with an owner.
    const ElevatorVisuals* Find(int32_t planetId) const;
    void Clear() { planets_.clear(); }

private:
    struct PlanetBuildings {
        int32_t owner = -1;
        std::unique_ptr<ElevatorVisuals> visuals;
    };

    ElevatorVisuals* VisualsFor(Entity& planet, int32_t owner, const Galaxy& galaxy);

    PlanetElevators* data_;
    // By planet id; only looked up, never walked for drawing.
    std::map<int32_t, PlanetBuildings> planets_;
};

} // namespace Tarv
