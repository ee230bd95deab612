#pragma once
// The sound data: one record per sound the game can play, looked up by
// name. Sound IDs in definitions name these records; a definition checks
// its names when it is read, and playing code looks them up again.
//
// This holds the records' names only; the records' playing data and the
// sound data files that fill the pool come with the sound system. Until a
// pool is filled every look-up misses, as it does in the converter, which
// loads no data folders.

#include "foundation/DynamicVector.h"
#include "foundation/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class SoundDataPool {
public:
    static constexpr int32_t kCapacity = 2000;
    // Names are kept to 63 characters; a longer name is cut.
    static constexpr int32_t kNameCapacity = 64;

    struct SoundData {
        FixedString<kNameCapacity> name;
    };

    // False, with nothing added, when the pool is full.
    bool Append(std::u16string_view name);
    void Clear() { records_.Clear(); }
    int32_t Count() const { return records_.Count(); }
    // The first record of exactly that name (case-sensitive); null when
    // there is none.
    const SoundData* FindSound(std::u16string_view name) const;

private:
    DynamicVector<SoundData, 1> records_;
};

// The program's pool.
SoundDataPool& GetSoundDataPool();

} // namespace Tarv
