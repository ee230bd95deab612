#pragma once
// One piece of research a definition needs: a research subject and the
// number of its levels that must be researched.

#include "entity/EntityDefName.h"

#include <cstdint>

namespace Tarv {

struct ResearchPrerequisite {
    EntityDefName subject;
    int32_t level = -1;
};

} // namespace Tarv
