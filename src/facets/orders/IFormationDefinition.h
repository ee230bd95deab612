#pragma once
// The formation's definition part. Formations take everything from their
// members, so the part stores nothing; it exists so that formations follow
// the same definition pattern as every other entity.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IFormationDefinition : public EmptyRecord<> {
public:
    virtual ~IFormationDefinition() = default;
};

} // namespace Tarv
