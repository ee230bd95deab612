/*
 * Reads, writes and edits the description that simulations are run from: a lifetime, a list of
 * emitters and a list of affectors. Both lists own their objects through raw pointers; entries
 * enter through the Adopt methods, whether they come from a file or from a Create call, and Clear
 * deletes them. Affectors refer to emitters by name, so their emitter flags are recomputed
 * whenever an emitter or affector is added or an attached name is changed. Load and Save wrap Read
 * and Write in one labelled block and take the definition's path and name from the file used.
 */
#include "particles/simulation/ParticleSimulationDefinition.h"

#include "archive/CountedArrayField.h"
#include "archive/EnumNameField.h"
#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "particles/simulation/ParticleAffectors.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleEmitter_Ring.h"
#include "particles/simulation/ParticleEmitter_Sphere.h"

#include <utility>

namespace Tarv {

namespace {

constexpr std::u16string_view kBlockLabel = u"ParticleSimulation";

// The labels of one list's entries: a count, then per entry a type name
// and the object's own block.
struct EntryLabels {
    std::u16string_view count;
    std::u16string_view type;
    std::u16string_view contents;
    int32_t capacity;
};

constexpr EntryLabels kEmitterEntries = {u"NumEmitters", u"EmitterType", u"EmitterContents",
                                         ParticleSimulationDefinition::kMaxEmitters};
constexpr EntryLabels kAffectorEntries = {u"NumAffectors", u"AffectorType", u"AffectorContents",
                                          ParticleSimulationDefinition::kMaxAffectors};

// An entry whose type has no class: its block is passed over where the
// encoding allows it. False when it does not, and nothing after the entry
// can be read.
bool SkipEntryContents(Archive& archive, const EntryLabels& labels, std::u16string_view typeName, int32_t index)
{
    if (archive.SkipObject(labels.contents)) {
        ReportError(u"Particle simulation %s \"%s\" (entry %d) has no class; its %s block is skipped.\n", labels.type,
                    typeName, index, labels.contents);
        return true;
    }
    ReportError(u"Particle simulation %s \"%s\" (entry %d) has no class, and its %s block cannot be skipped in this "
                u"encoding; the file is not read further.\n",
                labels.type, typeName, index, labels.contents);
    return false;
}

// Reads the entries of one list: make(type) gives the object an entry is
// read into (null for a type without a class), keep(object) takes it. False
// when reading cannot go on.
template <class Make, class Keep>
bool ReadEntries(Archive& archive, const EntryLabels& labels, EnumNames typeNames, Make make, Keep keep)
{
    // A count above the capacity is reported but not reduced: the surplus entries are still read,
    // so that the fields after the list are reached in order, and the keep callback drops them.
    int32_t count = -1; // a missing count reads no entries
    archive.ReadInt(labels.count, count);
    if (count > labels.capacity)
        ReportCountAboveCapacity(labels.count, count, labels.capacity);
    bool inStep = true;
    ReadListItems(archive, labels.count, count, [&](int32_t i) {
        FixedString<kEnumNameCapacity> typeName;
        // A type name that cannot be read ends this list. The caller gives up the rest of the file
        // only if the archive reports an error as well, since inStep is still true here.
        if (!archive.ReadString(labels.type, typeName.text, kEnumNameCapacity))
            return false;
        // An unknown name and a type without a class both end up as a null object, and then the
        // block has to be skipped. The object exists before its block is read, because it reads
        // itself from the archive.
        if (auto item = make(EnumValueFromName(typeNames, typeName.View()))) {
            archive.ReadObject(labels.contents, *item);
            keep(std::move(item));
        } else if (!SkipEntryContents(archive, labels, typeName.View(), i)) {
            inStep = false;
        }
        return inStep;
    });
    return inStep && !archive.HasError();
}

// The mirror of ReadEntries: same labels and same order, with the type name ahead of the contents
// because reading needs it to choose the class.
template <class Item, int32_t N>
void WriteEntries(Archive& archive, const EntryLabels& labels, EnumNames typeNames, FixedVector<Item*, N>& items)
{
    archive.WriteInt(labels.count, items.Count());
    for (Item* item : items) {
        WriteEnumField(archive, labels.type, typeNames, item->Type());
        archive.WriteObject(labels.contents, *item);
    }
}

} // namespace

// --- Archiving -------------------------------------------------------------

void ParticleSimulationDefinition::Read(Archive& archive)
{
    // The order of fields here must stay the same as in Write, since not every encoding lets a
    // reader skip ahead. Entries are added to the lists without emptying them first.
    archive.ReadBool(u"HasInfiniteLifeTime", HasInfiniteLifeTime);
    archive.ReadFloat(u"TotalLifeTime", TotalLifeTime);
    const bool emittersRead = ReadEntries(
        archive, kEmitterEntries, ParticleEmitterTypeNames(), [this](int32_t type) { return MakeEmitter(type); },
        [this](std::unique_ptr<ParticleEmitter> emitter) {
            // An emitter that finds the list full is destroyed with its unique_ptr. The check is
            // needed here because AdoptEmitter itself does not test for room.
            if (!emitters.IsFull())
                AdoptEmitter(std::move(emitter));
        });
    // Once the reader has lost its place, the labels that follow cannot be trusted to match, so
    // affectors and length are left as they were.
    if (!emittersRead)
        return;
    const bool affectorsRead = ReadEntries(
        archive, kAffectorEntries, ParticleAffectorTypeNames(), [this](int32_t type) { return MakeAffector(type); },
        [this](std::unique_ptr<ParticleAffector> affector) {
            // By now the emitters are in place, so the flags computed on adoption can take account
            // of them all.
            if (!affectors.IsFull())
                AdoptAffector(std::move(affector));
        });
    if (!affectorsRead)
        return;
    archive.ReadFloat(u"length", length);
}

void ParticleSimulationDefinition::Write(Archive& archive)
{
    archive.WriteBool(u"HasInfiniteLifeTime", HasInfiniteLifeTime);
    archive.WriteFloat(u"TotalLifeTime", TotalLifeTime);
    WriteEntries(archive, kEmitterEntries, ParticleEmitterTypeNames(), emitters);
    WriteEntries(archive, kAffectorEntries, ParticleAffectorTypeNames(), affectors);
    archive.WriteFloat(u"length", length);
}

// True only when the block was found and the archive also closed without a read problem. The
// outcome is known only after CloseRead, so it is filled in last. If the file cannot be opened,
// the path and name stay unchanged and the caller receives a default outcome with the false
// result.
bool ParticleSimulationDefinition::Load(std::u16string_view filePath, FileReadOutcome* outcome)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForRead(filePath, false);
    FileReadOutcome read;
    bool found = false;
    if (archive) {
        // Fields a particle file leaves out keep their defaults.
        found = archive->ReadObject(kBlockLabel, *this);
        read = system.CloseRead(archive);
        SetPathAndName(filePath);
    }
    if (outcome)
        *outcome = read;
    return found && read.ReadCleanly();
}

bool ParticleSimulationDefinition::Save(bool binary, std::u16string_view filePath)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForWrite(filePath, false, binary);
    if (!archive)
        return false;
    archive->WriteObject(kBlockLabel, *this);
    // Success is decided by closing, not by WriteObject. The definition takes the new path even
    // when this is false; only a file that could not be opened leaves the old one.
    const bool completed = system.Close(archive);
    SetPathAndName(filePath);
    return completed;
}

// The path is kept whole and the name is the bare file name: effects/Smoke.ext gives Smoke. This
// name is what the debug report prints for the definition.
void ParticleSimulationDefinition::SetPathAndName(std::u16string_view filePath)
{
    path = filePath;
    name = RemoveExtension(FileNameOf(filePath).View()).View();
}

// --- The lists -------------------------------------------------------------

std::unique_ptr<ParticleEmitter> ParticleSimulationDefinition::MakeEmitter(int32_t type)
{
    // Only makes the object, with this definition as its owner argument; it joins no list until it
    // is adopted. A new emitter type needs a case here, or its entries are skipped when read and
    // CreateEmitter returns null.
    switch (type) {
    case kParticleEmitterPoint:
        return std::make_unique<ParticleEmitter_Point>(this);
    case kParticleEmitterSphere:
        return std::make_unique<ParticleEmitter_Sphere>(this);
    case kParticleEmitterRing:
        return std::make_unique<ParticleEmitter_Ring>(this);
    default:
        return nullptr;
    }
}

// Works as MakeEmitter does: null for a type without a case, and the result belongs to the caller
// until AdoptAffector takes it.
std::unique_ptr<ParticleAffector> ParticleSimulationDefinition::MakeAffector(int32_t type)
{
    switch (type) {
    case kParticleAffectorColorOscillator:
        return std::make_unique<ParticleAffector_ColorOscillator>(this);
    case kParticleAffectorDrag:
        return std::make_unique<ParticleAffector_Drag>(this);
    case kParticleAffectorFade:
        return std::make_unique<ParticleAffector_Fade>(this);
    case kParticleAffectorJitter:
        return std::make_unique<ParticleAffector_Jitter>(this);
    case kParticleAffectorKillParticlesNearPoint:
        return std::make_unique<ParticleAffector_KillParticlesNearPoint>(this);
    case kParticleAffectorLinearBoundedInflate:
        return std::make_unique<ParticleAffector_LinearBoundedInflate>(this);
    case kParticleAffectorLinearForceInDirection:
        return std::make_unique<ParticleAffector_LinearForceInDirection>(this);
    case kParticleAffectorLinearForceToPoint:
        return std::make_unique<ParticleAffector_LinearForceToPoint>(this);
    case kParticleAffectorLinearInflate:
        return std::make_unique<ParticleAffector_LinearInflate>(this);
    case kParticleAffectorRotateAboutAxis:
        return std::make_unique<ParticleAffector_RotateAboutAxis>(this);
    case kParticleAffectorSizeOscillator:
        return std::make_unique<ParticleAffector_SizeOscillator>(this);
    default:
        return nullptr;
    }
}

ParticleEmitter* ParticleSimulationDefinition::AdoptEmitter(std::unique_ptr<ParticleEmitter> emitter)
{
    // Ownership passes from the unique_ptr to the list, and Clear deletes the object. The list
    // must have room, which both callers check beforehand, because nothing else would own the
    // emitter after release.
    ParticleEmitter* adopted = emitter.release();
    emitters.PushBack(adopted);
    // An affector may name the new emitter already.
    for (ParticleAffector* affector : affectors)
        affector->RecomputeEmitterFlags();
    return adopted;
}

ParticleAffector* ParticleSimulationDefinition::AdoptAffector(std::unique_ptr<ParticleAffector> affector)
{
    ParticleAffector* adopted = affector.release();
    affectors.PushBack(adopted);
    // Only the new affector needs this, since adding an affector changes nothing about which
    // emitters the others name.
    adopted->RecomputeEmitterFlags();
    return adopted;
}

namespace {

// A new entry made for a list: adopted when the list has room, reported
// when it is full.
template <class Item, int32_t N, class Adopt>
Item* AdoptIfRoom(std::unique_ptr<Item> item, const FixedVector<Item*, N>& list, const EntryLabels& labels,
                  Adopt adopt)
{
    if (!item)
        return nullptr;
    if (list.IsFull()) {
        // Reports the count the list would have had: with a capacity of 10 already used up, that
        // is 11. The item is destroyed on return.
        ReportCountAboveCapacity(labels.count, list.Count() + 1, N);
        return nullptr;
    }
    return adopt(std::move(item));
}

} // namespace

// The returned pointer is for use only, as the definition keeps ownership. It is null for an
// unknown type or a full list, so callers must check it.
ParticleEmitter* ParticleSimulationDefinition::CreateEmitter(int32_t type)
{
    return AdoptIfRoom(MakeEmitter(type), emitters, kEmitterEntries,
                       [this](std::unique_ptr<ParticleEmitter> made) { return AdoptEmitter(std::move(made)); });
}

ParticleAffector* ParticleSimulationDefinition::CreateAffector(int32_t type)
{
    return AdoptIfRoom(MakeAffector(type), affectors, kAffectorEntries,
                       [this](std::unique_ptr<ParticleAffector> made) { return AdoptAffector(std::move(made)); });
}

// Changes only the names held by affectors, not the emitter's own. Affectors that do not name the
// old emitter are left alone, and in the others the old entry is removed before the new name is
// attached.
void ParticleSimulationDefinition::RenameEmitterInAffectors(std::u16string_view oldName, std::u16string_view newName)
{
    // A name set to itself changes no attachment.
    if (oldName == newName)
        return;
    for (ParticleAffector* affector : affectors) {
        const int32_t index = affector->FindAttachedEmitterName(oldName);
        if (index < 0)
            continue;
        affector->RemoveAttachedEmitterName(index);
        affector->AttachEmitterName(newName);
        // The flags were computed with the old name, so they have to be worked out again after the
        // change.
        affector->RecomputeEmitterFlags();
    }
}

void ParticleSimulationDefinition::LoadResources()
{
    for (ParticleEmitter* emitter : emitters)
        emitter->LoadResources();
}

// Running simulations keep pointers to these emitters in their records and the renderer reads
// through them, so every simulation of this definition must be gone first. Resources are released
// while the emitters still exist, and the lists are emptied after the deletes so that no dangling
// pointers stay behind. The definition can then be filled again; lifetime, path and name are kept.
void ParticleSimulationDefinition::Clear()
{
    for (ParticleEmitter* emitter : emitters)
        emitter->ReleaseResources();
    for (ParticleEmitter* emitter : emitters)
        delete emitter;
    emitters.Clear();
    for (ParticleAffector* affector : affectors)
        delete affector;
    affectors.Clear();
}

} // namespace Tarv
