#pragma once
// The definition part of a selectable entity: how close the camera may
// come, as a multiple of the entity's radius. Each entity type has its own
// default for files that do not say.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IUserInterfaceDef : public ArchivedRecord<IUserInterfaceDef> {
public:
    explicit IUserInterfaceDef(float defaultMinZoomDistanceMult = 1.0f)
        : minZoomDistanceMult(defaultMinZoomDistanceMult)
    {
    }
    virtual ~IUserInterfaceDef() = default;

    float minZoomDistanceMult;

private:
    friend ArchivedRecord<IUserInterfaceDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"minZoomDistanceMult", minZoomDistanceMult);
    }
};

} // namespace Tarv
