/*
 * Drives the damage facets through two walks of one stagger updater, then steps the dying by the
 * time passed since the last update. Entities enter on registration and leave only on a full
 * removal. Between the two, the dead pass detaches the newly dead from the galaxy while they stay
 * in the dead list and go on dying. A separate index of dealers lets a departing entity be
 * forgotten only by those holding its deliveries.
 */
#include "galaxy/systems/DamageSystem.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/combat/IDamage.h"
#include "foundation/GameClock.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(DamageSystem)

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
    // Real elapsed game time, not a fixed step: updates at 12.0 and 12.5 give 0.5. The last time
    // is saved, so the first step after a load measures from the saved update.
    const float dt = now - lastUpdateTime_;
    lastUpdateTime_ = now;
    for (Entity* entity : deadEntities_)
        entity->GetIDamage()->UpdateDying(dt);
}

void DamageSystem::RunDeadPass(GalaxySystemHost& galaxy)
{
    // Gathered before anything is detached, because the galaxy is told of the whole batch up
    // front. With nothing pending, no batch is opened at all.
    EntityList detaching;
    for (Entity* entity : deadEntities_) {
        if (entity->GetIDamage()->detachPending)
            detaching.PushBack(entity);
    }
    if (detaching.IsEmpty())
        return;
    const bool batch = galaxy.BeginRemovalBatch(detaching);
    for (Entity* entity : deadEntities_) {
        IDamage* damage = entity->GetIDamage();
        if (!damage->detachPending)
            continue;
        // The false marks a partial removal, for which UnregisterEntity below returns at once, so
        // this step does not take entities out of the dead list being walked here.
        galaxy.UnregisterEntity(entity, false);
        damage->detachPending = false;
        damage->OnDetachedFromGalaxy();
    }
    // Closed only if BeginRemovalBatch opened one for this call.
    if (batch)
        galaxy.EndRemovalBatch(false);
}

void DamageSystem::AddDeadEntity(Entity* entity)
{
    if (entity && entity->GetIDamage())
        deadEntities_.PushBack(entity);
}

void DamageSystem::RegisterEntity(Entity* entity)
{
    if (entity->GetIDamage())
        updater_.Add(entity);
    // A dead entity of a load goes on dying.
    if (!IsEntityAlive(*entity))
        AddDeadEntity(entity);
}

namespace {

// The dealers of the holder's queued deliveries.
constexpr auto kDealersNamed = [](Entity& holder, auto note) {
    // Reads the damage facet unchecked: the index is built over the updater's held entities, and
    // RegisterEntity adds only those that have one.
    for (const auto& applier : holder.GetIDamage()->Appliers())
        note(applier.dealer);
};

} // namespace

void DamageSystem::UnregisterEntity(Entity* entity, bool fullRemoval)
{
    if (!fullRemoval)
        return;
    // Done before the facet check, since a dealer needs no damage facet of its own to be named in
    // another's deliveries.
    dealersNaming_.ForEachHolder(entity, [entity](Entity& other) { other.GetIDamage()->ForgetDealer(entity); });
    if (entity->GetIDamage()) {
        updater_.Remove(entity);
        deadEntities_.Erase(entity);
    }
}

void DamageSystem::ForgetBatchDealers(const IndexedEntityList& batch)
{
    dealersNaming_.ForEachHolderOfBatch(
        batch, [](Entity& holder, Entity& dealer) { holder.GetIDamage()->ForgetDealer(&dealer); });
}

void DamageSystem::FinishLoad()
{
    updater_.RestoreCursors();
    // The dead go on dying in the order they died, as the save lists them:
    // registered in the order they were read, a second save would list
    // them otherwise. One the save leaves out follows in that order.
    const EntityList registered(deadEntities_.List());
    // The list is emptied and filled again: with A, B, C registered and C, A saved, the first loop
    // gives C, A and the second adds B. The second loop offers all three, so it relies on PushBack
    // passing over an entity already listed.
    deadEntities_.Clear();
    for (Entity* entity : savedDeadEntities_) {
        // A saved reference may be null or name an entity that did not register as dead; either is
        // dropped.
        if (entity && registered.Contains(entity))
            deadEntities_.PushBack(entity);
    }
    for (Entity* entity : registered)
        deadEntities_.PushBack(entity);
    savedDeadEntities_.Clear();
}

void DamageSystem::RebuildDealers()
{
    dealersNaming_.Rebuild(kDealersNamed);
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
        EntityList dead(deadEntities_.List());
        ArchiveEntityReferences(fields, u"deadEntities", dead);
    }
    fields(u"lastUpdateTime", lastUpdateTime_);
    fields(u"damageUpdater", updater_);
}

// The template's body is visible only in this source, so each kind of fields it is used with needs
// its line here.
template void DamageSystem::ArchiveFields<FieldReader>(FieldReader&);
template void DamageSystem::ArchiveFields<FieldWriter>(FieldWriter&);
template void DamageSystem::ArchiveFields<SumFields>(SumFields&);

void DamageSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass pass, int32_t /*frame*/)
{
    if (pass == GalaxyPass::DeadPass)
        RunDeadPass(galaxy);
    else
        Update();
}

void DamageSystem::Reserve(int32_t entities)
{
    updater_.Reserve(entities);
    deadEntities_.Reserve(entities);
    dealersNaming_.Reserve(entities);
}

void DamageSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    RegisterEntity(&entity);
}

void DamageSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool fullRemoval)
{
    UnregisterEntity(&entity, fullRemoval);
}

int32_t DamageSystem::ChecksumPart() const
{
    return ComputeCheckSum();
}

} // namespace Tarv
