#pragma once
// One group file of player themes or player pictures: an entry count and,
// for each of the four uses of an entry, a BrushLayout that cuts that many
// brushes from one texture, entry i taking cell i. Themes and pictures
// differ only in their labels, which their kind gives; the groups of one
// kind are the files its manifest lists (PlayerBrushGroupSet).

#include "files/FolderTable.h"
#include "foundation/containers/DynamicVector.h"
#include "media/brushes/Brush.h"
#include "media/brushes/BrushLayout.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Tarv {

struct PlayerBrushGroupKind {
    static constexpr int32_t kTypeCount = 4;

    std::u16string_view countLabel;
    // The block label of each use, in type order.
    std::array<std::u16string_view, kTypeCount> typeNames;
};

class PlayerBrushGroup {
public:
    static constexpr int32_t kTypeCount = PlayerBrushGroupKind::kTypeCount;
    // More entries than a group file may ask for at once: a larger count
    // is reported and cut to this.
    static constexpr int32_t kMaxEntries = 1024;

    // The brushes of one use.
    class TypeDef final : public SetupBrushCallback {
    public:
        TypeDef() = default;
        TypeDef(const TypeDef&) = delete;
        TypeDef& operator=(const TypeDef&) = delete;
        ~TypeDef() { Clear(); }

        int32_t GetBrushCount() override { return brushes.Count(); }
        Brush* GetBrush(int32_t index) override;
        // Gives every brush's textures back and empties the array.
        void Clear();

        BrushLayout layout;
        DynamicVector<Brush> brushes;
    };

    // Named after the file's base name.
    PlayerBrushGroup(const PlayerBrushGroupKind& kind, std::u16string_view filePath);
    PlayerBrushGroup(const PlayerBrushGroup&) = delete;
    PlayerBrushGroup& operator=(const PlayerBrushGroup&) = delete;

    // Reads the file again; one that cannot be opened leaves the group
    // without brushes.
    void Load();
    void Unload();

    // The brush of the type at the index, wrapping past the end; null for a
    // type out of range, a negative index or a type without brushes.
    Brush* GetBrush(int32_t type, int32_t index);
    int32_t BrushCount(int32_t type) const;

    const PlayerBrushGroupKind& kind;
    PathString name;
    PathString filePath;
    int32_t entryCount = 0;
    std::array<TypeDef, kTypeCount> types;
};

// The groups a manifest lists, in its order, owned.
class PlayerBrushGroupSet {
public:
    explicit PlayerBrushGroupSet(const PlayerBrushGroupKind& kind) : kind_(kind) {}
    PlayerBrushGroupSet(const PlayerBrushGroupSet&) = delete;
    PlayerBrushGroupSet& operator=(const PlayerBrushGroupSet&) = delete;
    ~PlayerBrushGroupSet() { Unload(); }

    // Reads the manifest at the top of the data layout ("fileCount", then
    // each "fileName") and loads each listed group found in the "Window"
    // folder; a listed file that is not found is skipped.
    void Load(std::u16string_view manifestName);
    void Unload();
    // The first group of exactly the name (case counts); -1 when none.
    int32_t FindGroupIndex(std::u16string_view name) const;
    // Null for an index out of range.
    PlayerBrushGroup* GroupAt(int32_t index) const;
    // Reads again every group loaded from the file; false when none was.
    bool ReloadGroupFile(std::u16string_view filePath);

    int32_t Count() const { return groups_.Count(); }

private:
    const PlayerBrushGroupKind& kind_;
    DynamicVector<PlayerBrushGroup*> groups_;
};

} // namespace Tarv
