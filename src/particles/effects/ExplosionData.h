#pragma once
// The explosion scripts, from "Explosions.ExplosionData" in the "GameInfo"
// data folder: named groups, each a list of alternative explosions, each
// up to 12 sub-explosions fired at set times (a particle effect at the
// centre or on the hull, sounds, a camera shake), with the time the
// entity's mesh disappears and the time the whole explosion is over.
//
// The times are part of the simulation (an entity's removal waits for
// them); the sights and sounds are presentation only.
//
// The data is read, never written: the records' writes store nothing. A
// reload raises the generation, which sends every reference to find its
// group again by name.

#include "archive/ArchiveFields.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

#define TARV_SUB_EXPLOSION_TYPE_NAMES(X) X(Sound) X(Effect)
TARV_NAMED_ENUM(SubExplosionType, TARV_SUB_EXPLOSION_TYPE_NAMES)
#define TARV_SUB_EXPLOSION_LOCATION_NAMES(X) X(Center) X(Surface)
TARV_NAMED_ENUM(SubExplosionLocation, TARV_SUB_EXPLOSION_LOCATION_NAMES)

class ExplosionEffectDef final : public Archivable {
public:
    static constexpr int32_t kMaxSubExplosions = 12;

    class SubExplosionDef final : public Archivable {
    public:
        void Read(Archive& archive) override;
        void Write(Archive&) override {}

        SubExplosionType type = SubExplosionType::Invalid;
        // Seconds from the start of the explosion.
        float playTime = 0.0f;
        // No shake unless the size is above 0 and the strength is not 0.
        float cameraShakeMaxSize = 0.0f;
        float cameraShakeStrength = 0.0f;
        float cameraShakeDuration = 0.0f;
        // Where an effect goes.
        SubExplosionLocation location = SubExplosionLocation::Center;
        ParticleSimulationDefinitionRef particleSystemName;
        // One played per firing, in turn.
        SoundIDVector explosionSounds;
    };

    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    // Seconds from the start to the end.
    float totalPlayTime = 0.0f;
    // Seconds from the start until the mesh is hidden.
    float makeMeshInvisibleTime = 0.0f;
    FixedVector<SubExplosionDef, kMaxSubExplosions> subExplosions;
};

class ExplosionEffectDefGroup final : public ArchivedRecord<ExplosionEffectDefGroup> {
public:
    static constexpr int32_t kNameCapacity = 256;

    // What references name, matched exactly.
    FixedString<kNameCapacity> groupName;
    DynamicVector<ExplosionEffectDef, 1> explosions;

private:
    friend ArchivedRecord<ExplosionEffectDefGroup>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"groupName", groupName);
        fields(u"explosionEffectDefCount", u"explosionEffectDef", explosions);
    }
};
// Read and Write are made in ExplosionData.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ExplosionEffectDefGroup)

class ExplosionData {
public:
    static constexpr std::u16string_view kFileName = u"Explosions.ExplosionData";

    // Reads the file's groups after those held; a missing file is reported
    // and adds none. False when it was not read.
    bool Load();
    // A changed file: the references' groups are found again, the groups
    // emptied and read again.
    bool Reload();
    // The first group of the name; null when none.
    ExplosionEffectDefGroup* FindGroup(std::u16string_view name);

    // Raised by every reload.
    int32_t generation = 0;
    DynamicVector<ExplosionEffectDefGroup, 1> groups;
};

// The game's explosion data.
ExplosionData& GetExplosionData();

} // namespace Tarv
