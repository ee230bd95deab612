#pragma once
// An explosion named in an entity definition: the name of a group of the
// explosion data, at most 256 characters. Only the name is stored; the group
// is found by that name when the entity is built.

#include "archive/ArchivedName.h"

namespace Tarv {

class ExplosionEffectDefGroupRef final : public ArchivedName<256> {
public:
    using ArchivedName::ArchivedName;
};

} // namespace Tarv
