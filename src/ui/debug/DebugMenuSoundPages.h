#pragma once
// The "Sound" page's five play pages: each lists the loaded sounds of its
// kind when opened, 26 to a group page, and a sound's entry plays it.
// Kinds: 0 effects (3-D, the name without "WEAPON_"), 1 weapons (3-D, with
// it), 2 dialogue and 3 interface sounds (not 3-D, of that type), 4 music.

#include "ui/debug/DebugMenuActions.h"
#include "ui/debug/DebugMenuDynamicPages.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {

class PlaySoundDebugMenuPage final : public DynamicDebugMenuPage {
public:
    static constexpr int32_t kGroupSize = 26;

    PlaySoundDebugMenuPage(DebugMenu2& menu, const DebugMenuContext& context, const char16_t* label, int32_t soundKind)
        : DynamicDebugMenuPage(menu, label), context(context), soundKind(soundKind)
    {
    }

    const DebugMenuContext& context;
    int32_t soundKind;

protected:
    void Build() override;
};

// Plays its sound: a 3-D one at the selection's primary entity, the
// others as they are.
class PlaySoundDebugMenuItem final : public DebugMenuItem2 {
public:
    PlaySoundDebugMenuItem(const DebugMenuContext& context, int32_t soundKind, std::u16string_view name)
        : context(context), soundKind(soundKind), soundName(name)
    {
        fixedText = soundName.c_str();
    }
    void Activate(bool forward) override;

    const DebugMenuContext& context;
    int32_t soundKind;
    DebugMenuText soundName;
};

// One group of a play page: "<first> -> <first + 26>", titled "Select
// Sound"; it owns its entries.
class SelectSoundDebugMenuPage final : public DebugMenuPage {
public:
    SelectSoundDebugMenuPage(DebugMenu2& menu, int32_t soundKind, int32_t group)
        : DebugMenuPage(menu, nullptr), soundKind(soundKind), group(group)
    {
    }
    DebugMenuText GetText() const override;
    DebugMenuText GetTitle() const override { return DebugMenuText(u"Select Sound"); }

    void AddSound(const DebugMenuContext& context, std::u16string_view name);

    int32_t soundKind;
    int32_t group;

private:
    std::vector<std::unique_ptr<PlaySoundDebugMenuItem>> sounds_;
};

} // namespace Tarv
