#pragma once
// The dialog in which a player picks a theme (the emblem drawn for the
// player) and one of the ten player colours. It knows nothing of slots or
// settings: whoever opens it becomes its callback, which gives the current
// choice, says which colours may be taken and receives the choice when the
// dialog is accepted; a cancel reports nothing.
//
// Its definition "PlayerThemePickerDialog": the dialog's labels,
// "titleTextId", then for the theme buttons and for the colour buttons a
// size, a stride, a top-left offset from the content area and a count per
// row. Every button draws with the look of "PlayerThemeButton".

#include "foundation/math/IntRect.h"
#include "media/brushes/BrushRef.h"
#include "ui/Button.h"
#include "ui/WindowDef.h"
#include "ui/controls/DialogWindow.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tarv {

class WindowDefs;

class PlayerThemePickerWindowCallback {
public:
    virtual void GetThemeAndColor(int32_t& themeIndex, int32_t& colorIndex) = 0;
    virtual void SetThemeAndColor(int32_t themeIndex, int32_t colorIndex) = 0;
    virtual bool IsColorAvailable(int32_t colorIndex) = 0;

protected:
    ~PlayerThemePickerWindowCallback() = default;
};

// The look shared by every theme and colour button: underlays and overlays
// for the selected and the other buttons, and where the theme image lies in
// the button, normally and while pressed.
struct PlayerThemeButtonDef final : WindowDef {
    static constexpr std::u16string_view kDefName = u"PlayerThemeButton";

    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    BrushRef underlayOn;
    BrushRef underlayOff;
    BrushRef overlayOn;
    BrushRef overlayOff;
    Point themeOffset;
    Point themeOffsetWhenButtonDown;
};

class PlayerThemeButtonCallback {
public:
    virtual Brush* GetThemeImage() = 0;
    virtual Color GetThemeColor() = 0;
    virtual bool IsSelected() = 0;
    virtual void Select() = 0;

protected:
    ~PlayerThemeButtonCallback() = default;
};

// A button showing a theme image in a colour over its underlay, under its
// overlay; a press selects it.
class PlayerThemeButton : public Button, public ButtonCallback {
public:
    PlayerThemeButton(PlayerThemeButtonDef& look, PlayerThemeButtonCallback& owner);

    void OnButtonPressed(Button& button, int32_t pressKind) override;
    bool OnCursorQuery(const Point& cursor) override;
    void Render(const Point& cursor) override;

    PlayerThemeButtonDef& def;
    PlayerThemeButtonCallback& callback;
};

class PlayerThemePickerWindow final : public FixedTitleDialogWindow {
public:
    static constexpr std::u16string_view kDefName = u"PlayerThemePickerDialog";
    static constexpr int32_t kColorCount = 10;

    // The position of the buttons of one kind.
    struct ButtonLayout {
        Point size;
        Point stride;
        Point topLeftOffset;
        int32_t maxRowCount = 1;
    };

    explicit PlayerThemePickerWindow(PlayerThemePickerWindowCallback* owner);
    ~PlayerThemePickerWindow() override;

    // The dialog's and the button look's definitions, with the names given
    // (the owner takes them out again).
    void RegisterDefs(WindowDefs& defs);
    void UnregisterDefs(WindowDefs& defs);

    bool IsAcceptEnabled() override { return true; }
    bool OnAccept() override;
    void OnOpened() override { Rebuild(); }
    void OnAreaChanged() override;
    void Read(Archive& archive) override;
    bool IsWindowEnabled(Window& window) override;

    PlayerThemePickerWindowCallback* callback;
    PlayerThemeButtonDef buttonDef;
    ButtonLayout themeLayout;
    ButtonLayout colorLayout;
    int32_t currentTheme = 0;
    int32_t currentColor = 0;

    class CustomPlayerThemeButton;
    class CustomPlayerColorButton;
    std::vector<std::unique_ptr<CustomPlayerThemeButton>> themeButtons;
    std::vector<std::unique_ptr<CustomPlayerColorButton>> colorButtons;

private:
    void Rebuild();
    void ClearButtons();
};

// A theme of the default group in the picker's colour.
class PlayerThemePickerWindow::CustomPlayerThemeButton final : public PlayerThemeButton,
                                                               public PlayerThemeButtonCallback {
public:
    CustomPlayerThemeButton(PlayerThemePickerWindow& picker, int32_t index);

    Brush* GetThemeImage() override;
    Color GetThemeColor() override;
    bool IsSelected() override { return picker_.currentTheme == index_; }
    void Select() override { picker_.currentTheme = index_; }

private:
    PlayerThemePickerWindow& picker_;
    int32_t index_;
};

// A colour, drawn on the picker's theme; one the callback says is taken
// is greyed and cannot be pressed.
class PlayerThemePickerWindow::CustomPlayerColorButton final : public PlayerThemeButton,
                                                               public PlayerThemeButtonCallback {
public:
    CustomPlayerColorButton(PlayerThemePickerWindow& picker, int32_t index);

    bool IsAvailable();
    Brush* GetThemeImage() override;
    Color GetThemeColor() override;
    bool IsSelected() override { return picker_.currentColor == index_; }
    void Select() override { picker_.currentColor = index_; }

private:
    PlayerThemePickerWindow& picker_;
    int32_t index_;
};

} // namespace Tarv
