#pragma once
// The main-view icon facet: what stands for an entity in the main view
// when its mesh is too small to draw (or it has none). The main view keeps
// one record per view (there is one): the frame the icon was last queued
// in with its rectangle and flags, whether it is shown and how far it has
// faded in. The entity class answers whether its icon shows; queueing puts
// the icon, with the record's alpha, on the view's icon list
// (MainViewIcons.h).

#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class Entity;

// The icon kinds, in the order of the main view's icon sizes.
enum class MainViewIconKind : int32_t {
    CapitalShip,
    CannonShell,
    Frigate,
    Squad,
    Module,
    SpaceMine,
    Planet,
    ResourceAsteroid,
    StarBase,
    Star,
    SolarSystem,
    SolarSystemPlanet,
    Fleet,
};
inline constexpr int32_t kMainViewIconKindCount = static_cast<int32_t>(MainViewIconKind::Fleet) + 1;

class IMainViewIcon {
public:
    static constexpr int32_t kViewCount = 1;
    // Fade steps per second of real time.
    static constexpr float kDefaultFadeRate = 2.0f;

    // The main view's bookkeeping of one view.
    struct ViewRecord {
        // The frame stamp of the view when the icon was last queued.
        int32_t viewFrame = -1;
        int32_t flags = -1;
        IntRect screenRect;
        float iconAlpha = 0.0f;
        bool shown = false;
        // 0 (gone) to 1 (fully shown).
        float fade = 0.0f;
        // Real seconds of the last fade step; below 0 until started.
        float fadeStepSeconds = -1.0f;
        float fadeRate = kDefaultFadeRate;

        // The fade moves toward 1 while shown, toward 0 while not, by the
        // real time since the last step times the rate.
        void StepFade(float nowSeconds);
        // A started fade counts again from now.
        void RestartFade(float nowSeconds);
    };

    explicit IMainViewIcon(Entity& owner, MainViewIconKind kind = MainViewIconKind::CapitalShip)
        : owner_(owner), kind_(kind)
    {
    }
    virtual ~IMainViewIcon() = default;

    // Per class: whether the icon stands in for the entity in the view.
    virtual bool IsIconShownInView(int32_t /*viewIndex*/) { return false; }
    // Queues the icon of the kind's size centred on the projected point.
    virtual void QueueIcon(int32_t viewIndex, Point screenPoint, float depth);
    // Icons drawn after the meshes.
    virtual bool IsDrawnLast() const { return false; }
    // Ships answer true.
    virtual bool IsShipIcon() const { return false; }
    // Which of the main view's icon sizes the icon takes.
    virtual MainViewIconKind GetIconKind() const { return kind_; }

    // The icon centred on the point at the scale, turned by the angle.
    void AddIcon(int32_t viewIndex, Point centre, IntSize size, float scale, float angle, int32_t flags = 0);

    // The rule most entities share: false unless enabled; with a mesh, the
    // icon shows exactly when the mesh does not; without one, when the
    // entity stands at an orbit body.
    bool IsShownInViewCommon(int32_t viewIndex, bool enabled) const;

    // Null for a view that is not there.
    ViewRecord* GetIconViewRecord(int32_t viewIndex);
    Entity& IconOwner() const { return owner_; }

    FixedArray<ViewRecord, kViewCount> viewRecords;

private:
    Entity& owner_;
    MainViewIconKind kind_;
};

// The icon sizes of the main view (width, height in pixels) by kind; zero
// until the main view's overlay definition gives them.
IntSize GetMainViewIconSize(MainViewIconKind kind);
void SetMainViewIconSize(MainViewIconKind kind, IntSize size);

} // namespace Tarv
