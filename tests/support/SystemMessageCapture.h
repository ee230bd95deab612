#pragma once
// Keeps the system messages posted while it lives (the chat's lines), in
// UTF-8.

#include "files/WatchedFiles.h"
#include "foundation/SystemMessage.h"
#include "support/TestSupport.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace Tarv::TestKit {

class SystemMessageCapture final : public SystemMessageCallback {
public:
    SystemMessageCapture() : previous_(SetSystemMessageCallback(this)) {}
    ~SystemMessageCapture() { SetSystemMessageCallback(previous_); }
    SystemMessageCapture(const SystemMessageCapture&) = delete;
    SystemMessageCapture& operator=(const SystemMessageCapture&) = delete;

    void AddSystemMessage(std::u16string_view text) override { messages.push_back(Narrow(text)); }

    // Drains the watched files' changes until that many messages came, for
    // at most ten seconds; false when they did not.
    bool WaitForMessages(WatchedFiles& files, size_t count)
    {
        using namespace std::chrono_literals;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (messages.size() < count && std::chrono::steady_clock::now() < deadline) {
            files.Drain(nullptr);
            std::this_thread::sleep_for(1ms);
        }
        return messages.size() >= count;
    }

    std::vector<std::string> messages;

private:
    SystemMessageCallback* previous_;
};

} // namespace Tarv::TestKit
