#pragma once
// A check box of a screen: a box whose overlay shows the callback's
// answer, and a text beside it. A release of any cursor button over it, or
// Space or Enter while it holds the focus, asks the callback to toggle.
// The box's looks are shared by the owner's check boxes (ScreenCheckBoxDef).
//
// BoolSettingCheckBox shows a bool setting and toggles it, telling the
// settings' listeners and saving the settings file each time.

#include "archive/Archivable.h"
#include "foundation/math/IntRect.h"
#include "media/brushes/BrushRef.h"
#include "ui/Window.h"
#include "ui/controls/ScreenWindow.h"

#include <cstdint>

namespace Tarv {

class ScreenCheckBox;

// The looks an owner's check boxes share.
struct ScreenCheckBoxDef : Archivable {
    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    int32_t boxWidth = 0;
    int32_t textFontId = -1; // a font usage
    int32_t textLeftOffset = 0;
    BrushRef boxBackdrop;
    BrushRef boxOverlayWhenOn;
    BrushRef boxOverlayWhenOff;
};

class ScreenCheckBoxCallback {
public:
    virtual bool IsChecked(ScreenCheckBox& checkBox) = 0;
    virtual void Toggle(ScreenCheckBox& checkBox) = 0;

protected:
    ~ScreenCheckBoxCallback() = default;
};

class ScreenCheckBox : public Window, public Archivable {
public:
    // Check boxes of every screen are drawn as one run.
    static constexpr int32_t kGroupKey = 4;

    // The shared looks must outlive the check box.
    ScreenCheckBox(const char16_t* windowName, ScreenCheckBoxDef& sharedDef, ScreenCheckBoxCallback* toggle);

    // "area" and "text", written as read.
    void Read(Archive& archive) override { own.Read(archive); }
    void Write(Archive& archive) override { own.Write(archive); }
    void Relayout() override;
    bool OnCursorUp(const Point& cursor, int32_t button) override;
    bool OnKey(const WindowKeyEvent& event) override;
    void OnAddedToWindowTree() override { JoinFocusWindow(); }
    void Render(const Point& cursor) override;

    ScreenCheckBoxDef& def;
    ScreenCheckBoxCallback* callback;
    AreaAndText own;
};

// A check box of a bool setting, by the setting's index.
class BoolSettingCheckBox final : public ScreenCheckBox, public ScreenCheckBoxCallback {
public:
    BoolSettingCheckBox(const char16_t* windowName, ScreenCheckBoxDef& sharedDef, int32_t setting);

    bool IsChecked(ScreenCheckBox& checkBox) override;
    void Toggle(ScreenCheckBox& checkBox) override;

    int32_t settingIndex;
};

} // namespace Tarv
