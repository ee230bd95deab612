#pragma once
// The galaxy's mine pass, every 100 frames with a step of 1 s: each space
// mine's activation delay counts down while it is above 0, then its scuttle
// countdown steps. It saves nothing.

#include "foundation/containers/ListKinds.h"

namespace Tarv {

class Entity;

class SpaceMineSystem final {
public:
    static constexpr float kStepSeconds = 1.0f;

    // The galaxy's space mines, in the order they joined.
    static void Update(const EntityList& mines);
};

} // namespace Tarv
