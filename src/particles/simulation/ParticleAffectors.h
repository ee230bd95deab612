#pragma once
// The eleven affector classes a particle file can name. Each stores its own
// fields after the common block, in the order of ArchiveOwnFields.
//
// Forces are added to a particle's force accumulator already divided by its
// mass and multiplied by the step, so the integration step turns them into
// velocity. The three minimum-to-maximum classes blend by the controller's
// intensity: min + (max - min) x intensity.

#include "foundation/math/Color.h"
#include "foundation/math/Vector3.h"
#include "particles/simulation/ParticleAffector.h"

namespace Tarv {

// Swings the colour and alpha from the start to the end values and back,
// once per period of the particle's age.
class ParticleAffector_ColorOscillator final
    : public OwnFieldsTransfer<ParticleAffector_ColorOscillator, ParticleAffector> {
public:
    explicit ParticleAffector_ColorOscillator(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorColorOscillator, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"TransitionPeriod", TransitionPeriod);
        fields(u"StartColor", StartColor);
        fields(u"StartAlpha", StartAlpha);
        fields(u"EndColor", EndColor);
        fields(u"EndAlpha", EndAlpha);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float TransitionPeriod = 1.0f;
    Color StartColor = {1.0f, 1.0f, 1.0f, 1.0f};
    float StartAlpha = 1.0f;
    Color EndColor = {1.0f, 1.0f, 1.0f, 1.0f};
    float EndAlpha = 1.0f;
};

// Slows particles by the square of their speed.
class ParticleAffector_Drag final : public OwnFieldsTransfer<ParticleAffector_Drag, ParticleAffector> {
public:
    explicit ParticleAffector_Drag(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorDrag, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"DragCoefficient", DragCoefficient);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float DragCoefficient = 1.0f;
};

// Fades particles in after birth and out before death, relative to the
// alpha of their emitter's start colour; the fade-out wins where both apply.
class ParticleAffector_Fade final : public OwnFieldsTransfer<ParticleAffector_Fade, ParticleAffector> {
public:
    explicit ParticleAffector_Fade(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorFade, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"DoFadeOut", DoFadeOut);
        fields(u"FadeOutTime", FadeOutTime);
        fields(u"DoFadeIn", DoFadeIn);
        fields(u"FadeInTime", FadeInTime);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    bool DoFadeOut = true;
    float FadeOutTime = 1.0f;
    bool DoFadeIn = false;
    float FadeInTime = 1.0f;
};

// Pushes particles in random directions, one for all or one each.
class ParticleAffector_Jitter final : public OwnFieldsTransfer<ParticleAffector_Jitter, ParticleAffector> {
public:
    explicit ParticleAffector_Jitter(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorJitter, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"JitterForce", JitterForce);
        fields(u"UseCommonForce", UseCommonForce);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float JitterForce = 0.0f;
    bool UseCommonForce = false;
};

// Kills the particles strictly within Distance of Point.
class ParticleAffector_KillParticlesNearPoint final
    : public OwnFieldsTransfer<ParticleAffector_KillParticlesNearPoint, ParticleAffector> {
public:
    explicit ParticleAffector_KillParticlesNearPoint(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorKillParticlesNearPoint, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"Point", Point);
        fields(u"Distance", Distance);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float Distance = 1.0f;
    Vector3 Point;
};

// Sets every particle's size, blended by intensity.
class ParticleAffector_LinearBoundedInflate final
    : public OwnFieldsTransfer<ParticleAffector_LinearBoundedInflate, ParticleAffector> {
public:
    explicit ParticleAffector_LinearBoundedInflate(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorLinearBoundedInflate, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"MinWidth", MinWidth);
        fields(u"MaxWidth", MaxWidth);
        fields(u"MinHeight", MinHeight);
        fields(u"MaxHeight", MaxHeight);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float MinWidth = 0.0f;
    float MaxWidth = 0.0f;
    float MinHeight = 0.0f;
    float MaxHeight = 0.0f;
};

// Pushes particles along one direction (not normalised), blended by intensity.
class ParticleAffector_LinearForceInDirection final
    : public OwnFieldsTransfer<ParticleAffector_LinearForceInDirection, ParticleAffector> {
public:
    explicit ParticleAffector_LinearForceInDirection(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorLinearForceInDirection, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"MinForce", MinForce);
        fields(u"MaxForce", MaxForce);
        fields(u"Direction", Direction);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float MinForce = 1.0f;
    float MaxForce = 1.0f;
    Vector3 Direction = {1.0f, 0.0f, 0.0f};
};

// Pulls particles towards a point of their frame, blended by intensity.
class ParticleAffector_LinearForceToPoint final
    : public OwnFieldsTransfer<ParticleAffector_LinearForceToPoint, ParticleAffector> {
public:
    explicit ParticleAffector_LinearForceToPoint(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorLinearForceToPoint, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"MinForce", MinForce);
        fields(u"MaxForce", MaxForce);
        fields(u"Point", Point);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float MinForce = 1.0f;
    float MaxForce = 1.0f;
    Vector3 Point;
};

// Grows (or shrinks) particles at a steady rate, never below size 0.
class ParticleAffector_LinearInflate final
    : public OwnFieldsTransfer<ParticleAffector_LinearInflate, ParticleAffector> {
public:
    explicit ParticleAffector_LinearInflate(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorLinearInflate, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"WidthInflateRate", WidthInflateRate);
        fields(u"HeightInflateRate", HeightInflateRate);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float WidthInflateRate = 1.0f;
    float HeightInflateRate = 1.0f;
};

// Steers particles onto circles about an axis: the radial force becomes
// the centripetal one and the tangential speed AngularVelocity x distance.
class ParticleAffector_RotateAboutAxis final
    : public OwnFieldsTransfer<ParticleAffector_RotateAboutAxis, ParticleAffector> {
public:
    explicit ParticleAffector_RotateAboutAxis(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorRotateAboutAxis, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"AngularVelocity", AngularVelocity);
        fields(u"Radius", Radius);
        fields(u"AxisOfRotation", AxisOfRotation);
        fields(u"AxisOrigin", AxisOrigin);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float AngularVelocity = 1.0f;
    float Radius = 1.0f;
    Vector3 AxisOfRotation = {1.0f, 0.0f, 0.0f};
    Vector3 AxisOrigin;
};

// Swings the size from the begin to the end size and back, once per period
// of the particle's age.
class ParticleAffector_SizeOscillator final
    : public OwnFieldsTransfer<ParticleAffector_SizeOscillator, ParticleAffector> {
public:
    explicit ParticleAffector_SizeOscillator(ParticleSimulationDefinition* definition)
        : OwnFieldsTransfer(kParticleAffectorSizeOscillator, definition)
    {
    }
    template <class Fields>
    void ArchiveOwnFields(Fields& fields)
    {
        fields(u"TransitionPeriod", TransitionPeriod);
        fields(u"BeginSizeX", BeginSizeX);
        fields(u"BeginSizeY", BeginSizeY);
        fields(u"EndSizeX", EndSizeX);
        fields(u"EndSizeY", EndSizeY);
    }
    void Apply(ParticleList& particles, const GalaxyBasis& frame, const ParticleStep& step) const override;

    float TransitionPeriod = 1.0f;
    float BeginSizeX = 1.0f;
    float BeginSizeY = 1.0f;
    float EndSizeX = 3.0f;
    float EndSizeY = 3.0f;
};

} // namespace Tarv
