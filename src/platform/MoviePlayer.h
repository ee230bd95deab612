#pragma once
// Movie playback. This build opens no video device, so the player holds
// nothing and plays nothing; the front end's movie screens go on without
// it.

namespace Tarv::Platform {

class MoviePlayer {
public:
    bool IsPlaying() const { return false; }
};

} // namespace Tarv::Platform
