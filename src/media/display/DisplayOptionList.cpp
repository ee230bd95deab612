/*
 * Builds the choices for three video options from the hardware enumeration and the current
 * settings. The creation of a render device leads through Refill to the concrete list's Fill,
 * which appends entries and returns the index of the one matching the stored setting; Refill turns
 * that index into the selection. The refresh rate and resolution lists share one walk over the
 * display modes and differ in the rules they pass to it.
 */
#include "media/display/DisplayOptionList.h"

#include "files/Settings.h"
#include "foundation/text/Format.h"
#include "media/display/DisplayManager.h"
#include "media/render/PixelFormat.h"

namespace Tarv {

namespace {

constexpr int32_t kOfferedMultiSampleTypes = 5;

// The result points into the enumeration, so it is used at once and not kept. It is null when no
// listed adapter has the current ordinal.
const Platform::AdapterInfo* CurrentAdapter(const DisplayManager& display)
{
    for (const Platform::AdapterInfo& adapter : display.Enumeration().adapters) {
        if (adapter.ordinal == display.current.adapterOrdinal)
            return &adapter;
    }
    return nullptr;
}

// Both halves of the pair must match: a type barred with one depth format stays available with
// another.
bool Conflicts(const Platform::DeviceCombo& combo, int32_t multiSampleType, int32_t depthStencilFormat)
{
    for (const Platform::MultiSampleConflict& conflict : combo.conflicts) {
        if (conflict.multiSampleType == multiSampleType && conflict.depthStencilFormat == depthStencilFormat)
            return true;
    }
    return false;
}

} // namespace

DisplayOptionList::DisplayOptionList(std::u16string_view name) : name_(name), textListName_(name)
{
    textListName_.Append(u"_TextList");
}

DisplayOptionList::~DisplayOptionList()
{
    // Join handed the core this object's address, so it has to be taken back before the object is
    // gone.
    GetCore().RemoveDeviceChangeCallback(this);
}

void DisplayOptionList::Join()
{
    // Called from the base constructor, this could reach Fill while it is still pure virtual,
    // because joining can trigger a fill at once.
    GetCore().AddDeviceChangeCallback(this);
}

void DisplayOptionList::AddItem(std::u16string_view text, int32_t value1, int32_t value2)
{
    items_.PushBack(Item{FixedString<256>(text), value1, value2});
}

void DisplayOptionList::Refill()
{
    items_.Clear();
    selectedIndex_ = -1;
    const DisplayManager* display = GetDisplayManager();
    // Without a display manager Fill is not run, which leaves the list empty and the selection at
    // -1.
    const int32_t match = display ? Fill(*display) : -1;
    // With no match the last entry is selected, index 2 of three; an empty list keeps -1.
    if (match >= 0)
        selectedIndex_ = match;
    else if (!items_.IsEmpty())
        selectedIndex_ = items_.Count() - 1;
}

MultiSampleTypeList::MultiSampleTypeList() : DisplayOptionList(u"MultiSampleTypeList")
{
    Join();
}

int32_t MultiSampleTypeList::Fill(const DisplayManager& display)
{
    const Platform::DeviceSettings& current = display.current;
    const Platform::DeviceCombo* combo = display.FindDeviceCombo(current.adapterOrdinal, current.deviceType,
                                                                 current.backBufferFormat, current.windowed);
    if (!combo)
        return -1;
    const int32_t wanted = GetSettings().GetInt(kSettingVideoMultiSampleType);
    int32_t match = -1;
    for (const Platform::MultiSampleEntry& entry : combo->multiSamples) {
        if (Conflicts(*combo, entry.type, current.autoDepthStencilFormat) || entry.type >= kOfferedMultiSampleTypes)
            continue;
        // Taken before the entry is added, so the count is the index the entry is about to get.
        // Skipped types do not count, and the first match wins.
        if (entry.type == wanted && match < 0)
            match = Items().Count();
        AddItem(FormatString(u"%s", MultiSampleTypeName(entry.type)), entry.type, -1);
    }
    return match;
}

int32_t DisplayOptionList::FillFromModes(const DisplayManager& display, const ModeRule& rule)
{
    const Platform::AdapterInfo* adapter = CurrentAdapter(display);
    if (!adapter)
        return -1;
    int32_t match = -1;
    for (const Platform::DisplayMode& mode : adapter->modes) {
        // The format test comes first, so the rule is asked just about modes in the current
        // adapter format.
        if (mode.format != display.current.adapterFormat || !rule.offered(mode))
            continue;
        if (match < 0 && rule.matches(mode))
            match = items_.Count();
        items_.PushBack(rule.entry(mode));
    }
    return match;
}

RefreshRateList::RefreshRateList() : DisplayOptionList(u"RefreshRateList")
{
    Join();
}

int32_t RefreshRateList::Fill(const DisplayManager& display)
{
    const Settings& settings = GetSettings();
    const int32_t width = settings.GetInt(kSettingVideoFullScreenWidth);
    const int32_t height = settings.GetInt(kSettingVideoFullScreenHeight);
    const int32_t wanted = settings.GetInt(kSettingVideoRefreshRate);
    // The rules capture locals by reference, which holds because FillFromModes calls them before
    // it returns and keeps none of them.
    return FillFromModes(
        display, {[&](const Platform::DisplayMode& mode) { return mode.width == width && mode.height == height; },
                  [&](const Platform::DisplayMode& mode) { return mode.refreshRate == wanted; },
                  [](const Platform::DisplayMode& mode) {
                      return Item{FixedString<256>(std::u16string_view(FormatString(u"%d Hz", mode.refreshRate))),
                                  mode.refreshRate, -1};
                  }});
}

ResolutionList::ResolutionList() : DisplayOptionList(u"ResolutionList")
{
    Join();
}

int32_t ResolutionList::Fill(const DisplayManager& display)
{
    const Settings& settings = GetSettings();
    const int32_t width = settings.GetInt(kSettingVideoFullScreenWidth);
    const int32_t height = settings.GetInt(kSettingVideoFullScreenHeight);
    const int32_t rate = settings.GetInt(kSettingVideoRefreshRate);
    return FillFromModes(
        display, {[&](const Platform::DisplayMode& mode) {
                      // Both limits must hold: 1280 x 720 is left out for its height, while 1024 x
                      // 768 is just kept.
                      return mode.refreshRate == rate && mode.width >= kMinimumWidth && mode.height >= kMinimumHeight;
                  },
                  [&](const Platform::DisplayMode& mode) { return mode.width == width && mode.height == height; },
                  [](const Platform::DisplayMode& mode) {
                      return Item{FixedString<256>(
                                      std::u16string_view(FormatString(u"%d x %d", mode.width, mode.height))),
                                  mode.width, mode.height};
                  }});
}

} // namespace Tarv
