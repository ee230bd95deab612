/*
 * Steps through a fixed list of saved-file kinds, one per button press, and tells the callback
 * after each step. The mode picks the list, and currentKind holds a kind number rather than a
 * position in it, so each press first finds its place again. The same number indexes the label
 * texts that GetKindText looks up.
 */
#include "frontend/setup/SelectGameSaveTypeWindow.h"

#include "archive/ArchiveFields.h"
#include "ui/controls/ScreenWindow.h"

#include <algorithm>
#include <string>

namespace Tarv {

namespace {

// The position of a name is its kind number, which ties the definition's label fields to
// labelTextIds.
constexpr std::u16string_view kKindNames[kSavedFileKindCount] = {
    u"SavedSinglePlayer",        u"SavedMultiPlayer",        u"AutoSavedSinglePlayer",    u"AutoSavedMultiPlayer",
    u"RecordedSinglePlayer",     u"RecordedMultiPlayer",     u"AutoRecordedSinglePlayer", u"AutoRecordedMultiPlayer"};

// Cycling order, not numeric order: each single-player kind is followed by its automatic
// counterpart, then the multiplayer pair.
constexpr int32_t kEveryKind[] = {0, 2, 1, 3, 4, 6, 5, 7};
constexpr int32_t kSaves[] = {0, 2, 1, 3};
constexpr int32_t kRecordings[] = {4, 6, 5, 7};
constexpr int32_t kMultiPlayerSaves[] = {1, 3};
constexpr int32_t kMultiPlayerRecordings[] = {5, 7};
// The mode is the index here, so the order must agree with the header's constants: 3 gives the
// multiplayer saves.
constexpr std::span<const int32_t> kModes[SelectGameSaveTypeWindow::kModeCount] = {
    kEveryKind, kSaves, kRecordings, kMultiPlayerSaves, kMultiPlayerRecordings};

} // namespace

SelectGameSaveTypeWindow::SelectGameSaveTypeWindow(SelectGameSaveTypeWindowCallback* owner, int32_t kindMode)
    : Window(u"SelectGameSaveTypeWindow"), callback(owner), mode(kindMode)
{
    const std::span<const int32_t> kinds = KindsOfMode(mode);
    // A mode outside the table has no kinds and leaves -1, for which GetKindText gives an empty
    // text.
    currentKind = kinds.empty() ? -1 : kinds.front();
    consumesCursorClicks = false;
    AddChild(changeTypeButton);
}

void SelectGameSaveTypeWindow::Relayout()
{
    if (parent)
        SetArea(parent->area);
}

std::span<const int32_t> SelectGameSaveTypeWindow::KindsOfMode(int32_t kindMode)
{
    if (kindMode < 0 || kindMode >= kModeCount)
        return {};
    return kModes[kindMode];
}

const char16_t* SelectGameSaveTypeWindow::GetKindText() const
{
    if (!IsSavedFileKind(currentKind))
        return u"";
    const char16_t* text = LookUpText(labelTextIds[currentKind].View());
    return text ? text : u"";
}

void SelectGameSaveTypeWindow::OnScreenButtonPressed(ScreenButton&, int32_t pressKind)
{
    const std::span<const int32_t> kinds = KindsOfMode(mode);
    if (kinds.empty())
        return;
    const auto count = static_cast<int32_t>(kinds.size());
    const auto found = std::find(kinds.begin(), kinds.end(), currentKind);
    const int32_t position = found == kinds.end() ? -1 : static_cast<int32_t>(found - kinds.begin());
    // Enter, the primary press and the pad button step forward; every other press kind steps back.
    const bool forward = pressKind == kPressEnter || pressKind == kPressPrimary || pressKind == kPressPadButton;
    // An absent kind steps from -1: forward to the first, back to the one
    // before the last.
    const int32_t next = ((position + (forward ? 1 : -1)) % count + count) % count;
    currentKind = kinds[static_cast<size_t>(next)];
    if (callback)
        callback->OnSaveKindChanged(*this);
}

void SelectGameSaveTypeWindow::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"changeTypeButton", changeTypeButton);
    for (int32_t kind = 0; kind < kSavedFileKindCount; ++kind)
        fields(u"labelText-" + std::u16string(kKindNames[kind]), labelTextIds[kind]);
}

} // namespace Tarv
