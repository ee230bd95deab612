#pragma once
// The galaxy's physics and collision passes: every ship's physics steps
// over the pass's time step, capital ships, frigates, star bases and space
// mines in one pass and the small craft (fighters, entry vehicles) in
// another; then around each planet and each star the collision bubbles are
// built, the shapes refreshed, overlapping pairs pushed apart and, on the
// full pass, detours planned. It keeps no state.

namespace Tarv {

class GalaxySystemHost;

class DynamicsSystem {
public:
    explicit DynamicsSystem(GalaxySystemHost& galaxy) : galaxy_(galaxy) {}
    DynamicsSystem(const DynamicsSystem&) = delete;
    DynamicsSystem& operator=(const DynamicsSystem&) = delete;

    void UpdateShipPhysics(float dt);
    void UpdateSmallCraftPhysics(float dt);
    // With fullRebuild, the look-ahead too.
    void UpdateCollisions(bool fullRebuild);

private:
    GalaxySystemHost& galaxy_;
};

} // namespace Tarv
