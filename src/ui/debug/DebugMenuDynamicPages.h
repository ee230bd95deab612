#pragma once
// The game debug menu's pages that build their entries each time they are
// opened, from the data of that moment: the old entries are deleted, new
// ones made, then the page opens (its parent is the page it was first
// opened from). The entries a page made belong to it.

#include "ui/debug/DebugMenuPage.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tarv {

class DynamicDebugMenuPage : public DebugMenuPage {
public:
    using DebugMenuPage::DebugMenuPage;

    void Activate(bool forward) override;

protected:
    // Makes the page's entries.
    virtual void Build() = 0;
    // Keeps the entry and lists it on the page.
    template <class Item, class... Args>
    Item& Add(Args&&... args)
    {
        auto item = std::make_unique<Item>(std::forward<Args>(args)...);
        Item& added = *item;
        items.PushBack(item.get());
        created_.push_back(std::move(item));
        return added;
    }

private:
    std::vector<std::unique_ptr<DebugMenuItem2>> created_;
};

// "Reset All", the lobby server's address and port, then one switch per
// setting whose value is a bool when the page opens.
class ChangeSettingDebugMenuPage final : public DynamicDebugMenuPage {
public:
    using DynamicDebugMenuPage::DynamicDebugMenuPage;

protected:
    void Build() override;
};

// Every setting back to its default, then saved.
class ResetSettingsDebugMenuItem final : public DebugMenuItem2 {
public:
    ResetSettingsDebugMenuItem() : DebugMenuItem2(u"Reset All") {}
    void Activate(bool forward) override;
};

// A bool setting: inverted, announced to the settings' listeners and saved.
class BoolSettingDebugMenuItem final : public DebugMenuItem2 {
public:
    explicit BoolSettingDebugMenuItem(int32_t settingIndex) : settingIndex(settingIndex) {}
    Color GetTextColor() const override;
    void Activate(bool forward) override;
    DebugMenuText GetText() const override;

    int32_t settingIndex;
};

// Cycles the lobby server between the default host and a test address.
class QorServerAddressDebugMenuItem final : public DebugMenuItem2 {
public:
    static constexpr std::u16string_view kDefaultHost = u"localhost";
    static constexpr std::u16string_view kTestHost = u"127.0.0.1";

    Color GetTextColor() const override;
    void Activate(bool forward) override;
    DebugMenuText GetText() const override;
};

// Cycles the lobby server's port between 6000 and 7000.
class QorServerPortDebugMenuItem final : public DebugMenuItem2 {
public:
    Color GetTextColor() const override;
    void Activate(bool forward) override;
    DebugMenuText GetText() const override;
};

// One entry per skybox of the skybox renderer's manifest.
class ChangeSkyboxDebugMenuPage final : public DynamicDebugMenuPage {
public:
    using DynamicDebugMenuPage::DynamicDebugMenuPage;

protected:
    void Build() override;
};

// Shows that skybox over the whole galaxy (its name without ".mesh").
class ChangeSkyboxDebugMenuItem final : public DebugMenuItem2 {
public:
    explicit ChangeSkyboxDebugMenuItem(std::u16string_view name) : skyboxName(name) { fixedText = skyboxName.c_str(); }
    void Activate(bool forward) override;

    DebugMenuText skyboxName;
};

} // namespace Tarv
