#pragma once
// The galaxy's frigate pass (every 100 frames): each frigate's scuttle
// countdown steps and it takes the mesh it qualifies for. It saves
// nothing: its block in the saved galaxy is empty.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"

namespace Tarv {

class FrigateSystem final : public EmptyRecord<> {
public:
    void Update(const EntityList& frigates);
};

} // namespace Tarv
