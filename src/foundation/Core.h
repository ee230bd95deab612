#pragma once
// The engine's root singleton. It owns the global services that are not
// singletons of their own (the file-archive system, the data-file system,
// the socket list, the port-mapping and movie stand-ins), the two shared
// random streams, the frame-rate measurement and the main window's client
// size. It is the display layer's render callback: every rendered frame
// passes through it to the installed functor, the game object.
//
// The two random streams have distinct roles. The synchronised one feeds
// the simulation (seeded per game and saved with it, the same on every
// peer); the presentation one serves effects and scenery only and must
// never feed the simulation, or peers would drift apart.
//
// The global singletons are built on first use, in one fixed order, never
// by the order of static initialisers across files:
//   1. Core (and with it the file-archive and data-file systems),
//   2. Settings,
//   3. the string table,
// each only once those before it are built, and destroyed in the reverse
// order at exit. A program that needs only the first (the converter) builds
// only that. GetCore(), GetSettings(), GetStringSystem(),
// GetFileArchiveSystem() and GetDataFileSystem() reach them;
// CreateGlobalSingletons() builds all three at a chosen moment.

#include "foundation/DisplayRequest.h"
#include "foundation/RandomStream.h"
#include "foundation/Timer.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Tarv {

class DataFileSystem;
class FileArchiveSystem;
class GammaRamp;
class Socket;

namespace Platform {
struct ControllerStates;
class MoviePlayer;
class RenderDevice;
class UPnP;
} // namespace Platform

// What the display layer calls once per rendered frame.
class D3D9RenderCallback {
public:
    virtual void OnRender(uint8_t argument) = 0;

protected:
    ~D3D9RenderCallback() = default;
};

// What a device-bound system hears of the render device, in this order of
// operations: it was created (make device objects), is going away (release
// what creation made), was reset (rebuild what losing it released), was
// lost (release device-pool objects such as dynamic buffers).
class D3D9DeviceChangeCallback {
public:
    virtual void OnDeviceCreated() = 0;
    virtual void OnDeviceDestroyed() = 0;
    virtual void OnDeviceReset() = 0;
    virtual void OnDeviceLost() = 0;

protected:
    ~D3D9DeviceChangeCallback() = default;
};

// The texture system's share of each frame. Textures sit above Core, so the
// texture system implements this and installs itself.
class CoreTextureCallback {
public:
    // Releases and recreates every texture (a texture option changed).
    virtual void ReloadAllTextures() = 0;
    // Moves the background loading queue along.
    virtual void UpdateBackgroundLoading() = 0;

protected:
    ~CoreTextureCallback() = default;
};

// The display layer's share of the video operations. The display manager
// sits above Core and installs itself.
class CoreDisplayCallback {
public:
    // Whether the current device settings are windowed.
    virtual bool IsWindowed() const = 0;
    // Makes the request the pending one and applies it.
    virtual void ApplyRequest(const DisplayRequest& request) = 0;
    // The main window's client size.
    virtual IntSize ClientSize() const = 0;

protected:
    ~CoreDisplayCallback() = default;
};

// The sockets of the network layer: the live ones, those released by their
// owners and waiting to be deleted, and those found closed. The network
// layer fills them under the lock.
struct SocketList {
    DynamicVector<Socket*> live;
    DynamicVector<Socket*> released;
    DynamicVector<Socket*> closed;
    std::mutex lock;
};

class Core final : public D3D9RenderCallback {
public:
    // The game object's hooks.
    class Functor {
    public:
        virtual ~Functor() = default;
        virtual void Init() = 0;
        virtual void Shutdown() = 0;
        virtual void Update() = 0;
        virtual void Render(uint8_t argument) = 0;
    };

    static constexpr int32_t kSynchronisedStream = 0;
    static constexpr int32_t kPresentationStream = 1;
    static constexpr int32_t kInitialSeed = 5;
    static constexpr int32_t kInitialWidth = 640;
    static constexpr int32_t kInitialHeight = 480;

    Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    ~Core();

    // One rendered frame: texture upkeep, the frame count, then the functor.
    void OnRender(uint8_t argument) override;
    // Counts one frame, `elapsedSeconds` after the frame clock was started;
    // past a second the rate is measured and the count starts again.
    void CountFrame(float elapsedSeconds);

    FileArchiveSystem& FileArchives() { return *fileArchiveSystem_; }
    DataFileSystem& DataFiles() { return *dataFileSystem_; }
    SocketList& Sockets() { return *socketList_; }
    DynamicVector<FixedString<256>>& StringList() { return *stringList_; }
    Platform::UPnP& PortMapping() { return *upnp_; }
    Platform::MoviePlayer& Movies() { return *moviePlayer_; }
    GammaRamp& Gamma() { return *gammaRamp_; }
    // The game controllers' last states and connected flags.
    Platform::ControllerStates& Controllers() { return *controllerStates_; }

    RandomStream& SynchronisedRandom() { return randomStreams_[kSynchronisedStream]; }
    RandomStream& PresentationRandom() { return randomStreams_[kPresentationStream]; }

    void SetFunctor(Functor* functor) { functor_ = functor; }
    Functor* GetFunctor() const { return functor_; }
    void SetTextureCallback(CoreTextureCallback* callback) { textureCallback_ = callback; }
    CoreTextureCallback* GetTextureCallback() const { return textureCallback_; }

    // The render device: a null one, never open, until the display layer
    // (or a test) attaches one.
    Platform::RenderDevice& RenderDevice() const { return *renderDevice_; }
    bool HasRenderDevice() const;
    // Makes the device current and tells every receiver it was created and
    // reset; detaching tells them it was lost and destroyed, then the null
    // device is current again.
    void AttachRenderDevice(Platform::RenderDevice& device);
    void DetachRenderDevice();
    // Makes the device (null: the null device) current without telling the
    // receivers: the display layer tells them itself, in its own order.
    void SetRenderDevice(Platform::RenderDevice* device);

    // Device-change receivers, told in the order added. Adding one already
    // listed does nothing; a receiver added while a device exists is told
    // it was created and reset, one removed while a device exists that it
    // was lost and destroyed. The others keep their order.
    void AddDeviceChangeCallback(D3D9DeviceChangeCallback* callback);
    void RemoveDeviceChangeCallback(D3D9DeviceChangeCallback* callback);
    bool HasDeviceChangeCallback(D3D9DeviceChangeCallback* callback) const;
    int32_t DeviceChangeCallbackCount() const { return deviceChangeCallbacks_.Count(); }
    void NotifyDeviceCreated();
    void NotifyDeviceDestroyed();
    void NotifyDeviceReset();
    void NotifyDeviceLost();

    // "FPS: %.2f" as debug text at (5, 5).
    void DrawFrameRate() const;
    // Takes the main window's client size as width and height.
    void UpdateClientSize();
    // The request of the video settings, windowed at this core's size.
    DisplayRequest BuildVideoSettings() const;
    DisplayRequest BuildVideoSettings(bool windowed, int32_t fullScreenWidth, int32_t fullScreenHeight,
                                      int32_t refreshRate, int32_t multiSampleType) const;
    // The options' video settings applied, unless the display is windowed.
    void ApplyVideoSettings();
    // Between windowed and full screen; leaving windowed mode keeps the
    // window's size for the way back.
    void ToggleFullScreen();

    int32_t FrameCount() const { return frameCount_; }
    float FramesPerSecond() const { return framesPerSecond_; }
    // How many render callbacks are running (one inside a frame).
    int32_t RenderDepth() const { return renderDepth_; }

    // Read by the game layer's data checks; nothing in the engine sets it.
    bool flag = false;
    // Set by the options screens when a texture option changes.
    bool texturesNeedReload = false;
    // Set by the display layer; not owned.
    CoreDisplayCallback* displayManager = nullptr;
    // The main window's client size.
    int32_t width = kInitialWidth;
    int32_t height = kInitialHeight;

private:
    // Owned; created in this order, freed in the destructor's.
    std::unique_ptr<FileArchiveSystem> fileArchiveSystem_;
    std::unique_ptr<SocketList> socketList_;
    std::unique_ptr<DataFileSystem> dataFileSystem_;
    std::unique_ptr<DynamicVector<FixedString<256>>> stringList_;
    std::unique_ptr<Platform::ControllerStates> controllerStates_;
    std::unique_ptr<Platform::MoviePlayer> moviePlayer_;
    std::unique_ptr<Platform::UPnP> upnp_;
    std::unique_ptr<GammaRamp> gammaRamp_;
    std::unique_ptr<Platform::RenderDevice> nullDevice_;
    Platform::RenderDevice* renderDevice_ = nullptr;
    DynamicVector<D3D9DeviceChangeCallback*> deviceChangeCallbacks_;

    RandomStream randomStreams_[2] = {RandomStream(kInitialSeed), RandomStream(kInitialSeed)};
    RealTimer fpsTimer_;
    RealTimer backgroundLoadingTimer_;
    int32_t frameCount_ = 0;
    float framesPerSecond_ = 0.0f;
    int32_t renderDepth_ = 0;
    Functor* functor_ = nullptr;
    CoreTextureCallback* textureCallback_ = nullptr;
};

// Builds the global singletons now, in their fixed order.
void CreateGlobalSingletons();
Core& GetCore();
// The draws of what is only seen, never simulated.
inline RandomStream& PresentationRandom()
{
    return GetCore().PresentationRandom();
}

} // namespace Tarv
