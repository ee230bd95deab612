#pragma once
// The empire-window facet of the entities the empire tree window lists:
// one row record per tree (record 0 for the entity's place under an orbit
// body or a node, record 1 under a fleet) and what the window asks of the
// entity (whether it stacks with another, whether it is listed, its group,
// its icon and colours). The window keeps the records; the entity saves
// only whether its children are shown, and only while interface state is
// included in what is written.

#include "archive/ArchiveFields.h"
#include "entity/model/PresentationState.h"
#include "facets/FacetState.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

class Brush;
class Entity;

class IEmpireWindow : public ArchivedFacetState<IEmpireWindow> {
public:
    struct EmpireWindowInfo {
        // A reset for another stamp clears the rest of the row; this stays.
        bool areChildrenVisible = true;
        int32_t stamp = -1;
        EntityList children;
        EntityList stacked;
        bool isTopLevel = false;
        bool isStacked = false;
        IntRect iconArea;
        IntRect textArea;
        IntRect toggleArea;
        int32_t row = -1;
        int32_t column = -1;

        // Nothing when the record carries the stamp already.
        void Reset(int32_t newStamp);
    };

    explicit IEmpireWindow(Entity& owner) : owner_(owner) {}
    virtual ~IEmpireWindow() = default;

    virtual bool CanStackWith(const Entity& /*other*/) const { return false; }
    virtual bool IsListedAsChild() const { return false; }
    virtual bool IsPlanetStyleIcon() const { return false; }
    virtual int32_t GetChildTreeIndex() const { return 0; }
    virtual int32_t GetGroupKey() const { return -1; }
    // The interface's "normal" colour, its alpha scaled.
    virtual Color GetIconColor(float alphaFactor) const;
    virtual Color GetSecondaryColor(float alphaFactor) const { return GetIconColor(alphaFactor); }
    // The entity's small HUD icon; null without one.
    virtual Brush* GetIconBrush() const;

    Entity& GetEmpireWindowOwner() const { return owner_; }

    FixedArray<EmpireWindowInfo, 2> infos;
    bool isPinned = false;

private:
    friend ArchivedFacetState<IEmpireWindow>;
    // "areChildrenVisible" of record 0: always read, written only while
    // interface state is included.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        if constexpr (!Fields::kReading) {
            if (!IsPresentationStateIncluded())
                return;
        }
        fields(u"areChildrenVisible", infos[0].areChildrenVisible);
    }

    Entity& owner_;
};

} // namespace Tarv
