#pragma once
// A small window with one button that cycles through the kinds of saved
// files a load or management tab offers (its mode picks which kinds, in
// which order). Its owner lists the files of the chosen kind and titles
// the list with the kind's label.
//
// Definition "SelectGameSaveType": "changeTypeButton", then
// "labelText-<kind name>" for the eight kinds in kind order.

#include "files/SavedFilePaths.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"
#include "ui/Window.h"
#include "ui/WindowDef.h"
#include "ui/controls/ScreenButton.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class SelectGameSaveTypeWindow;

class SelectGameSaveTypeWindowCallback {
public:
    virtual void OnSaveKindChanged(SelectGameSaveTypeWindow& window) = 0;

protected:
    ~SelectGameSaveTypeWindowCallback() = default;
};

class SelectGameSaveTypeWindow final : public Window, public ScreenButtonCallback, public WindowDef {
public:
    static constexpr std::u16string_view kDefName = u"SelectGameSaveType";
    static constexpr int32_t kTextCapacity = 256;
    // Every kind, single-player and multiplayer saves, single-player and
    // multiplayer recordings, multiplayer saves, multiplayer recordings.
    static constexpr int32_t kModeCount = 5;
    // The multiplayer saves: saved, then autosaved.
    static constexpr int32_t kMultiPlayerSaves = 3;

    SelectGameSaveTypeWindow(SelectGameSaveTypeWindowCallback* owner, int32_t kindMode);

    // The kinds of the mode in cycling order; none for a mode outside the
    // table.
    static std::span<const int32_t> KindsOfMode(int32_t mode);
    // The string of the current kind's label, empty when it has none.
    const char16_t* GetKindText() const;

    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    // Its definition gives no area of its own: it lies over its parent and
    // its button is placed in the parent's frame.
    void Relayout() override;

    SelectGameSaveTypeWindowCallback* callback;
    int32_t mode;
    int32_t currentKind;
    FixedIconAndTextScreenButton changeTypeButton{u"changeTypeButton", this};
    FixedArray<FixedString<kTextCapacity>, kSavedFileKindCount> labelTextIds;
};

} // namespace Tarv
