/*
 * Fills brush sets from file archives and finds brushes by name across them. Changes to the sets
 * raise stamps that tell holders such as BrushRef to look their brush up again; LoadOnDemand and
 * ClearOnDemand raise only the on-demand stamp. The sets own their brushes' texture references, so
 * textures are released before brushes are removed.
 */
#include "media/brushes/BrushSystem.h"

#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

#include <algorithm>
#include <limits>

namespace Tarv {

namespace {

// Storage reserved up front for a set; larger sets grow as their brushes
// arrive, so a damaged count costs no more than the brushes really there.
constexpr int32_t kInitialBrushCapacity = 256;

} // namespace

// --- BrushSet ----------------------------------------------------------------

bool BrushSystem::BrushSet::Load(FileReadOutcome* outcome)
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    FileReadOutcome read;
    // If the file does not open, the old brushes stay: only ReadBrushes clears them.
    if (archive) {
        archive->ReadBool(u"onlyLoadOnDemand", onlyLoadOnDemand);
        ReadBrushes(*archive);
        read = files.CloseRead(archive);
    }
    if (outcome)
        *outcome = read;
    return read.ReadCleanly();
}

void BrushSystem::BrushSet::ReadBrushes(Archive& archive)
{
    int32_t count = 0;
    const bool countRead = archive.ReadInt(u"brushCount", count);
    Clear();
    // A count of 1000 reserves at most 256 places, and a negative one none.
    const int64_t room = std::min<int64_t>(std::clamp(count, 0, kInitialBrushCapacity),
                                           archive.FillableItems(sizeof(Brush)));
    brushes.Reserve(static_cast<int32_t>(room), false);
    if (!countRead || CheckArchivedCount(archive, u"brushCount", count, std::numeric_limits<int32_t>::max()) != count)
        return;
    // Copying a brush does not count texture references, which is harmless for a blank one as it
    // holds none.
    const Brush blank;
    ReadListItems(archive, u"brushCount", count, [this, &archive, &blank](int32_t) {
        Brush& brush = brushes.PushBack(blank);
        if (archive.ReadObject(u"brush", brush))
            return true;
        // A brush that failed partway may already have acquired textures, and removing it would
        // not give them back.
        brush.ReleaseTextures();
        brushes.RemoveAt(brushes.Count() - 1);
        return false;
    });
}

bool BrushSystem::BrushSet::Save(bool binary, std::u16string_view destination)
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(destination, false, binary);
    if (!archive)
        return false;
    // The order must match what Load and ReadBrushes read: flag, count, brushes.
    archive->WriteBool(u"onlyLoadOnDemand", onlyLoadOnDemand);
    archive->WriteInt(u"brushCount", brushes.Count());
    for (Brush& brush : brushes)
        archive->WriteObject(u"brush", brush);
    return files.Close(archive);
}

void BrushSystem::BrushSet::Clear()
{
    for (Brush& brush : brushes)
        brush.ReleaseTextures();
    brushes.Clear();
}

FixedString<260> BrushSystem::BrushSet::BaseName() const
{
    const FixedString<260> name = FileNameOf(path.View());
    return RemoveExtension(name.View());
}

// --- BrushSystem ---------------------------------------------------------------

void BrushSystem::RaiseStamps()
{
    ++changeStamp;
    ++onDemandChangeStamp;
}

int32_t BrushSystem::AddBrushSet(std::u16string_view path)
{
    BrushSet& set = brushSets.PushBack();
    set.path = path;
    set.Load();
    // The file had to be read to learn the flag. The emptied set stays listed, so LoadOnDemand can
    // find it by base name.
    if (set.onlyLoadOnDemand)
        set.Clear();
    // The sets may have moved: every brush pointer handed out is stale.
    RaiseStamps();
    return brushSets.Count() - 1;
}

void BrushSystem::ReloadBrushSet(int32_t index)
{
    if (index < 0 || index >= brushSets.Count())
        return;
    BrushSet& set = brushSets[index];
    // Needed because Load alone would keep the old brushes when the file cannot be opened.
    set.Clear();
    set.Load();
    RaiseStamps();
}

BrushSystem::BrushSet* BrushSystem::FindBrushSet(std::u16string_view baseName)
{
    for (BrushSet& set : brushSets) {
        if (set.BaseName().View() == baseName)
            return &set;
    }
    return nullptr;
}

bool BrushSystem::LoadOnDemand(std::u16string_view baseName)
{
    BrushSet* set = FindBrushSet(baseName);
    if (!set)
        return false;
    const bool loaded = set->Load();
    // Raised even when loading failed, since the old brushes may already be gone.
    ++onDemandChangeStamp;
    return loaded;
}

bool BrushSystem::ClearOnDemand(std::u16string_view baseName)
{
    BrushSet* set = FindBrushSet(baseName);
    if (!set)
        return false;
    set->Clear();
    ++onDemandChangeStamp;
    return true;
}

Brush* BrushSystem::FindBrush(std::u16string_view name)
{
    Brush* found = nullptr;
    for (BrushSet& set : brushSets) {
        const auto match = std::find_if(set.brushes.begin(), set.brushes.end(),
                                        [name](const Brush& brush) { return brush.name.View() == name; });
        // The search goes on, so a later set overrides earlier ones; within one set the first
        // match wins.
        if (match != set.brushes.end())
            found = &*match;
    }
    return found;
}

void BrushSystem::ClearAll()
{
    // The sets themselves stay listed with their paths, so indices remain valid and they can be
    // loaded again.
    for (BrushSet& set : brushSets)
        set.Clear();
    RaiseStamps();
}

BrushSystem& GetBrushSystem()
{
    static BrushSystem system;
    return system;
}

} // namespace Tarv
