/*
 * Manages at most one cloud entity per kind in a fixed array whose index is the kind. The slots
 * are plain pointers to entities living in the galaxy, so a slot must be emptied when its cloud
 * goes: DestroyClouds does it while queueing the removal, ForgetCloud when the cloud left by
 * itself, and KeepOwnClouds sorts out wrong ones after a load. Lookups by kind pass through
 * GetCloud, whose range test lets the filling methods treat an unknown kind as having no cloud.
 */
#include "facets/display/PipCloudContainer.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/EntityReferences.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/IPipCloudContainer.h"
#include "facets/display/PipCloudKind.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr std::u16string_view kPipCloudLabel = u"pipCloud";

} // namespace

PipCloudContainer* GetEntityPipCloudContainer(Entity* entity)
{
    IPipCloudContainer* facet = entity ? entity->GetIPipCloudContainer() : nullptr;
    return facet ? &facet->GetPipCloudContainer() : nullptr;
}

void PipCloudContainer::Read(Archive& archive)
{
    // All slots share one label, so only their order ties a reference to its kind; Write must go
    // through them in the same order.
    for (Entity*& cloud : clouds_)
        EntityReference(kPipCloudLabel, cloud).Read(archive);
}

void PipCloudContainer::Write(Archive& archive)
{
    for (Entity*& cloud : clouds_)
        EntityReference(kPipCloudLabel, cloud).Write(archive);
}

void PipCloudContainer::CreateClouds(EntityGalaxyCallback& galaxy, DefinitionNames& names, Entity* owner)
{
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        EntityDefName& name = names[static_cast<size_t>(kind)];
        // A slot that holds a cloud keeps it: a cloud is never left behind
        // naming an owner that no longer holds it.
        if (name.View().empty() || clouds_[static_cast<size_t>(kind)])
            continue;
        Entity* cloud = galaxy.CreateEntity(name);
        if (IPipCloud* facet = cloud ? cloud->GetIPipCloud() : nullptr)
            facet->orbitBody = owner;
        // A failed creation stores null, so a later call tries that kind again.
        clouds_[static_cast<size_t>(kind)] = cloud;
    }
}

void PipCloudContainer::ForgetCloud(const Entity* cloud)
{
    for (Entity*& held : clouds_) {
        if (held == cloud)
            held = nullptr;
    }
}

void PipCloudContainer::KeepOwnClouds(const Entity* owner)
{
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        Entity*& cloud = clouds_[static_cast<size_t>(kind)];
        const IPipCloud* facet = cloud ? cloud->GetIPipCloud() : nullptr;
        // Needs resolved references. A rejected cloud is only dropped from its slot, not queued
        // for removal.
        if (!facet || facet->orbitBody != owner || static_cast<int32_t>(facet->GetPipCloudType()) != kind)
            cloud = nullptr;
    }
}

bool PipCloudContainer::HoldsCloud(const Entity* cloud) const
{
    // The null test matters because empty slots are null and the search would find one.
    return cloud && std::find(clouds_.begin(), clouds_.end(), cloud) != clouds_.end();
}

void PipCloudContainer::DestroyClouds()
{
    for (Entity*& cloud : clouds_) {
        // A cloud without a galaxy has no queue to join and is just let go.
        if (cloud && cloud->galaxy)
            cloud->galaxy->QueueEntityRemoval(cloud);
        cloud = nullptr;
    }
}

void PipCloudContainer::ClearClouds()
{
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (IPipCloud* cloud = GetPipCloud(static_cast<PipCloudType>(kind))) {
            cloud->entities.Clear();
            cloud->empireWindowRect = IntRect();
        }
    }
}

bool PipCloudContainer::AddEntity(Entity* entity, bool outsideHyperspaceOnly)
{
    // A kind out of range yields no cloud. Nothing here checks whether the entity is already a
    // member, so a refill has to clear the clouds first.
    IPipCloud* cloud = GetPipCloud(GetPipCloudKind(entity, outsideHyperspaceOnly));
    if (!cloud)
        return false;
    cloud->entities.PushBack(entity);
    return true;
}

void PipCloudContainer::RemoveEntity(Entity* entity)
{
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        if (IPipCloud* cloud = GetPipCloud(static_cast<PipCloudType>(kind)))
            cloud->entities.RemoveValue(entity);
    }
}

Entity* PipCloudContainer::GetCloud(PipCloudType kind) const
{
    const int32_t index = static_cast<int32_t>(kind);
    return index >= 0 && index < kKindCount ? clouds_[static_cast<size_t>(index)] : nullptr;
}

IPipCloud* PipCloudContainer::GetPipCloud(PipCloudType kind) const
{
    Entity* cloud = GetCloud(kind);
    return cloud ? cloud->GetIPipCloud() : nullptr;
}

} // namespace Tarv
