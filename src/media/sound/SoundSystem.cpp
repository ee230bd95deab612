/*
 * Starts, fades, updates and ends sounds on a replaceable audio device. A start checks the limits,
 * loads the sample or stream on demand, acquires a voice and joins the playing list; the per-frame
 * update then advances fades, sends volumes and positions to the device and drops what has ended.
 * Voices held on a sound's data are counted in its playingCount, and when that reaches zero, data
 * not marked resident gives up its handle. One-shot instances come from the pool and go back to it
 * when they end, while a caller's own instance just leaves the list.
 */
#include "media/sound/SoundSystem.h"

#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/Timer.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/sound/SoundGameCallback.h"
#include "platform/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tarv {

namespace {

// A pool slot must fit whichever of the three kinds is built in it, so size and alignment each
// take the largest.
constexpr int32_t kInstanceSize =
    static_cast<int32_t>(std::max({sizeof(SoundStereo), sizeof(Sound3D), sizeof(SoundMusic)}));
constexpr int32_t kInstanceAlignment =
    static_cast<int32_t>(std::max({alignof(SoundStereo), alignof(Sound3D), alignof(SoundMusic)}));

// Indexed by the UISoundEvent value, so the order must match that enum.
constexpr std::u16string_view kUISoundNames[] = {u"BUTTONPRESS", u"BUTTONHOVER", u"WINDOWOPEN", u"WINDOWCLOSE"};

bool IsEffectOrDialogue(SoundType type)
{
    return type == SoundType::Effect || type == SoundType::Dialogue;
}

// Moves the volume along its fade; the fade ends on its target.
void AdvanceFade(Sound& instance, float elapsedSeconds)
{
    if (instance.fadeRate == 0.0f)
        return;
    instance.volume += instance.fadeRate * elapsedSeconds;
    const bool reached = instance.fadeRate > 0.0f ? instance.volume >= instance.targetVolume
                                                  : instance.volume <= instance.targetVolume;
    // A long step may overshoot: from 1 toward 255 at 127 a second, 3 seconds give 382, which is
    // pulled back to 255. The rate of 0 then marks the fade as over.
    if (reached) {
        instance.volume = instance.targetVolume;
        instance.fadeRate = 0.0f;
    }
}

} // namespace

// nullDevice_ is declared before device_, so it already exists when device_ takes its pointer.
SoundSystem::SoundSystem()
    : nullDevice_(std::make_unique<Platform::NullAudioDevice>()), device_(nullDevice_.get()),
      instancePool_(kInstanceSize, kInstancePoolSize, kInstanceAlignment)
{
    // The settings are listened to until the end, so they must outlive
    // this system.
    GetSettings();
    // Start refuses at this count and a detached copy takes its original's place, so the list
    // stays within it.
    playing_.Reserve(kMaxPlaying);
}

SoundSystem::~SoundSystem()
{
    // Voices and handles are given back through device_ here, so an attached device must outlive
    // this system or be detached first.
    Shutdown();
}

void SoundSystem::AttachAudioDevice(Platform::AudioDevice& device)
{
    // Voices and handles belong to the old device, so both go back to it before the pointer
    // changes, the voices ahead of the data they play.
    StopAll();
    soundData.ReleaseHandles(*device_);
    device_ = &device;
}

void SoundSystem::DetachAudioDevice()
{
    AttachAudioDevice(*nullDevice_);
}

void SoundSystem::Initialize()
{
    ReloadSoundData();
    loadedWithHardware_ = GetSettings().GetBool(kSettingSoundUseHardware);
    // A second Initialize loads the data again but does not register the callback twice.
    if (!listening_) {
        listening_ = true;
        GetSettings().AddCallback(this);
    }
}

void SoundSystem::Shutdown()
{
    if (listening_) {
        listening_ = false;
        GetSettings().RemoveCallback(this);
    }
    StopAll();
    soundData.Clear(*device_);
}

void SoundSystem::ReloadSoundData()
{
    StopAll();
    soundData.Load(*device_);
}

void SoundSystem::OnSettingChanged(int32_t index)
{
    if (index != kSettingSoundUseHardware)
        return;
    const bool useHardware = GetSettings().GetBool(kSettingSoundUseHardware);
    // A notification that leaves the value as it was loaded must not cost a reload, which would
    // stop every sound.
    if (useHardware == loadedWithHardware_)
        return;
    ReloadSoundData();
    loadedWithHardware_ = useHardware;
}

bool SoundSystem::MayPlay(const SoundDataPool::SoundData* data) const
{
    // The null test comes first because the rest reads the data. A refusal here spends no pool
    // slot; Start checks the limits again for callers that bring their own instance.
    return data && playing_.Count() < kMaxPlaying && CanPlay(*data) &&
           !(data->type == SoundType::Dialogue && dialoguePlaying);
}

Sound* SoundSystem::PlayEffect(std::u16string_view name)
{
    SoundDataPool::SoundData* data = soundData.FindSound(name, true);
    if (!MayPlay(data))
        return nullptr;
    SoundStereo* instance = TakeInstance<SoundStereo>();
    instance->data = data;
    if (!Start(*instance, data->fadeInTime, 255.0f)) {
        ReturnInstance(instance);
        return nullptr;
    }
    // The instance is pool-owned and destroyed when the sound ends, so the caller must not use the
    // pointer after that.
    return instance;
}

Sound3D* SoundSystem::Play3DEffect(std::u16string_view name, const Vector3& position)
{
    SoundDataPool::SoundData* data = soundData.FindSound(name, true);
    // The position is relative to the listener, so its length is the distance; a sound exactly at
    // the threshold still plays.
    if (!MayPlay(data) || Vector3Length(position) > data->threshold)
        return nullptr;
    Sound3D* instance = TakeInstance<Sound3D>();
    instance->data = data;
    instance->position = position;
    if (!Start(*instance, data->fadeInTime, 255.0f)) {
        ReturnInstance(instance);
        return nullptr;
    }
    return instance;
}

void SoundSystem::PlayUISound(int32_t event)
{
    if (!uiSoundsEnabled || event < 0 || event >= static_cast<int32_t>(std::size(kUISoundNames)))
        return;
    PlayEffect(kUISoundNames[event]);
}

bool SoundSystem::Start(Sound& instance, float fadeTime, float target)
{
    const SoundType type = instance.Type();
    // Refusing before EndPlaying lets an instance that is already playing keep its voice through a
    // pause.
    if (gamePaused && type != SoundType::Music && type != SoundType::UI)
        return false;
    // A voice still held is given up first (and an instance whose stream
    // was taken over leaves the list). The instance itself stays with
    // whoever started it, pool-owned or not.
    EndPlaying(instance, false);

    SoundDataPool::SoundData* data = instance.data;
    const bool focusRefuses = GetSettings().GetBool(kSettingSoundStopWhenWindowLosesFocus) && !windowHasFocus &&
                              !forcePlay;
    // Tested after EndPlaying, so a restarted instance does not count against its own limit.
    // ComputeVolume rounds up, so asking with 1 fails only when the type's volume scale is zero or
    // less.
    if (ComputeVolume(instance, 1.0f) <= 0.0f || playing_.Count() >= kMaxPlaying || !CanPlay(*data) ||
        (type == SoundType::Dialogue && dialoguePlaying) || focusRefuses)
        return false;

    ++data->playingCount;
    int32_t voice = -1;
    if (LoadData(*data)) {
        Platform::VoiceRequest request;
        request.sample = data->sampleHandle;
        request.stream = data->streamHandle;
        request.is3D = data->is3D;
        request.looping = data->isLooping;
        request.priority = data->priority;
        request.minAttenuationDistance = data->minAttenuationDist;
        voice = device_->AcquireVoice(request);
    }
    if (voice < 0) {
        // Takes back the count made above; the handle goes too unless another voice uses the data
        // or it is resident.
        --data->playingCount;
        if (data->playingCount == 0 && !data->isResident)
            ReleaseData(*data);
    }

    // A stream plays on one voice: a newer start takes it over at the
    // volume the older one had reached.
    float startVolume = 1.0f;
    if (data->isStreamed) {
        if (Sound* other = FindPlayingInstance(data); other && other != &instance) {
            if (other->HoldsVoice()) {
                device_->ReleaseVoice(other->voice);
                // The older instance stays in the list without a voice until its next update ends
                // it. ReleaseVoice then does nothing, so the count lowered here is not lowered
                // twice.
                other->voice = -1;
                --data->playingCount;
            }
            startVolume = std::max(other->volume, 1.0f);
        }
    }
    if (voice < 0)
        return false;

    instance.voice = voice;
    instance.volume = startVolume;
    instance.currentVolume = ComputeVolume(instance, startVolume);
    instance.PlayOnBackEnd(*device_);
    const float now = RealTimer::Now();
    const float gameNow = GameTimer::Now();
    data->lastPlayTime = now;
    data->lastPlayGameTime = gameNow;
    // Alternates share the respawn wait, so playing one variant holds back the others as well.
    for (SoundDataPool::SoundData* alternate : data->alternates) {
        alternate->lastPlayTime = now;
        alternate->lastPlayGameTime = gameNow;
    }
    // Cleared before SetFade, which sets it again only when no fade is needed; a fading start
    // stays at 0 until its first update.
    instance.currentVolume = 0.0f;
    SetFade(instance, target, fadeTime);
    AppendToPlaying(instance);
    return true;
}

void SoundSystem::SetFade(Sound& instance, float target, float time) const
{
    instance.targetVolume = target;
    // A zero time cannot be divided by, and a gap under 0.1 is not worth a fade, so both jump to
    // the target. Otherwise 1 to 255 in 2 seconds gives a rate of 127 per second.
    if (time != 0.0f && std::fabs(target - instance.volume) >= 0.1f) {
        instance.fadeRate = (target - instance.volume) / time;
        return;
    }
    instance.fadeRate = 0.0f;
    instance.volume = target;
    instance.currentVolume = ComputeVolume(instance, target);
}

float SoundSystem::ComputeVolume(const Sound& instance, float x) const
{
    const SoundDataPool::SoundData* data = instance.data;
    // A sound whose type did not convert has no volume to scale by.
    const int32_t type = data ? static_cast<int32_t>(data->type) : -1;
    if (type < 0 || type >= kSoundTypeCount)
        return 0.0f;
    float scale = currentVolume[type] * baseVolume[type];
    // A scale of 0.3 becomes 0.6, and 0.7 stops at 1.
    if (data->type == SoundType::Music && frontEndTrackName && data->name == frontEndTrackName->View())
        scale = std::min(std::max(2.0f * scale, 0.0f), 1.0f);
    // Rounding up keeps a faint sound above zero: at scale 0.5, 255 gives 128 and 1 gives 1.
    return std::ceil(scale * x);
}

void SoundSystem::StopSound(Sound& instance)
{
    EndPlaying(instance, true);
}

void SoundSystem::EndPlaying(Sound& instance, bool returnToPool)
{
    RemoveFromPlaying(instance);
    ReleaseVoice(instance);
    // Comes last because it destroys the instance; callers that pass true must not touch a
    // pool-owned one afterwards.
    if (returnToPool && instance.poolOwned)
        ReturnInstance(&instance);
}

void SoundSystem::ReleaseVoice(Sound& instance)
{
    // Ending an instance that has no voice must leave playingCount alone.
    if (!instance.HoldsVoice())
        return;
    device_->ReleaseVoice(instance.voice);
    instance.voice = -1;
    if (SoundDataPool::SoundData* data = instance.data) {
        data->playingCount = std::max(data->playingCount - 1, 0);
        if (data->playingCount == 0 && !data->isResident)
            ReleaseData(*data);
    }
}

bool SoundSystem::LoadData(SoundDataPool::SoundData& data)
{
    // Instances of the same data share one handle, so only the first of them loads it.
    if (data.sampleHandle || data.streamHandle)
        return true;
    PathString path;
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderSound).View(), path, data.fileName.View(), true))
        return false;
    if (data.isStreamed) {
        data.streamHandle =
            device_->OpenStream(path.View(), GetSettings().GetInt(kSettingSoundStreamBufferSize));
        return data.streamHandle != nullptr;
    }
    data.sampleHandle = device_->LoadSample(path.View(), data.is3D);
    if (!data.sampleHandle)
        ReportError(u"AudioSystem: LoadSample Failure: %s : %s\n", u"Unknown error", path);
    return data.sampleHandle != nullptr;
}

void SoundSystem::ReleaseData(SoundDataPool::SoundData& data)
{
    if (data.sampleHandle)
        device_->ReleaseSample(data.sampleHandle);
    if (data.streamHandle)
        device_->CloseStream(data.streamHandle);
    // Null handles make LoadData load again at the next start.
    data.sampleHandle = nullptr;
    data.streamHandle = nullptr;
}

void SoundSystem::RemoveFromPlaying(Sound& instance)
{
    const int32_t index = playing_.IndexOf(&instance);
    // An instance that is not in the list must not clear the flag for the dialogue line that is
    // really playing.
    if (index < 0)
        return;
    playing_.RemoveAt(index);
    if (instance.Type() == SoundType::Dialogue)
        dialoguePlaying = false;
}

void SoundSystem::AppendToPlaying(Sound& instance)
{
    playing_.PushBack(&instance);
    if (instance.Type() == SoundType::Dialogue)
        dialoguePlaying = true;
}

template <class Kind>
Kind* SoundSystem::TakeInstance()
{
    static_assert(sizeof(Kind) <= kInstanceSize && alignof(Kind) <= kInstanceAlignment);
    Kind* instance = new (instancePool_.Allocate()) Kind();
    instance->poolOwned = true;
    return instance;
}

void SoundSystem::ReturnInstance(Sound* instance)
{
    // The instance was built in place in a pool slot, so it is destroyed by hand before the slot
    // is freed.
    instance->~Sound();
    instancePool_.Free(instance);
}

template <class Kind>
void SoundSystem::DetachFadingCopy(Kind& instance, float time)
{
    SetFade(instance, 0.0f, time);
    // Without a voice there is nothing to hand over (and no place in the
    // playing list to give the copy).
    if (!instance.HoldsVoice())
        return;
    // Leaving the list first frees a place for the copy, so a full list does not grow past its
    // limit.
    RemoveFromPlaying(instance);
    Kind* copy = TakeInstance<Kind>();
    copy->data = instance.data;
    copy->CopyState(instance);
    copy->poolOwned = true;
    SetFade(*copy, 0.0f, time);
    AppendToPlaying(*copy);
    // Cleared without a release, since the copy now holds the voice; playingCount stays right
    // because the same voice plays on.
    instance.voice = -1;
}

void SoundSystem::FadeOutDetached(Sound3D& instance)
{
    // Without data the time is 0, which SetFade takes as an immediate drop to silence.
    DetachFadingCopy(instance, instance.data ? instance.data->fadeOutTime : 0.0f);
}

void SoundSystem::FadeOutMusic(float time)
{
    DetachFadingCopy(globalMusic, time);
}

void SoundSystem::StopAll()
{
    // Each call removes the first entry, so the list shrinks until the loop ends.
    while (!playing_.IsEmpty())
        EndPlaying(*playing_[0], true);
}

void SoundSystem::StopEffectsAndDialogue()
{
    // The index moves only past music, because ending an entry puts the next one in its place. UI
    // sounds are stopped too.
    for (int32_t i = 0; i < playing_.Count();) {
        if (playing_[i]->Type() == SoundType::Music)
            ++i;
        else
            EndPlaying(*playing_[i], true);
    }
}

Sound* SoundSystem::FindPlayingInstance(const SoundDataPool::SoundData* data) const
{
    // Matches on the data alone, so an instance whose stream was taken over is still found until
    // an update removes it.
    for (Sound* instance : playing_) {
        if (instance->data == data)
            return instance;
    }
    return nullptr;
}

bool SoundSystem::IsDataPlaying(const SoundDataPool::SoundData* data) const
{
    return FindPlayingInstance(data) != nullptr;
}

bool SoundSystem::CanPlay(const SoundDataPool::SoundData& data) const
{
    if (data.playingCount >= data.maxNumPlayingSimultaneously)
        return false;
    if (data.lastPlayTime <= 0.0f)
        return true;
    const float elapsed = RealTimer::Now() - data.lastPlayTime;
    // With a respawn time of 2 and a last play at 10, a start at 11.5 is refused and one at 12
    // passes. A clock that went backwards does not block the sound.
    return elapsed < 0.0f || elapsed >= data.minRespawnTime;
}

void SoundSystem::Update()
{
    SoundGameCallback& game = GetSoundGame();
    const bool paused = game.IsGamePaused();
    const bool pauseChanged = paused != gamePaused;
    gamePaused = paused;

    if (game.TakeStopAllSoundsRequest())
        StopAll();
    // Runs before the instances are updated, so they use this frame's type volumes.
    RampVolumes();
    if (game.GetFrameNumber() % kEntitySoundPeriod == 0)
        game.UpdateEntityMovementSounds();

    const float now = RealTimer::Now();
    // The first update, marked by the negative start value, takes a step of 0 rather than the
    // whole time since the clock began.
    const float elapsed = lastUpdateTime_ < 0.0f ? 0.0f : std::max(now - lastUpdateTime_, 0.0f);
    lastUpdateTime_ = now;
    for (int32_t i = 0; i < playing_.Count();) {
        // An ended instance has left the list, so the same index already holds the next one.
        if (UpdateInstance(*playing_[i], elapsed))
            ++i;
    }

    if (pauseChanged && !gamePaused) {
        for (Sound* instance : playing_) {
            if (IsEffectOrDialogue(instance->Type())) {
                instance->currentVolume = ComputeVolume(*instance, instance->volume);
                device_->SetVoiceVolume(instance->voice, instance->currentVolume);
            }
        }
    }
}

// What the back end does with a playing instance each update: an ended
// voice ends the instance; fades advance on real time and a sound faded to
// silence ends; effects and dialogue are held silent while the game is
// paused; the volume and a positional sound's place reach the back end.
bool SoundSystem::UpdateInstance(Sound& instance, float elapsedSeconds)
{
    if (!instance.HoldsVoice() || device_->IsVoiceFinished(instance.voice)) {
        EndPlaying(instance, true);
        return false;
    }
    // Returning before AdvanceFade freezes a fade during the pause. Update keeps moving its last
    // time on, so the paused seconds are not added afterwards.
    if (gamePaused && IsEffectOrDialogue(instance.Type())) {
        instance.currentVolume = 0.0f;
        device_->SetVoiceVolume(instance.voice, 0.0f);
        return true;
    }
    AdvanceFade(instance, elapsedSeconds);
    // All three are needed: a fade still under way has a rate, and a finished fade-in has a target
    // above zero.
    if (instance.fadeRate == 0.0f && instance.targetVolume <= 0.0f && instance.volume <= 0.0f) {
        EndPlaying(instance, true);
        return false;
    }
    instance.currentVolume = ComputeVolume(instance, instance.volume);
    device_->SetVoiceVolume(instance.voice, instance.currentVolume);
    if (instance.kind == Sound::kPositional)
        static_cast<Sound3D&>(instance).UpdatePosition(*device_);
    return true;
}

void SoundSystem::RampVolumes()
{
    const Settings& settings = GetSettings();
    for (int32_t type = 0; type < kSoundTypeCount; ++type) {
        // The type number is the offset, so the volume settings must follow one another in
        // SoundType order, starting with music.
        const float wanted = settings.GetFloat(kSettingSoundMusicVolume + type);
        // A change from 0 to 1 takes 150 updates.
        float& current = currentVolume[type];
        // Float sums of the step fall a hair short of a whole range; the
        // last step closes a gap within a hair of the step.
        if (std::fabs(wanted - current) <= kVolumeStep * (1.0f + 1.0f / 1024.0f))
            current = wanted;
        else
            current += wanted > current ? kVolumeStep : -kVolumeStep;
    }
}

Vector3 SoundSystem::GetListenerRelativePosition(const GalaxyPosition& position) const
{
    const Vector3 offset = position.GetOffsetTo(listener_.position);
    const Matrix3& axes = listener_.orientation;
    // An offset of 5 along the forward row comes out as (0, 0, 5).
    return {Dot(offset, axes.Row(0)), Dot(offset, axes.Row(1)), Dot(offset, axes.Row(2))};
}

Vector3 SoundSystem::GetListenerRelativePosition(const Entity& entity) const
{
    return GetListenerRelativePosition(GetSceneEntities().GetBasis(entity).position);
}

void SoundSystem::PlayRandomSoundsTest(int32_t frameNumber)
{
    // Lifts only the focus refusal in Start; pause, limits, respawn times and zero volume still
    // apply. It is cleared at the end so that ordinary plays obey the focus again.
    forcePlay = true;
    // An empty pool has no index to draw.
    if (frameNumber % kRandomTestPeriod == 0 && soundData.Count() > 0) {
        RandomStream& random = GetCore().PresentationRandom();
        for (int32_t i = 0; i < kRandomTestSounds; ++i) {
            const SoundDataPool::SoundData& data = soundData[random.RandomIndex(soundData.Count())];
            if (!data.name.IsEmpty())
                Play3DEffect(data.name.View(), Vector3{});
        }
    }
    forcePlay = false;
}

namespace {

SoundSystem* g_existing = nullptr;

// Says while it lives that the sound system exists.
struct MadeSoundSystem {
    // Set in the constructor body, when the member system is already complete.
    MadeSoundSystem() { g_existing = &system; }
    // Runs before the member system is destroyed, so ExistingSoundSystem gives null while that
    // goes on.
    ~MadeSoundSystem() { g_existing = nullptr; }
    SoundSystem system;
};

} // namespace

SoundSystem& GetSoundSystem()
{
    // Built on the first call, so merely asking for the system creates it.
    static MadeSoundSystem made;
    return made.system;
}

SoundSystem* ExistingSoundSystem()
{
    return g_existing;
}

} // namespace Tarv
