/*
 * Supplies the labels, a brush check and the cull-list reading for the game-event definitions.
 */
#include "game/GameEventData.h"

#include "archive/CountedArrayField.h"
#include "archive/IndexedLabel.h"
#include "foundation/ErrorReport.h"

#include <string>
#include <vector>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GameEventDef)
TARV_ARCHIVED_RECORD_MADE_HERE(GameEventCullList)
TARV_ARCHIVED_RECORD_MADE_HERE(GameEventData)

std::u16string_view GameEventData::DefinitionLabel(int32_t type)
{
    // Built once and kept for the program's life, so the returned views stay valid.
    static const std::vector<std::u16string> labels = MakeLabels(kGameEventTypeCount, [](int32_t i) {
        return EnumValueLabel(u"GameEventDef:", static_cast<GameEventType>(i));
    });
    // The type must lie from 0 to kGameEventTypeCount - 1, as the index is not checked.
    return labels[static_cast<size_t>(type)];
}

void GameEventData::CheckHudButtonBrush(GameEventType type)
{
    GameEventDef& definition = definitions[static_cast<int32_t>(type)];
    // A definition with an invalid category needs no brush; a missing one is only reported, and
    // loading goes on.
    if (definition.categoryId != GameEventCategory::Invalid && !definition.hudButtonBrush.GetBrush())
        ReportError(u"GameEventDef:%s found with a valid categoryId but no valid hudButtonBrush.\n", EnumName(type));
}

void GameEventData::ReadCullLists(Archive& archive)
{
    if (archive.HasError())
        return;
    ReadCountedArrayField(archive, u"cullLists", u"cullList", cullLists,
                          [](Archive& from, std::u16string_view label, GameEventCullList& list) {
                              // Resetting first keeps values of an earlier read from surviving in
                              // fields the archive does not set.
                              list = GameEventCullList();
                              return ReadValue(from, label, list);
                          });
}

} // namespace Tarv
