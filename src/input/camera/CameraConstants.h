#pragma once
// The camera controller's tuning values, kept in the per-user text file
// "camera.setting" (folder "Setting", version 34). Angles are in degrees,
// distances in galaxy units, times in seconds.
//
// The file is the user's to edit, so what it gives is checked as it is
// read: a value that is no finite number, or lies outside what the camera
// can run on (a zoom base of 1 or less would divide by its logarithm, a
// transition of no length by its time, a negative speed or drag would
// grow without end), is reported and the value held before stays.

#include "archive/Archivable.h"
#include "archive/VersionedFileArchive.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class CameraConstants : public Archivable {
public:
    static constexpr int32_t kFileVersion = 34;
    static constexpr std::u16string_view kFileName = u"camera.setting";

    // The 48 labels in file order, the floats with their defaults.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // Each value read that its rule refuses goes back to the one in
    // `before`, with a report; the number of values refused.
    int32_t RefuseUnsound(const CameraConstants& before);

    float secondsPerZoom = 1.0f;
    float minZoomPowerConstant = 100.0f;
    float maxZoomPowerConstant = 5000.0f;
    float zoomMult = 1.0f;
    float slowZoomMult = 0.2f;
    float transitionTime = 7.5f;
    float transitionSplineExtension = 0.5f;
    float baseRotationSpeed = 5.0f;
    float maxRotationSpeed = 50.0f;
    float rotationDragRate = 10.0f;
    float baseStrafeSpeed = 5.0f;
    float maxStrafeSpeed = 50.0f;
    float strafeDragRate = 10.0f;
    float strafeDistanceToTargetScale = 0.05f;
    float noFreeRotateMinVerticalAngle = -89.0f;
    float noFreeRotateMaxVerticalAngle = 89.0f;
    // Kept in the file; nothing reads these four.
    float noFreeRotateHorizontalSnapBackBaseSpeed = 2200.0f;
    float noFreeRotateMinHorizontalSnapBackSpeedMult = 0.1f;
    float cinematicStartDistMult = 5.0f;
    float cinematicStopDistMult = 9.0f;
    float shakeMaxDuration = 4.0f;
    float shakeMinDuration = 0.5f;
    float shakeFrameTime = 0.03f;
    float shakeXTrans = 10.0f;
    float shakeYTrans = 13.0f;
    float shakeZTrans = 9.0f;
    float shakeXRot = 0.01f;
    float shakeYRot = 0.018f;
    float shakeZRot = 0.01f;
    float destabiliseXTrans = 0.04f;
    float destabiliseYTrans = 0.04f;
    float destabiliseZTrans = 0.04f;
    float destabiliseXRot = 0.001f;
    float destabiliseYRot = 0.002f;
    float destabiliseZRot = 0.006f;
    float translationReductionFactorForFighters = 0.3f;
    float defaultRecenteringFactor = 2.2f;
    float entityRecenteringFactor = 1.0f;
    float zoomSpeedTargettingThreshold = 0.75f;
    float gravWellZoomMultiplier = 1.25f;
    float iconZoomTolerance = 75.0f;
    bool zoomToCursorLocksOnMovingEntities = true;
    bool zoomToCursorSnapsToEntities = true;
    float frontEndHorizontalOffsetPercentage = -0.3f;
    float frontEndVerticalOffsetPercentage = 0.2f;
    float frontEndVerticalDegreeAngle = 15.0f;
    float maxDistanceMult = 5.0f;
    float distanceToEntitySnap = 100.0f;
};

// "camera.setting": a missing file, or one of another version, is first
// written from the values held (the defaults at start-up) and then read.
class CameraConstantsFile final : public VersionedFileArchive {
public:
    // The per-user "Setting" folder's file unless a path is given.
    explicit CameraConstantsFile(CameraConstants& constants, std::u16string_view path = {});

private:
    void ReadBody(Archive& archive, int32_t storedVersion) override;
    void WriteBody(Archive& archive) override;

    CameraConstants& constants_;
};

} // namespace Tarv
