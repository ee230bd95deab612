#pragma once
// Once per frame and view, the main view sorts the galaxy's entities into
// the sets the rest of the frame works from: the meshes (potentials whose
// sphere lies in the frustum), the near planets (potentials that are orbit
// bodies, in the frustum or not), the icons (entities drawn as main-view
// icons, farthest first) and the fleets (fleets whose leader is a mesh or
// an icon, each once). On the way every potential's render record of the
// view is brought up to date: distance, interpolated render basis, stamps
// and screen projection.
//
// It reads the simulation and never writes it.

#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {

class Entity;
class Galaxy;
class MainViewCamera;
class MainViewIconList;

struct MainViewEntityLists {
    explicit MainViewEntityLists(int32_t index = 0) : cameraIndex(index) {}

    // Emptied by the end of the frame.
    void Clear();

    int32_t cameraIndex;
    // Raised before each classification; records stamped with it are
    // current.
    int32_t frameCounter = 0;
    EntityList meshes;
    EntityList nearPlanets;
    EntityList icons;
    EntityList fleets;
    // The planet icons taken into their stars' system icons: listed among
    // the icons, never queued on their own.
    EntityList systemPlanets;
    // The potentials of the last classification.
    int32_t potentialCount = 0;
};

// The modifier and the debug switches the classification reads.
struct MainViewSwitches {
    bool forceStarMeshes = false;
    bool forcePlanetMeshes = false;
    bool forceOtherMeshes = false;
    // A front-end screen is current or requested.
    bool frontEnd = false;
};

void ClassifyMainView(const Galaxy& galaxy, MainViewEntityLists& lists, const MainViewCamera& camera,
                      const MainViewSwitches& switches = {});
bool IsMainViewPotential(Entity& entity, int32_t cameraIndex, const MainViewSwitches& switches = {});
bool ShouldShowMainViewIcon(Entity& entity, int32_t cameraIndex);
// Seen from within ten times its visibility distance this frame, a star
// shows its system as one icon.
bool IsStarVisibleInView(const Entity& star, const MainViewEntityLists& lists);

// Fills the view's icon list from the classified icons: each icon's fade
// steps, and every icon projected on screen this frame queues itself,
// except the planets folded into their stars' system icons.
void CollectMainViewIcons(MainViewIconList& list, const MainViewEntityLists& lists);

// "# Potentials: %d", "# Meshs: %d", "# NearPlanets: %d", "# Icons: %d",
// "# Fleets: %d".
std::vector<std::u16string> PrintMainViewCounts(const MainViewEntityLists& lists);

} // namespace Tarv
