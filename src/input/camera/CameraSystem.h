#pragma once
// The one owner of the camera views: one camera information record per
// view (the game uses view 0 alone), the list of active views, and the
// per-frame steps the game runs on them. A record bundles its galaxy
// camera, the controller that moves it and the frame counter that stamps
// what the view saw; the main view's lists, icons and mesh draw lists
// live with the main view, which the system reaches through its callback.
//
// The system is saved as the game's section "cameraSystem": one nested
// "cameraInfo" holding "camera" and "cameraController". While local state
// is left out (the sync-error snapshot) a default camera and controller
// are written under the same labels.
//
// The system hears of entities leaving the galaxy it is attached to, so
// that the controller never keeps a pointer to a freed entity.

#include "archive/Archivable.h"
#include "galaxy/EntityForgetCallback.h"
#include "input/camera/CameraController.h"
#include "input/camera/GalaxyCamera.h"

#include <cstdint>
#include <memory>

namespace Tarv {

class Galaxy;
class GalaxyView;

class CameraInfo : public Archivable {
public:
    explicit CameraInfo(int32_t index);
    CameraInfo(const CameraInfo&) = delete;
    CameraInfo& operator=(const CameraInfo&) = delete;
    virtual ~CameraInfo() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t viewIndex;
    GalaxyCamera camera;
    CameraController cameraController;
    // Raised once a frame; render records stamped with it are current.
    int32_t frameCounter = 0;
};

// What the system asks of the main view above it each frame.
class CameraSystemCallback {
public:
    virtual ~CameraSystemCallback() = default;
    // After the controller's update: what the view sees this frame, its
    // icons and its draw lists.
    virtual void ClassifyMainView(CameraInfo& /*info*/) {}
    // After the frame is drawn: the per-frame lists emptied.
    virtual void EndMainViewFrame(CameraInfo& /*info*/) {}
};

class CameraSystem final : public Archivable, public EntityForgetCallback {
public:
    static constexpr int32_t kMaxActiveCameras = 2;
    static constexpr float kFieldOfView = 0.7853982f;
    static constexpr float kNearDistance = 10.0f;
    static constexpr float kFarDistance = 10000000.0f;

    // One view, inactive.
    CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;
    virtual ~CameraSystem();

    // View 0's perspective set and the view activated.
    void Init();
    void Shutdown();
    // Once a frame: the frame counter raised; for an active view 0 the
    // controller's update, then the main view's classification. Nothing
    // at all without a context (no game or front-end galaxy to show).
    void UpdateMainViews(bool hasContext);
    void EndFrame();
    // Cursor movement with the right button; ignored while a front-end
    // screen is shown.
    void AddVerticalRotation(float x);
    void AddRoll(float x);
    bool IsCameraIndexActive(int32_t index) const;

    // "cameraInfo", view 0's record.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // The galaxy the cameras look at, whose removals they hear of; null
    // to let go of it.
    void AttachGalaxy(Galaxy* galaxy);
    void ForgetEntity(Entity& entity) override;
    // The galaxy view draws from view 0's camera.
    void PlaceViewCamera(GalaxyView& view) const;

    // View 0's record, the only one.
    CameraInfo& Info() { return *info_; }
    const CameraInfo& Info() const { return *info_; }
    GalaxyCamera& Camera() { return Info().camera; }
    CameraController& Controller() { return Info().cameraController; }
    // The camera of view 0 in its current frame.
    CameraViewFrame View() const;

    // False while the sync-error snapshot is written.
    void SetIncludeLocalState(bool include);
    // Not owned; null: none.
    void SetCallbacks(CameraControllerCallback* controller, CameraSystemCallback* mainView);

    int32_t activeCount = 0;
    int32_t activeCameraIndices[kMaxActiveCameras] = {};

private:
    std::unique_ptr<CameraInfo> info_;
    Galaxy* galaxy_ = nullptr;
    CameraSystemCallback* mainView_ = nullptr;
};

// The program's camera system.
CameraSystem& GetCameraSystem();

} // namespace Tarv
