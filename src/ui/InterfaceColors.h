#pragma once
// The named colours of the interface ("highlight", the text list selection
// colours and the rest) are the HUD's colour table, which sits above the
// toolkit and installs itself here. Without it, or for a name it does not
// hold, a colour is opaque white, so a widget stays readable.

#include "foundation/math/Color.h"

#include <string_view>

namespace Tarv {

inline constexpr std::u16string_view kColorHighlight = u"highlight";
inline constexpr std::u16string_view kColorTextListSelectionBackdrop = u"textListSelectionBackdropColor";
inline constexpr std::u16string_view kColorTextListSelectionBorder = u"textListSelectionBorderColor";

class InterfaceColorSource {
public:
    // False when the table has no colour of the name.
    virtual bool FindColor(std::u16string_view name, Color& colour) = 0;

protected:
    ~InterfaceColorSource() = default;
};

// Installs the source (null removes it) and answers the previous one.
InterfaceColorSource* SetInterfaceColorSource(InterfaceColorSource* source);
Color GetInterfaceColor(std::u16string_view name);
// The colour with its alpha multiplied by a window's alpha.
Color FadedBy(Color colour, float alpha);

} // namespace Tarv
