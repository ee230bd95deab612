#pragma once
// The facts of one listed custom game, a row each: the player and slot
// counts, and for a new game the options (teams, pirates, quick start and
// the six speeds), then the scenario or saved game and whether a password
// guards it. A row draws its label, its value and, when it has one, its
// icon, in areas of its own. The window holds a copy of the record it
// shows, so a later game list cannot change it under the window.

#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "net/lobby/QORRecords.h"
#include "ui/controls/ScreenWindow.h"

#include <array>
#include <optional>

namespace Tarv {

class QORCustomGameInfoWindow final : public ScreenWindow {
public:
    static constexpr int32_t kRowCount = 15;
    static constexpr int32_t kCountIconCount = 4;
    static constexpr int32_t kOptionCount = 6;
    static constexpr int32_t kOptionValueCount = 3;
    static constexpr int32_t kTextFont = 18;

    // A row's area (relative to the window's), and where its label, value
    // and icon start in it.
    struct ValueAreas final : ArchivedRecord<ValueAreas> {
        IntRect area;
        int32_t labelOffsetFromLeft = 0;
        int32_t valueOffsetFromLeft = 0;
        int32_t iconOffsetFromLeft = 0;
        int32_t iconWidth = 0;

        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"area", area);
            fields(u"labelOffsetFromLeft", labelOffsetFromLeft);
            fields(u"valueOffsetFromLeft", valueOffsetFromLeft);
            fields(u"iconOffsetFromLeft", iconOffsetFromLeft);
            fields(u"iconWidth", iconWidth);
        }
    };

    // A speed-like option's look for each of its three values.
    struct OptionLook {
        std::array<BrushRef, kOptionValueCount> icons;
        std::array<FixedString<256>, kOptionValueCount> stringIds;
    };

    QORCustomGameInfoWindow() : ScreenWindow(u"QORCustomGameInfoWindow") {}

    // None shows nothing.
    void Show(const QORCustomGameInfo* record);

    void Read(Archive& archive) override;
    void Render(const Point& cursor) override;

    std::optional<QORCustomGameInfo> shown;
    std::array<ValueAreas, kRowCount> rows;
    std::array<BrushRef, kCountIconCount> countIcons;
    std::array<OptionLook, kOptionCount> options;

private:
    struct Row;
    void PaintRow(const ValueAreas& areas, const Row& row);
};

} // namespace Tarv
