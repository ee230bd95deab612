/*
 * Runs view 0, the single record that pairs a galaxy camera with the controller moving it. Each
 * frame UpdateMainViews raises the counter, copies it to the controller, lets the controller move
 * the camera and then hands the record to the main view; EndFrame closes that frame. Init has to
 * come first, because a view missing from the active list is neither moved nor classified. The
 * galaxy pointer is held both here and in the controller, and AttachGalaxy changes the two
 * together.
 */
#include "input/camera/CameraSystem.h"

#include "archive/Archive.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "galaxy/view/GalaxyView.h"

namespace Tarv {

// The controller is handed a reference to the camera member, which is declared, and therefore
// built, before it.
CameraInfo::CameraInfo(int32_t index) : viewIndex(index), cameraController(index, camera) {}

void CameraInfo::Read(Archive& archive)
{
    archive.ReadObject(u"camera", camera);
    archive.ReadObject(u"cameraController", cameraController);
}

void CameraInfo::Write(Archive& archive)
{
    if (cameraController.includeLocalState) {
        archive.WriteObject(u"camera", camera);
    } else {
        // Read asks for both labels whatever the flag was, so the label must be present here too.
        GalaxyCamera noCamera;
        archive.WriteObject(u"camera", noCamera);
    }
    archive.WriteObject(u"cameraController", cameraController);
}

CameraSystem::CameraSystem() : info_(std::make_unique<CameraInfo>(0)) {}

CameraSystem::~CameraSystem()
{
    // Unregisters from the galaxy while info_ still exists, since AttachGalaxy also writes to the
    // controller. A galaxy freed earlier must already have been detached.
    AttachGalaxy(nullptr);
}

void CameraSystem::Init()
{
    Camera().SetPerspective(kFieldOfView, kNearDistance, kFarDistance);
    Controller().transitionRunning = false;
    activeCount = 1;
    activeCameraIndices[0] = 0;
}

void CameraSystem::Shutdown()
{
    activeCount = 0;
}

void CameraSystem::UpdateMainViews(bool hasContext)
{
    if (!hasContext)
        return;
    CameraInfo& info = Info();
    ++info.frameCounter;
    // Set before Update, whose icon search compares record stamps with this number. Classification
    // comes later, so the icons it finds carry the previous frame's number.
    info.cameraController.frame = info.frameCounter;
    if (!IsCameraIndexActive(0))
        return;
    info.cameraController.Update();
    if (mainView_)
        mainView_->ClassifyMainView(info);
}

void CameraSystem::EndFrame()
{
    if (mainView_)
        mainView_->EndMainViewFrame(Info());
}

void CameraSystem::AddVerticalRotation(float x)
{
    CameraController& controller = Controller();
    if (controller.callback && controller.callback->IsFrontEndScreenShown())
        return;
    const bool inverted = GetSettings().GetBool(kSettingInvertCameraVerticalRotation);
    controller.AddRotationVelocity(controller.pitchVelocity, inverted ? -x : x);
}

void CameraSystem::AddRoll(float x)
{
    CameraController& controller = Controller();
    if (controller.callback && controller.callback->IsFrontEndScreenShown())
        return;
    controller.AddRotationVelocity(controller.rollVelocity, x);
}

bool CameraSystem::IsCameraIndexActive(int32_t index) const
{
    for (int32_t i = 0; i < activeCount; ++i) {
        if (activeCameraIndices[i] == index)
            return true;
    }
    return false;
}

void CameraSystem::Read(Archive& archive)
{
    archive.ReadObject(u"cameraInfo", Info());
}

void CameraSystem::Write(Archive& archive)
{
    archive.WriteObject(u"cameraInfo", Info());
}

void CameraSystem::AttachGalaxy(Galaxy* galaxy)
{
    // Leaving before joining means that attaching the same galaxy again does not register the
    // system twice.
    if (galaxy_)
        galaxy_->RemoveForgetCallback(this);
    galaxy_ = galaxy;
    if (galaxy_)
        galaxy_->AddForgetCallback(this);
    Controller().galaxy = galaxy;
}

void CameraSystem::ForgetEntity(Entity& entity)
{
    Controller().ForgetEntity(entity);
}

void CameraSystem::PlaceViewCamera(GalaxyView& view) const
{
    const CameraController& controller = Info().cameraController;
    view.PlaceCamera(Info().camera.basis, controller.targetBasis.position, controller.zoomFocusPosition.zoomTarget);
}

CameraViewFrame CameraSystem::View() const
{
    return Info().cameraController.View();
}

void CameraSystem::SetIncludeLocalState(bool include)
{
    Controller().includeLocalState = include;
}

void CameraSystem::SetCallbacks(CameraControllerCallback* controller, CameraSystemCallback* mainView)
{
    Controller().callback = controller;
    mainView_ = mainView;
}

CameraSystem& GetCameraSystem()
{
    static CameraSystem system;
    return system;
}

} // namespace Tarv
