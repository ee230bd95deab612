#pragma once
// The fields research subjects are grouped in.

#include "archive/EnumNameField.h"

namespace Tarv {

#define TARV_RESEARCH_FIELD_NAMES(X) X(Combat) X(Defense) X(NonCombat) X(Artifact) X(Fleet)
TARV_NAMED_ENUM(ResearchField, TARV_RESEARCH_FIELD_NAMES)

} // namespace Tarv
