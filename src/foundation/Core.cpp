#include "foundation/Core.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "foundation/GammaRamp.h"
#include "platform/MoviePlayer.h"
#include "platform/RenderDevice.h"
#include "platform/UPnP.h"

namespace Tarv {

namespace {

constexpr float kFrameRatePeriod = 1.0f;
constexpr float kBackgroundLoadingPeriod = 0.5f;

// The global singletons, in the order they are built. Members are
// constructed in declaration order and destroyed in the reverse, all from
// this one place.
struct GlobalSingletons {
    Core core;
    Settings settings;
    StringSystem strings;
};

GlobalSingletons& Globals()
{
    static GlobalSingletons globals;
    return globals;
}

} // namespace

Core::Core()
    : fileArchiveSystem_(std::make_unique<FileArchiveSystem>()), socketList_(std::make_unique<SocketList>()),
      dataFileSystem_(std::make_unique<DataFileSystem>()),
      stringList_(std::make_unique<DynamicVector<FixedString<256>>>()),
      moviePlayer_(std::make_unique<Platform::MoviePlayer>()), upnp_(std::make_unique<Platform::UPnP>()),
      gammaRamp_(std::make_unique<GammaRamp>()),
      nullDevice_(std::make_unique<Platform::NullRenderDevice>()), renderDevice_(nullDevice_.get())
{
}

Core::~Core()
{
    socketList_.reset();
    gammaRamp_.reset();
    upnp_.reset();
    moviePlayer_.reset();
    fileArchiveSystem_.reset();
    dataFileSystem_.reset();
    stringList_.reset();
}

void Core::OnRender(uint8_t argument)
{
    ++renderDepth_;
    if (texturesNeedReload) {
        texturesNeedReload = false;
        if (textureCallback_)
            textureCallback_->ReloadAllTextures();
    }
    if (backgroundLoadingTimer_.GetElapsedSeconds() > kBackgroundLoadingPeriod) {
        if (textureCallback_)
            textureCallback_->UpdateBackgroundLoading();
        backgroundLoadingTimer_.Start();
    }
    CountFrame(fpsTimer_.GetElapsedSeconds());
    if (functor_)
        functor_->Render(argument);
    --renderDepth_;
}

void Core::CountFrame(float elapsedSeconds)
{
    if (elapsedSeconds > kFrameRatePeriod) {
        framesPerSecond_ = static_cast<float>(frameCount_) / elapsedSeconds;
        frameCount_ = 0;
        fpsTimer_.Start();
    }
    ++frameCount_;
}

bool Core::HasRenderDevice() const
{
    return renderDevice_->IsOpen();
}

void Core::AttachRenderDevice(Platform::RenderDevice& device)
{
    renderDevice_ = &device;
    NotifyDeviceCreated();
    NotifyDeviceReset();
}

void Core::DetachRenderDevice()
{
    NotifyDeviceLost();
    NotifyDeviceDestroyed();
    renderDevice_ = nullDevice_.get();
}

void Core::AddDeviceChangeCallback(D3D9DeviceChangeCallback* callback)
{
    if (!callback || HasDeviceChangeCallback(callback))
        return;
    deviceChangeCallbacks_.PushBack(callback);
    if (HasRenderDevice()) {
        callback->OnDeviceCreated();
        callback->OnDeviceReset();
    }
}

void Core::RemoveDeviceChangeCallback(D3D9DeviceChangeCallback* callback)
{
    if (!deviceChangeCallbacks_.Remove(callback))
        return;
    if (HasRenderDevice()) {
        callback->OnDeviceLost();
        callback->OnDeviceDestroyed();
    }
}

bool Core::HasDeviceChangeCallback(D3D9DeviceChangeCallback* callback) const
{
    return deviceChangeCallbacks_.Contains(callback);
}

namespace {

// A receiver may add or remove receivers while it is told; each of those
// listed when the notice began is told once, if it is still listed.
template <class Notice>
void NotifyEach(const DynamicVector<D3D9DeviceChangeCallback*>& callbacks, Notice notice)
{
    const DynamicVector<D3D9DeviceChangeCallback*> listed = callbacks;
    for (D3D9DeviceChangeCallback* callback : listed) {
        if (callbacks.Contains(callback))
            notice(*callback);
    }
}

} // namespace

void Core::NotifyDeviceCreated()
{
    NotifyEach(deviceChangeCallbacks_, [](D3D9DeviceChangeCallback& c) { c.OnDeviceCreated(); });
}

void Core::NotifyDeviceDestroyed()
{
    NotifyEach(deviceChangeCallbacks_, [](D3D9DeviceChangeCallback& c) { c.OnDeviceDestroyed(); });
}

void Core::NotifyDeviceReset()
{
    NotifyEach(deviceChangeCallbacks_, [](D3D9DeviceChangeCallback& c) { c.OnDeviceReset(); });
}

void Core::NotifyDeviceLost()
{
    NotifyEach(deviceChangeCallbacks_, [](D3D9DeviceChangeCallback& c) { c.OnDeviceLost(); });
}

void CreateGlobalSingletons()
{
    Globals();
}

Core& GetCore()
{
    return Globals().core;
}

Settings& GetSettings()
{
    return Globals().settings;
}

StringSystem& GetStringSystem()
{
    return Globals().strings;
}

FileArchiveSystem& GetFileArchiveSystem()
{
    return GetCore().FileArchives();
}

DataFileSystem& GetDataFileSystem()
{
    return GetCore().DataFiles();
}

} // namespace Tarv
