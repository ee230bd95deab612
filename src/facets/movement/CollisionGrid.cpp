/*
 * Files items by the square cell of the x-z plane they stand in, so that a search visits only
 * nearby cells. Cells live in an open-addressed hash table, and each heads a doubly linked chain
 * of entries joined by index. What cannot be filed by cell goes on a separate everywhere chain.
 * Reset comes first, since it sets the cell size that positions are divided by; the table then
 * grows as cells are taken, which renumbers slots but not entries.
 */
#include "facets/movement/CollisionGrid.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// Cells beyond this many widths from the origin share the outermost: far
// enough that nothing at a body reaches it.
constexpr float kOutermostCell = 16777216.0f;

uint32_t HashOf(int32_t x, int32_t z)
{
    return static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
}

// y is not looked at, because cells ignore height.
bool IsFinitePoint(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.z);
}

// A box wider than this many cells is put everywhere instead.
constexpr int64_t kMostCellsABox = 1024;
// A power of two, and Grow only doubles it: the probes wrap with size - 1 as a bit mask.
constexpr size_t kFirstSlots = 64;

} // namespace

// Counted in 64 bits: a range between the outermost cells spans over 33 million cells a side, and
// the product would overflow 32.
int64_t CollisionGrid::CellCount(const CellRange& range)
{
    return (static_cast<int64_t>(range.maxX) - range.minX + 1) * (static_cast<int64_t>(range.maxZ) - range.minZ + 1);
}

// Grows with distance as a float's rounding does: 8 at the origin, 9 at x = 100000. BubbleIndex
// widens both the filed boxes and its searches by it.
float CollisionGrid::MarginAt(const Vector3& offset)
{
    return 8.0f + 1.0e-5f * (std::fabs(offset.x) + std::fabs(offset.z));
}

void CollisionGrid::Reset(float cellSize)
{
    cellSize_ = cellSize;
    entries_.clear();
    slotsInUse_ = 0;
    everywhereHead_ = -1;
    occupied_ = CellRange{};
    // A new stamp empties every slot at once.
    if (++stamp_ == 0) {
        for (Slot& slot : slots_)
            slot.stamp = 0;
        stamp_ = 1;
    }
}

int32_t CollisionGrid::CellOf(float value) const
{
    // Clamped first, so that the integer part is a truncation away: the
    // same cell as the floor clamped, for a fraction of a floor's work.
    const float cell = std::clamp(value / cellSize_, -kOutermostCell, kOutermostCell);
    // Truncation rounds toward zero, so negatives need the step down: -500 in cells of 2000 gives
    // -0.25, truncated to 0, then cell -1.
    const auto whole = static_cast<int32_t>(cell);
    return static_cast<float>(whole) > cell ? whole - 1 : whole;
}

bool CollisionGrid::RangeOf(const Vector3& centre, float reach, CellRange& range) const
{
    if (!IsFinitePoint(centre) || !std::isfinite(reach))
        return false;
    range.minX = CellOf(centre.x - reach);
    range.maxX = CellOf(centre.x + reach);
    range.minZ = CellOf(centre.z - reach);
    range.maxZ = CellOf(centre.z + reach);
    return true;
}

// False means that no cell can match, and the range may then be inverted. Entries on the
// everywhere chain are not covered by this answer.
bool CollisionGrid::ClipToOccupied(CellRange& range) const
{
    if (slotsInUse_ == 0)
        return false;
    range.minX = std::max(range.minX, occupied_.minX);
    range.maxX = std::min(range.maxX, occupied_.maxX);
    range.minZ = std::max(range.minZ, occupied_.minZ);
    range.maxZ = std::min(range.maxZ, occupied_.maxZ);
    return range.minX <= range.maxX && range.minZ <= range.maxZ;
}

// A slot with an old stamp ends the probe. That holds because slots are not freed one by one: a
// cell emptied by Unlink keeps its slot until Reset.
int32_t CollisionGrid::FindSlot(int32_t x, int32_t z) const
{
    if (slots_.empty())
        return -1;
    const uint32_t mask = static_cast<uint32_t>(slots_.size()) - 1;
    for (uint32_t i = HashOf(x, z) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.stamp != stamp_)
            return -1;
        if (slot.x == x && slot.z == z)
            return static_cast<int32_t>(i);
    }
}

int32_t CollisionGrid::TakeSlot(int32_t x, int32_t z)
{
    if (const int32_t found = FindSlot(x, z); found >= 0)
        return found;
    // At most half the slots in use, so a probe always ends.
    if (static_cast<size_t>(slotsInUse_ + 1) * 2 > slots_.size())
        Grow();
    const uint32_t mask = static_cast<uint32_t>(slots_.size()) - 1;
    uint32_t i = HashOf(x, z) & mask;
    while (slots_[i].stamp == stamp_)
        i = (i + 1) & mask;
    slots_[i] = Slot{x, z, -1, stamp_};
    if (slotsInUse_++ == 0) {
        occupied_ = CellRange{x, x, z, z};
    } else {
        occupied_.minX = std::min(occupied_.minX, x);
        occupied_.maxX = std::max(occupied_.maxX, x);
        occupied_.minZ = std::min(occupied_.minZ, z);
        occupied_.maxZ = std::max(occupied_.maxZ, z);
    }
    return static_cast<int32_t>(i);
}

// Grow swaps the two tables, so both need the full room. For 100 entries the size doubles from 64
// to 256, the first to reach 200.
void CollisionGrid::Reserve(size_t entries)
{
    entries_.reserve(entries);
    size_t slots = kFirstSlots;
    while (slots < entries * 2)
        slots *= 2;
    slots_.reserve(slots);
    grownFrom_.reserve(slots);
    moved_.reserve(slots);
}

void CollisionGrid::Grow()
{
    grownFrom_.swap(slots_);
    const std::vector<Slot>& old = grownFrom_;
    slots_.assign(std::max(kFirstSlots, old.size() * 2), Slot{});
    const uint32_t mask = static_cast<uint32_t>(slots_.size()) - 1;
    std::vector<int32_t>& moved = moved_;
    moved.assign(old.size(), -1);
    for (size_t s = 0; s < old.size(); ++s) {
        if (old[s].stamp != stamp_)
            continue;
        uint32_t i = HashOf(old[s].x, old[s].z) & mask;
        while (slots_[i].stamp == stamp_)
            i = (i + 1) & mask;
        slots_[i] = old[s];
        moved[s] = static_cast<int32_t>(i);
    }
    // Chains link entries by index and survive the move; only the slot numbers held in entries
    // must follow.
    for (Entry& entry : entries_) {
        if (entry.slot >= 0)
            entry.slot = moved[static_cast<size_t>(entry.slot)];
    }
}

// New entries go to the front, so a chain runs from last added to first; Overlapping reverses its
// finds for that reason.
void CollisionGrid::Link(int32_t entry, int32_t slot)
{
    int32_t& head = slot == kEverywhere ? everywhereHead_ : slots_[slot].head;
    Entry& linked = entries_[entry];
    linked.slot = slot;
    linked.previous = -1;
    linked.next = head;
    if (head >= 0)
        entries_[head].previous = entry;
    head = entry;
}

void CollisionGrid::Unlink(int32_t entry)
{
    const Entry& unlinked = entries_[entry];
    if (unlinked.previous >= 0)
        entries_[unlinked.previous].next = unlinked.next;
    else
        (unlinked.slot == kEverywhere ? everywhereHead_ : slots_[unlinked.slot].head) = unlinked.next;
    if (unlinked.next >= 0)
        entries_[unlinked.next].previous = unlinked.previous;
}

int32_t CollisionGrid::AddPoint(int32_t item, const Vector3& position)
{
    const auto entry = static_cast<int32_t>(entries_.size());
    entries_.push_back(Entry{item, kEverywhere, -1, -1});
    Link(entry, IsFinitePoint(position) ? TakeSlot(CellOf(position.x), CellOf(position.z)) : kEverywhere);
    return entry;
}

void CollisionGrid::MovePoint(int32_t entry, const Vector3& position)
{
    // Taken before the comparison, as TakeSlot may grow the table and renumber the entry's present
    // slot too.
    const int32_t slot = IsFinitePoint(position) ? TakeSlot(CellOf(position.x), CellOf(position.z)) : kEverywhere;
    if (slot == entries_[entry].slot)
        return;
    Unlink(entry);
    Link(entry, slot);
}

void CollisionGrid::AddBox(int32_t item, const Vector3& centre, float reach)
{
    CellRange range;
    if (!RangeOf(centre, reach, range) || CellCount(range) > kMostCellsABox) {
        const auto entry = static_cast<int32_t>(entries_.size());
        entries_.push_back(Entry{item, kEverywhere, -1, -1});
        Link(entry, kEverywhere);
        return;
    }
    // One entry per cell, so a search over several cells can meet the item repeatedly. A box of 32
    // by 32 cells is still filed this way; 33 by 32 is not.
    for (int32_t x = range.minX; x <= range.maxX; ++x) {
        for (int32_t z = range.minZ; z <= range.maxZ; ++z) {
            const auto entry = static_cast<int32_t>(entries_.size());
            entries_.push_back(Entry{item, kEverywhere, -1, -1});
            Link(entry, TakeSlot(x, z));
        }
    }
}

} // namespace Tarv
