#pragma once
// The galaxy's capital-ship pass (every 100 frames): each capital ship's
// scuttle countdown steps, it takes the mesh of its level, and a bought
// level whose time has run arrives. It saves nothing: its block in the
// saved galaxy is empty.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"

namespace Tarv {

class CapitalShipSystem final : public EmptyRecord<> {
public:
    // One completed purchase per ship and pass.
    void Update(const EntityList& capitalShips);
};

} // namespace Tarv
