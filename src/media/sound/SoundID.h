#pragma once
// Sounds named in definitions. A SoundID is the name of a sound data entry
// (at most 256 characters), looked up when the sound is played. A
// SoundIDVector is a list of them handed out in turn; in an archive it is
// "soundCount", then each name under "sound".

#include "archive/ArchiveFields.h"
#include "archive/ArchivedName.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

class SoundID final : public ArchivedName<256> {
public:
    using ArchivedName::ArchivedName;
};

// Reading replaces the entries and leaves the turn where it was.
class SoundIDVector final : public DynamicVector<SoundID, 1>, public ArchivedRecord<SoundIDVector> {
public:
    // The entry after the one last handed out, wrapping; an empty SoundID
    // when the list is empty. The turn is no part of the definition's
    // content, so a shared, read-only definition may take it.
    const SoundID& NextSoundID() const;

    mutable int32_t lastIndex = 0;

private:
    friend ArchivedRecord<SoundIDVector>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"soundCount", u"sound", static_cast<DynamicVector<SoundID, 1>&>(*this));
    }
};
// Read and Write are made in SoundID.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SoundIDVector)

} // namespace Tarv
