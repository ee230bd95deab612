#pragma once
// The facet through which a fleet, an orbit body or the hyperspace node
// shows its pip clouds.

namespace Tarv {

class PipCloudContainer;

class IPipCloudContainer {
public:
    virtual ~IPipCloudContainer() = default;

    virtual PipCloudContainer& GetPipCloudContainer() = 0;
};

} // namespace Tarv
