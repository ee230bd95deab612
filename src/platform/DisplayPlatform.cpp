/*
 * Models a desktop window as a few flags plus one rectangle, and builds a fixed description of one
 * display adapter. Minimised and maximised are kept apart from the caller's style bits, exclude
 * each other, and are merged back in when the style or placement is read. The stored rectangle
 * includes the frame, so client sizes come from taking the current style's frame off it.
 */
#include "platform/DisplayPlatform.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Tarv::Platform {

namespace {

constexpr uint32_t kStateBits = kStyleMinimized | kStyleMaximized;
constexpr IntRect kFramedFrame{-8, -31, 8, 8};

int32_t FrameWidth(const IntRect& frame)
{
    return frame.right - frame.left;
}

int32_t FrameHeight(const IntRect& frame)
{
    return frame.bottom - frame.top;
}

} // namespace

VirtualWindow::VirtualWindow()
{
    // The client area starts as 1024 by 768 at (100, 100); the frame pushes the rectangle out to
    // (92, 69)-(1132, 876), 1040 by 807.
    const IntRect frame = FrameOf(style_);
    normalRect_ = IntRect{100 + frame.left, 100 + frame.top, 1124 + frame.right, 868 + frame.bottom};
}

WindowPlacement VirtualWindow::GetPlacement() const
{
    WindowPlacement placement;
    placement.flags = placementFlags_;
    placement.showCommand = minimized_   ? ShowCommand::Minimized
                            : maximized_ ? ShowCommand::Maximized
                                         : ShowCommand::Normal;
    placement.normalRect = normalRect_;
    return placement;
}

void VirtualWindow::SetPlacement(const WindowPlacement& placement)
{
    // The flags go in first, because Minimize may add the restore-to-maximised bit to them.
    placementFlags_ = placement.flags;
    normalRect_ = placement.normalRect;
    switch (placement.showCommand) {
    case ShowCommand::Hidden:
        visible_ = false;
        break;
    case ShowCommand::Minimized:
        Minimize();
        break;
    case ShowCommand::Maximized:
        minimized_ = false;
        maximized_ = true;
        break;
    case ShowCommand::Normal:
    case ShowCommand::Restore:
        minimized_ = false;
        maximized_ = false;
        break;
    }
}

uint32_t VirtualWindow::GetStyle() const
{
    return style_ | (minimized_ ? kStyleMinimized : 0u) | (maximized_ ? kStyleMaximized : 0u);
}

void VirtualWindow::SetStyle(uint32_t style)
{
    // Dropping the state bits lets a style read while maximised be written back without outlasting
    // Restore. The outer rectangle stays, so removing the frame enlarges the client area.
    style_ = style & ~kStateBits;
}

void VirtualWindow::Restore()
{
    // A window minimised from maximised returns to maximised and uses up the flag; a second
    // Restore then makes it normal.
    if (minimized_ && (placementFlags_ & WindowPlacement::kRestoreToMaximized)) {
        placementFlags_ &= ~WindowPlacement::kRestoreToMaximized;
        minimized_ = false;
        maximized_ = true;
        return;
    }
    minimized_ = false;
    maximized_ = false;
}

void VirtualWindow::Minimize()
{
    if (maximized_)
        placementFlags_ |= WindowPlacement::kRestoreToMaximized;
    maximized_ = false;
    minimized_ = true;
}

IntRect VirtualWindow::ClientRect() const
{
    if (minimized_)
        return {};
    const IntRect frame = FrameOf(style_);
    if (maximized_)
        return IntRect{0, 0, desktop.width, desktop.height};
    return IntRect{0, 0, std::max(0, normalRect_.right - normalRect_.left - FrameWidth(frame)),
                   std::max(0, normalRect_.bottom - normalRect_.top - FrameHeight(frame))};
}

IntRect VirtualWindow::WindowRect() const
{
    // The frame lies outside the desktop here, matching ClientRect: a framed window on 1920 by
    // 1080 gives (-8, -31)-(1928, 1088).
    if (maximized_) {
        const IntRect frame = FrameOf(style_);
        return IntRect{frame.left, frame.top, desktop.width + frame.right, desktop.height + frame.bottom};
    }
    return normalRect_;
}

IntRect VirtualWindow::FrameOf(uint32_t style) const
{
    return (style & kStyleFramed) != 0 ? kFramedFrame : IntRect{};
}

void VirtualWindow::SetWindowSize(int32_t width, int32_t height)
{
    const IntRect frame = FrameOf(style_);
    // The top left corner stays put. The limit leaves room for the frame, so a framed window on
    // 1920 by 1080 stops at 1936 by 1119, where its client area equals the desktop.
    normalRect_.right = normalRect_.left + std::clamp(width, 0, desktop.width + FrameWidth(frame));
    normalRect_.bottom = normalRect_.top + std::clamp(height, 0, desktop.height + FrameHeight(frame));
}

NullDisplayPlatform::NullDisplayPlatform() : enumeration_(SyntheticEnumeration()) {}

void NullDisplayPlatform::Sleep(int32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

HardwareEnumeration SyntheticEnumeration()
{
    constexpr int32_t kX8R8G8B8 = 3;
    constexpr int32_t kA8R8G8B8 = 2;
    constexpr int32_t kR5G6B5 = 4;
    constexpr int32_t kD24S8 = 41;
    constexpr int32_t kD16 = 44;
    constexpr int32_t kD32 = 39;

    AdapterInfo adapter;
    adapter.ordinal = 0;
    adapter.desktopFormat = kX8R8G8B8;
    constexpr IntSize kSizes[] = {{800, 600},   {1024, 768}, {1280, 720},
                                  {1280, 1024}, {1600, 900}, {1920, 1080}};
    // Six sizes at two rates in two formats make 24 modes, grouped by format, then size.
    for (const int32_t format : {kX8R8G8B8, kR5G6B5}) {
        for (const IntSize& size : kSizes) {
            for (const int32_t rate : {60, 75})
                adapter.modes.push_back(DisplayMode{size.width, size.height, rate, format});
        }
    }

    DeviceTypeInfo hardware;
    hardware.deviceType = 0;
    const std::vector<MultiSampleEntry> samples = {{0, 1}, {2, 1}, {4, 1}, {8, 1}};
    for (const bool windowed : {true, false}) {
        for (const int32_t backBuffer : {kA8R8G8B8, kX8R8G8B8}) {
            hardware.combos.push_back(
                DeviceCombo{kX8R8G8B8, backBuffer, windowed, {kD24S8, kD16, kD32}, samples, {}});
        }
    }
    // Joins the four combinations above as the fifth: full screen only, with one depth format and
    // a single sample entry.
    hardware.combos.push_back(DeviceCombo{kR5G6B5, kR5G6B5, false, {kD16}, {{0, 1}}, {}});
    adapter.deviceTypes.push_back(hardware);

    HardwareEnumeration enumeration;
    enumeration.adapters.push_back(adapter);
    return enumeration;
}

} // namespace Tarv::Platform
