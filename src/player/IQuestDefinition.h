#pragma once
// The quest definition: the one part of a quest definition (the quest type
// and its receiver and target constraints). None of its fields is read in
// this build, so the entity class table gives the quest type no definition
// class and quest files are refused rather than converted without their
// fields.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IQuestDefinition : public EmptyRecord<> {
public:
    virtual ~IQuestDefinition() = default;
};

} // namespace Tarv
