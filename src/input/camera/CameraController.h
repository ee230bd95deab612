#pragma once
// Turns the player's input into the movement of one galaxy camera. The
// camera always looks at a target point (the position of targetBasis) from
// distanceToTarget away, turned from the target basis by a vertical and a
// horizontal angle. Input never moves the camera directly: it adds to
// rotation and strafe velocities or starts a zoom, and the per-frame
// Update integrates them with drag on real time, moves the target toward
// the zoom's focus point, follows a moving focus entity, shakes, and
// writes the camera's basis.
//
// Entities are held by plain pointers: the galaxy's removal of an entity
// must reach ForgetEntity (the camera system hears of it).
//
// Timing is real time (the wall clock), never game time; a frame counts at
// most 0.02 seconds.

#include "archive/Archivable.h"
#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "facets/EntityReferences.h"
#include "foundation/DebugTextRender.h"
#include "foundation/Timer.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPosition.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "input/camera/CameraConstants.h"
#include "input/camera/CursorPlanes.h"

#include <cstdint>
#include <limits>

namespace Tarv {

class Entity;
class Galaxy;
class GalaxyCamera;

// Where a zoom goes: an entity the camera locks on and follows, a point
// in an orbit body's plane (Close: the camera inside the body's gravity
// well) or an orbit body seen from outside its well (Far).
// "Entity", "Close" and "Far", the types from 0.
EnumNames ZoomFocusTypeNames();

class ZoomFocusPos : public ArchivedRecord<ZoomFocusPos> {
public:
    enum Type : int32_t { kInvalid = -1, kEntity = 0, kClose = 1, kFar = 2 };

    // Invalid, at the zero position, nothing named.
    void Reset() { *this = ZoomFocusPos{}; }
    bool IsOfType(Type wanted) const { return isValid && type == wanted; }

    bool isValid = false;
    GalaxyPosition pos;
    Entity* orbitBody = nullptr;
    Entity* zoomTarget = nullptr;
    float screenDistance = std::numeric_limits<float>::max();
    int32_t type = kInvalid;

private:
    friend ArchivedRecord<ZoomFocusPos>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"isValid", isValid);
        fields(u"pos", pos);
        ArchiveNestedEntityReference(fields, u"orbitBody", orbitBody);
        ArchiveNestedEntityReference(fields, u"zoomTarget", zoomTarget);
        fields(u"screenDistance", screenDistance);
        fields.EnumName(u"type", ZoomFocusTypeNames(), type);
    }
};
// Read and Write are made in CameraController.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ZoomFocusPos)

// The type's name: "Invalid", "Entity", "Close" or "Far".
const char16_t* GetZoomFocusTypeName(int32_t type);

// A shake of the camera: jitter and a slow drift, fading with time and
// with the distance from its origin.
struct CameraShake {
    Vector3 translationJitter;
    Vector3 rotationJitter;
    Vector3 translationDrift;
    Vector3 rotationDrift;
    // The origin relative to the entity's basis.
    GalaxyPositionOffset offset;
    Entity* entity = nullptr;
    GalaxyPosition origin;
    float range = 0.0f;
    float startTime = 0.0f;
    float duration = 0.0f;
    float lastJitterTime = 0.0f;
};

// What the controller asks of the layers above it (the user interface,
// the front end, the debug menus, the settings of the targeting modes).
// The defaults are those of a game with no screens: nothing shown, nothing
// picked, no switch on.
class CameraControllerCallback {
public:
    virtual ~CameraControllerCallback() = default;

    // A front-end screen is shown or requested.
    virtual bool IsFrontEndScreenShown() const { return false; }
    // The front end shows one of its first screens (logos, the opening
    // film), over which the front-end offset blends away.
    virtual bool IsFrontEndBlendRunningOut() const { return false; }
    virtual bool IsLoadingScreenShown() const { return false; }
    // The engine debug menu's "LockCamera" and the game debug menu's
    // "MinDistance Disabled".
    virtual bool IsCameraLocked() const { return false; }
    virtual bool IsMinDistanceDisabled() const { return false; }
    virtual bool IsRightButtonDown() const { return false; }
    // The user interface's picked entity, the entity nearest the cursor
    // and its pixel distance.
    virtual Entity* GetPickedEntity() const { return nullptr; }
    virtual Entity* GetNearestEntityToCursor() const { return nullptr; }
    virtual float GetNearestEntityDistance() const { return std::numeric_limits<float>::max(); }
    // The height of the orbit body's targeting plane in the current
    // targeting mode; 0 when the mode does not aim into its well.
    virtual float GetOrbitWellTargetHeight(const Entity& /*body*/) const { return 0.0f; }
};

class CameraController : public Archivable {
public:
    using Constants = CameraConstants;

    static constexpr float kMaxFrameSeconds = 0.02f;
    static constexpr float kDegreesToRadians = 0.017453293f;
    static constexpr float kStartDistance = 1000000.0f;
    static constexpr float kStartVerticalAngle = 0.7853982f;
    static constexpr float kGameStartVerticalAngle = 1.0471976f;
    // The smallest distance to a focus (1 with the debug switch).
    static constexpr float kMinDistance = 20.0f;
    static constexpr float kMinDistanceDisabled = 1.0f;

    CameraController(int32_t index, GalaxyCamera& driven);
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;
    virtual ~CameraController() = default;

    // "zoomFocusPosition", "distanceToTarget", "targetBasis", "camera";
    // defaults under the same labels while local state is left out.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // --- Per frame and state ---
    void Update();
    void FocusOnEntity(Entity* entity, bool cinematic, bool useDistance, float distance);
    // The first view of a game, on the planet's constructor, first module
    // or the planet itself.
    void StartFocus(Entity* planet);
    void ForgetEntity(const Entity& entity);
    bool IsLockedOnEntity() const;
    // "camera.setting" (the per-user file unless a path is given).
    bool LoadConstants(std::u16string_view path = {});
    // The game switches the front end on and off.
    void EnterFrontEndMode();
    void LeaveFrontEndMode();

    // --- Input ---
    void StartZoom(bool zoomIn);
    void AddHorizontalRotation(float x);
    void StrafeHorizontal(float x);
    void StrafeVertical(float x);
    // Pixel deltas of the cursor moved with the middle button.
    void PanHorizontal(float dx);
    void PanVertical(float dy);
    void AddRotationVelocity(float& velocity, float x);
    void AddStrafeVelocity(float& velocity, float x);

    // --- Shake ---
    void AddShakeFromEntity(const GalaxyPositionOffset& shakeOffset, Entity* entity, float range, float durationScale,
                            float duration);
    // 1 within a tenth of the range, fading to 0 at the range.
    static float ShakeWeight(float distance, float range);

    // --- Zoom and its focus ---
    void UpdateZoom(float dt);
    void LockOnMovingEntity();
    ZoomFocusPos ComputeZoomFocusAtCursor(float weight, bool wellRule, bool useNearestEntity) const;
    void SetZoomFocusFromPosition(const GalaxyPosition& position);
    float GetMinDistance(const Entity* entity);
    float DistanceToEntity(const Entity* entity) const;
    float GetZoomPower() const;
    bool IsZoomToCursorInEffect() const;

    // --- Debug ---
    // The state lines of the debug overlay page.
    void AddDebugText(DebugTextRender::StringList& lines) const;
    void DrawZoomPositionDebug() const {}

    // The camera view's frame and the galaxy the camera looks at (null
    // before a game; nothing then needs one).
    CameraViewFrame View() const { return {camera, cameraIndex, frame}; }
    static float Now();

    int32_t cameraIndex;
    GalaxyCamera* camera;
    GalaxyBasis targetBasis;
    bool transitionRunning = false;
    bool frontEndMode = false;
    Timer<kRealTimeClock> transitionTimer;
    GalaxyBasis transitionStartBasis;
    GalaxyBasis transitionEndBasis;
    Matrix3 transitionStartOrientation = IdentityMatrix3();
    float transitionStartDistance = 0.0f;
    float transitionEndDistance = 0.0f;
    float lastUpdateTime = 0.0f;
    float yawVelocity = 0.0f;
    float pitchVelocity = 0.0f;
    float rollVelocity = 0.0f;
    float strafeXVelocity = 0.0f;
    float strafeYVelocity = 0.0f;
    float zoomSpeed = 0.0f;
    bool zoomingIn = false;
    bool zoomToCursorActive = false;
    bool beyondMaxDistance = false;
    float distanceToTarget = kStartDistance;
    float verticalAngle = kStartVerticalAngle;
    float horizontalAngle = 0.0f;
    float frontEndBlend = 0.0f;
    ZoomFocusPos zoomFocusPosition;
    GalaxyPosition storedPosition;
    float minDistanceToTarget = 0.0f;
    Vector3 panOffset;
    Constants constants;
    CameraShake shake;

    // Set by the owner: the galaxy looked at, the frame of the view (render
    // records stamped with it are current), whether saves carry local
    // state, and the answers of the layers above.
    Galaxy* galaxy = nullptr;
    int32_t frame = 0;
    bool includeLocalState = true;
    CameraControllerCallback* callback = nullptr;

private:
    const CameraControllerCallback& Callback() const;
    static void ApplyDrag(float& velocity, float dt, float rate);
    void UpdateStrafe(float dt);
    void UpdateRotation(float dt);
    void ApplyOrientation(float yaw, float pitch, float roll);
    void UpdateTransition();
    void SetAnglesFromOrientation(const Matrix3& orientation, bool both);
    void SetTargetFromEntity(Entity& entity);
    void Pan(float delta, float cursor, float half, const Vector3& axis);
    // Moves the target along the strafe; refused when it leaves the galaxy.
    void MoveTarget(const Vector3& right, const Vector3& forward, float dt);
    void UpdateShakeOrigin();
    void ApplyShake(GalaxyBasis& basis, bool translate, bool stampTime);

    // Zoom.
    void ZoomStep(float dt, float minimum);
    bool IsZoomingToCursor() const;
    void UpdateZoomFocus();
    ZoomFocusPos MakeEntityFocus(Entity* entity) const;
    ZoomFocusPos GetEntityCandidate(const Point& cursor) const;
    ZoomFocusPos GetPlaneCandidate(Entity* body, float weight, const Point& point) const;
    ZoomFocusPos GetIconCandidate(bool wellRule, bool useNearestEntity, Entity* nearest, const Point& cursor) const;
    // The entity's position as this view draws it this frame.
    GalaxyPosition ViewPosition(const Entity& entity) const;
    bool IsInsideWell(const Entity* body) const;
    bool IsOnScreenInFront(const GalaxyPosition& position, Point& point) const;
};

// The star nearest the position, or its orbit-body child when that is
// strictly nearer; null in a galaxy without stars.
Entity* FindNearestOrbitBody(const Galaxy& galaxy, const GalaxyPosition& position);

// An entity with an interface facet (or debris) that the local player
// owns or sees may be looked at.
bool CanFocusCameraOn(const Entity& entity);
// The entity is an orbit body and the camera is within its gravity well.
bool IsCameraInsideOrbitWell(const GalaxyCamera& camera, const Entity* entity);

} // namespace Tarv
