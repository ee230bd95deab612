#pragma once
// An explosion named in an entity definition: the name of a group of the
// explosion data (at most 256 characters, stored as one string under the
// owner's label). The group is found by that name when first used and
// kept until the data is read again.

#include "archive/ArchivedName.h"

#include <cstdint>

namespace Tarv {

class ExplosionEffectDefGroup;

class ExplosionEffectDefGroupRef final : public ArchivedName<256> {
public:
    using ArchivedName::ArchivedName;

    // The group of the name, null (reported, at every use) when the data
    // holds none.
    ExplosionEffectDefGroup* Resolve();

    // Not owned; valid while the data's generation is `generation`.
    ExplosionEffectDefGroup* group = nullptr;
    int32_t generation = -1;
};

} // namespace Tarv
