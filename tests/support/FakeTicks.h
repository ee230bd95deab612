#pragma once
// The platform's wall clock moved by hand, for rules on real time.

#include "platform/Clock.h"

#include <cstdint>

namespace Tarv::TestKit {

// The platform's tick count while it lives, starting at 10 s.
class FakeTicks final : public Platform::TickSource {
public:
    FakeTicks() : previous_(Platform::SetTickSource(this)) {}
    ~FakeTicks() { Platform::SetTickSource(previous_); }
    FakeTicks(const FakeTicks&) = delete;
    FakeTicks& operator=(const FakeTicks&) = delete;

    uint32_t TickCountMs() const override { return ms; }
    void SetSeconds(double seconds) { ms = static_cast<uint32_t>(seconds * 1000.0 + 0.5); }
    void Advance(double seconds) { ms += static_cast<uint32_t>(seconds * 1000.0 + 0.5); }

    uint32_t ms = 10000;

private:
    Platform::TickSource* previous_;
};

} // namespace Tarv::TestKit
