/*
 * Holds the installed sound game callback, not owned, with a default object answering while none
 * is installed.
 */
#include "media/SoundGameCallback.h"

namespace Tarv {

namespace {

SoundGameCallback* installedSoundGame = nullptr;

} // namespace

SoundGameCallback& GetSoundGame()
{
    static SoundGameCallback none;
    return installedSoundGame ? *installedSoundGame : none;
}

SoundGameCallback* SetSoundGameCallback(SoundGameCallback* callback)
{
    SoundGameCallback* previous = installedSoundGame;
    installedSoundGame = callback;
    // Null when none was installed; passing it back restores that state.
    return previous;
}

} // namespace Tarv
