#pragma once
// Every loaded brush set, and the lookup of a brush by name across them.
// A set is one brushes file; sets whose file says "onlyLoadOnDemand" are
// filled only while a screen needs them (the screen loads and clears them
// through LoadOnDemand / ClearOnDemand).
//
// Brush pointers handed out stay valid only until a set is added, loaded,
// cleared or reloaded; the change stamps rise then, so that references by
// name look their brushes up again.

#include "archive/FileArchiveSystem.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/Brush.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class BrushSystem {
public:
    class BrushSet {
    public:
        static constexpr int32_t kPathCapacity = 256;

        // Reads the set from path, replacing its brushes, and keeps what
        // it can. False when the file could not be opened or was not read
        // cleanly; `outcome`, when given, receives what the read found.
        bool Load(FileReadOutcome* outcome = nullptr);
        // False when the file could not be written whole; the destination
        // is then left as it was.
        bool Save(bool binary, std::u16string_view destination);
        // Gives every brush's textures back and empties the set; the
        // storage stays allocated for the next load.
        void Clear();
        // The path's file name without folder and extension.
        FixedString<260> BaseName() const;

        FixedString<kPathCapacity> path;
        bool onlyLoadOnDemand = false;
        DynamicVector<Brush> brushes;

    private:
        // Ends at the first "brush" block that is not there; damage inside
        // a brush is kept in the archive's record and reading goes on.
        void ReadBrushes(Archive& archive);
    };

    BrushSystem() = default;
    BrushSystem(const BrushSystem&) = delete;
    BrushSystem& operator=(const BrushSystem&) = delete;

    // Registers the brushes file at path and loads it; a set that loads
    // only on demand is cleared again until a screen asks for it. Returns
    // the set's index.
    int32_t AddBrushSet(std::u16string_view path);
    // Clears the set and loads it again from its file (when the file
    // changed on disk).
    void ReloadBrushSet(int32_t index);

    // The first set (in order) whose path has this base name, or null.
    BrushSet* FindBrushSet(std::u16string_view baseName);
    // Fills or empties an on-demand set for a screen that opens or closes.
    // False when no set has that base name (or, for loading, it could not
    // be read whole).
    bool LoadOnDemand(std::u16string_view baseName);
    bool ClearOnDemand(std::u16string_view baseName);

    // The brush of this name (case-sensitive): within a set the first one,
    // across sets the one of the last set that holds the name. Null when
    // none does.
    Brush* FindBrush(std::u16string_view name);

    // Gives every set's textures back (at shutdown, while the texture
    // system still exists).
    void ClearAll();

    int32_t changeStamp = 0;
    int32_t onDemandChangeStamp = 0;
    DynamicVector<BrushSet> brushSets;

private:
    void RaiseStamps();
};

// The program's brush system, whose sets the interface loads.
BrushSystem& GetBrushSystem();

} // namespace Tarv
