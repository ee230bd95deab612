/*
 * Fills debug menu pages at the moment they are opened and supplies the entries they hold. One
 * page lists the skybox renderer's manifest names, the other lists a reset, the server address and
 * port, and the boolean settings. The settings entries keep no copy of a value: text, colour and
 * activation read the shared Settings object each time, so a change shows the next time they are
 * asked. Activations that change settings save them straight afterwards.
 */
#include "ui/debug/DebugMenuDynamicPages.h"

#include "files/Settings.h"
#include "foundation/text/Format.h"
#include "foundation/text/WideString.h"
#include "media/scene/SkyboxRenderer.h"

#include <array>

namespace Tarv {

namespace {

// The port entry cycles in this order, and the first port is also its fallback.
constexpr std::array<int32_t, 2> kServerPorts = {6000, 7000};

} // namespace

// Both containers are emptied before Build, so reopening the page does not pile up entries. Build
// must come before the base activation, which then finds the page already filled.
void DynamicDebugMenuPage::Activate(bool forward)
{
    items.Clear();
    created_.clear();
    Build();
    DebugMenuPage::Activate(forward);
}

void ChangeSkyboxDebugMenuPage::Build()
{
    for (const FixedString<260>& name : GetSkyboxRenderer().manifestNames)
        Add<ChangeSkyboxDebugMenuItem>(name.View());
}

void ChangeSkyboxDebugMenuItem::Activate(bool)
{
    constexpr std::u16string_view kExtension = u".mesh";
    std::u16string name(skyboxName.View());
    // Removes the extension wherever it occurs and in any case, so "Sky.MESH" becomes "Sky". After
    // an erase the position stays put, because the following text has moved into it. Adding to the
    // position, not subtracting from the length, keeps names shorter than five characters from
    // wrapping the unsigned size.
    for (size_t at = 0; at + kExtension.size() <= name.size();) {
        if (EqualsNoCase(std::u16string_view(name).substr(at, kExtension.size()), kExtension))
            name.erase(at, kExtension.size());
        else
            ++at;
    }
    GetSkyboxRenderer().SelectByName(FixedString<260>(name).View());
}

void ChangeSettingDebugMenuPage::Build()
{
    Add<ResetSettingsDebugMenuItem>();
    Add<QorServerAddressDebugMenuItem>();
    Add<QorServerPortDebugMenuItem>();
    const Settings& settings = GetSettings();
    // Each entry keeps the setting's index, not its value; settings of other types are skipped.
    for (int32_t index = 0; index < kSettingCount; ++index) {
        if (settings.Get(index).GetType() == VariantType::Bool)
            Add<BoolSettingDebugMenuItem>(index);
    }
}

void ResetSettingsDebugMenuItem::Activate(bool)
{
    GetSettings().ResetDefaults(kResetEverything);
    GetSettings().Save();
}

Color BoolSettingDebugMenuItem::GetTextColor() const
{
    return OpaqueNamedColor(GetSettings().GetBool(settingIndex) ? NamedColor::Green : NamedColor::LightGray);
}

void BoolSettingDebugMenuItem::Activate(bool)
{
    Settings& settings = GetSettings();
    // The listeners hear of the change once, from here.
    settings.SetBool(settingIndex, !settings.GetBool(settingIndex));
    settings.Save();
}

DebugMenuText BoolSettingDebugMenuItem::GetText() const
{
    DebugMenuText label(Settings::Key(settingIndex));
    return LabelledValueText(label.c_str(), GetSettings().GetBool(settingIndex));
}

Color QorServerAddressDebugMenuItem::GetTextColor() const
{
    return OpaqueNamedColor(NamedColor::Yellow);
}

void QorServerAddressDebugMenuItem::Activate(bool)
{
    Settings& settings = GetSettings();
    const std::u16string_view current = View(settings.GetString(kSettingQorServerAddress));
    // Not found counts as before the first.
    const std::u16string_view next = current == kDefaultHost ? kTestHost : kDefaultHost;
    settings.SetString(kSettingQorServerAddress, next);
    settings.Save();
}

DebugMenuText QorServerAddressDebugMenuItem::GetText() const
{
    DebugMenuText text;
    FormatText(text.Buffer(), u"%-*s %s", BoolDebugMenuItem::kLabelWidth, u"QorServerAddress",
               GetSettings().GetString(kSettingQorServerAddress));
    return text;
}

Color QorServerPortDebugMenuItem::GetTextColor() const
{
    return OpaqueNamedColor(NamedColor::Yellow);
}

void QorServerPortDebugMenuItem::Activate(bool)
{
    Settings& settings = GetSettings();
    const int32_t current = settings.GetInt(kSettingQorServerPort);
    int32_t next = kServerPorts[0];
    // With 7000 stored, i is 1 and (1 + 1) % 2 gives 0, so 6000 follows; a port not in the table
    // leaves next at 6000.
    for (size_t i = 0; i < kServerPorts.size(); ++i) {
        if (kServerPorts[i] == current)
            next = kServerPorts[(i + 1) % kServerPorts.size()];
    }
    settings.SetInt(kSettingQorServerPort, next);
    settings.Save();
}

DebugMenuText QorServerPortDebugMenuItem::GetText() const
{
    DebugMenuText text;
    FormatText(text.Buffer(), u"%-*s %d", BoolDebugMenuItem::kLabelWidth, u"QorServerPort",
               GetSettings().GetInt(kSettingQorServerPort));
    return text;
}

} // namespace Tarv
