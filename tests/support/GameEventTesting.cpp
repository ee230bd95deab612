/*
 * Answers the event code's questions from public containers that a test fills directly or through
 * SetVoice, with the selection kept as a list of pointers compared by address.
 */
#include "support/GameEventTesting.h"

#include <algorithm>

namespace Tarv::TestKit {

const SoundID* FakeEventGame::GetPlayerEventSound(int32_t playerIndex, GameEventType type) const
{
    if (!DoesPlayerExist(playerIndex))
        return nullptr;
    // Shared empty sound for a player who exists but has no voice for this type, so a null result
    // means that the player does not exist.
    static const SoundID none;
    const auto found = voices.find({playerIndex, type});
    return found == voices.end() ? &none : &found->second;
}

bool FakeEventGame::IsSelected(const Entity& entity) const
{
    return std::find(selection.begin(), selection.end(), &entity) != selection.end();
}

void FakeEventGame::RemoveFromSelection(Entity& entity)
{
    selection.erase(std::remove(selection.begin(), selection.end(), &entity), selection.end());
}

void FakeEventGame::SetVoice(int32_t playerIndex, GameEventType type, std::u16string_view name)
{
    voices[{playerIndex, type}] = SoundID(name);
}

} // namespace Tarv::TestKit
