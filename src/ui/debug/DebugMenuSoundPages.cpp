/*
 * Opening a play page filters the sound pool by kind and deals the matches out to group pages,
 * each owning the entries that play its sounds. The kind number is handed down from page to group
 * to entry, where it picks the way of playing.
 */
#include "ui/debug/DebugMenuSoundPages.h"

#include "foundation/SystemMessage.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "foundation/text/Format.h"
#include "media/sound/MusicSystem.h"
#include "media/sound/SoundDataPool.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSounds.h"

namespace Tarv {

namespace {

// The dialogue and interface values are compared with SoundType's numbers in IsOfKind, so they
// must stay equal to them.
enum SoundKind : int32_t { kEffectSound = 0, kWeaponSound = 1, kDialogueSound = 2, kUISound = 3, kMusicSound = 4 };

bool IsOfKind(const SoundDataPool::SoundData& data, int32_t kind)
{
    // Matches anywhere in the name, not just at its start.
    const bool weapon = data.name.View().find(u"WEAPON_") != std::u16string_view::npos;
    switch (kind) {
    case kEffectSound:
        return data.is3D && !weapon;
    case kWeaponSound:
        return data.is3D && weapon;
    case kDialogueSound:
    case kUISound:
        return !data.is3D && data.type != SoundType::Music && static_cast<int32_t>(data.type) == kind;
    case kMusicSound:
        return !data.is3D && data.type == SoundType::Music;
    default:
        return false;
    }
}

} // namespace

void PlaySoundDebugMenuPage::Build()
{
    const SoundDataPool& pool = GetSoundDataPool();
    SelectSoundDebugMenuPage* group = nullptr;
    int32_t inGroup = 0;
    for (int32_t i = 0; i < pool.Count(); ++i) {
        const SoundDataPool::SoundData& data = pool[i];
        if (!IsOfKind(data, soundKind))
            continue;
        // A group is made only when a sound needs it, so none is empty: 60 matches give groups of
        // 26, 26 and 8.
        if (!group || inGroup == kGroupSize) {
            // items.Count() is read before the new page is listed, which numbers the groups 0, 1,
            // 2.
            group = &Add<SelectSoundDebugMenuPage>(menu, soundKind, items.Count());
            inGroup = 0;
        }
        group->AddSound(context, data.name.View());
        ++inGroup;
    }
}

void PlaySoundDebugMenuItem::Activate(bool)
{
    switch (soundKind) {
    case kEffectSound:
    case kWeaponSound:
        if (const Entity* entity = context.PrimaryEntity())
            PlayEffectSoundAtEntity(*entity, soundName.View(), GalaxyPositionOffset());
        else
            AddSystemMessage(u"Need entity selected to play 3D sound.");
        break;
    case kDialogueSound:
    case kUISound:
        GetSoundSystem().PlayEffect(soundName.View());
        break;
    default:
        GetMusicSystem().PlayTrack(soundName.View());
        break;
    }
}

DebugMenuText SelectSoundDebugMenuPage::GetText() const
{
    DebugMenuText text;
    // Group 2 reads "52  -> 78 ": the second number is one past the group's last place, and it is
    // the same for a group that is not full.
    FormatText(text.Buffer(), u"%-3d -> %-3d", PlaySoundDebugMenuPage::kGroupSize * group,
               PlaySoundDebugMenuPage::kGroupSize * group + PlaySoundDebugMenuPage::kGroupSize);
    return text;
}

void SelectSoundDebugMenuPage::AddSound(const DebugMenuContext& context, std::u16string_view name)
{
    // The list holds plain pointers; they stay valid as sounds_ grows because each entry has its
    // own allocation.
    sounds_.push_back(std::make_unique<PlaySoundDebugMenuItem>(context, soundKind, name));
    items.PushBack(sounds_.back().get());
}

} // namespace Tarv
