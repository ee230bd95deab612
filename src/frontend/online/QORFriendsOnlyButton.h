#pragma once
// Who may take the open seats of a game the player hosts online: the
// host's friends only, or anyone. The host tabs show it as a button that
// steps between the two (each state read under its value's name), set to
// "Anyone" when the tab is built. On the join tab "FriendsOnly" lists only
// the games of hosts who count the player a friend.

#include "archive/EnumNameField.h"
#include "player/setup/PlayerSetup.h"
#include "ui/controls/StatefulScreenButton.h"

namespace Tarv {

#define TARV_QOR_FRIENDS_ONLY_STATES(X) X(FriendsOnly) X(Anyone)
TARV_NAMED_ENUM(QORFriendsOnlyState, TARV_QOR_FRIENDS_ONLY_STATES)

class QORFriendsOnlyButton final : public StatefulEnumScreenButton<QORFriendsOnlyState> {
public:
    QORFriendsOnlyButton() : StatefulEnumScreenButton(u"QORFriendsOnlyButton", nullptr)
    {
        state = static_cast<int32_t>(QORFriendsOnlyState::Anyone);
    }

    bool IsFriendsOnly() const { return state == static_cast<int32_t>(QORFriendsOnlyState::FriendsOnly); }

    // The status of a seat left open to the button's players.
    PlayerSlotStatus OpenSlotStatus() const
    {
        return IsFriendsOnly() ? PlayerSlotStatus::AvailableForFriend : PlayerSlotStatus::Available;
    }
};

} // namespace Tarv
