/*
 * Reads, writes and checks the camera's tuning values through one table, whose entries tie a file
 * label to a member and, for a float, to the range it may lie in. Loading runs through ReadBody,
 * which copies the values held, lets Read overwrite them in table order and then has RefuseUnsound
 * put back what the camera cannot run on. Writing walks the same table and checks nothing. The
 * table's order is the file's order, so adding, moving or removing an entry changes the layout of
 * the file.
 */
#include "input/camera/CameraConstants.h"

#include "archive/Archive.h"
#include "files/FolderTable.h"
#include "foundation/ErrorReport.h"

#include <cmath>
#include <limits>

namespace Tarv {

namespace {

// As a default limit this leaves the range open: no finite float lies outside -kMost .. kMost, so
// only the test for finite values can refuse such a field.
constexpr float kMost = std::numeric_limits<float>::max();

// One value of the file: a float with the range the camera runs on, or a
// bool.
struct ConstantField {
    // Just one of `number` and `flag` is set; Read, Write and RefuseUnsound take the entry for a
    // float when `number` is not null and for a bool otherwise. The limits themselves are
    // permitted values.
    std::u16string_view label;
    float CameraConstants::*number;
    bool CameraConstants::*flag;
    float lowest;
    float highest;
};

constexpr ConstantField Number(std::u16string_view label, float CameraConstants::*member, float lowest = -kMost,
                               float highest = kMost)
{
    return {label, member, nullptr, lowest, highest};
}

// Zero itself passes, so code that uses such a value must not divide by it without a test of its
// own.
constexpr ConstantField NotNegative(std::u16string_view label, float CameraConstants::*member)
{
    return Number(label, member, 0.0f);
}

// The range is only a filler, since RefuseUnsound skips entries without a float member.
constexpr ConstantField Flag(std::u16string_view label, bool CameraConstants::*member)
{
    return {label, nullptr, member, 0.0f, 0.0f};
}

using C = CameraConstants;

// In file order. The zoom bases are divided by their logarithm and the
// transition by its time, so neither may reach them at 0.
constexpr ConstantField kFields[] = {
    NotNegative(u"secondsPerZoom", &C::secondsPerZoom),
    Number(u"minZoomPowerConstant", &C::minZoomPowerConstant, 1.001f),
    Number(u"maxZoomPowerConstant", &C::maxZoomPowerConstant, 1.001f),
    NotNegative(u"zoomMult", &C::zoomMult),
    NotNegative(u"slowZoomMult", &C::slowZoomMult),
    Number(u"transitionTime", &C::transitionTime, 0.001f),
    Number(u"transitionSplineExtension", &C::transitionSplineExtension),
    NotNegative(u"baseRotationSpeed", &C::baseRotationSpeed),
    NotNegative(u"maxRotationSpeed", &C::maxRotationSpeed),
    NotNegative(u"rotationDragRate", &C::rotationDragRate),
    NotNegative(u"baseStrafeSpeed", &C::baseStrafeSpeed),
    NotNegative(u"maxStrafeSpeed", &C::maxStrafeSpeed),
    NotNegative(u"strafeDragRate", &C::strafeDragRate),
    NotNegative(u"strafeDistanceToTargetScale", &C::strafeDistanceToTargetScale),
    Number(u"noFreeRotateMinVerticalAngle", &C::noFreeRotateMinVerticalAngle, -90.0f, 90.0f),
    Number(u"noFreeRotateMaxVerticalAngle", &C::noFreeRotateMaxVerticalAngle, -90.0f, 90.0f),
    Number(u"noFreeRotateHorizontalSnapBackBaseSpeed", &C::noFreeRotateHorizontalSnapBackBaseSpeed),
    Number(u"noFreeRotateMinHorizontalSnapBackSpeedMult", &C::noFreeRotateMinHorizontalSnapBackSpeedMult),
    Number(u"cinematicStartDistMult", &C::cinematicStartDistMult),
    Number(u"cinematicStopDistMult", &C::cinematicStopDistMult),
    NotNegative(u"shakeMaxDuration", &C::shakeMaxDuration),
    NotNegative(u"shakeMinDuration", &C::shakeMinDuration),
    NotNegative(u"shakeFrameTime", &C::shakeFrameTime),
    Number(u"shake_xtrans", &C::shakeXTrans),
    Number(u"shake_ytrans", &C::shakeYTrans),
    Number(u"shake_ztrans", &C::shakeZTrans),
    Number(u"shake_xrot", &C::shakeXRot),
    Number(u"shake_yrot", &C::shakeYRot),
    Number(u"shake_zrot", &C::shakeZRot),
    Number(u"destabilise_xtrans", &C::destabiliseXTrans),
    Number(u"destabilise_ytrans", &C::destabiliseYTrans),
    Number(u"destabilise_ztrans", &C::destabiliseZTrans),
    Number(u"destabilise_xrot", &C::destabiliseXRot),
    Number(u"destabilise_yrot", &C::destabiliseYRot),
    Number(u"destabilise_zrot", &C::destabiliseZRot),
    Number(u"translationReductionFactorForFighters", &C::translationReductionFactorForFighters),
    NotNegative(u"defaultRecenteringFactor", &C::defaultRecenteringFactor),
    NotNegative(u"entityRecenteringFactor", &C::entityRecenteringFactor),
    NotNegative(u"zoomSpeedTargettingThreshold", &C::zoomSpeedTargettingThreshold),
    NotNegative(u"gravWellZoomMultiplier", &C::gravWellZoomMultiplier),
    NotNegative(u"iconZoomTolerance", &C::iconZoomTolerance),
    Flag(u"zoomToCursorLocksOnMovingEntities", &C::zoomToCursorLocksOnMovingEntities),
    Flag(u"zoomToCursorSnapsToEntities", &C::zoomToCursorSnapsToEntities),
    Number(u"frontEndHorizontalOffsetPercentage", &C::frontEndHorizontalOffsetPercentage),
    Number(u"frontEndVerticalOffsetPercentage", &C::frontEndVerticalOffsetPercentage),
    Number(u"frontEndVerticalDegreeAngle", &C::frontEndVerticalDegreeAngle, -90.0f, 90.0f),
    NotNegative(u"maxDistanceMult", &C::maxDistanceMult),
    NotNegative(u"distanceToEntitySnap", &C::distanceToEntitySnap),
};

// The test for finite values is needed beside the range: a NaN compares false with both limits and
// would pass. For transitionTime, 0.0 is below 0.001 and refused, while 0.001 itself is kept.
bool Refuses(const ConstantField& field, float value)
{
    return !std::isfinite(value) || value < field.lowest || value > field.highest;
}

} // namespace

void CameraConstants::Read(Archive& archive)
{
    // Values go straight into the members unchecked, so a caller that reads a file the user can
    // edit has to call RefuseUnsound afterwards.
    for (const ConstantField& field : kFields) {
        if (field.number)
            archive.ReadFloat(field.label, this->*field.number);
        else
            archive.ReadBool(field.label, this->*field.flag);
    }
}

void CameraConstants::Write(Archive& archive)
{
    for (const ConstantField& field : kFields) {
        if (field.number)
            archive.WriteFloat(field.label, this->*field.number);
        else
            archive.WriteBool(field.label, this->*field.flag);
    }
}

// `before` must be a separate copy taken ahead of the read. Given the same object, the refused
// value would be put back over itself.
int32_t CameraConstants::RefuseUnsound(const CameraConstants& before)
{
    int32_t refused = 0;
    for (const ConstantField& field : kFields) {
        if (!field.number || !Refuses(field, this->*field.number))
            continue;
        // Reported before the member is overwritten, since the message shows the refused value
        // next to the one that stays.
        ReportError(u"\"%s\" of \"camera.setting\" is %f, which the camera cannot run on: it stays %f.\n",
                    field.label, this->*field.number, before.*field.number);
        this->*field.number = before.*field.number;
        ++refused;
    }
    // The limits of the vertical angle must leave it somewhere to be.
    if (noFreeRotateMinVerticalAngle > noFreeRotateMaxVerticalAngle) {
        // Runs after the loop, when each limit has been held to -90 .. 90 by itself. A file with
        // 60 as minimum and 30 as maximum passes there but fails here, and both go back, say to
        // -89 and 89. Restoring only one could leave the pair crossed. Equal limits are accepted
        // and pin the angle. The pair counts as one refusal.
        ReportError(u"\"noFreeRotateMinVerticalAngle\" %f of \"camera.setting\" is above "
                    u"\"noFreeRotateMaxVerticalAngle\" %f: both stay as they were.\n",
                    noFreeRotateMinVerticalAngle, noFreeRotateMaxVerticalAngle);
        noFreeRotateMinVerticalAngle = before.noFreeRotateMinVerticalAngle;
        noFreeRotateMaxVerticalAngle = before.noFreeRotateMaxVerticalAngle;
        ++refused;
    }
    return refused;
}

// Only a reference to the constants is kept, so they must outlive this object, and a load changes
// them in place.
CameraConstantsFile::CameraConstantsFile(CameraConstants& constants, std::u16string_view path)
    : VersionedFileArchive(path, false, CameraConstants::kFileVersion), constants_(constants)
{
    if (path.empty()) {
        PathString folder = GetFolderPath(kFolderSetting);
        folder.Append(u"/");
        folder.Append(CameraConstants::kFileName);
        SetPath(folder.View());
    }
}

void CameraConstantsFile::ReadBody(Archive& archive, int32_t)
{
    // The copy has to come first, because Read overwrites the members as it goes and nothing else
    // remembers the values to fall back on.
    const CameraConstants before = constants_;
    constants_.Read(archive);
    constants_.RefuseUnsound(before);
}

void CameraConstantsFile::WriteBody(Archive& archive)
{
    // Written as held, without a check.
    constants_.Write(archive);
}

} // namespace Tarv
