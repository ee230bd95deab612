/*
 * Rewrites the counts in a text save so that they no longer match the items below them. The save
 * is split into lines that view into it, a forward pass picks out count lines and marks the items
 * they own, and the counts are then replaced in place from last to first.
 */
#include "support/SavedListClaims.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Tarv::TestKit {

namespace {

// References are stored as lists of "id" items under many count labels.
constexpr std::string_view kReferenceItem = "id";

// One accepted pairing. Both labels have to match, since a count label can head different lists,
// as "playerCount" does with "player" and "value".
struct ListKind {
    std::string_view countLabel;
    std::string_view itemLabel;
};

// The other lists of a saved galaxy, by count label and first item label.
constexpr ListKind kListKinds[] = {
    {"entityCount", "entityDefName"},
    {"allPlayersCount", "Player0"},
    {"moveSegmentCount", "moveSegment"},
    {"orderSegmentCount", "orderSegment"},
    {"NumDamageAppliers", "DamageApplier"},
    {"NumWeapons", "Weapon"},
    {"bankCount", "bank"},
    {"orbitBodyInfoCount", "orbitBodyInfo"},
    {"playerCount", "player"},
    {"playerCount", "value"},
    {"resourceChangeContextCount", "context"},
    {"miscStatCount", "miscStat"},
    {"entityCountTypeCount", "entityTypeCount"},
    {"deadShipLevelInfoCount", "deadShipLevelInfo"},
    {"queuedTimesCount", "queuedTime"},
    {"shipRequestCount", "shipRequest"},
    {"rallyPointInfoCount", "rallyPointInfo"},
    {"lastGameEventTimeCount", "lastGameEventTime"},
    {"numProgressInfo", "progressInfo"},
    {"playerCultureInfoCount", "playerCultureInfo"},
    {"numSquadTypes", "squadTypeInfo"},
    {"capitalShipRandomNameIndexCount", "capitalShipRandomNameIndex"},
    {"starBaseRandomNameIndexCount", "starBaseRandomNameIndexCount"},
};

// The views are good only until the save is changed. The replacements therefore use valueStart and
// the size of the value, which still hold when the string moves its buffer. A line without a space
// keeps an empty value and valueStart 0.
struct SavedLine {
    int32_t depth = 0;
    std::string_view label;
    std::string_view value;
    size_t valueStart = 0; // in the save
};

std::vector<SavedLine> SplitLines(const std::string& saved)
{
    std::vector<SavedLine> lines;
    size_t start = 0;
    while (start < saved.size()) {
        size_t end = saved.find('\n', start);
        if (end == std::string::npos)
            end = saved.size();
        std::string_view text(saved.data() + start, end - start);
        // Without this a CRLF save would yield "3\r" as a value, which CountOf refuses.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        SavedLine line;
        // Leading tabs give the depth: "\t\tbank 3" becomes depth 2, label "bank", value "3".
        while (static_cast<size_t>(line.depth) < text.size() && text[static_cast<size_t>(line.depth)] == '\t')
            ++line.depth;
        text.remove_prefix(static_cast<size_t>(line.depth));
        const size_t space = text.find(' ');
        line.label = text.substr(0, space);
        if (space != std::string_view::npos) {
            line.value = text.substr(space + 1);
            line.valueStart = static_cast<size_t>(line.value.data() - saved.data());
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool IsListOf(std::string_view countLabel, std::string_view itemLabel)
{
    // Any label may head a reference list except "id" itself; otherwise the first of two
    // neighbouring "id" lines would pass for a count.
    if (itemLabel == kReferenceItem)
        return countLabel != kReferenceItem;
    return std::any_of(std::begin(kListKinds), std::end(kListKinds), [&](const ListKind& kind) {
        return kind.countLabel == countLabel && kind.itemLabel == itemLabel;
    });
}

// A count as lists store it: digits alone.
int64_t CountOf(std::string_view value)
{
    // Ten digits at most keep stoll within range. The -1 for anything else falls under the
    // caller's minimum of 1.
    if (value.empty() || value.size() > 10 ||
        !std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return -1;
    return std::stoll(std::string(value));
}

// Marks the items of the list whose count line is at `at`: its first
// `count` entries at the count's depth.
void MarkItems(const std::vector<SavedLine>& lines, size_t at, int64_t count, std::vector<bool>& isItem)
{
    const int32_t depth = lines[at].depth;
    const std::string_view itemLabel = lines[at + 1].label;
    int64_t marked = 0;
    // Deeper lines are the contents of an item's block and are passed over; a shallower line ends
    // the enclosing block and so the list. The caller guarantees that a line follows `at`.
    for (size_t i = at + 1; i < lines.size() && marked < count && lines[i].depth >= depth; ++i) {
        if (lines[i].depth > depth)
            continue;
        // A list that opens with "Player0" takes any label at its depth, so "Player1" counts as an
        // item too. Other lists stop at the first different label, even short of the count.
        if (lines[i].label != itemLabel && itemLabel != "Player0")
            break;
        isItem[i] = true;
        ++marked;
    }
}

} // namespace

const std::set<std::string>& SavedListItemLabels()
{
    static const std::set<std::string> labels = [] {
        std::set<std::string> all{std::string(kReferenceItem)};
        for (const ListKind& kind : kListKinds)
            all.insert(std::string(kind.itemLabel));
        return all;
    }();
    return labels;
}

ClaimedLists ClaimInEveryList(std::string& saved, std::string_view claim)
{
    const std::vector<SavedLine> lines = SplitLines(saved);
    std::vector<bool> isItem(lines.size(), false);
    std::vector<const SavedLine*> counts;
    ClaimedLists claimed;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const int64_t count = CountOf(lines[i].value);
        // Marked items are skipped because they can look like counts: in "playerCount 2", "value
        // 1", "value 3", "id 9", the line "value 3" would otherwise pass as the head of a
        // reference list. Lists nested inside an item are deeper, stay unmarked and are still
        // found.
        if (isItem[i] || count < 1 || lines[i + 1].depth != lines[i].depth ||
            !IsListOf(lines[i].label, lines[i + 1].label))
            continue;
        MarkItems(lines, i, count, isItem);
        counts.push_back(&lines[i]);
        claimed.itemLabels.insert(std::string(lines[i + 1].label));
    }
    // From the back, so the places still ahead stay where they were.
    for (auto it = counts.rbegin(); it != counts.rend(); ++it)
        saved.replace((*it)->valueStart, (*it)->value.size(), claim);
    claimed.count = static_cast<int32_t>(counts.size());
    return claimed;
}

} // namespace Tarv::TestKit
