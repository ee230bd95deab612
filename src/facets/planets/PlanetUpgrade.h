#pragma once
// The six upgrade paths of one planet and its build queue: the planet
// builds one bought stage at a time across its paths, the oldest purchase
// first, and the other parts of the planet read the values of the stages
// reached (module slots and constructors, population, income bonuses).

#include "entity/model/DefinitionEnums.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlanetUpgradeCallback;
class PlanetUpgradeDef;

class PlanetUpgrade final : public Archivable {
public:
    static constexpr int32_t kPathCount = EnumCount<PlanetUpgradePathType>();

    // Every path at stage 0 with an empty queue.
    PlanetUpgrade(Entity& planet, PlanetUpgradeCallback& callback, const PlanetUpgradeDef& definition);

    // The path of a type; Population for a type outside the six.
    PlanetUpgradePath& GetPath(PlanetUpgradePathType type);
    const PlanetUpgradePath& GetPath(PlanetUpgradePathType type) const;

    // One step of the build queue: of the paths with stages bought, the one
    // whose next stage was bought first builds (ties to the lower path);
    // the others wait.
    void Update(float dt);
    // The paths in order, after the new owner is stored.
    void OnOwnerChanged(int32_t oldOwnerIndex);

    // Module slots of a type (0 civilian, 1 tactical; 0 for another) at
    // the stage reached, or with the bought stages built when asked.
    float GetMaxModuleSlotCount(int32_t slotType, bool includeQueued) const;
    int32_t GetMaxModuleConstructorCount() const;
    // The income bonus of a resource (0 credits, 1 metal, 2 crystal) at
    // the stages reached; 0 for another.
    float GetResourceBonus(int32_t resource) const;

    // From the field list.
    int32_t ComputeCheckSum() const;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    FixedArray<PlanetUpgradePath, kPathCount> paths;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    bool IsOwned() const;

    Entity& planet_;
    PlanetUpgradeCallback& callback_;
};

} // namespace Tarv
