/*
 * Holds the archiving of an affector's common settings and the bookkeeping of which emitters it
 * applies to. Emitters are attached by name, while emitterFlags_ holds the same answer by emitter
 * index, so it can be read without comparing strings. RecomputeEmitterFlags derives the flags from
 * the names and the definition's emitter list, and must run again when either changes.
 */
#include "particles/simulation/ParticleAffector.h"

#include "particles/simulation/ParticleEmitter.h"
#include "particles/simulation/ParticleSimulationDefinition.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kAffectorTypeNames[] = {
    u"ColorOscillator",
    u"Drag",
    u"Fade",
    u"Jitter",
    u"KillParticlesNearPoint",
    u"LinearBoundedInflate",
    u"LinearForceInDirection",
    u"LinearForceToPoint",
    u"LinearInflate",
    u"RotateAboutAxis",
    u"SizeOscillator",
    u"Exposed_By_Controller",
};

} // namespace

EnumNames ParticleAffectorTypeNames()
{
    return kAffectorTypeNames;
}

// --- Archiving -------------------------------------------------------------

template <class Fields>
void ParticleAffector::ArchiveFields(Fields& fields)
{
    // One template serves both reading and writing, so a field's label and place in the order are
    // the same in both directions.
    fields(u"Name", name_);
    fields(u"Enabled", Enabled);
    fields(u"StartTime", StartTime);
    fields(u"HasInfiniteLifeTime", HasInfiniteLifeTime);
    fields(u"TotalLifeTime", TotalLifeTime);
    fields(u"UseYoungParticleAffectThreshold", UseYoungParticleAffectThreshold);
    fields(u"YoungParticleAffectThreshold", YoungParticleAffectThreshold);
    fields(u"UseOldParticleAffectThreshold", UseOldParticleAffectThreshold);
    fields(u"OldParticleAffectThreshold", OldParticleAffectThreshold);
    fields(u"AffectAttachedParticles", AffectAttachedParticles);
    // Attached names are read in full and kept to their first 63 characters.
    fields(u"numAttachedEmitters", u"attachedEmitterName", attachedEmitterNames_, ItemsAs<FixedString<256>>{});
}

// The template's body is in this source file, so these two instantiations are what lets other
// source files link against it.
template void ParticleAffector::ArchiveFields(FieldReader&);
template void ParticleAffector::ArchiveFields(FieldWriter&);

// --- Attached emitters -----------------------------------------------------

int32_t ParticleAffector::FindAttachedEmitterName(std::u16string_view name) const
{
    for (int32_t i = 0; i < attachedEmitterNames_.Count(); ++i) {
        if (attachedEmitterNames_[i] == name)
            return i;
    }
    return -1;
}

bool ParticleAffector::AttachEmitterName(std::u16string_view name)
{
    // AppendSlot gives null when the list is full, and the name is then refused. Duplicates are
    // not checked, and the flags stay unchanged until they are set or recomputed.
    FixedString<kNameCapacity>* slot = attachedEmitterNames_.AppendSlot();
    if (!slot)
        return false;
    *slot = name;
    return true;
}

void ParticleAffector::RemoveAttachedEmitterName(int32_t index)
{
    const int32_t count = attachedEmitterNames_.Count();
    if (index < 0 || index >= count)
        return;
    // Later names move down one place to keep their order: removing index 0 from A, B, C leaves B,
    // C, C, and the count of 2 drops the last.
    for (int32_t i = index + 1; i < count; ++i)
        attachedEmitterNames_[i - 1] = attachedEmitterNames_[i];
    attachedEmitterNames_.SetCount(count - 1);
    // Must follow SetCount, or a name left in the last slot would still be found and its flag
    // would stay set.
    RecomputeEmitterFlags();
}

void ParticleAffector::SetEmitterFlag(int32_t index, bool applies)
{
    if (index >= 0 && index < kMaxAttachedEmitters)
        emitterFlags_[index] = applies;
}

void ParticleAffector::RecomputeEmitterFlags()
{
    const int32_t emitterCount = definition_ ? definition_->emitters.Count() : 0;
    // Flags follow the order of the definition's emitters. With emitters Smoke, Fire, Spark and
    // only Fire attached, flag 1 is true and the others false. The range test comes first, so the
    // definition is not touched when it is null or has fewer emitters, and leftover flags are
    // cleared.
    for (int32_t k = 0; k < kMaxAttachedEmitters; ++k)
        emitterFlags_[k] = k < emitterCount && FindAttachedEmitterName(definition_->emitters[k]->Name().View()) >= 0;
}

// --- Acting on particles ---------------------------------------------------

} // namespace Tarv
