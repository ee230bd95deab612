#pragma once
// The definition part of an entity shown on the HUD: its three icons, each
// a brush named in the definition.

#include "archive/ArchiveFields.h"
#include "media/brushes/BrushRef.h"

namespace Tarv {

class IHUDDefinition : public ArchivedRecord<IHUDDefinition> {
public:
    virtual ~IHUDDefinition() = default;

    BrushRef hudIcon;
    BrushRef smallHudIcon;
    BrushRef infoCardIcon;

private:
    friend ArchivedRecord<IHUDDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"hudIcon", hudIcon);
        fields(u"smallHudIcon", smallHudIcon);
        fields(u"infoCardIcon", infoCardIcon);
    }
};

} // namespace Tarv
