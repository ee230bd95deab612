/*
 * Turns platform requests into log lines plus a little state that a test can read back.
 * CreateDevice builds the one render device, which the platform owns until ReleaseDevice or the
 * next successful creation; callers hold a plain pointer to it. The flags a test sets decide
 * whether creation succeeds and what a screenshot reports.
 */
#include "platform/RecordingDisplayPlatform.h"

#include "foundation/text/Utf.h"

namespace Tarv::Platform {

namespace {

std::string SettingsLine(std::string_view call, const DeviceSettings& settings)
{
    return std::string(call) + " " + std::to_string(settings.backBufferWidth) + "x" +
           std::to_string(settings.backBufferHeight) + (settings.windowed ? " windowed" : " full-screen");
}

std::string RectText(const IntRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

RecordingDisplayPlatform::RecordingDisplayPlatform() : enumeration(SyntheticEnumeration()) {}

RenderDevice* RecordingDisplayPlatform::CreateDevice(const DeviceSettings& settings)
{
    // A refused creation is logged too, and leaves an earlier device in place.
    calls.push_back(SettingsLine("CreateDevice", settings) + (deviceAvailable ? "" : " refused"));
    if (!deviceAvailable)
        return nullptr;
    // The assignment destroys an earlier device, so pointers to it end here.
    device = std::make_unique<RecordingRenderDevice>();
    return device.get();
}

void RecordingDisplayPlatform::ResetDevice(const DeviceSettings& settings)
{
    // A reset is only logged; the device keeps its objects and records.
    calls.push_back(SettingsLine("ResetDevice", settings));
}

void RecordingDisplayPlatform::ReleaseDevice()
{
    calls.emplace_back("ReleaseDevice");
    device.reset();
}

bool RecordingDisplayPlatform::WriteScreenshot(std::u16string_view path)
{
    calls.push_back("WriteScreenshot " + ToUtf8(path));
    // The whole path is kept, even when the result is false.
    screenshots.emplace_back(path);
    return screenshotsWritten;
}

void RecordingDisplayPlatform::ClipCursor(const IntRect* rect)
{
    calls.push_back(rect ? "ClipCursor " + RectText(*rect) : std::string("ClipCursor none"));
    // The rectangle is copied, so the caller's may go away; null clears the clip.
    cursorClip = rect ? std::optional<IntRect>(*rect) : std::nullopt;
}

void RecordingDisplayPlatform::SetExecutionState(uint32_t state)
{
    calls.push_back("SetExecutionState " + std::to_string(state));
    executionState = state;
}

void RecordingDisplayPlatform::Sleep(int32_t milliseconds)
{
    calls.push_back("Sleep " + std::to_string(milliseconds));
}

std::vector<std::string> RecordingDisplayPlatform::Calls(std::string_view prefix) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // This is a plain text match: "Re" finds both ResetDevice and ReleaseDevice lines, and an
        // empty prefix finds them all.
        if (call.starts_with(prefix))
            found.push_back(call);
    }
    return found;
}

} // namespace Tarv::Platform
