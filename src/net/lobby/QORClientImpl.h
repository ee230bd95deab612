#pragma once
// What the lobby client tells its owner (the network system), one
// operation per event. Every operation does nothing unless overridden.

#include "net/lobby/QORRecords.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class QORClientImpl {
public:
    virtual void OnConnecting(int32_t /*port*/, uint32_t /*address*/) {}
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual void OnBadServerVersion() {}
    // The password is not passed on: nothing may keep it.
    virtual void OnLoginRequested(std::u16string_view /*account*/) {}
    virtual void OnLoginResult(int32_t /*code*/) {}
    virtual void OnPlayerListChanged() {}
    virtual void OnAddPlayerResult(int32_t /*code*/) {}
    virtual void OnSelectedPlayerChanged() {}
    virtual void OnFriendListChanged() {}
    virtual void OnAddFriendResult(int32_t /*code*/) {}
    virtual void OnMatchedGameServerSetup(int32_t /*value*/) {}
    virtual void OnMatchedGameServerWait(int32_t /*value*/) {}
    virtual void OnMatchedGameNotice(int32_t /*value*/) {}
    virtual void OnMatchedGameCancelled() {}
    virtual void OnChannelJoined(std::u16string_view /*channel*/) {}
    virtual void OnChannelLeft(std::u16string_view /*channel*/) {}
    // No name and false when the whole list was emptied.
    virtual void OnChannelPlayersChanged(std::u16string_view /*name*/, bool /*added*/) {}
    virtual void OnChatLine(std::u16string_view /*sender*/, std::u16string_view /*text*/, int32_t /*kind*/) {}
    virtual void OnMatchedGameEnded() {}
    virtual void OnCustomGameListChanged() {}
    virtual void OnCustomGameSettingsChanged(int32_t /*index*/) {}
    virtual void OnCreateCustomGameResult(int32_t /*code*/, bool /*useRelay*/) {}
    virtual void OnJoinCustomGameResult(int32_t /*code*/, bool /*isFriend*/) {}
    virtual void OnConnectToGameHost(std::u16string_view /*gameName*/, bool /*useRelay*/, int32_t /*publicPort*/,
                                     uint32_t /*publicAddress*/, int32_t /*privatePort*/, uint32_t /*privateAddress*/)
    {
    }
    virtual int32_t GetGameHostPort() { return 6112; }
    virtual void OnPlayerInfo(const QORPlayerInfo& /*info*/) {}
    virtual void OnFriendStatusChanged(const QORPlayerInfo& /*before*/, const QORPlayerInfo& /*after*/, int32_t /*value*/)
    {
    }
    virtual void OnRelayJoinRequest(bool& /*accept*/, int32_t /*relayId*/, std::u16string_view /*name*/,
                                    bool /*isFriend*/, int32_t /*theme*/, int32_t /*picture*/, int32_t /*colour*/)
    {
    }
    virtual void OnRelayJoinResult(int32_t /*networkId*/, std::u16string_view /*gameName*/, int32_t /*result*/) {}
    virtual void OnRelayData(std::span<const uint8_t> /*data*/) {}
    virtual void OnRelayDisconnected() {}
    virtual void OnRelayPlayerLeft(int32_t /*networkId*/) {}

protected:
    ~QORClientImpl() = default;
};

} // namespace Tarv
