#pragma once
// The name facet: an entity's own display name (a capital ship's from its
// player's name pool, a renamed planet's), at most 24 characters. Saved
// as "Name" in its entity's record and summed as a string.

#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class IName {
public:
    static constexpr int32_t kCapacity = 25;
    static constexpr int32_t kDefaultMaxNameLength = kCapacity - 1;

    virtual ~IName() = default;

    // How long a name the interface lets a player give.
    virtual int32_t GetMaxNameLength() const { return kDefaultMaxNameLength; }
    // Called after a rename; nothing by default.
    virtual void OnNameChanged() {}

    std::u16string_view GetName() const { return name.View(); }
    // Cut to the capacity.
    void SetName(std::u16string_view text) { name = text; }

    FixedString<kCapacity> name;
};

} // namespace Tarv
