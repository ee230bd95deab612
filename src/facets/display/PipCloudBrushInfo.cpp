/*
 * Keeps one table of brush infos, indexed by pip cloud kind, and fills it from a layout file.
 * Loading finds and opens the file, then reads a nested block for each kind from Modules on,
 * wrapped round that kind's info. An info's Read sizes the brush list and has the layout cut the
 * brushes through the callback interface the class implements. Unloading gives the textures back
 * and leaves the table standing.
 */
#include "facets/display/PipCloudBrushInfo.h"

#include "archive/ArchiveFields.h"
#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "entity/model/DefinitionEnums.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/text/Format.h"

#include <array>

namespace Tarv {

namespace {

constexpr std::u16string_view kSegmentCountLabel = u"segmentCount";
constexpr std::u16string_view kSegmentOffsetLabel = u"segmentOffset";

// A function-local static is built on first use, so callers depend on no start-up order.
std::array<PipCloudBrushInfo, EnumCount<PipCloudType>()>& BrushInfos()
{
    static std::array<PipCloudBrushInfo, EnumCount<PipCloudType>()> infos;
    return infos;
}

// A count of -3 becomes 0, and one of 300 is reported and becomes 256, so the loops in Read stay
// bounded whatever the file says.
int32_t CheckedSegmentCount(int32_t count)
{
    if (count < 0)
        return 0;
    if (count > PipCloudBrushInfo::kMaxSegments) {
        ReportCountAboveCapacity(kSegmentCountLabel, count, PipCloudBrushInfo::kMaxSegments);
        return PipCloudBrushInfo::kMaxSegments;
    }
    return count;
}

// The info as a nested block of the layout file.
using BrushInfoBlock = ArchivableBlock<PipCloudBrushInfo>;

} // namespace

void PipCloudBrushInfo::Read(Archive& archive)
{
    // Without this a second read would append to the brushes and offsets of the first.
    Release();
    const FieldReader fields(archive);
    int32_t count = 0;
    fields(kSegmentCountLabel, count);
    segmentCount = CheckedSegmentCount(count);
    fields(u"segmentLayout", segmentLayout);
    brushes.Reserve(segmentCount, false);
    segmentOffsets.Reserve(segmentCount, false);
    // The brushes must stand in the list before BuildBrushes, which is handed this object and
    // reaches them through GetBrushCount and GetBrush.
    for (int32_t i = 0; i < segmentCount; ++i)
        brushes.PushBack();
    segmentLayout.BuildBrushes(*this);
    for (int32_t i = 0; i < segmentCount; ++i)
        fields(kSegmentOffsetLabel, segmentOffsets.PushBack());
}

void PipCloudBrushInfo::Write(Archive& archive)
{
    const FieldWriter fields(archive);
    fields(kSegmentCountLabel, segmentCount);
    fields(u"segmentLayout", segmentLayout);
    for (Point& offset : segmentOffsets)
        fields(kSegmentOffsetLabel, offset);
}

void PipCloudBrushInfo::Release()
{
    for (Brush& brush : brushes)
        brush.ReleaseTextures();
    brushes.Clear();
    segmentOffsets.Clear();
    segmentCount = 0;
}

Brush* PipCloudBrushInfo::GetBrush(int32_t index)
{
    return index >= 0 && index < brushes.Count() ? &brushes[index] : nullptr;
}

PipCloudBrushInfo* GetPipCloudBrushInfo(int32_t kind)
{
    auto& infos = BrushInfos();
    return kind >= 0 && kind < static_cast<int32_t>(infos.size()) ? &infos[static_cast<size_t>(kind)] : nullptr;
}

void LoadPipCloudBrushLayouts()
{
    PathString path;
    const PathString folder = GetFolderPath(kFolderWindow);
    if (!GetDataFileSystem().FindFile(folder.View(), path, PipCloudBrushInfo::kFileName, false))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return;
    // The planets' cloud draws no ring.
    for (int32_t kind = static_cast<int32_t>(PipCloudType::Modules); kind < EnumCount<PipCloudType>(); ++kind) {
        const std::u16string label =
            FormatString(u"pipCloud(%s)", EnumNameList<PipCloudType>::names[static_cast<size_t>(kind)]);
        // The pointer is not null here: kind stays below EnumCount, the size of the table.
        BrushInfoBlock block(*GetPipCloudBrushInfo(kind));
        archive->ReadObject(label, block);
    }
    files.Close(archive);
}

void UnloadPipCloudBrushLayouts()
{
    // Only the contents go; pointers from GetPipCloudBrushInfo stay valid.
    for (PipCloudBrushInfo& info : BrushInfos())
        info.Release();
}

} // namespace Tarv
