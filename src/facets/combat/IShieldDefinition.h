#pragma once
// The definition part of an entity with shields: the mesh that shows the
// shield when it is hit (empty for none) and whether it is drawn.

#include "archive/ArchiveFields.h"
#include "foundation/text/FixedString.h"

namespace Tarv {

class IShieldDefinition : public ArchivedRecord<IShieldDefinition> {
public:
    virtual ~IShieldDefinition() = default;

    FixedString<256> shieldMeshName;
    bool renderShield = true;

private:
    friend ArchivedRecord<IShieldDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"ShieldMeshName", shieldMeshName);
        fields(u"renderShield", renderShield);
    }
};

} // namespace Tarv
