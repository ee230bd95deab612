#pragma once
// The windows of the video options that show what the display hardware
// supports: each holds one text list, named after the window with
// "_TextList", over its whole area, and fills it from its option list
// (media/display/DisplayOptionList.h) whenever a render device is created,
// selecting the entry that matches the current setting (else the last).

#include "foundation/Core.h"
#include "media/display/DisplayOptionList.h"
#include "ui/TextList.h"

#include <cstdint>
#include <memory>

namespace Tarv {

class DisplayOptionListWindow : public Window, public D3D9DeviceChangeCallback {
public:
    ~DisplayOptionListWindow() override;
    DisplayOptionListWindow(const DisplayOptionListWindow&) = delete;
    DisplayOptionListWindow& operator=(const DisplayOptionListWindow&) = delete;

    // Empties the list, fills it with the hardware's entries (text and the
    // two values) and selects.
    void Refill();

    void OnDeviceCreated() override { Refill(); }
    void OnDeviceDestroyed() override {}
    void OnDeviceReset() override {}
    void OnDeviceLost() override {}
    void OnAreaChanged() override { textList.SetArea(area); }

    const DisplayOptionList& Options() const { return *options_; }

    TextList textList;
    // -1 while nothing is selected.
    int32_t selectedIndex = -1;

protected:
    // The names are the program's constants.
    DisplayOptionListWindow(const char16_t* windowName, const char16_t* listName,
                            std::unique_ptr<DisplayOptionList> options);

private:
    std::unique_ptr<DisplayOptionList> options_;
};

class MultiSampleTypeListWindow final : public DisplayOptionListWindow {
public:
    MultiSampleTypeListWindow();
};

class RefreshRateListWindow final : public DisplayOptionListWindow {
public:
    RefreshRateListWindow();
};

class ResolutionListWindow final : public DisplayOptionListWindow {
public:
    ResolutionListWindow();
};

} // namespace Tarv
