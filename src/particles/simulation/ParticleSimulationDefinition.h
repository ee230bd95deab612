#pragma once
// The authored description of one particle effect: how long a simulation
// of it lives, which emitters create particles and which affectors act on
// them. It is stored as a file of its own, in either encoding, whose one
// top-level block is "ParticleSimulation". Many simulations share one
// definition; running them changes only the four statistics counters.
//
// Emitters are read before affectors because an affector names the
// emitters it acts on. An entry whose type this build does not know has no
// object to read into: in the text encoding its block is passed over by its
// indentation (and counts as damage, its values being lost); in the binary
// encoding, which stores no extents, the load stops and fails. Entries past the capacity of the lists are read into a
// scratch object and dropped, so the fields after them stay in step.

#include "archive/Archivable.h"
#include "archive/FileArchiveSystem.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "particles/simulation/ParticleAffector.h"
#include "particles/simulation/ParticleEmitter.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarv {

class ParticleSimulationDefinition final : public Archivable {
public:
    static constexpr int32_t kMaxEmitters = 10;
    static constexpr int32_t kMaxAffectors = 15;

    ParticleSimulationDefinition() = default;
    ParticleSimulationDefinition(const ParticleSimulationDefinition&) = delete;
    ParticleSimulationDefinition& operator=(const ParticleSimulationDefinition&) = delete;
    virtual ~ParticleSimulationDefinition() { Clear(); }

    // Appends to the lists: used on an empty definition.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // Reads the file into this empty definition, keeping what it can. False
    // when the file could not be opened, held no "ParticleSimulation" block
    // or was not read cleanly; `path` and `name` change only when it was
    // opened. `outcome`, when given, receives what the read found.
    bool Load(std::u16string_view path, FileReadOutcome* outcome = nullptr);
    // False when the file could not be written in full.
    bool Save(bool binary, std::u16string_view path);

    // The factories: a new emitter or affector of a type, appended. Null for
    // a type no class exists for, and (reported) when the list is full.
    ParticleEmitter* CreateEmitter(int32_t type);
    ParticleAffector* CreateAffector(int32_t type);
    // Keeps affectors attached to an emitter whose name changes.
    void RenameEmitterInAffectors(std::u16string_view oldName, std::u16string_view newName);
    // Every emitter's textures and mesh; the converter never loads them.
    void LoadResources();
    // Releases every emitter's resources and deletes every emitter and
    // affector.
    void Clear();
    // `path` becomes the path and `name` its file name without extension.
    void SetPathAndName(std::u16string_view filePath);

    FixedString<256> path; // the file last loaded or saved
    FixedString<256> name; // that file's name without folder and extension
    float TotalLifeTime = 10.0f;
    bool HasInfiniteLifeTime = false;
    FixedVector<ParticleEmitter*, kMaxEmitters> emitters;    // owned
    FixedVector<ParticleAffector*, kMaxAffectors> affectors; // owned
    float length = 0.0f; // a projectile's length: its path ends this far short of the hit

    // Statistics of the running simulations; never stored, never reset.
    int32_t liveInstanceCount = 0;
    int32_t maxInstanceCount = 0;
    int32_t maxParticleCount = 0;
    float maxUpdateTime = 0.0f;

private:
    // A new object of a type, not yet in a list.
    std::unique_ptr<ParticleEmitter> MakeEmitter(int32_t type);
    std::unique_ptr<ParticleAffector> MakeAffector(int32_t type);
    // Appends to a list that has room.
    ParticleEmitter* AdoptEmitter(std::unique_ptr<ParticleEmitter> emitter);
    ParticleAffector* AdoptAffector(std::unique_ptr<ParticleAffector> affector);
};

} // namespace Tarv
