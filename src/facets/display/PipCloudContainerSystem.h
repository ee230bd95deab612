#pragma once
// The galaxy's keeper of pip clouds: after each run of the sensors it
// refills the clouds of every orbit body (a star's planets, and at the
// bodies the local player's sensors found, the rest of their children)
// and of the hyperspace node (the ships between orbit bodies the sensors
// found), and it owns the hyperspace node. Fleets keep their own clouds
// as members come and go. It draws nothing.

#include "archive/Archivable.h"
#include "facets/display/PipCloudContainer.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;
class EntityDefName;
class EntityGalaxyCallback;

class PipCloudContainerSystem : public Archivable {
public:
    explicit PipCloudContainerSystem(EntityGalaxyCallback& galaxy) : galaxy_(galaxy) {}
    PipCloudContainerSystem(const PipCloudContainerSystem&) = delete;
    PipCloudContainerSystem& operator=(const PipCloudContainerSystem&) = delete;
    virtual ~PipCloudContainerSystem() = default;

    // "hyperspaceNode", resolved after a load.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // Once: the node of the definition with its four clouds, owned by no
    // one, taken into the galaxy at once.
    void CreateHyperspaceNode(EntityDefName& nodeName, PipCloudContainer::DefinitionNames& cloudNames);
    void Update();
    // The entity leaves the clouds of every orbit body and of the node.
    void OnEntityRemoved(Entity* entity);

    Entity* GetHyperspaceNode() const { return hyperspaceNode_; }
    // The galaxy lets the node go as it empties.
    void ForgetHyperspaceNode() { hyperspaceNode_ = nullptr; }

private:
    void RefillOrbitBodies(int32_t localPlayerIndex);
    void RefillHyperspaceNode(int32_t localPlayerIndex);

    EntityGalaxyCallback& galaxy_;
    Entity* hyperspaceNode_ = nullptr;
};

} // namespace Tarv
