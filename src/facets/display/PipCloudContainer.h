#pragma once
// The four pip clouds of a fleet, an orbit body or the hyperspace node,
// one per kind, null where none was made. The clouds are entities of their
// own in the galaxy; the container makes them, fills them by kind and
// queues them for removal.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"

#include <array>
#include <cstdint>

namespace Tarv {

class Archive;
class Entity;
class EntityGalaxyCallback;
class IPipCloud;

class PipCloudContainer {
public:
    static constexpr int32_t kKindCount = EnumCount<PipCloudType>();
    // The definition of each kind's cloud, as the entity system names them.
    using DefinitionNames = std::array<EntityDefName, kKindCount>;

    PipCloudContainer() = default;
    PipCloudContainer(const PipCloudContainer&) = delete;
    PipCloudContainer& operator=(const PipCloudContainer&) = delete;
    virtual ~PipCloudContainer() = default;

    // Four times "pipCloud", kinds in order; references resolved after a
    // load.
    virtual void Read(Archive& archive);
    virtual void Write(Archive& archive);

    // A cloud of each kind whose name is not empty and makes an entity,
    // owned by the owner (null for the hyperspace node); a kind that has
    // its cloud keeps it.
    void CreateClouds(EntityGalaxyCallback& galaxy, DefinitionNames& names, Entity* owner);
    // Each cloud is queued for removal from its galaxy.
    void DestroyClouds();
    // A cloud that left the galaxy on its own is no longer held.
    void ForgetCloud(const Entity* cloud);
    // After a load: a slot keeps only a cloud of its kind that names the
    // owner as its own.
    void KeepOwnClouds(const Entity* owner);
    bool HoldsCloud(const Entity* cloud) const;
    // Empties every cloud and zeroes its rectangle.
    void ClearClouds();

    // The entity joins the cloud of its kind; false when it has no kind or
    // the container no cloud of it.
    bool AddEntity(Entity* entity, bool outsideHyperspaceOnly);
    // The entity leaves every cloud.
    void RemoveEntity(Entity* entity);

    // Null for a kind out of range or without a cloud.
    Entity* GetCloud(PipCloudType kind) const;
    IPipCloud* GetPipCloud(PipCloudType kind) const;

private:
    std::array<Entity*, kKindCount> clouds_{};
};

// The container of an entity's pip-cloud facet; null for a null entity or
// one without the facet.
PipCloudContainer* GetEntityPipCloudContainer(Entity* entity);

} // namespace Tarv
