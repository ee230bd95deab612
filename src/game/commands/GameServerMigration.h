#pragma once
// The server migration's addresses, as the session command carries them.
// (The client state a server reports of each peer, PlayerClientInfo, is the
// player's own: player/PlayerSimulation.h.)

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

class GameServerMigration final : public ArchivedRecord<GameServerMigration> {
public:
    // The empty network id.
    static constexpr uint32_t kNoNetworkId = 0;

    uint32_t oldServerPlayerNetworkId = kNoNetworkId;
    uint32_t newServerPlayerNetworkId = kNoNetworkId;
    uint32_t address = 0;
    int32_t port = 0;

private:
    friend ArchivedRecord<GameServerMigration>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"oldServerPlayerNetworkId", oldServerPlayerNetworkId);
        fields(u"newServerPlayerNetworkId", newServerPlayerNetworkId);
        // The address's shared archive form: the port, then the address.
        fields(u"port", port);
        fields(u"ipAddress", address);
    }
};

} // namespace Tarv
