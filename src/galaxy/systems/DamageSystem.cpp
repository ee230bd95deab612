#include "galaxy/systems/DamageSystem.h"

#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/combat/IDamage.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

DamageSystem::DamageSystem()
{
    updater_.fastPeriod = kFastPeriod;
    updater_.slowPeriod = kSlowPeriod;
    updater_.slowCount = kSlowCount;
    updater_.fastCallback = &fastCallback_;
    updater_.slowCallback = &slowCallback_;
}

void DamageSystem::FastCallback::Update(Entity* entity)
{
    entity->GetIDamage()->FastUpdate();
}

void DamageSystem::SlowCallback::Update(Entity* entity)
{
    entity->GetIDamage()->SlowUpdate();
}

void DamageSystem::Update()
{
    updater_.FastUpdate();
    updater_.SlowUpdate();
    const auto now = static_cast<float>(GetGameTime());
    const float dt = now - lastUpdateTime_;
    lastUpdateTime_ = now;
    for (Entity* entity : deadEntities_)
        entity->GetIDamage()->UpdateDying(dt);
}

void DamageSystem::RunDeadPass(GalaxySystemHost& galaxy)
{
    for (Entity* entity : deadEntities_) {
        IDamage* damage = entity->GetIDamage();
        if (!damage->detachPending)
            continue;
        galaxy.UnregisterEntity(entity, false);
        damage->detachPending = false;
        damage->OnDetachedFromGalaxy();
    }
}

void DamageSystem::AddDeadEntity(Entity* entity)
{
    if (entity && entity->GetIDamage())
        deadEntities_.PushBackUnique(entity);
}

void DamageSystem::RegisterEntity(Entity* entity)
{
    if (entity->GetIDamage())
        updater_.Add(entity);
    // A dead entity of a load goes on dying.
    if (!IsEntityAlive(*entity))
        AddDeadEntity(entity);
}

void DamageSystem::UnregisterEntity(Entity* entity, bool fullRemoval)
{
    if (!fullRemoval)
        return;
    for (Entity* other : updater_.Entities())
        other->GetIDamage()->ForgetDealer(entity);
    if (entity->GetIDamage()) {
        updater_.Remove(entity);
        deadEntities_.EraseValue(entity);
    }
}

int32_t DamageSystem::ComputeCheckSum() const
{
    CheckSumTotal total;
    for (const Entity* entity : deadEntities_)
        total.Add(entity->id);
    return total.AddFloat(lastUpdateTime_).Add(updater_.ComputeCheckSum()).Value();
}

template <class Fields>
void DamageSystem::ArchiveFields(Fields& fields)
{
    if constexpr (Fields::kReading) {
        // The dead are listed again as they register; the saved list, resolved
        // later, is only kept until the load is finished.
        savedDeadEntities_.Clear();
        ArchiveEntityReferences(fields, u"deadEntities", savedDeadEntities_);
    } else {
        ArchiveEntityReferences(fields, u"deadEntities", deadEntities_);
    }
    fields(u"lastUpdateTime", lastUpdateTime_);
    fields(u"damageUpdater", updater_);
}

template void DamageSystem::ArchiveFields<FieldReader>(FieldReader&);
template void DamageSystem::ArchiveFields<FieldWriter>(FieldWriter&);

void DamageSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t /*frame*/)
{
    if (pass == GalaxyPass::DeadPass)
        RunDeadPass(galaxy);
    else
        Update();
}

} // namespace Tarv
