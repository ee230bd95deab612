#pragma once
// The main view's 2-D pass: the icons queued for the frame, drawn in list
// order with the opacity of their star system, and the small stacks of
// overlays (bars, owner emblem, level badge, planet name) over the meshes
// and icons on screen, each handed to the window painter as one layered
// item. Its sizes and brushes come from the window definition
// "MainViewOverlays".
//
// The brushes, colours, bar sets and the painter belong to the HUD and the
// window toolkit above the input layer; they answer through
// MainViewOverlaysCallback, whose defaults draw nothing.

#include "archive/Archivable.h"
#include "facets/presentation/IMainViewIcon.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

class Archive;
class Brush;
class Entity;
class MainViewIconList;
class UserInterface;
struct MainViewEntityLists;
struct MainViewIcon;
struct TextFormat;

// Read from the window definition; it writes nothing back.
struct MainViewOverlaySystemDef final : Archivable {
    // One (width, height) per icon kind, in kind order; reading them makes
    // them the icons' sizes.
    struct IconSizes final : Archivable {
        FixedArray<IntSize, kMainViewIconKindCount> sizes{};
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
    };

    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    IconSizes iconSizes;
    int32_t planetPlayerThemeOffsetFromCenter = 0;
    int32_t planetNameOffsetFromTop = 0;
    int32_t planetNameFontId = 0;
    int32_t meshBarsMinWidth = 0;
    int32_t meshBarsMaxWidth = 0;
    Point capitalShipLevelOffset;
    float tacticalGridLineSpacing = 0.0f;
    BrushRef solarSystemIconPlanet;
    BrushRef solarSystemIconCapitalShip;
    BrushRef solarSystemIconFrigate;
    float farStarCloudFadeInBeginPerc = 0.0f;
    float farStarCloudFadeInEndPerc = 0.0f;
    Point fleetLeaderIconOffset;
    // The HUD's icon overlay block, read into when the HUD gives one and
    // passed over otherwise.
    Archivable* iconOverlayDef = nullptr;
};

// One slot of a layered item: what it draws, in drawing order.
struct MainViewOverlaySlot {
    static constexpr int32_t kBrush = 0;
    static constexpr int32_t kText = 2;
    static constexpr int32_t kEmpty = 4;

    int32_t kind = kEmpty;
    int32_t index = -1;

    // A painter's item index as a slot; -1 (nothing stored) is empty.
    static MainViewOverlaySlot Of(int32_t kind, int32_t index)
    {
        return index < 0 ? MainViewOverlaySlot{} : MainViewOverlaySlot{kind, index};
    }
};

struct MainViewOverlayRecord {
    static constexpr int32_t kMaxSlots = 20;

    int32_t layer = 0;
    int32_t count = 0;
    FixedArray<MainViewOverlaySlot, kMaxSlots> slots{};

    // A twenty-first slot is dropped.
    void Add(const MainViewOverlaySlot& slot);
};

// What the main view's 2-D pass asks of the HUD and the window painter.
class MainViewOverlaysCallback {
public:
    // The window definitions read the definition under the name now and
    // again whenever its file changes.
    virtual void RegisterOverlayDef(Archivable& /*def*/, std::u16string_view /*name*/) {}
    virtual void UnregisterOverlayDef(Archivable& /*def*/) {}
    // The HUD's icon overlay definition, nested in the main view's.
    virtual Archivable* GetIconOverlayDef() { return nullptr; }

    // The HUD's bar set of the entity, its top left at the point; for a
    // null entity the empty bar set.
    virtual MainViewOverlaySlot AddBars(const Entity* /*entity*/, Point /*topLeft*/, int32_t /*width*/,
                                        float /*alpha*/)
    {
        return {};
    }
    // The owner's theme underlay behind the rectangle; for a null entity
    // the empty underlay.
    virtual MainViewOverlaySlot AddOwnerUnderlay(const Entity* /*entity*/, const IntRect& /*area*/) { return {}; }
    virtual Brush* GetHUDIcon(int32_t /*iconId*/) { return nullptr; }
    virtual Color GetLevelBadgeColor() { return kWhite; }
    // The owner's player-theme brush of the kind; null for none.
    virtual Brush* GetOwnerThemeBrush(const Entity& /*entity*/, int32_t /*kind*/) { return nullptr; }
    virtual Color GetOwnerColor(const Entity& /*entity*/) { return kWhite; }
    // The entity the bottom window shows.
    virtual bool IsBottomWindowEntity(const Entity& /*entity*/) { return false; }
    virtual std::u16string GetDisplayName(const Entity& /*entity*/) { return {}; }
    virtual Color GetDisplayColor(const Entity& /*entity*/) { return kWhite; }
    // The brush an entity's icon of the kind is drawn with; null draws
    // nothing.
    virtual Brush* GetIconBrush(const Entity& /*entity*/, MainViewIconKind /*kind*/) { return nullptr; }

    // The painter's items: the stored item's index, -1 for none.
    virtual int32_t AddBrushItem(Brush* /*brush*/, const IntRect& /*area*/, const Color& /*colour*/) { return -1; }
    virtual int32_t AddTextItem(std::u16string_view /*text*/, const Color& /*colour*/, Point /*anchor*/,
                                int32_t /*font*/, const TextFormat& /*format*/)
    {
        return -1;
    }
    virtual void PaintLayered(const MainViewOverlayRecord& /*record*/) {}
    // An icon's brush over the rectangle, turned by the angle.
    virtual void PaintIcon(Brush* /*brush*/, const IntRect& /*area*/, float /*scale*/, float /*angle*/,
                           const Color& /*colour*/)
    {
    }

    static constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    ~MainViewOverlaysCallback() = default;
};

// The callback that draws nothing.
MainViewOverlaysCallback& GetNullMainViewOverlaysCallback();

class MainViewOverlays {
public:
    static constexpr std::u16string_view kWindowName = u"MainViewOverlays";
    static constexpr int32_t kMeshLayer = 28;
    static constexpr int32_t kIconLayer = 29;
    // Experience levels 0 to 9 are HUD icons 81 to 90.
    static constexpr int32_t kFirstLevelIcon = 81;
    static constexpr int32_t kLevelCount = 10;
    static constexpr int32_t kOwnerThemeBrushKind = 3;

    explicit MainViewOverlays(UserInterface& ui);
    MainViewOverlays(const MainViewOverlays&) = delete;
    MainViewOverlays& operator=(const MainViewOverlays&) = delete;
    ~MainViewOverlays();

    // The definition registered with the callback's window definitions
    // (which read it); null is the callback that draws nothing.
    void Register(MainViewOverlaysCallback* callback);
    void Unregister();
    void SetMainView(const MainViewEntityLists* lists, const MainViewIconList* icons);

    // The queued icons whose draw-last mark is the argument, in list
    // order; a star's system icon carries the planets folded into it.
    void DrawIcons(bool drawLast);
    // The frame's layered overlays, while the interface is shown.
    void PaintMainViewOverlays();
    // The held ShowAllBars and ShowAllNames, from the user-input system.
    void ReadInputs();

    bool ShouldShowBars(const Entity& entity) const;
    bool ShouldShowOwnerIcon(const Entity& entity) const;

    MainViewOverlaySystemDef def;
    // The toggle of ToggleHUD.
    bool interfaceShown = true;
    // The held ShowAllBars and ShowAllNames.
    bool showAllBars = false;
    bool showAllNames = false;
    bool frontEnd = false;

private:
    void PaintMeshOverlays(Entity& entity);
    void PaintIconOverlays(Entity& entity, const IntRect& rect, float alpha);
    Point AddOverlayBars(const Entity& entity, Point anchor, MainViewOverlayRecord& record, int32_t width,
                         float alpha);
    void AddCapitalShipLevelIcon(const Entity& entity, MainViewOverlayRecord& record, Point point, float alpha);
    void AddOwnerIcon(const IntRect& rect, MainViewOverlayRecord& record, Point& anchor, const Entity& entity);
    void AddPlanetName(const Entity& entity, MainViewOverlayRecord& record, const IntRect& rect, float alpha);
    void DrawIcon(const MainViewIcon& icon);
    void DrawSystemPlanets(const Entity& star, float alpha);
    bool ShowsShipAt(const Entity& planet, bool capital) const;
    float IconAlpha(const Entity& entity, float alpha) const;
    bool IsFocused(const Entity& entity) const;

    UserInterface& ui_;
    MainViewOverlaysCallback* callback_;
    bool registered_ = false;
    const MainViewEntityLists* lists_ = nullptr;
    const MainViewIconList* icons_ = nullptr;
};

} // namespace Tarv
