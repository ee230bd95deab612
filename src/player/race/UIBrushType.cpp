/*
 * Answers a brush index with its name, screening negatives before the lookup.
 */
#include "player/race/UIBrushType.h"

namespace Tarv {

const char16_t* GetUIBrushName(int32_t index)
{
    return index < 0 ? nullptr : EnumNameOrNull<UIBrushType>(index);
}

} // namespace Tarv
