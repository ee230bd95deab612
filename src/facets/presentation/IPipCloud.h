#pragma once
// A pip cloud: the icons that stand for a group of entities.

#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class IPipCloud {
public:
    virtual ~IPipCloud() = default;

    virtual PipCloudType GetPipCloudType() const = 0;
};

} // namespace Tarv
