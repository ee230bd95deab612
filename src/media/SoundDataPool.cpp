/*
 * Appends named records to a bounded pool and finds them by searching from the front.
 */
#include "media/SoundDataPool.h"

namespace Tarv {

bool SoundDataPool::Append(std::u16string_view name)
{
    // With 2000 records held, the next is refused; duplicate names are not checked for.
    if (records_.Count() >= kCapacity)
        return false;
    SoundData record;
    record.name = name;
    records_.PushBack(record);
    return true;
}

const SoundDataPool::SoundData* SoundDataPool::FindSound(std::u16string_view name) const
{
    for (const SoundData& record : records_) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

SoundDataPool& GetSoundDataPool()
{
    static SoundDataPool pool;
    return pool;
}

} // namespace Tarv
