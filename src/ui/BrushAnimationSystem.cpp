/*
 * Plays flip-book animations whose frames lie in a grid on one texture. Load reads a description
 * of each animation from a data file, and BuildFrames turns it into one brush per frame.
 * GetCurrentFrameBrush moves an animation on when it is asked for, keeping the frame and its time
 * in the description, so there is no separate update step. A watched file source can release and
 * rebuild everything at run time, so a brush pointer must not be kept across a reload.
 */
#include "ui/BrushAnimationSystem.h"

#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "files/WatchedFileRegistration.h"
#include "foundation/GameClock.h"
#include "foundation/Timer.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BrushAnimationSystem::BrushAnimationInfo)

namespace {

// A count read beyond what the frames may hold is cut, and said.
int32_t BoundedFrameCount(int32_t count)
{
    if (count > BrushAnimationSystem::kMaxFrames)
        ReportCountAboveCapacity(u"numFrames", count, BrushAnimationSystem::kMaxFrames);
    // A negative count becomes 0 without a report, which leaves the animation with no frames.
    return std::clamp(count, 0, BrushAnimationSystem::kMaxFrames);
}

} // namespace

BrushAnimationSystem::~BrushAnimationSystem()
{
    // The source's reload handler uses this object, so it is withdrawn before the frames go.
    RemoveWatchedFileSource();
    Release();
}

void BrushAnimationSystem::Load()
{
    PathString path;
    if (GetDataFileSystem().FindFile(GetFolderPath(kFolderWindow).View(), path, kFileName, true)) {
        FileArchiveSystem& archives = GetFileArchiveSystem();
        if (FileArchive* archive = archives.OpenForRead(path.View(), false)) {
            FieldReader fields(*archive);
            for (int32_t i = 0; i < kAnimationCount; ++i)
                fields(EnumValueLabel(u"animation-", static_cast<BrushAnimationKind>(i)).View(), infos[i]);
            archives.CloseRead(archive);
        }
    }
    // Runs even when the file is missing or can't be opened; the frames are then built from
    // whatever the descriptions already hold.
    for (int32_t i = 0; i < kAnimationCount; ++i)
        BuildFrames(i);
}

void BrushAnimationSystem::BuildFrames(int32_t index)
{
    BrushAnimationInfo& info = infos[index];
    std::vector<Brush>& brushes = frames[index];
    // The old brushes give up their textures before assign replaces them.
    for (Brush& brush : brushes)
        brush.ReleaseTextures();
    brushes.assign(static_cast<size_t>(BoundedFrameCount(info.numFrames)), Brush{});

    const std::u16string_view name = EnumName(static_cast<BrushAnimationKind>(index));
    int32_t x = info.startTopLeft.width;
    int32_t y = info.startTopLeft.height;
    int32_t column = 0;
    for (Brush& brush : brushes) {
        brush.name = name;
        // With start 0,0, size and strides of 64 and four frames per row, the sixth frame is in
        // column 1 of row 1, so its box runs from 64,64 to 128,128. Sums too large for the type
        // wrap round.
        const IntRect box{x, y, WrappingAdd(x, info.width), WrappingAdd(y, info.height)};
        for (Brush::StateInfo& state : brush.states) {
            state.SetTexture(info.textureName.View());
            state.pixelBox = box;
        }
        brush.ComputeTextureCoordinates();
        x = WrappingAdd(x, info.horizontalStride);
        // The column is counted up before the test, so a numPerRow of 0 or less never matches and
        // all frames lie in one row.
        if (++column == info.numPerRow) {
            x = info.startTopLeft.width;
            y = WrappingAdd(y, info.verticalStride);
            column = 0;
        }
    }
}

// The descriptions are kept; until frames are built again, GetCurrentFrameBrush answers null.
void BrushAnimationSystem::Release()
{
    for (std::vector<Brush>& brushes : frames) {
        for (Brush& brush : brushes)
            brush.ReleaseTextures();
        brushes.clear();
    }
}

Brush* BrushAnimationSystem::GetCurrentFrameBrush(int32_t index)
{
    if (index < 0 || index >= kAnimationCount || frames[index].empty())
        return nullptr;
    BrushAnimationInfo& info = infos[index];
    const int32_t count = static_cast<int32_t>(frames[index].size());
    // A rebuild may leave fewer frames than the stored position, so it is checked before use.
    if (info.currentFrame < 0 || info.currentFrame >= count)
        info.currentFrame = 0;

    // Kinds from kFirstRealTimeAnimation on run by real time, the others by the game clock.
    const float now =
        index >= kFirstRealTimeAnimation ? RealTimer::Now() : static_cast<float>(GetGameTime());
    const float elapsed = now - info.frameTime;
    if (elapsed < 0.0f) {
        // The clock went back (a new game): start again.
        info.currentFrame = 0;
        info.frameTime = now;
    } else if (info.framesPerSecond > 0) {
        const float period = 1.0f / static_cast<float>(info.framesPerSecond);
        // One call moves at most one frame, however late it comes. At 10 frames a second, with a
        // frame time of 2.0 and now at 2.25, the frame time becomes 2.25 and the animation moves
        // on by one. A rate of 0 or less holds the frame.
        if (elapsed > period) {
            info.frameTime = std::max(now - period, info.frameTime + elapsed);
            info.currentFrame = (info.currentFrame + 1) % count;
        }
    }
    return &frames[index][static_cast<size_t>(info.currentFrame)];
}

int32_t BrushAnimationSystem::GetAnimationFromName(std::u16string_view name)
{
    return EnumValueFromName(EnumNameIndexOf<BrushAnimationKind>(), name);
}

bool BrushAnimationSystem::ReadAnimationKind(Archive& archive, std::u16string_view label, int32_t& kind)
{
    return ReadEnumName(archive, label, EnumNameIndexOf<BrushAnimationKind>(), kind);
}

void BrushAnimationSystem::InstallWatchedFileSource()
{
    // The source is made once and reused by later installs. The registration gets only a plain
    // pointer, as this object owns the source.
    if (!watchSource_) {
        watchSource_ = std::make_unique<DataFileSource>(kFolderWindow, std::initializer_list<std::u16string_view>{kFileName},
                                                        kReloadedFormat, [this] {
                                                            Release();
                                                            Load();
                                                        });
    }
    SetWatchedFileSource(WatchedFileKind::BrushAnimations, watchSource_.get());
}

void BrushAnimationSystem::RemoveWatchedFileSource()
{
    // Withdraws the source only if it is still the registered one, so another's registration is
    // left alone.
    if (watchSource_ && GetWatchedFileSource(WatchedFileKind::BrushAnimations) == watchSource_.get())
        SetWatchedFileSource(WatchedFileKind::BrushAnimations, nullptr);
}

BrushAnimationSystem& GetBrushAnimationSystem()
{
    static BrushAnimationSystem system;
    return system;
}

} // namespace Tarv
