#pragma once
// A pip cloud: the icons that stand for a group of entities at an orbit
// body (its planets, its modules, friendly or enemy ships) in the empire
// window and the main view. The containers of fleets, planets and stars
// keep them.

#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;

class IPipCloud {
public:
    IPipCloud() = default;
    IPipCloud(const IPipCloud&) = delete;
    IPipCloud& operator=(const IPipCloud&) = delete;
    virtual ~IPipCloud() = default;

    virtual PipCloudType GetPipCloudType() const = 0;

    // The orbit body, a reference resolved after a load.
    void ReadState(Archive& archive);
    void WriteState(Archive& archive);
    // The cloud's own id, its orbit body's (0 for none) and the ids of the
    // entities it stands for.
    int32_t ComputeCheckSum(int32_t ownId) const;

    Entity* orbitBody = nullptr;
    EntityList entities;
};

} // namespace Tarv
