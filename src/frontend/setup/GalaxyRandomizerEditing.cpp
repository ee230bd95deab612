// The editing half of the randomizer editor: the star, ring and planet-group
// lists over the edited scenario's randomizer parameters, their bars,
// entries and type choosers, and the totals. Every edit changes the
// scenario in memory only.

#include "foundation/math/FloatMath.h"
#include "foundation/text/Format.h"
#include "foundation/text/Scan.h"
#include "frontend/setup/GalaxyRandomizerWindow.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

using Row = FixedString<GalaxyRandomizerWindow::kTextCapacity>;

// Bars hold whole hundredths while the scenario stores fractions; Percent and Fraction convert
// between them.
constexpr int32_t kPercent = 100;

// The entry's text as a decimal number, anything else as 0, in the bounds.
int32_t ReadCount(const TextEntry& entry, int32_t most)
{
    std::u16string_view text = entry.Text();
    int64_t value = 0;
    if (!ParseInteger(text, 10, value))
        value = 0;
    // Clamped as a 64-bit number before the cast, so an oversized entry becomes the bound instead
    // of wrapping: with a bound of 10, 5000000000 gives 10.
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, most));
}

// Rounded, not cut: a stored 0.64f is 63.99999... hundredths, and a bar
// moved to 64 must show 64 again.
int32_t Percent(float fraction)
{
    // Halves go up: 0.125f gives 12.5, then 13. The scenario keeps its 0.125 until the bar is
    // moved, as the handler ignores bars while they are being set.
    return TruncateToInt(std::floor(static_cast<double>(fraction) * kPercent + 0.5));
}

float Fraction(int32_t percent)
{
    return static_cast<float>(percent) / static_cast<float>(kPercent);
}

// Null stands for no selection (index -1) and for an index past the end. The pointer goes into the
// vector itself: edits through it change the scenario, and it must not be kept across an add or a
// removal.
template <class Vector>
auto* At(Vector& items, int32_t index)
{
    return index >= 0 && index < items.Count() ? &items[index] : nullptr;
}

} // namespace

// --- Types ---

std::vector<ScenarioText> GalaxyRandomizerWindow::TypeNames(TypeKind kind) const
{
    // Design names in the definition's order. The type dialog shows one row per name and turns the
    // chosen row back into a name by this order.
    std::vector<ScenarioText> names;
    if (!scenarioDef || kind == TypeKind::None)
        return names;
    const auto& types = kind == TypeKind::Star ? scenarioDef->starTypes : scenarioDef->planetTypes;
    for (const auto& type : types)
        names.push_back(type.designName);
    return names;
}

FixedString<GalaxyRandomizerWindow::kTextCapacity> GalaxyRandomizerWindow::TypeDisplayText(TypeKind kind,
                                                                                         std::u16string_view name) const
{
    // A type that is found but has no text gives an empty string; a name that is not in the
    // definition, or no definition at all, gives "unknown".
    if (scenarioDef && kind != TypeKind::None) {
        const auto& types = kind == TypeKind::Star ? scenarioDef->starTypes : scenarioDef->planetTypes;
        for (const auto& type : types) {
            if (type.designName.View() == name) {
                const char16_t* text = LookUpText(type.designStringId.View());
                return FixedString<kTextCapacity>(text ? std::u16string_view(text) : std::u16string_view());
            }
        }
    }
    return FixedString<kTextCapacity>(u"unknown");
}

void GalaxyRandomizerWindow::OnTypeChosen(TypeKind kind, std::u16string_view typeName)
{
    if (kind == TypeKind::Star) {
        if (StarParams* star = SelectedStar()) {
            star->type = typeName;
            RebuildStarList();
        }
    } else if (kind == TypeKind::Planet) {
        PlanetGroup* group = SelectedPlanetGroup();
        // The group's first type is the one shown and replaced; further types of the group stay as
        // they are.
        if (group && !group->planetTypes.IsEmpty()) {
            group->planetTypes[0] = typeName;
            RebuildPlanetList();
        }
    }
}

// --- Selections ---

GalaxyRandomizerWindow::StarParams* GalaxyRandomizerWindow::SelectedStar()
{
    // A scenario without the random generator has no editable star, whatever its parameters hold.
    // As rings and groups are reached through this method, the check keeps edits from them too.
    if (!scenario.useRandomGenerator)
        return nullptr;
    return At(scenario.randomizerParams.stars, starList.GetSelectedIndex());
}

GalaxyRandomizerWindow::RingParams* GalaxyRandomizerWindow::SelectedRing()
{
    StarParams* star = SelectedStar();
    return star ? At(star->rings, ringList.GetSelectedIndex()) : nullptr;
}

std::vector<int32_t> GalaxyRandomizerWindow::ListedPlanetGroups()
{
    // Indices into the ring's planetGroups, in rising order. With three groups of which the second
    // has no type, the result is 0, 2: row 1 is group 2.
    std::vector<int32_t> listed;
    if (RingParams* ring = SelectedRing()) {
        for (int32_t i = 0; i < ring->planetGroups.Count(); ++i) {
            if (!ring->planetGroups[i].planetTypes.IsEmpty())
                listed.push_back(i);
        }
    }
    return listed;
}

GalaxyRandomizerWindow::PlanetGroup* GalaxyRandomizerWindow::SelectedPlanetGroup()
{
    // Groups without a planet type have no row: a row names its group by
    // the listed groups' order, not by its own position.
    const std::vector<int32_t> listed = ListedPlanetGroups();
    const int32_t row = planetList.GetSelectedIndex();
    if (row < 0 || row >= static_cast<int32_t>(listed.size()))
        return nullptr;
    // The ring cannot be null here: without one the list is empty and the row test has already
    // returned.
    return &SelectedRing()->planetGroups[listed[static_cast<size_t>(row)]];
}

// --- Lists ---

void GalaxyRandomizerWindow::RebuildList(TextList& list, const std::vector<Row>& rows)
{
    // Read before the items go, as the selected row is to survive the rebuild. A row past the new
    // end falls back to the first: when the last of three rows is removed, remembered 2 is not
    // below the new size 2, so row 0 is selected.
    const int32_t remembered = list.GetSelectedIndex();
    list.RemoveAllItems();
    for (const Row& row : rows)
        list.AddItem(TextListItem(row.View(), 0));
    list.ClearSelection();
    if (!rows.empty())
        list.SetItemSelected(remembered >= 0 && remembered < static_cast<int32_t>(rows.size()) ? remembered : 0, true);
}

void GalaxyRandomizerWindow::RebuildStarList()
{
    std::vector<Row> rows;
    if (scenario.useRandomGenerator) {
        for (const StarParams& star : scenario.randomizerParams.stars)
            rows.push_back(TypeDisplayText(TypeKind::Star, star.type.View()));
    }
    RebuildList(starList, rows);
}

void GalaxyRandomizerWindow::RebuildRingList()
{
    std::vector<Row> rows;
    if (const StarParams* star = SelectedStar()) {
        const char16_t* format = LookUpText(def.ringListItemStringId.View());
        // Rings have no name and are numbered from 0: three rings in the fallback format read 0,
        // 1, 2.
        for (int32_t i = 0; i < star->rings.Count(); ++i)
            rows.emplace_back(FormatStringChecked(format ? format : u"%d", u"%d", i));
    }
    RebuildList(ringList, rows);
}

void GalaxyRandomizerWindow::RebuildPlanetList()
{
    std::vector<Row> rows;
    if (const RingParams* ring = SelectedRing()) {
        // The first type exists for each listed group, since ListedPlanetGroups leaves out those
        // without one.
        for (const int32_t index : ListedPlanetGroups())
            rows.push_back(TypeDisplayText(TypeKind::Planet, ring->planetGroups[index].planetTypes[0].View()));
    }
    RebuildList(planetList, rows);
}

// Ties the levels together: a file leads to its stars, a star to its rings, a ring to its planet
// groups. The Rebuild methods do not call the handlers themselves; the lower levels follow when a
// list reports its selection here.
void GalaxyRandomizerWindow::OnSelectionChanged(TextList& list)
{
    if (&list == &fileList) {
        const std::u16string_view name = SelectedFileName();
        // Selecting the loaded file again, as RefreshFileList does, leaves the scenario alone;
        // reading it anew would drop unsaved edits.
        if (name.empty() || name == loadedFileName.View())
            return;
        loadedFileName = name;
        // Reset first, so that nothing of the previous scenario stays behind if the file does not
        // load.
        scenario = Tarv::GalaxyScenario();
        Tarv::GalaxyScenario::LoadByFileName(static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated),
                                             scenario, name);
        RefreshEditor();
    } else if (&list == &starList) {
        OnStarSelected();
    } else if (&list == &ringList) {
        OnRingSelected();
    } else if (&list == &planetList) {
        OnPlanetGroupSelected();
    }
}

void GalaxyRandomizerWindow::RefreshEditor()
{
    RebuildStarList();
    // While the flag is set OnScreenScrollBarChanged returns at once, so a bar that reports being
    // set does not write its value back into the scenario.
    isSettingControls_ = true;
    galaxyScaleScrollBar.SetRange(def.maxGalaxyScale, def.minGalaxyScale,
                                  TruncateToInt(static_cast<double>(scenario.metersPerGalaxyUnit)));
    isSettingControls_ = false;
    const bool editable = scenario.useRandomGenerator;
    // The file list and the create and delete buttons stay as they are for a scenario without the
    // generator. Controls of a selected star, ring or group are switched by their own Show
    // methods.
    for (Window* control : std::initializer_list<Window*>{
             &starList, &starListLabel, &addStarButton, &removeStarButton, &galaxyScaleScrollBar,
             &galaxyPlayerCountLabel, &galaxyPlanetCountLabel, &galaxyPlayerCount, &galaxyPlanetCount,
             &copyScenarioButton, &renameScenarioButton, &previewButton, &saveScenarioButton})
        control->SetVisible(editable);
}

void GalaxyRandomizerWindow::OnStarSelected()
{
    if (const StarParams* star = SelectedStar()) {
        isSettingControls_ = true;
        starPlayerCountTextEntry.textEntry.SetText(FormatString(u"%d", star->maxPlayerCount));
        selectStarTypeButton.currentType = star->type;
        starRadiusScrollBar.SetRange(def.maxStarRadius, def.minStarRadius,
                                     TruncateToInt(static_cast<double>(star->radius)));
        starConnectionsRangeScrollBar.SetRange(kPercent, 0, Percent(star->connectionStarRadiusRange));
        starConnectionsChanceScrollBar.SetRange(kPercent, 0, Percent(star->connectionChance));
        isSettingControls_ = false;
    }
    // Outside the test above, so that losing the star also empties the ring list.
    RebuildRingList();
    ComputePlayerTotal();
    ShowStarControls(SelectedStar() != nullptr);
}

void GalaxyRandomizerWindow::OnRingSelected()
{
    if (const RingParams* ring = SelectedRing()) {
        isSettingControls_ = true;
        ringMinRangeScrollBar.SetRange(kPercent, kMinRingRange, Percent(ring->starRadiusRange.minPercentage));
        ringMaxRangeScrollBar.SetRange(kPercent, kMinRingRange, Percent(ring->starRadiusRange.maxPercentage));
        militiaColonizationPercScrollBar.SetRange(kPercent, 0, Percent(ring->militiaColonizationPerc));
        isSettingControls_ = false;
    }
    RebuildPlanetList();
    ShowRingControls(SelectedRing() != nullptr);
}

// Called for a new selection, after a typed count and by SaveScenario; each time the entries are
// filled from the group, so they show the clamped or swapped counts.
void GalaxyRandomizerWindow::OnPlanetGroupSelected()
{
    const PlanetGroup* group = SelectedPlanetGroup();
    if (group) {
        selectPlanetTypeButton.currentType = group->planetTypes[0];
        planetMinCountTextEntry.textEntry.SetText(FormatString(u"%d", group->minCount));
        planetMaxCountTextEntry.textEntry.SetText(FormatString(u"%d", group->maxCount));
    }
    // Computed with or without a group: removing the last one changes the totals too.
    ComputePlanetTotals();
    ShowPlanetControls(group != nullptr);
}

void GalaxyRandomizerWindow::ShowStarControls(bool shown)
{
    for (Window* control : std::initializer_list<Window*>{
             &selectStarTypeButton, &starPlayerCountTextEntry, &starRadiusScrollBar, &starConnectionsRangeScrollBar,
             &starConnectionsChanceScrollBar, &ringListLabel, &ringList, &addRingButton, &removeRingButton})
        control->SetVisible(shown);
}

void GalaxyRandomizerWindow::ShowRingControls(bool shown)
{
    for (Window* control : std::initializer_list<Window*>{&ringMinRangeScrollBar, &ringMaxRangeScrollBar,
                                                          &militiaColonizationPercScrollBar, &planetListLabel,
                                                          &planetList, &addPlanetButton, &removePlanetButton})
        control->SetVisible(shown);
}

void GalaxyRandomizerWindow::ShowPlanetControls(bool shown)
{
    for (Window* control : std::initializer_list<Window*>{&selectPlanetTypeButton, &planetMinCountTextEntry,
                                                          &planetMaxCountTextEntry})
        control->SetVisible(shown);
}

// --- Edits ---

void GalaxyRandomizerWindow::OnScreenScrollBarChanged(ScreenScrollBar& bar)
{
    if (isSettingControls_)
        return;
    const int32_t position = bar.scrollBar.position;
    // Tested first because the scale belongs to the whole galaxy and needs no selected star.
    if (&bar == &galaxyScaleScrollBar) {
        scenario.metersPerGalaxyUnit = static_cast<float>(position);
        return;
    }
    if (StarParams* star = SelectedStar()) {
        if (&bar == &starRadiusScrollBar)
            star->radius = static_cast<float>(position);
        else if (&bar == &starConnectionsRangeScrollBar)
            star->connectionStarRadiusRange = Fraction(position);
        else if (&bar == &starConnectionsChanceScrollBar)
            star->connectionChance = Fraction(position);
    }
    RingParams* ring = SelectedRing();
    if (!ring)
        return;
    GalaxyScenarioRandomizer::RadiusRange& range = ring->starRadiusRange;
    if (&bar == &ringMinRangeScrollBar) {
        range.minPercentage = Fraction(position);
        // The end that was moved wins and pushes the other. With a range of 0.2 to 0.5, moving the
        // minimum to 70 gives 0.7 to 0.7, and OnRingSelected then shows the new maximum in its
        // bar.
        if (range.maxPercentage < range.minPercentage) {
            range.maxPercentage = range.minPercentage;
            OnRingSelected();
        }
    } else if (&bar == &ringMaxRangeScrollBar) {
        range.maxPercentage = Fraction(position);
        if (range.minPercentage > range.maxPercentage) {
            range.minPercentage = range.maxPercentage;
            OnRingSelected();
        }
    } else if (&bar == &militiaColonizationPercScrollBar) {
        ring->militiaColonizationPerc = Fraction(position);
    }
}

void GalaxyRandomizerWindow::OnTextChanged(TextEntry& entry)
{
    if (&entry == &starPlayerCountTextEntry.textEntry) {
        if (StarParams* star = SelectedStar()) {
            // The handler called next writes the number back into the entry, so text that is no
            // number turns into 0 and an excess into kMaxStarPlayers; it also adds up the players
            // again.
            star->maxPlayerCount = ReadCount(entry, kMaxStarPlayers);
            OnStarSelected();
        }
        return;
    }
    PlanetGroup* group = SelectedPlanetGroup();
    if (!group)
        return;
    // A minimum above the maximum is accepted while typing; SaveScenario puts the two in order.
    if (&entry == &planetMinCountTextEntry.textEntry)
        group->minCount = ReadCount(entry, kMaxPlanetMinCount);
    else if (&entry == &planetMaxCountTextEntry.textEntry)
        group->maxCount = ReadCount(entry, kMaxPlanetMaxCount);
    OnPlanetGroupSelected();
}

// Each branch changes the scenario first and then rebuilds the list of that level. An added entry
// goes to the end while the selection keeps its row, so a new star is selected at once only when
// the list was empty before.
void GalaxyRandomizerWindow::OnEditButtonPressed(ScreenButton& button)
{
    auto& stars = scenario.randomizerParams.stars;
    if (&button == &addStarButton) {
        stars.PushBack(def.newStarTemplate);
        RebuildStarList();
    } else if (&button == &removeStarButton) {
        if (SelectedStar()) {
            stars.RemoveAt(starList.GetSelectedIndex());
            RebuildStarList();
        }
    } else if (&button == &addRingButton) {
        if (StarParams* star = SelectedStar()) {
            star->rings.PushBack(def.newRingTemplate);
            RebuildRingList();
        }
    } else if (&button == &removeRingButton) {
        if (SelectedRing()) {
            SelectedStar()->rings.RemoveAt(ringList.GetSelectedIndex());
            RebuildRingList();
        }
    } else if (&button == &addPlanetButton) {
        if (RingParams* ring = SelectedRing()) {
            ring->planetGroups.PushBack(def.newPlanetTemplate);
            RebuildPlanetList();
        }
    } else if (&button == &removePlanetButton) {
        if (SelectedPlanetGroup()) {
            // The row is turned into the group's own index, as groups without a type have no row.
            // Removing by row would hit another group after a skipped one.
            const int32_t index = ListedPlanetGroups()[static_cast<size_t>(planetList.GetSelectedIndex())];
            SelectedRing()->planetGroups.RemoveAt(index);
            RebuildPlanetList();
        }
    }
}

// --- Totals ---

void GalaxyRandomizerWindow::ComputePlayerTotal()
{
    // Summed in 64 bits and saturated at the end, so large counts from a file do not wrap.
    int64_t players = 0;
    for (const StarParams& star : scenario.randomizerParams.stars)
        players += star.maxPlayerCount;
    playerTotal_ = SaturateToInt(players);
}

void GalaxyRandomizerWindow::ComputePlanetTotals()
{
    // Each player's home planet and its extra groups, then every ring's
    // groups. In doubles, as the counts come from files: a sum past the
    // int range saturates instead of wrapping.
    double baseFewest = 1;
    double baseMost = 1;
    for (const PlanetGroup& group : scenario.randomizerParams.playerParams.extraPlanetGroups) {
        baseFewest += group.minCount;
        baseMost += group.maxCount;
    }
    double fewest = 0;
    double most = 0;
    // An example: one extra group of 1 to 2 makes the base 2 to 3 planets a player. A star for 4
    // players adds 8 to 12, and a ring group of 3 to 5 brings the result to 11 to 17. Ring groups
    // count here whether or not they have a row.
    for (const StarParams& star : scenario.randomizerParams.stars) {
        fewest += star.maxPlayerCount * baseFewest;
        most += star.maxPlayerCount * baseMost;
        for (const RingParams& ring : star.rings) {
            for (const PlanetGroup& group : ring.planetGroups) {
                fewest += group.minCount;
                most += group.maxCount;
            }
        }
    }
    fewestPlanets_ = SaturateToInt(fewest);
    mostPlanets_ = SaturateToInt(most);
}

// Both labels share labelText_, so the returned pointer holds until the next call for either of
// them; the text must be used or copied before that.
const char16_t* GalaxyRandomizerWindow::GetLabelText(ScreenLabel& label)
{
    if (&label == &galaxyPlayerCount)
        labelText_ = FormatString(u"%d", playerTotal_);
    else if (&label == &galaxyPlanetCount)
        labelText_ = FormatString(u"%d - %d", fewestPlanets_, mostPlanets_);
    else
        return nullptr;
    return labelText_.c_str();
}

} // namespace Tarv
