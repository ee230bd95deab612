#pragma once
// The login screen's list of the account's players: rebuilt from the
// lobby client whenever the account's players arrive or change, keeping
// the selected row's place (clamped to the new list) or selecting the
// first row.

#include "ui/controls/ScreenTextList.h"

#include <string>

namespace Tarv {

class QORClient;

class QORPlayerList final : public ScreenTextList {
public:
    static constexpr int32_t kItemFont = 1;

    QORPlayerList() : ScreenTextList(u"QORPlayerList", kItemFont) {}

    void Refresh(const QORClient& lobby);
    // Refreshes when the rows are not the lobby client's players: the
    // service adds the players of a login quietly, reporting no change.
    void RefreshIfChanged(const QORClient& lobby);
    bool HasSelection() const { return !selection.IsEmpty() && selection[0] != -1; }
    // Asked only while a row is selected.
    std::u16string GetSelectedName() const;
};

} // namespace Tarv
