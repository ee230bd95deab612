/*
 * Holds the engine's shared services and passes each rendered frame to the texture callback and
 * then the functor. It also keeps the current render device and the receivers that hear of its
 * changes, and turns the video settings into requests for the display manager. The accessors at
 * the end go through the Built functions, so asking for one singleton first builds those it
 * depends on.
 */
#include "foundation/Core.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "foundation/DebugTextRender.h"
#include "foundation/GammaRamp.h"
#include "platform/InputSource.h"
#include "platform/MoviePlayer.h"
#include "platform/RenderDevice.h"
#include "platform/UPnP.h"

namespace Tarv {

namespace {

constexpr float kFrameRatePeriod = 1.0f;
constexpr float kBackgroundLoadingPeriod = 0.5f;

// The global singletons, each built on first use and always after the ones
// before it: each accessor first asks for the one before. Statics are
// destroyed in the reverse order of their building, so the order holds at
// exit too.
Core& BuiltCore()
{
    // Core's constructor must not reach GetCore, GetSettings or GetStringSystem: all come back
    // here, and entering a static's initialisation again from within itself is undefined.
    static Core core;
    return core;
}

Settings& BuiltSettings()
{
    BuiltCore();
    static Settings settings;
    return settings;
}

StringSystem& BuiltStrings()
{
    BuiltSettings();
    static StringSystem strings;
    return strings;
}

} // namespace

// renderDevice_ starts at the null device and SetRenderDevice never stores null, so the pointer
// can be used without a test.
Core::Core()
    : fileArchiveSystem_(std::make_unique<FileArchiveSystem>()), socketList_(std::make_unique<SocketList>()),
      dataFileSystem_(std::make_unique<DataFileSystem>()),
      stringList_(std::make_unique<DynamicVector<FixedString<256>>>()),
      controllerStates_(std::make_unique<Platform::ControllerStates>()), moviePlayer_(std::make_unique<Platform::MoviePlayer>()), upnp_(std::make_unique<Platform::UPnP>()),
      gammaRamp_(std::make_unique<GammaRamp>()),
      nullDevice_(std::make_unique<Platform::NullRenderDevice>()), renderDevice_(nullDevice_.get())
{
}

Core::~Core()
{
    // Reset by hand because the members' own reverse order would differ: it would free the
    // data-file system before the archive system, where here the archives go first. The null
    // device is not in the list and goes with the remaining members.
    socketList_.reset();
    gammaRamp_.reset();
    upnp_.reset();
    controllerStates_.reset();
    moviePlayer_.reset();
    fileArchiveSystem_.reset();
    dataFileSystem_.reset();
    stringList_.reset();
}

void Core::OnRender(uint8_t argument)
{
    ++renderDepth_;
    if (texturesNeedReload) {
        // Cleared before the call, so a request raised during the reload is kept for the next
        // frame.
        texturesNeedReload = false;
        if (textureCallback_)
            textureCallback_->ReloadAllTextures();
    }
    if (backgroundLoadingTimer_.GetElapsedSeconds() > kBackgroundLoadingPeriod) {
        if (textureCallback_)
            textureCallback_->UpdateBackgroundLoading();
        // Restarted after the update, so the time the update takes does not count towards the next
        // half second.
        backgroundLoadingTimer_.Start();
    }
    CountFrame(fpsTimer_.GetElapsedSeconds());
    if (functor_)
        functor_->Render(argument);
    --renderDepth_;
}

void Core::CountFrame(float elapsedSeconds)
{
    // The frame that crosses the second is counted in the new period. With 75 frames counted and
    // 1.25 seconds elapsed the rate is 60, the count drops to 0, and this frame makes it 1.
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
    // Made current before the notices, so a receiver that asks for the device while being told
    // finds the new one.
    SetRenderDevice(&device);
    NotifyDeviceCreated();
    NotifyDeviceReset();
}

void Core::DetachRenderDevice()
{
    // The reverse of attaching: the receivers let go of their objects while the device is still
    // current.
    NotifyDeviceLost();
    NotifyDeviceDestroyed();
    SetRenderDevice(nullptr);
}

void Core::SetRenderDevice(Platform::RenderDevice* device)
{
    renderDevice_ = device ? device : nullDevice_.get();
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
    // Taken off the list first, so a notice sent from within the calls below does not reach it
    // again. A callback that was not listed is told nothing.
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
    // The copy keeps the loop valid when a receiver changes the real list. One added meanwhile is
    // not in the copy; AddDeviceChangeCallback tells it itself if a device is open.
    const DynamicVector<D3D9DeviceChangeCallback*> listed = callbacks;
    for (D3D9DeviceChangeCallback* callback : listed) {
        // Compares pointers only, so a receiver that was removed and destroyed during the notice
        // is not touched.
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

void Core::DrawFrameRate() const
{
    DebugTextRender::StringList lines;
    // Shows 0.00 until CountFrame has measured its first period.
    DebugTextRender::Print(lines, u"FPS: %.2f", framesPerSecond_);
    DebugTextRender::DrawStrings(Point{5, 5}, lines, DebugTextRender::kAlignLeft, false, u':');
}

void Core::UpdateClientSize()
{
    if (!displayManager)
        return;
    const IntSize size = displayManager->ClientSize();
    width = size.width;
    height = size.height;
}

DisplayRequest Core::BuildVideoSettings() const
{
    const Settings& settings = GetSettings();
    return BuildVideoSettings(settings.GetBool(kSettingVideoIsWindowed), settings.GetInt(kSettingVideoFullScreenWidth),
                              settings.GetInt(kSettingVideoFullScreenHeight), settings.GetInt(kSettingVideoRefreshRate),
                              settings.GetInt(kSettingVideoMultiSampleType));
}

DisplayRequest Core::BuildVideoSettings(bool windowed, int32_t fullScreenWidth, int32_t fullScreenHeight,
                                        int32_t refreshRate, int32_t multiSampleType) const
{
    DisplayRequest request;
    request.windowed = windowed;
    // The adapter comes from the settings even when the caller supplies the other values.
    request.adapterOrdinal = GetSettings().GetInt(kSettingVideoAdapterOrdinal);
    request.fullScreenWidth = fullScreenWidth;
    request.fullScreenHeight = fullScreenHeight;
    request.refreshRate = refreshRate;
    request.windowedWidth = width;
    request.windowedHeight = height;
    request.multiSampleType = multiSampleType;
    return request;
}

void Core::ApplyVideoSettings()
{
    if (!displayManager || displayManager->IsWindowed())
        return;
    displayManager->ApplyRequest(BuildVideoSettings());
}

void Core::ToggleFullScreen()
{
    if (!displayManager)
        return;
    const bool windowed = displayManager->IsWindowed();
    // Leaving the window: its size is what the way back restores.
    if (windowed)
        UpdateClientSize();
    // Built after UpdateClientSize because the request copies width and height. A window dragged
    // to 1024 x 768 is stored as that size, and on the way back the stored size is used, as the
    // client size is not read in full screen.
    DisplayRequest request = BuildVideoSettings();
    // The opposite of the display's present state replaces the windowed setting, which itself is
    // not changed.
    request.windowed = !windowed;
    displayManager->ApplyRequest(request);
}

void CreateGlobalSingletons()
{
    // Asking for the last of the chain builds Core and Settings on the way.
    BuiltStrings();
}

Core& GetCore()
{
    return BuiltCore();
}

Settings& GetSettings()
{
    return BuiltSettings();
}

StringSystem& GetStringSystem()
{
    return BuiltStrings();
}

FileArchiveSystem& GetFileArchiveSystem()
{
    // Goes through Core alone, so using the archives does not build Settings or the string table.
    return GetCore().FileArchives();
}

DataFileSystem& GetDataFileSystem()
{
    return GetCore().DataFiles();
}

} // namespace Tarv
