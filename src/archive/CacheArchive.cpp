#include "archive/CacheArchive.h"

#include "archive/LittleEndian.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

#include <string>
#include <vector>

namespace Tarv {

namespace {

// Bytes of the value after the label, by tag; strings carry their own length.
constexpr int32_t kValueSizes[] = {0, 0, 4, 4, 4, 8, 1, 0, 12, 36, 64, 16, 8, 8, 16, 16};
constexpr int32_t kLargestValue = 64;

// Deeper nesting than any saved object has means the cache is damaged; the
// bound keeps its replay off the end of the stack.
constexpr int32_t kMaxDepth = 256;

// Text is read in pieces of this many code units, so a damaged length costs
// no more memory than the file really holds.
constexpr size_t kTextPiece = 1024;

} // namespace

// --- Writing ---------------------------------------------------------------

class CacheArchive::Record {
public:
    explicit Record(CacheTag tag) { AddWord(static_cast<uint32_t>(tag)); }
    Record(CacheTag tag, std::u16string_view label) : Record(tag) { AddText(label); }

    void AddWord(uint32_t word) { Add(word); }
    void AddByte(unsigned char byte) { bytes_.push_back(byte); }
    // Its length, then its code units and a terminator.
    void AddText(std::u16string_view text)
    {
        AddWord(static_cast<uint32_t>(text.size()));
        bytes_.reserve(bytes_.size() + 2 * (text.size() + 1));
        for (const char16_t unit : text) {
            AddByte(static_cast<unsigned char>(unit));
            AddByte(static_cast<unsigned char>(unit >> 8));
        }
        AddByte(0);
        AddByte(0);
    }
    template <class T>
    void Add(const T& value)
    {
        const size_t at = bytes_.size();
        bytes_.resize(at + sizeof(T));
        StoreValue(bytes_.data() + at, value);
    }

    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

CacheArchive::~CacheArchive()
{
    End();
}

FixedString<260> CacheArchive::AutoRecordPath()
{
    FixedString<260> path = GetFolderPath(kFolderCache);
    path.Append(u"/AutoRecord.cache");
    return path;
}

std::unique_ptr<CacheArchive> CacheArchive::Create(std::u16string_view path)
{
    OpenedFile* file = OpenFile(path, FileAccess::Write, FileMode::Binary);
    return file ? std::make_unique<CacheArchive>(file) : nullptr;
}

bool CacheArchive::End()
{
    if (!file_)
        return false;
    Emit(Record(kCacheEnd));
    if (HasError())
        AbandonFile(file_);
    const bool closed = CloseFile(file_);
    file_ = nullptr;
    return closed && !HasError();
}

void CacheArchive::Emit(const Record& record)
{
    // A write after End() has nowhere to go.
    if (!file_ || !WriteBytes(file_, record.Bytes().data(), record.Bytes().size()))
        MarkError();
}

template <class T>
void CacheArchive::WriteWords(CacheTag tag, std::u16string_view label, const T& value)
{
    Record record(tag, label);
    record.Add(value);
    Emit(record);
}

void CacheArchive::WriteInt(std::u16string_view label, const int32_t& value)
{
    WriteWords(kCacheInt, label, value);
}

void CacheArchive::WriteUInt(std::u16string_view label, const uint32_t& value)
{
    WriteWords(kCacheUInt, label, value);
}

void CacheArchive::WriteFloat(std::u16string_view label, const float& value)
{
    WriteWords(kCacheFloat, label, value);
}

void CacheArchive::WriteDouble(std::u16string_view label, const double& value)
{
    WriteWords(kCacheDouble, label, value);
}

void CacheArchive::WriteBool(std::u16string_view label, const bool& value)
{
    Record record(kCacheBool, label);
    record.AddByte(value ? 1 : 0);
    Emit(record);
}

void CacheArchive::WriteString(std::u16string_view label, const char16_t* text, int32_t)
{
    Record record(kCacheString, label);
    record.AddText(View(text));
    Emit(record);
}

void CacheArchive::WriteVector3(std::u16string_view label, const Vector3& value)
{
    WriteWords(kCacheVector3, label, value);
}

void CacheArchive::WriteMatrix3(std::u16string_view label, const Matrix3& value)
{
    WriteWords(kCacheMatrix3, label, value);
}

void CacheArchive::WriteMatrix4(std::u16string_view label, const Matrix4& value)
{
    WriteWords(kCacheMatrix4, label, value);
}

void CacheArchive::WriteVector4(std::u16string_view label, const Vector4& value)
{
    WriteWords(kCacheVector4, label, value);
}

void CacheArchive::WritePoint(std::u16string_view label, const Point& value)
{
    WriteWords(kCachePoint, label, value);
}

void CacheArchive::WriteSize(std::u16string_view label, const IntSize& value)
{
    WriteWords(kCacheSize, label, value);
}

void CacheArchive::WriteRect(std::u16string_view label, const IntRect& value)
{
    WriteWords(kCacheRect, label, value);
}

void CacheArchive::WriteColor(std::u16string_view label, const Color& value)
{
    WriteWords(kCacheColor, label, value);
}

void CacheArchive::WriteInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Write(label, *this);
}

void CacheArchive::WriteObject(std::u16string_view label, Archivable& value)
{
    Emit(Record(kCacheObject, label));
    value.Write(*this);
    Emit(Record(kCacheEnd));
}

// --- Replaying -------------------------------------------------------------

// Walks the stream of one opened cache file. Once the stream breaks (it
// ends early, or holds a length or a depth no writer makes) every block
// returns, so the replay ends.
class CacheArchive::Replayer {
public:
    explicit Replayer(OpenedFile* file) : file_(file) {}

    // Replays records into the target up to the tag that closes the block.
    void Block(Archive& target);
    bool Broken() const { return broken_; }

private:
    bool ReadExact(unsigned char* out, size_t size);
    bool ReadWord(int32_t& word);
    bool ReadText(std::u16string& text);
    void PlayValue(int32_t tag, std::u16string_view label, Archive& target);
    void Break(std::u16string_view format, int32_t value);

    OpenedFile* file_;
    bool broken_ = false;
    int32_t depth_ = 0;
};

// Replays one nested block into whatever archive the target's WriteObject
// hands it, so nesting in the target follows the stream.
class CacheArchive::ArchivableNode final : public Archivable {
public:
    explicit ArchivableNode(Replayer& replayer) : replayer_(replayer) {}
    void Read(Archive&) override {}
    void Write(Archive& archive) override { replayer_.Block(archive); }

private:
    Replayer& replayer_;
};

void CacheArchive::Replayer::Break(std::u16string_view format, int32_t value)
{
    ReportError(format, file_->path, value);
    broken_ = true;
}

bool CacheArchive::Replayer::ReadExact(unsigned char* out, size_t size)
{
    if (broken_)
        return false;
    const size_t got = ReadBytes(file_, out, size);
    if (got == size)
        return true;
    ReportError(u"Failed to Read File '%s'. desired read bytes = %d, actual read bytes = %d.\n", file_->path,
                static_cast<int32_t>(size), static_cast<int32_t>(got));
    broken_ = true;
    return false;
}

bool CacheArchive::Replayer::ReadWord(int32_t& word)
{
    unsigned char bytes[4];
    if (!ReadExact(bytes, sizeof(bytes)))
        return false;
    word = static_cast<int32_t>(LoadLittle<uint32_t>(bytes));
    return true;
}

bool CacheArchive::Replayer::ReadText(std::u16string& text)
{
    int32_t length = 0;
    if (!ReadWord(length))
        return false;
    if (length < 0) {
        Break(u"Cache file '%s' holds a text of length %d.\n", length);
        return false;
    }
    text.clear();
    // The stored terminator comes last and is read with the text.
    size_t left = static_cast<size_t>(length) + 1;
    unsigned char bytes[2 * kTextPiece];
    while (left > 0) {
        const size_t units = left < kTextPiece ? left : kTextPiece;
        if (!ReadExact(bytes, 2 * units))
            return false;
        for (size_t i = 0; i < units; ++i)
            text.push_back(static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
        left -= units;
    }
    text.pop_back();
    return true;
}

void CacheArchive::Replayer::PlayValue(int32_t tag, std::u16string_view label, Archive& target)
{
    if (tag == kCacheString) {
        std::u16string text;
        if (!ReadText(text))
            return;
        const auto fit = static_cast<int32_t>(text.size()) + 1;
        target.WriteString(label, text.c_str(), fit > kReplayStringCapacity ? fit : kReplayStringCapacity);
        return;
    }
    // An unknown tag carries a label and nothing else.
    if (tag < kCacheInt || tag > kCacheColor)
        return;
    unsigned char bytes[kLargestValue];
    if (!ReadExact(bytes, static_cast<size_t>(kValueSizes[tag])))
        return;
    switch (tag) {
    case kCacheInt:
        return target.WriteInt(label, LoadValue<int32_t>(bytes));
    case kCacheUInt:
        return target.WriteUInt(label, LoadValue<uint32_t>(bytes));
    case kCacheFloat:
        return target.WriteFloat(label, LoadValue<float>(bytes));
    case kCacheDouble:
        return target.WriteDouble(label, LoadValue<double>(bytes));
    case kCacheBool:
        return target.WriteBool(label, bytes[0] != 0);
    case kCacheVector3:
        return target.WriteVector3(label, LoadValue<Vector3>(bytes));
    case kCacheMatrix3:
        return target.WriteMatrix3(label, LoadValue<Matrix3>(bytes));
    case kCacheMatrix4:
        return target.WriteMatrix4(label, LoadValue<Matrix4>(bytes));
    case kCacheVector4:
        return target.WriteVector4(label, LoadValue<Vector4>(bytes));
    case kCachePoint:
        return target.WritePoint(label, LoadValue<Point>(bytes));
    case kCacheSize:
        return target.WriteSize(label, LoadValue<IntSize>(bytes));
    case kCacheRect:
        return target.WriteRect(label, LoadValue<IntRect>(bytes));
    case kCacheColor:
        return target.WriteColor(label, LoadValue<Color>(bytes));
    default:
        return;
    }
}

void CacheArchive::Replayer::Block(Archive& target)
{
    if (++depth_ > kMaxDepth)
        Break(u"Cache file '%s' nests blocks deeper than %d.\n", kMaxDepth);
    int32_t tag = kCacheEnd;
    std::u16string label;
    while (ReadWord(tag) && tag != kCacheEnd) {
        if (!ReadText(label))
            break;
        if (tag == kCacheObject) {
            ArchivableNode node(*this);
            target.WriteObject(label, node);
        } else {
            PlayValue(tag, label, target);
        }
    }
    --depth_;
}

bool CacheArchive::Replay(std::u16string_view path, Archive& target)
{
    OpenedFile* file = OpenFile(path, FileAccess::Read, FileMode::Binary);
    if (!file)
        return false;
    Replayer replayer(file);
    replayer.Block(target);
    CloseFile(file);
    return !replayer.Broken();
}

} // namespace Tarv
