#pragma once
// A reference to something by name (a brush, a sound, a particle
// simulation): one string of at most N characters, terminator included,
// under whatever label its owner gives it. Subclasses add what the name is
// resolved to.

#include "archive/Archivable.h"
#include "archive/Archive.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

template <int32_t N>
class ArchivedName : public SingleLineArchivable {
public:
    static constexpr int32_t kNameCapacity = N;

    ArchivedName() = default;
    explicit ArchivedName(std::u16string_view text) : name(text) {}
    ArchivedName(const ArchivedName&) = default;
    ArchivedName& operator=(const ArchivedName&) = default;
    virtual ~ArchivedName() = default;

    void Read(std::u16string_view label, Archive& archive) override { archive.ReadString(label, name.text, N); }
    void Write(std::u16string_view label, Archive& archive) override { archive.WriteString(label, name.c_str(), N); }

    FixedString<N> name;
};

} // namespace Tarv
