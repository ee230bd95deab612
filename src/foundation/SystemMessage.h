#pragma once
// Messages of the game system to the player: a data file reloaded, a
// screenshot saved, the skybox changed. The in-game chat window shows
// them; it sits far above and installs itself here. Without it they go
// nowhere.

#include <string_view>

namespace Tarv {

class SystemMessageCallback {
public:
    virtual ~SystemMessageCallback() = default;

    virtual void AddSystemMessage(std::u16string_view /*text*/) {}
};

// Installs the receiver and returns the previous one.
SystemMessageCallback* SetSystemMessageCallback(SystemMessageCallback* callback);
void AddSystemMessage(std::u16string_view text);

} // namespace Tarv
