#pragma once
// A pip cloud: the icons that stand for a group of entities at an orbit
// body (its planets, its modules, friendly or enemy ships) in the empire
// window and the main view. The containers of fleets, planets and stars
// keep them.

#include "entity/model/DefinitionEnums.h"
#include "facets/FacetState.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IPipCloudDef;

class IPipCloud : public ArchivedFacetState<IPipCloud> {
public:
    IPipCloud() = default;
    IPipCloud(const IPipCloud&) = delete;
    IPipCloud& operator=(const IPipCloud&) = delete;
    virtual ~IPipCloud() = default;

    virtual PipCloudType GetPipCloudType() const = 0;
    // Null where the cloud has no definition part.
    virtual IPipCloudDef* GetPipCloudDef() { return nullptr; }

    using ArchivedFacetState<IPipCloud>::ComputeCheckSum;
    // The cloud's own id plus its list's sum: its orbit body's id (0 for
    // none) and the ids of the entities it stands for.
    int32_t ComputeCheckSum(int32_t ownId) const;

    Entity* orbitBody = nullptr;
    EntityList entities;
    // Where the empire window's last measure put the cloud; interface
    // state, neither saved nor summed.
    IntRect empireWindowRect;

private:
    friend ArchivedFacetState<IPipCloud>;
    // The orbit body, a reference resolved after a load; the sum adds the
    // ids of the entities the cloud stands for.
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
