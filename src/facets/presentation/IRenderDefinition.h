#pragma once
// The definition part of a drawn entity: the range of its shadow.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IRenderDefinition : public ArchivedRecord<IRenderDefinition> {
public:
    virtual ~IRenderDefinition() = default;

    float minShadow = 0.0f;
    float maxShadow = 0.0f;

private:
    friend ArchivedRecord<IRenderDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"minShadow", minShadow);
        fields(u"maxShadow", maxShadow);
    }
};

} // namespace Tarv
