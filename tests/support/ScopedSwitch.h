#pragma once
// Turns a debug switch on for the life of the object, then puts back what
// was there.

namespace Tarv::TestKit {

class ScopedSwitch {
public:
    explicit ScopedSwitch(bool& value) : value_(value), previous_(value) { value_ = true; }
    ~ScopedSwitch() { value_ = previous_; }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

private:
    bool& value_;
    bool previous_;
};

} // namespace Tarv::TestKit
