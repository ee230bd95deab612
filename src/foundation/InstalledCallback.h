#pragma once
// The one installed receiver of an interface that a higher subsystem
// implements, or, while none is installed, a stand-in made of the
// interface's own default answers.

#include <utility>

namespace Tarv {

template <class Callback>
class InstalledCallback {
public:
    static Callback& Get()
    {
        static Callback none;
        return installed_ ? *installed_ : none;
    }
    // Null installs none; answers the previous one.
    static Callback* Set(Callback* callback) { return std::exchange(installed_, callback); }

private:
    static inline Callback* installed_ = nullptr;
};

} // namespace Tarv
