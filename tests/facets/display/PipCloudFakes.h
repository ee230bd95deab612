/*
 * Lets container and drawing code run without a real galaxy. Building the four-cloud fixture fills
 * definitions and names first, then has the container request its clouds through a small galaxy
 * that looks each name up and returns the fixture's own cloud. Tests then change definitions or
 * clouds through the fixture and pass a recording view to the drawing code. The view answers
 * queries from public fields set beforehand and appends draw calls to lists, which nothing here
 * empties between draws.
 */
#pragma once
// Pip clouds outside a galaxy: real cloud entities of definitions made in
// the test, members that only have an owner, a galaxy that hands out the
// clouds a container asks for, and a view that records what is drawn.

#include "entity/model/Entity.h"
#include "entitytypes/PipCloud.h"
#include "entitytypes/definitions/PipCloudDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/display/PipCloudView.h"
#include "media/brushes/BrushRef.h"
#include "support/PlayerTestDoubles.h"

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tarv::TestKit {

class OwnedThing final : public Entity, public OwnedByPlayer {
public:
    // Entity is listed first among the bases, so it is fully built before OwnedByPlayer receives a
    // reference to it.
    OwnedThing(EntityDef& definition, int32_t entityId, int32_t owner) : Entity(definition), OwnedByPlayer(static_cast<Entity&>(*this))
    {
        id = entityId;
        SetPlayerIndex(owner, false);
    }
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
};

// Four clouds, one per kind, each of its own definition, and a container
// holding them.
class FourClouds {
public:
    FourClouds()
    {
        // The arrays hold four entries, so kKindCount must not exceed 4.
        for (int32_t kind = 0; kind < PipCloudContainer::kKindCount; ++kind) {
            PipCloudDef& def = defs[static_cast<size_t>(kind)];
            def.pipCloudDefinition.pipCloudType = static_cast<PipCloudType>(kind);
            // Icons differ by kind, Pip0 to Pip3, so a recorded name tells which cloud drew it;
            // the two overlay names are the same for all kinds.
            def.pipCloudDefinition.empireWindowPipIcon = BrushRef(u"Pip" + std::u16string(1, static_cast<char16_t>(u'0' + kind)));
            def.pipCloudDefinition.mainViewOverlay = BrushRef(u"Overlay");
            def.pipCloudDefinition.mainViewOverlayUnderCursor = BrushRef(u"OverlayUnderCursor");
            clouds[static_cast<size_t>(kind)] = std::make_unique<PipCloud>(def);
            clouds[static_cast<size_t>(kind)]->id = 100 + kind;
            names[static_cast<size_t>(kind)] = EntityDefName(u"Cloud" + std::u16string(1, static_cast<char16_t>(u'0' + kind)));
        }
        // The names must be filled by now, since the lookup compares against them. This galaxy
        // lives only until the constructor ends.
        Handout galaxy(*this);
        container.CreateClouds(galaxy, names, nullptr);
    }

    IPipCloud& Cloud(int32_t kind) { return *clouds[static_cast<size_t>(kind)]; }
    PipCloudDef& Def(int32_t kind) { return defs[static_cast<size_t>(kind)]; }

    // Members are destroyed in reverse order: the container goes first, then the clouds, and last
    // the definitions they were built from.
    std::array<PipCloudDef, 4> defs;
    std::array<std::unique_ptr<PipCloud>, 4> clouds;
    PipCloudContainer::DefinitionNames names;
    PipCloudContainer container;

private:
    class Handout final : public QuietGalaxy {
    public:
        explicit Handout(FourClouds& owner) : owner_(owner) {}
        // The returned pointer is borrowed: the fixture's unique_ptr keeps ownership, and asking
        // twice for Cloud2 gives the same cloud with id 102. An unknown name gives null.
        Entity* CreateEntity(EntityDefName& name) override
        {
            for (size_t kind = 0; kind < owner_.names.size(); ++kind) {
                if (owner_.names[kind].View() == name.View())
                    return owner_.clouds[kind].get();
            }
            return nullptr;
        }

    private:
        FourClouds& owner_;
    };
};

class RecordingPipCloudView final : public PipCloudView {
public:
    struct Pip {
        std::u16string brush;
        Point at;
        Color colour;
    };
    struct Overlay {
        int32_t kind;
        // Kept as a pointer, not a name, so tests can compare identity; the brush must outlive the
        // record if it is to be read.
        const Brush* brush;
        Point offset;
        Color colour;
    };

    Point GetCursorPosition() const override { return cursor; }
    const Entity* GetEntityUnderCursor() const override { return underCursor; }
    const Entity* GetFocusedEntity() const override { return focused; }
    bool IsSelected(const Entity& entity) const override { return selected.count(&entity) != 0; }
    bool IsHighlighted(const Entity& entity) const override { return highlighted.count(&entity) != 0; }
    // Pip kind 3 gives level 0.3 and player 2 gives 0.52, so the two sources stay distinct while
    // kinds are below 5 and player indices are not negative.
    Color GetPipColor(PipColor kind) const override { return Grey(static_cast<float>(kind) / 10.0f); }
    Color GetPlayerColor(int32_t playerIndex) const override { return Grey(0.5f + static_cast<float>(playerIndex) / 100.0f); }
    void DrawBackdrop(const BrushRef& brush, const IntRect& rect) override
    {
        backdrops.push_back(std::u16string(brush.name.View()));
        backdropRects.push_back(rect);
    }
    void DrawPip(const BrushRef& brush, Point topLeft, const Color& colour) override
    {
        pips.push_back({std::u16string(brush.name.View()), topLeft, colour});
    }
    void AddOverlayBackdrop(int32_t overlayKind, const BrushRef& brush, const Color& colour) override
    {
        overlayBackdrops.push_back(std::u16string(brush.name.View()));
        // Kind and colour keep only the latest call, while the names accumulate.
        overlayBackdropKind = overlayKind;
        overlayBackdropColour = colour;
    }
    void AddOverlaySegment(int32_t overlayKind, const Brush* brush, Point offset, const Color& colour) override
    {
        segments.push_back({overlayKind, brush, offset, colour});
    }

    // A grey of full alpha whose level tells the colours apart.
    static Color Grey(float level) { return Color{level, level, level, 1.0f}; }

    Point cursor{-1000, -1000};
    const Entity* underCursor = nullptr;
    const Entity* focused = nullptr;
    std::set<const Entity*> selected;
    std::set<const Entity*> highlighted;

    std::vector<std::u16string> backdrops;
    std::vector<IntRect> backdropRects;
    std::vector<Pip> pips;
    std::vector<std::u16string> overlayBackdrops;
    int32_t overlayBackdropKind = -1;
    Color overlayBackdropColour;
    std::vector<Overlay> segments;
};

} // namespace Tarv::TestKit
