/*
 * Fills the pool from the three sound files and answers look-ups by name. Load empties the pool,
 * appends each file's blocks as uniform records through LoadFile and AppendRecords, and links
 * alternates once all records are in place. Slots are overwritten and never moved, so a pointer to
 * a record keeps its address across a reload, though the slot may then hold another sound. Sample
 * and stream handles belong to the records and go back to the device before a slot is reset.
 */
#include "media/sound/SoundDataPool.h"

#include "archive/CountedArrayField.h"
#include "foundation/ErrorReport.h"
#include "media/scene/SceneDataFile.h"
#include "media/sound/SoundSystem.h"
#include "platform/AudioDevice.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(SoundDataPool::MusicData)
TARV_ARCHIVED_RECORD_MADE_HERE(SoundDataPool::EffectData)
TARV_ARCHIVED_RECORD_MADE_HERE(SoundDataPool::DialogueData)

const char16_t* GetSoundTypeName(int32_t type)
{
    return EnumNameOrNull<SoundType>(type);
}

// Music is streamed, and up to three instances of a track may play at once. The file gives no
// priority, so it stays 0.
SoundDataPool::SoundData::SoundData(const MusicData& music)
    : name(music.name.View()), fileName(music.fileName.View()), isStreamed(true), isLooping(music.isLooping),
      maxNumPlayingSimultaneously(3), type(SoundType::Music), actionLevel(music.actionLevel),
      emotionLevel(music.emotionLevel), actionRange(music.actionRange), emotionRange(music.emotionRange)
{
}

// The action and emotion fields keep their -1 defaults, so an effect named in a theme list never
// qualifies as music.
SoundDataPool::SoundData::SoundData(const EffectData& effect)
    : name(effect.name.View()), fileName(effect.fileName.View()), is3D(effect.is3D), isLooping(effect.isLooping),
      priority(effect.priority), threshold(effect.threshold), minAttenuationDist(effect.minAttenuationDist),
      maxNumPlayingSimultaneously(effect.maxNumPlayingSimultaneously), minRespawnTime(effect.minRespawnTime),
      isResident(effect.isResident), fadeInTime(effect.fadeInTime), fadeOutTime(effect.fadeOutTime),
      type(effect.type), alternateGroup(effect.alternateGroup)
{
}

// The file gives only names, so the playing rules are fixed here: priority 255, one instance at a
// time and 0.1 seconds between starts.
SoundDataPool::SoundData::SoundData(const DialogueData& dialogue)
    : name(dialogue.name.View()), fileName(dialogue.fileName.View()), priority(255), maxNumPlayingSimultaneously(1),
      minRespawnTime(0.1f), type(SoundType::Dialogue)
{
}

void SoundDataPool::ReleaseHandles(Platform::AudioDevice& device)
{
    for (int32_t i = 0; i < count_; ++i) {
        SoundData& record = records_[i];
        if (record.sampleHandle)
            device.ReleaseSample(record.sampleHandle);
        if (record.streamHandle)
            device.CloseStream(record.streamHandle);
        // Nulling the handles keeps a second call from releasing them again.
        record.sampleHandle = nullptr;
        record.streamHandle = nullptr;
    }
}

void SoundDataPool::Clear(Platform::AudioDevice& device)
{
    // Must come first: resetting the records would lose the handles still to be given back.
    ReleaseHandles(device);
    for (int32_t i = 0; i < count_; ++i)
        records_[i] = SoundData();
    count_ = 0;
}

void SoundDataPool::Load(Platform::AudioDevice& device)
{
    // The file order decides between equal names, because look-ups return the first match: music
    // wins over effects, and effects over dialogue.
    Clear(device);
    LoadFile<MusicData>(kMusicFile, u"numMusic", u"music");
    LoadFile<EffectData>(kEffectsFile, u"numEffects", u"effect");
    LoadFile<DialogueData>(kDialogueFile, u"numEffects", u"effect");
    LinkAlternates();
}

template <class Record>
void SoundDataPool::LoadFile(std::u16string_view fileName, std::u16string_view countLabel,
                             std::u16string_view itemLabel)
{
    ReadSceneDataFile(
        fileName, [&](Archive& archive) { AppendRecords<Record>(archive, countLabel, itemLabel); }, true);
}

// Records past the pool's room are reported with the count and not read:
// nothing follows them in the file.
template <class Record>
void SoundDataPool::AppendRecords(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel)
{
    int32_t count = 0;
    archive.ReadInt(countLabel, count);
    const int32_t present = CheckArchivedCount(archive, countLabel, count, kCapacity - count_);
    // Limits the list to the free slots, so Append below has one for each item: with 1990 records
    // in the pool, at most 10 more are read.
    const int32_t kept = std::min(present, kCapacity - count_);
    ReadListItems(archive, countLabel, kept, [this, &archive, itemLabel](int32_t) {
        Record record;
        // A block that cannot be read adds no record.
        if (!archive.ReadObject(itemLabel, record))
            return false;
        *Append() = SoundData(record);
        return true;
    });
}

SoundDataPool::SoundData* SoundDataPool::Append()
{
    if (count_ >= kCapacity)
        return nullptr;
    SoundData& record = records_[count_++];
    // Resets the slot so that nothing from an earlier use remains.
    record = SoundData();
    return &record;
}

// Visits each pair once and links it both ways. In a group of five, A to E, A lists B, C and D and
// its link to E is dropped, yet E still lists A, so links can be one-sided. Existing links are not
// checked: a second run without a Clear would try to add them again.
void SoundDataPool::LinkAlternates()
{
    for (int32_t i = 0; i < count_; ++i) {
        SoundData& first = records_[i];
        if (first.alternateGroup.IsEmpty())
            continue;
        for (int32_t j = i + 1; j < count_; ++j) {
            SoundData& second = records_[j];
            if (!(second.alternateGroup == first.alternateGroup))
                continue;
            for (auto [from, to] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
                if (!from->alternates.PushBack(to)) {
                    ReportError(u"Sound '%s' already has %d alternates in group '%s': '%s' is not linked.\n",
                                from->name, kMaxAlternates, from->alternateGroup, to->name);
                }
            }
        }
    }
}

// One search serves both the const and the plain look-up; the cast on the null gives both returns
// the same pointer type. It scans from the start, so a miss costs a comparison with every record.
template <class Pool>
auto* SoundDataPool::Find(Pool& pool, std::u16string_view name)
{
    for (int32_t i = 0; i < pool.count_; ++i) {
        if (pool.records_[i].name == name)
            return &pool.records_[i];
    }
    return static_cast<decltype(&pool.records_[0])>(nullptr);
}

SoundDataPool::SoundData* SoundDataPool::FindSound(std::u16string_view name, bool report)
{
    if (SoundData* record = Find(*this, name))
        return record;
    // One flag covers all names, so after one reported miss a different missing name stays silent
    // until ForgetReportedMiss.
    if (report && !missReported_) {
        missReported_ = true;
        ReportError(u"Sound not found: %s", name);
    }
    return nullptr;
}

// Never reports a miss, so callers that probe for names do not use up the single report.
const SoundDataPool::SoundData* SoundDataPool::FindSound(std::u16string_view name) const
{
    return Find(*this, name);
}

SoundDataPool& GetSoundDataPool()
{
    return GetSoundSystem().soundData;
}

} // namespace Tarv
