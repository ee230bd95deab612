#include "archive/IndexedLabel.h"

#include "foundation/text/Format.h"

namespace Tarv {

EnumNameText IndexedLabel(std::u16string_view prefix, int32_t index)
{
    EnumNameText label;
    FormatText(label.Buffer(), u"%s%d", prefix, index);
    return label;
}

} // namespace Tarv
