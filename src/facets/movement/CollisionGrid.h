#pragma once
// A square grid over the horizontal plane (x and z) that bins items by
// position, so that the collision pass compares an entity only with what
// lies in the cells near it rather than with everything at its body. It is
// a filter and nothing more: the exact tests still decide, in the order
// the callers impose (always by item index, never by cell or hash order).
// An item is a point (one cell, movable) or a box (every cell it touches).
// What has no finite position is near everything, as the exact tests
// would find it. Its storage is kept between uses, so a warm pass
// allocates nothing.

#include "foundation/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace Tarv {

class CollisionGrid {
public:
    // What a position's offset from the grid's origin may be off by,
    // measured against the offsets the exact tests take pairwise: a few
    // units, more far out where floats are coarser.
    static float MarginAt(const Vector3& offset);

    // Empties the grid and sets the width of its cells.
    void Reset(float cellSize);
    // Room for that many entries in as many cells without allocating again.
    void Reserve(size_t entries);

    // Adds item at a point; the entry returned moves it.
    int32_t AddPoint(int32_t item, const Vector3& position);
    void MovePoint(int32_t entry, const Vector3& position);
    // Adds item to every cell that the square of half side reach about
    // centre touches.
    void AddBox(int32_t item, const Vector3& centre, float reach);

    // The cells that the square of half side reach about centre touches,
    // found once for the walks below.
    class Cells;
    Cells CellsNear(const Vector3& centre, float reach) const;

    // Calls visit(item) for each entry in the cells that the square of
    // half side reach about centre touches; an item added as a box may
    // come more than once.
    template <class Visit>
    void ForEachNear(const Vector3& centre, float reach, Visit&& visit) const;
    // The same over cells found before.
    template <class Visit>
    void ForEachIn(const Cells& cells, Visit&& visit) const;

    // Where the cells are a single one and nothing is everywhere, the
    // first of that cell's entries (-1 for none), which ForEachInCell
    // walks: each item comes once there, the last added first. False where
    // ForEachIn must walk them instead.
    bool FirstInOneCell(const Cells& cells, int32_t& first) const;
    template <class Visit>
    void ForEachInCell(int32_t first, Visit&& visit) const
    {
        for (int32_t e = first; e >= 0; e = entries_[e].next)
            visit(entries_[e].item);
    }

private:
    struct Entry {
        int32_t item = 0;
        int32_t slot = 0;
        int32_t previous = -1;
        int32_t next = -1;
    };
    struct Slot {
        int32_t x = 0;
        int32_t z = 0;
        int32_t head = -1;
        uint32_t stamp = 0;
    };
    struct CellRange {
        int32_t minX = 0;
        int32_t maxX = 0;
        int32_t minZ = 0;
        int32_t maxZ = 0;
    };

    // A slot standing for every cell: what has no finite position.
    static constexpr int32_t kEverywhere = -2;

    template <class Visit>
    void VisitCells(const CellRange& range, Visit& visit) const
    {
        if (slotsInUse_ == 0)
            return;
        // A reach wider than what is held: every entry with a cell.
        if (CellCount(range) >= static_cast<int64_t>(entries_.size())) {
            for (const Entry& entry : entries_) {
                if (entry.slot != kEverywhere)
                    visit(entry.item);
            }
            return;
        }
        for (int32_t x = range.minX; x <= range.maxX; ++x) {
            for (int32_t z = range.minZ; z <= range.maxZ; ++z) {
                const int32_t slot = FindSlot(x, z);
                for (int32_t e = slot < 0 ? -1 : slots_[slot].head; e >= 0; e = entries_[e].next)
                    visit(entries_[e].item);
            }
        }
    }
    static int64_t CellCount(const CellRange& range);
    int32_t CellOf(float value) const;
    // False when the square has no finite bounds.
    bool RangeOf(const Vector3& centre, float reach, CellRange& range) const;
    bool ClipToOccupied(CellRange& range) const;
    // The slot of a cell in use, or -1.
    int32_t FindSlot(int32_t x, int32_t z) const;
    int32_t TakeSlot(int32_t x, int32_t z);
    void Link(int32_t entry, int32_t slot);
    void Unlink(int32_t entry);
    void Grow();

    float cellSize_ = 1.0f;
    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    // The slots before the last growth, and where each went: kept for the
    // next one.
    std::vector<Slot> grownFrom_;
    std::vector<int32_t> moved_;
    uint32_t stamp_ = 1;
    int32_t slotsInUse_ = 0;
    int32_t everywhereHead_ = -1;
    CellRange occupied_;
};

class CollisionGrid::Cells {
    friend class CollisionGrid;
    CellRange range_;
    // False when the square has no finite bounds.
    bool bounded_ = false;
};

inline CollisionGrid::Cells CollisionGrid::CellsNear(const Vector3& centre, float reach) const
{
    Cells cells;
    cells.bounded_ = RangeOf(centre, reach, cells.range_);
    return cells;
}

template <class Visit>
void CollisionGrid::ForEachIn(const Cells& cells, Visit&& visit) const
{
    for (int32_t e = everywhereHead_; e >= 0; e = entries_[e].next)
        visit(entries_[e].item);
    if (!cells.bounded_) {
        VisitCells(occupied_, visit);
        return;
    }
    CellRange range = cells.range_;
    if (ClipToOccupied(range))
        VisitCells(range, visit);
}

template <class Visit>
void CollisionGrid::ForEachNear(const Vector3& centre, float reach, Visit&& visit) const
{
    ForEachIn(CellsNear(centre, reach), visit);
}

inline bool CollisionGrid::FirstInOneCell(const Cells& cells, int32_t& first) const
{
    const CellRange& range = cells.range_;
    if (everywhereHead_ >= 0 || !cells.bounded_ || range.minX != range.maxX || range.minZ != range.maxZ)
        return false;
    const int32_t slot = FindSlot(range.minX, range.minZ);
    first = slot < 0 ? -1 : slots_[slot].head;
    return true;
}

} // namespace Tarv
