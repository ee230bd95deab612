#pragma once
// Fourteen fixed flip-book animations of the interface (button glows,
// attention indicators, the active tab's indicator, warning blinks). Each
// is a row-by-row sequence of equally sized frames cut from one texture and
// played at its own rate; every frame is a Brush, so windows draw the
// current frame like any brush.
//
// The definitions come from "BrushAnimation.brushanimations" in the data
// folder "Window" (either encoding): one block "animation-<name>" per
// animation, in index order. A missing file keeps the definitions read
// before. Animations 0 to 8 run on game time and stand still while the
// game does; 9 to 13 run on the interface's real time. A frame advances
// only when the animation is asked for, by at most one frame per call.
//
// The file is outside data: a frame count is held to kMaxFrames (reported
// beyond it), an animation of no frames answers no brush, one of no
// positive rate stays on its frame, and a frame kept from before a reload
// that left fewer frames starts the animation again.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/Brush.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Tarv {

class DataFileSource;

#define TARV_BRUSH_ANIMATION_KINDS(X)                                                                                  \
    X(BottomWindowCoinDrop)                                                                                            \
    X(ResearchButtonOverlay)                                                                                           \
    X(OpenNPCWindowButtonOverlay)                                                                                      \
    X(OpenPlayersWindowButtonOverlay)                                                                                  \
    X(ResearchSubjectButtonTopOfQueueOverlay)                                                                          \
    X(ResearchSubjectButtonRequiredAsPrerequisiteOverlay)                                                              \
    X(AutoCastEnabledOverlay)                                                                                          \
    X(ActionInProgressOverlay)                                                                                         \
    X(PirateRaidWarning)                                                                                               \
    X(TabWindowActiveButtonIndicator)                                                                                  \
    X(PirateTabButtonAttentionIndicator)                                                                               \
    X(PlayerTabButtonAttentionIndicator)                                                                               \
    X(PlayerSetupReadyToStartTrue)                                                                                     \
    X(PlayerSetupReadyToStartFalse)
TARV_NAMED_ENUM(BrushAnimationKind, TARV_BRUSH_ANIMATION_KINDS)
#undef TARV_BRUSH_ANIMATION_KINDS

class BrushAnimationSystem {
public:
    static constexpr int32_t kAnimationCount = 14;
    // The first animation that runs on real time.
    static constexpr int32_t kFirstRealTimeAnimation = 9;
    static constexpr int32_t kMaxFrames = 256;
    static constexpr std::u16string_view kFileName = u"BrushAnimation.brushanimations";
    static constexpr std::u16string_view kReloadedFormat = u"Brush Animations Reloaded: %s";

    class BrushAnimationInfo final : public ArchivedRecord<BrushAnimationInfo> {
    public:
        static constexpr int32_t kTextureNameCapacity = 256;

        int32_t numFrames = 0;
        FixedString<kTextureNameCapacity> textureName;
        IntSize startTopLeft; // of frame 0 in the texture
        int32_t width = 0;
        int32_t height = 0;
        int32_t numPerRow = 0;
        int32_t horizontalStride = 0;
        int32_t verticalStride = 0;
        int32_t framesPerSecond = 0;

        // Not kept in the file.
        int32_t currentFrame = 0;
        float frameTime = 0.0f;

    private:
        friend ArchivedRecord<BrushAnimationInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"numFrames", numFrames);
            fields(u"textureName", textureName);
            fields(u"startTopLeft", startTopLeft);
            fields(u"width", width);
            fields(u"height", height);
            fields(u"numPerRow", numPerRow);
            fields(u"horizontalStride", horizontalStride);
            fields(u"verticalStride", verticalStride);
            fields(u"framesPerSecond", framesPerSecond);
        }
    };

    BrushAnimationSystem() = default;
    ~BrushAnimationSystem();
    BrushAnimationSystem(const BrushAnimationSystem&) = delete;
    BrushAnimationSystem& operator=(const BrushAnimationSystem&) = delete;

    // Reads the file when the data folders hold it, then builds the frames.
    void Load();
    // Gives every frame's textures back and drops the frames.
    void Release();
    // The current frame of the animation after the frame rule; null for an
    // index outside the animations or an animation without frames.
    Brush* GetCurrentFrameBrush(int32_t index);

    // The animation of the name (exactly), or -1: "Invalid" silently, any
    // other name reported.
    static int32_t GetAnimationFromName(std::u16string_view name);
    // A window definition's choice of animation, stored by name.
    static bool ReadAnimationKind(Archive& archive, std::u16string_view label, int32_t& kind);

    // While installed, the file is watched and its change reloads this
    // system.
    void InstallWatchedFileSource();
    void RemoveWatchedFileSource();

    FixedArray<BrushAnimationInfo, kAnimationCount> infos;
    FixedArray<std::vector<Brush>, kAnimationCount> frames;

private:
    void BuildFrames(int32_t index);

    std::unique_ptr<DataFileSource> watchSource_;
};
// Read and Write are made in BrushAnimationSystem.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BrushAnimationSystem::BrushAnimationInfo)

// The game's one system.
BrushAnimationSystem& GetBrushAnimationSystem();

} // namespace Tarv
