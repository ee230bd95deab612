#pragma once
// The sound data: one record per sound the game can play, looked up by
// name. Three files in the "GameInfo" data folder describe them (music,
// effects and dialogue); each kind's file record becomes one uniform pool
// record, with the values its kind does not give defaulted. Sound IDs in
// definitions name these records; playing code looks them up again when
// it plays.
//
// The records live in place for the pool's life, so playing instances and
// alternates can point at them across reloads; a reload refills the same
// slots. Until the pool is loaded every look-up misses, as in the
// converter, which loads no data folders.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

namespace Platform {
class AudioDevice;
struct AudioSample;
struct AudioStream;
} // namespace Platform

#define TARV_SOUND_TYPE_NAMES(X) X(Music) X(Effect) X(Dialogue) X(UI)
TARV_NAMED_ENUM(SoundType, TARV_SOUND_TYPE_NAMES)
#undef TARV_SOUND_TYPE_NAMES
constexpr int32_t kSoundTypeCount = 4;

// "Music", "Effect", "Dialogue", "UI", "Invalid" for -1; null otherwise.
const char16_t* GetSoundTypeName(int32_t type);

class SoundDataPool {
public:
    static constexpr int32_t kCapacity = 2000;
    // Names are kept to 63 characters; a longer name is cut.
    static constexpr int32_t kNameCapacity = 64;
    static constexpr int32_t kFileTextCapacity = 256;
    static constexpr int32_t kMaxAlternates = 3;

    using FileText = FixedString<kFileTextCapacity>;

    // One "music" block of "SoundMusic.sounddata".
    class MusicData final : public ArchivedRecord<MusicData> {
    public:
        FileText name;
        FileText fileName;
        bool isLooping = false;
        float actionLevel = 0.0f;
        float actionRange = 0.0f;
        float emotionLevel = 0.0f;
        float emotionRange = 0.0f;

    private:
        friend ArchivedRecord<MusicData>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"name", name);
            fields(u"fileName", fileName);
            fields(u"isLooping", isLooping);
            fields(u"actionLevel", actionLevel);
            fields(u"actionRange", actionRange);
            fields(u"emotionLevel", emotionLevel);
            fields(u"emotionRange", emotionRange);
        }
    };

    // One "effect" block of "SoundEffects.sounddata".
    class EffectData final : public ArchivedRecord<EffectData> {
    public:
        FileText name;
        FileText fileName;
        SoundType type = SoundType::Invalid;
        bool is3D = false;
        int32_t priority = 0;
        float threshold = 0.0f;
        float minAttenuationDist = 0.0f;
        int32_t maxNumPlayingSimultaneously = 0;
        bool isLooping = false;
        bool isResident = false;
        float minRespawnTime = 0.0f;
        float fadeInTime = 0.0f;
        float fadeOutTime = 0.0f;
        FileText alternateGroup;

    private:
        friend ArchivedRecord<EffectData>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"name", name);
            fields(u"fileName", fileName);
            fields(u"type", type);
            fields(u"is3D", is3D);
            fields(u"priority", priority);
            fields(u"threshold", threshold);
            fields(u"minAttenuationDist", minAttenuationDist);
            fields(u"maxNumPlayingSimultaneously", maxNumPlayingSimultaneously);
            fields(u"isLooping", isLooping);
            fields(u"isResident", isResident);
            fields(u"minRespawnTime", minRespawnTime);
            fields(u"fadeInTime", fadeInTime);
            fields(u"fadeOutTime", fadeOutTime);
            fields(u"alternateGroup", alternateGroup);
        }
    };

    // One "effect" block of "SoundDialogue.sounddata".
    class DialogueData final : public ArchivedRecord<DialogueData> {
    public:
        FileText name;
        FileText fileName;

    private:
        friend ArchivedRecord<DialogueData>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"name", name);
            fields(u"fileName", fileName);
        }
    };

    // The uniform pool record.
    struct SoundData {
        SoundData() = default;
        explicit SoundData(const MusicData& music);
        explicit SoundData(const EffectData& effect);
        explicit SoundData(const DialogueData& dialogue);

        FixedString<kNameCapacity> name;
        FixedString<kNameCapacity> fileName;
        bool is3D = false;
        bool isStreamed = false;
        bool isLooping = false;
        int32_t priority = 0;
        float threshold = 0.0f;
        float minAttenuationDist = 0.0f;
        int32_t maxNumPlayingSimultaneously = 0;
        float minRespawnTime = 0.0f; // seconds
        bool isResident = false;
        // Loaded by the sound system when the sound first plays.
        Platform::AudioSample* sampleHandle = nullptr;
        Platform::AudioStream* streamHandle = nullptr;
        // Instances holding a voice.
        int32_t playingCount = 0;
        // Real seconds of the last start, -1 before the first.
        float lastPlayTime = -1.0f;
        // Game seconds of the last start, -1 before the first: the music
        // ranks tracks by how long ago they played on the game's clock.
        float lastPlayGameTime = -1.0f;
        float fadeInTime = 0.0f;
        float fadeOutTime = 0.0f;
        SoundType type = SoundType::Invalid;
        FileText alternateGroup;
        // Started together: a start stamps each of them as played.
        FixedVector<SoundData*, kMaxAlternates> alternates;
        float actionLevel = -1.0f;
        float emotionLevel = -1.0f;
        float actionRange = -1.0f;
        float emotionRange = -1.0f;
        int32_t voiceSlot = -1;
    };

    SoundDataPool() = default;
    SoundDataPool(const SoundDataPool&) = delete;
    SoundDataPool& operator=(const SoundDataPool&) = delete;

    // Empties the pool, giving each record's sample and stream back to the
    // device, then appends the records of the music, effect and dialogue
    // files in that order (a missing file is reported and adds nothing)
    // and links the alternates.
    void Load(Platform::AudioDevice& device);
    // Gives back every record's sample and stream and empties the pool.
    void Clear(Platform::AudioDevice& device);
    // Gives back every record's sample and stream; they load again when
    // next played.
    void ReleaseHandles(Platform::AudioDevice& device);
    // A record with the defaults of no kind, or null when the pool is full.
    SoundData* Append();
    // Every two records of one non-empty alternate group list each other,
    // at most three to a record; a link beyond is reported and dropped.
    void LinkAlternates();

    // The first record of exactly that name (case-sensitive); null when
    // there is none. Asked to report, the first miss of the pool's life is
    // reported and later ones are not.
    SoundData* FindSound(std::u16string_view name, bool report);
    const SoundData* FindSound(std::u16string_view name) const;
    // The next miss is reported again, as the first of a run is.
    void ForgetReportedMiss() { missReported_ = false; }

    int32_t Count() const { return count_; }
    SoundData& operator[](int32_t index) { return records_[index]; }
    const SoundData& operator[](int32_t index) const { return records_[index]; }

    static constexpr std::u16string_view kMusicFile = u"SoundMusic.sounddata";
    static constexpr std::u16string_view kEffectsFile = u"SoundEffects.sounddata";
    static constexpr std::u16string_view kDialogueFile = u"SoundDialogue.sounddata";

private:
    // Reads "count label" and that many blocks of Record, appending each.
    template <class Record>
    void LoadFile(std::u16string_view fileName, std::u16string_view countLabel, std::u16string_view itemLabel);
    template <class Pool>
    static auto* Find(Pool& pool, std::u16string_view name);
    template <class Record>
    void AppendRecords(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel);

    int32_t count_ = 0;
    bool missReported_ = false;
    FixedArray<SoundData, kCapacity> records_;
};
// Read and Write are made in SoundDataPool.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SoundDataPool::MusicData)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SoundDataPool::EffectData)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SoundDataPool::DialogueData)

// The sound system's pool.
SoundDataPool& GetSoundDataPool();

} // namespace Tarv
