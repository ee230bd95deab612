/*
 * Passes getting and setting the game callback on to the InstalledCallback slot kept for this
 * interface type.
 */
#include "media/sound/SoundGameCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

SoundGameCallback& GetSoundGame()
{
    return InstalledCallback<SoundGameCallback>::Get();
}

SoundGameCallback* SetSoundGameCallback(SoundGameCallback* callback)
{
    return InstalledCallback<SoundGameCallback>::Set(callback);
}

} // namespace Tarv
