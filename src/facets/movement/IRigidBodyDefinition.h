#pragma once
// The definition part of a body moved by physics: its base mass, which the
// owner's research may lower.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IRigidBodyDefinition : public ArchivedRecord<IRigidBodyDefinition> {
public:
    virtual ~IRigidBodyDefinition() = default;

    float mass = 0.0f;

private:
    friend ArchivedRecord<IRigidBodyDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"mass", mass);
    }
};

} // namespace Tarv
