#pragma once
// The choices of the video options that the display hardware supports:
// multisample types, refresh rates and resolutions. Each list refills
// itself from the display manager's hardware enumeration whenever a render
// device is created, and preselects the entry that matches the current
// setting, else its last entry.
//
// These are the lists' data; the windows that show them (named after the
// list, their text lists after the window with "_TextList") are the window
// toolkit's (ui/DisplayOptionListWindow.h).

#include "foundation/Core.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/text/FixedString.h"
#include "platform/DisplayPlatform.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Tarv {

class DisplayManager;

class DisplayOptionList : public D3D9DeviceChangeCallback {
public:
    struct Item {
        FixedString<256> text;
        int32_t value1 = 0;
        int32_t value2 = 0;
    };

    DisplayOptionList(const DisplayOptionList&) = delete;
    DisplayOptionList& operator=(const DisplayOptionList&) = delete;
    // Leaves the device-change receivers.
    virtual ~DisplayOptionList();

    // Empties the list, adds what the hardware offers and selects.
    void Refill();

    void OnDeviceCreated() override { Refill(); }
    void OnDeviceDestroyed() override {}
    void OnDeviceReset() override {}
    void OnDeviceLost() override {}

    const FixedString<256>& Name() const { return name_; }
    const FixedString<256>& TextListName() const { return textListName_; }
    const DynamicVector<Item>& Items() const { return items_; }
    // -1 while nothing is selected.
    int32_t SelectedIndex() const { return selectedIndex_; }

protected:
    explicit DisplayOptionList(std::u16string_view name);
    // Joins the device-change receivers (filled at once while a device
    // exists); the concrete list calls it once it is whole.
    void Join();
    // Adds the entries; returns the index of the one matching the setting,
    // or -1.
    virtual int32_t Fill(const DisplayManager& display) = 0;
    void AddItem(std::u16string_view text, int32_t value1, int32_t value2);
    // What a list of display modes offers: which modes, which one matches
    // the setting, and the entry of a mode.
    struct ModeRule {
        std::function<bool(const Platform::DisplayMode&)> offered;
        std::function<bool(const Platform::DisplayMode&)> matches;
        std::function<Item(const Platform::DisplayMode&)> entry;
    };
    // An entry for each offered mode of the current adapter in the current
    // adapter format; the index of the first matching one, or -1.
    int32_t FillFromModes(const DisplayManager& display, const ModeRule& rule);

private:
    FixedString<256> name_;
    FixedString<256> textListName_;
    DynamicVector<Item> items_;
    int32_t selectedIndex_ = -1;
};

// "None", "Non-Maskable", "2 Samples" to "4 Samples": the types the
// current combination offers below 5 that do not conflict with the current
// depth format; matched against "VideoMultiSampleType".
class MultiSampleTypeList final : public DisplayOptionList {
public:
    MultiSampleTypeList();

protected:
    int32_t Fill(const DisplayManager& display) override;
};

// "<rate> Hz" of the current adapter's modes at the full-screen size of the
// settings; matched against "VideoRefreshRate".
class RefreshRateList final : public DisplayOptionList {
public:
    RefreshRateList();

protected:
    int32_t Fill(const DisplayManager& display) override;
};

// "<width> x <height>" of the current adapter's modes at the settings'
// refresh rate, from 1024 x 768 up; matched against the full-screen size.
class ResolutionList final : public DisplayOptionList {
public:
    static constexpr int32_t kMinimumWidth = 1024;
    static constexpr int32_t kMinimumHeight = 768;

    ResolutionList();

protected:
    int32_t Fill(const DisplayManager& display) override;
};

} // namespace Tarv
