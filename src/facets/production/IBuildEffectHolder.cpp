/*
 * Runs effects at the owner's mesh points while a request is being built, and finds the place
 * where the new ship appears. Setup fills the definition's shared list through OnMeshPoint and
 * sizes this holder's slots to it, slot i belonging to entry i. SetBuildingRequest then opens or
 * closes Update, which makes missing effects and keeps the held ones going. Setup has to run
 * first, as the slot count is 0 until then.
 */
#include "facets/production/IBuildEffectHolder.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/movement/ISpatial.h"
#include "foundation/math/Matrix3.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "media/mesh/Mesh.h"
#include "media/scene/SceneEntityCallback.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSounds.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr int32_t kBuildEffectNameLimit = 256;

const Mesh* BuildEffectMeshData(const Entity& entity)
{
    // A mesh whose data is not loaded counts as no mesh, so callers need only one test.
    const Mesh* mesh = GetSceneEntities().GetMesh(entity);
    return mesh && mesh->data.loaded ? mesh : nullptr;
}

} // namespace

IBuildEffectHolder::IBuildEffectHolder(Entity& owner, BuildEffectList& list) : owner_(owner), list_(list) {}

void IBuildEffectHolder::Setup()
{
    // The flag takes the scan's own result, so a scan that returns false is tried again by the
    // next Setup.
    if (!list_.scanned)
        list_.scanned = ForEachNamedMeshPoint(owner_, u"Build", kPointPattern, BuildEffectList::kMaxEffects, *this);
    // A slot per entry, cleared; set up again (a new mesh, a load) it
    // starts over, never passing the list's bound.
    StopBuildEffects();
    effectCount_ = std::min(list_.entries.Count(), BuildEffectList::kMaxEffects);
    // The index fits only the mesh seen here, which is why a mesh change needs another Setup. The
    // first matching point wins; -1 stays when there is none.
    shipBuildPointIndex_ = -1;
    if (const Mesh* mesh = BuildEffectMeshData(owner_)) {
        const auto& points = mesh->data.points;
        for (int32_t i = 0; i < points.Count(); ++i) {
            if (points[i].dataString.View() == kShipBuildPoint) {
                shipBuildPointIndex_ = i;
                break;
            }
        }
    }
}

void IBuildEffectHolder::OnMeshPoint(int32_t pointIndex, std::u16string_view effectName)
{
    // Points found after the tenth are dropped.
    if (list_.entries.IsFull())
        return;
    BuildEffectList::Entry entry;
    entry.pointIndex = pointIndex;
    entry.effect = ParticleSimulationDefinitionRef(effectName.substr(0, kBuildEffectNameLimit));
    list_.entries.PushBack(entry);
}

void IBuildEffectHolder::SetBuildingRequest(const void* request)
{
    buildingRequest_ = request;
    if (!request)
        StopBuildEffects();
}

void IBuildEffectHolder::Update()
{
    if (!buildingRequest_)
        return;
    for (int32_t i = 0; i < effectCount_; ++i) {
        if (!effects_[i].Held())
            MakeEffect(i);
        // Looked up again because MakeEffect may have left the slot empty; the next update then
        // tries once more.
        AttachedEffect* effect = effects_[i].Held();
        if (!effect)
            continue;
        if (effect->started && i < list_.entries.Count())
            effect->simulation.Start(list_.entries[i].effect);
        if (effect->sound.data)
            UpdateEffectSoundAtEntity(owner_, effect->sound, effect->spawn.offset);
    }
}

void IBuildEffectHolder::MakeEffect(int32_t slot)
{
    const Mesh* mesh = BuildEffectMeshData(owner_);
    if (!mesh || slot >= list_.entries.Count())
        return;
    if (!owner_.galaxy || owner_.galaxy->IsEntityPendingRemoval(&owner_))
        return;
    BuildEffectList::Entry& entry = list_.entries[slot];
    // Position and turn are both given relative to the owner, so the effect needs no new placement
    // when the owner moves.
    const Mesh::Point& point = mesh->data.PointOrDefault(entry.pointIndex);
    GalaxyOrientation orientation;
    orientation.space = GalaxyOrientation::kRelativeSpace;
    orientation.orientation = point.orientation;
    AttachedEffectSpawn spawn;
    InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, point.position),
                             AttachedEffect::kKeptAlive, &entry.effect, &owner_, orientation, u"");
    // Holding the effect lets later updates find it instead of making another, and lets
    // StopBuildEffects end it.
    effects_[slot].Hold(AttachedEffect::CreateBuffEffect(0.0f, nullptr, spawn));
}

GalaxyBasis IBuildEffectHolder::GetShipBuildBasis() const
{
    const ISpatial* spatial = owner_.GetISpatial();
    GalaxyBasis basis = spatial ? spatial->GetBasis() : GalaxyBasis();
    // Without a ship-build point or a loaded mesh the owner's own basis is the answer.
    const Mesh* mesh = shipBuildPointIndex_ != -1 ? BuildEffectMeshData(owner_) : nullptr;
    if (!mesh)
        return basis;
    const Mesh::Point& point = mesh->data.PointOrDefault(shipBuildPointIndex_);
    return basis.Carry(point.position, point.orientation);
}

void IBuildEffectHolder::Refresh()
{
    for (int32_t i = 0; i < effectCount_; ++i) {
        if (AttachedEffect* effect = effects_[i].Held())
            effect->Refresh();
    }
}

void IBuildEffectHolder::StopBuildEffects()
{
    // Goes through all ten slots, not just effectCount_, so that a Setup that lowers the count
    // leaves nothing running beyond it.
    for (BuffReferenceToEffect& effect : effects_)
        effect.StopEffects();
}

AttachedEffect* IBuildEffectHolder::GetEffect(int32_t slot) const
{
    return slot >= 0 && slot < effectCount_ ? effects_[slot].Held() : nullptr;
}

} // namespace Tarv
