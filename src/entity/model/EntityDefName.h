#pragma once
// A reference to an entity definition by name: the base name of the
// definition's file, at most 79 characters. It caches the definition's
// position in the entity system's manifest once something resolves it, so
// repeated look-ups through the same name cost one array access. Names are
// resolved lazily; an index belongs to the manifest that was loaded when it
// was found, so look-ups check it against the manifest before using it.
//
// In an archive a name is one string under its owner's label; "Invalid" in a
// file reads as an unset name, and an unset name is written as "".

#include "archive/Archivable.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive;

class EntityDefName final : public SingleLineArchivable {
public:
    static constexpr int32_t kCapacity = 80;

    EntityDefName() { text[0] = 0; }
    explicit EntityDefName(std::u16string_view name);
    EntityDefName(const EntityDefName& other) = default;
    EntityDefName& operator=(const EntityDefName& other) = default;

    bool IsSet() const { return text[0] != 0; }
    std::u16string_view View() const;
    // By index when both names are resolved, else by exact text.
    bool Equals(const EntityDefName& other) const;
    // Looks the name up in the published definitions once; an unknown name
    // stays at -1.
    void Resolve();

    // Reads the name under the label; false when the archive had none.
    bool ReadName(Archive& archive, std::u16string_view label);
    void Read(std::u16string_view label, Archive& archive) override { ReadName(archive, label); }
    void Write(std::u16string_view label, Archive& archive) override;

    char16_t text[kCapacity];
    int32_t defIndex = -1;
};

// A list of definition names: "count", then each name under "entityDefName".
// Reading appends to the names already held.
class EntityDefNameDynamicVector final : public DynamicVector<EntityDefName, 1>, public Archivable {
public:
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
};

} // namespace Tarv
