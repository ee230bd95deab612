#include "game/GameEventData.h"

#include "archive/CountedArrayField.h"
#include "foundation/ErrorReport.h"

namespace Tarv {

void GameEventData::CheckHudButtonBrush(GameEventType type)
{
    GameEventDef& definition = definitions[static_cast<int32_t>(type)];
    if (definition.categoryId != GameEventCategory::Invalid && !definition.hudButtonBrush.GetBrush())
        ReportError(u"GameEventDef:%s found with a valid categoryId but no valid hudButtonBrush.\n", EnumName(type));
}

void GameEventData::ReadCullLists(Archive& archive)
{
    if (archive.HasError())
        return;
    ReadCountedArrayField(archive, u"cullLists", u"cullList", cullLists,
                          [](Archive& from, std::u16string_view label, GameEventCullList& list) {
                              list = GameEventCullList();
                              return ReadValue(from, label, list);
                          });
}

} // namespace Tarv
