#pragma once
// The facet through which a fleet, an orbit body or the hyperspace node
// shows its pip clouds.

namespace Tarv {

class Entity;
class PipCloudContainer;

class IPipCloudContainer {
public:
    virtual ~IPipCloudContainer() = default;

    virtual PipCloudContainer& GetPipCloudContainer() = 0;
};

// Null for a null entity or one without the facet.
PipCloudContainer* GetEntityPipCloudContainer(Entity* entity);

} // namespace Tarv
