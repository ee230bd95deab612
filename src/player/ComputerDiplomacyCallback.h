#pragma once
// What the game's happenings and commands ask of the computer players'
// diplomacy: an ally's request handed to the computer that plays the
// requestee, a taunt a player's computer sends the local player, and the
// happenings its quests count. The computer players (src/ai) install their
// answers; without them no request is taken up, no taunt is sent and no
// quest hears anything.

#include "foundation/InstalledCallback.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class Price;
enum class TauntType : int32_t;

class ComputerDiplomacyCallback {
public:
    virtual ~ComputerDiplomacyCallback() = default;

    // Request 0 attacks the target, 1 defends it, 2 withdraws the
    // requester's request (the target may then be null).
    virtual void HandleAllyRequest(int32_t /*requesteeIndex*/, int32_t /*requesterIndex*/, int32_t /*requestType*/,
                                   Entity* /*target*/)
    {
    }
    // The sender's computer taunts the local player; the argument fills the
    // text's "%s". Whether it was sent.
    virtual bool TrySendTaunt(int32_t /*senderIndex*/, TauntType /*kind*/, std::u16string_view /*argument*/)
    {
        return false;
    }
    // Resources the giver handed to the receiver.
    virtual void OnResourcesGiven(int32_t /*giverIndex*/, int32_t /*receiverIndex*/, const Price& /*price*/) {}
    // An entity destroyed by a player (-1 for none).
    virtual void OnEntityKilled(const Entity& /*entity*/, int32_t /*killerIndex*/) {}
    // A planet bombed by a player.
    virtual void OnPlanetBombed(int32_t /*bomberIndex*/, const Entity& /*planet*/) {}
};

using InstalledComputerDiplomacy = InstalledCallback<ComputerDiplomacyCallback>;

inline ComputerDiplomacyCallback& GetComputerDiplomacy()
{
    return InstalledComputerDiplomacy::Get();
}

} // namespace Tarv
