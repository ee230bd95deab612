#pragma once
// Keeps the system messages posted while it lives (the chat's lines), in
// UTF-8.

#include "foundation/SystemMessage.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace Tarv::TestKit {

class SystemMessageCapture final : public SystemMessageCallback {
public:
    SystemMessageCapture() : previous_(SetSystemMessageCallback(this)) {}
    ~SystemMessageCapture() { SetSystemMessageCallback(previous_); }
    SystemMessageCapture(const SystemMessageCapture&) = delete;
    SystemMessageCapture& operator=(const SystemMessageCapture&) = delete;

    void AddSystemMessage(std::u16string_view text) override { messages.push_back(Narrow(text)); }

    std::vector<std::string> messages;

private:
    SystemMessageCallback* previous_;
};

} // namespace Tarv::TestKit
