// Feeds arbitrary bytes to the lobby client as the service's messages: the
// input is a stream of frames (a 32-bit little-endian length, then that
// many bytes, the last frame cut to what remains), each handed to the
// client as one message received. Whatever the bytes, every list stays
// within its capacity and every name within its field; the client answers
// keep-alives and relay joins on a recording connection. The same bytes
// are also read as each of the records.

#include "net/lobby/QORClient.h"
#include "support/RecordingLobbySockets.h"

#include <algorithm>
#include <cstdlib>

using namespace Tarv;

namespace {

class Listener final : public QORClientImpl {
public:
    void OnRelayJoinRequest(bool& accept, int32_t relayId, std::u16string_view, bool, int32_t, int32_t,
                            int32_t) override
    {
        accept = relayId % 2 == 0;
    }
};

void CheckName(const std::u16string& name, int32_t capacity)
{
    if (name.size() >= static_cast<size_t>(capacity) || name.find(u'\0') != std::u16string::npos)
        std::abort();
}

void CheckClient(const QORClient& client)
{
    if (client.Players().size() > QORClient::kPlayerCapacity || client.Friends().size() > QORClient::kFriendCapacity ||
        client.ChannelPlayers().size() > QORClient::kChannelPlayerCapacity ||
        client.CustomGames().size() > QORClient::kCustomGameCapacity ||
        client.FriendStatuses().size() > QORClient::kFriendStatusCapacity)
        std::abort();
    for (const auto* list : {&client.Players(), &client.Friends(), &client.ChannelPlayers()}) {
        if (!std::is_sorted(list->begin(), list->end()))
            std::abort();
        for (const std::u16string& name : *list)
            CheckName(name, kLobbyNameCapacity);
    }
    CheckName(client.Channel(), kLobbyNameCapacity);
    CheckName(client.SelectedPlayer(), kLobbyNameCapacity);
    for (const QORCustomGameInfo& game : client.CustomGames())
        CheckName(game.gameName, kLobbyNameCapacity);
    client.GetStatusText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TestKit::RecordingLobbySockets sockets;
    Listener listener;
    QORClient client(listener, sockets);
    client.Connect(7000, 0x0100007F);
    client.Update();

    const std::span<const uint8_t> bytes(data, size);
    size_t at = 0;
    while (at + 4 <= size) {
        const uint32_t length = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                                static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
        at += 4;
        const size_t taken = std::min<size_t>(length, size - at);
        client.OnReceive(bytes.subspan(at, taken));
        client.Update();
        CheckClient(client);
        at += taken;
    }

    WireReader in(bytes);
    QORCustomGameInfo::Read(in, 0);
    QORCustomGameFilter::Read(in, 0);
    QORPlayerInfo::Read(in, 0);
    const QORGameResultReport report = QORGameResultReport::Read(in, 0);
    if (report.firstCount < 0 || report.firstCount > QORGameResultReport::kFirstListCapacity ||
        report.secondCount < 0 || report.secondCount > QORGameResultReport::kSecondListCapacity)
        std::abort();
    return 0;
}
