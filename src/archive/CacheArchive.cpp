/*
 * Saves values to a file as tagged, labelled records and plays such a file into another archive by
 * calling its Write methods. Record builds a record in memory and Emit hands it to the file; an
 * object is an opening record, its members and an end tag. On replay, Block reads a tag and a
 * label, PlayValue reads the payload, and an object recurses through the target's WriteObject.
 * Nested blocks share one file position, so the target must write the object it is given exactly
 * once. End must run to finish a file, and the destructor calls it.
 */
#include "archive/CacheArchive.h"

#include "archive/ArchiveValue.h"
#include "archive/LittleEndian.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

#include <string>
#include <type_traits>
#include <vector>

namespace Tarv {

namespace {

// The values stored as their words, each under its tag; a bool is one
// byte and a string carries its own length.
template <class T>
constexpr CacheTag kWordsTag = kCacheEnd;
// A type given a tag here needs its place in StoredWords as well, or WriteWords would store
// records that replay cannot match to a type.
template <>
constexpr CacheTag kWordsTag<int32_t> = kCacheInt;
template <>
constexpr CacheTag kWordsTag<uint32_t> = kCacheUInt;
template <>
constexpr CacheTag kWordsTag<float> = kCacheFloat;
template <>
constexpr CacheTag kWordsTag<double> = kCacheDouble;
template <>
constexpr CacheTag kWordsTag<Vector3> = kCacheVector3;
template <>
constexpr CacheTag kWordsTag<Matrix3> = kCacheMatrix3;
template <>
constexpr CacheTag kWordsTag<Matrix4> = kCacheMatrix4;
template <>
constexpr CacheTag kWordsTag<Vector4> = kCacheVector4;
template <>
constexpr CacheTag kWordsTag<Point> = kCachePoint;
template <>
constexpr CacheTag kWordsTag<IntSize> = kCacheSize;
template <>
constexpr CacheTag kWordsTag<IntRect> = kCacheRect;
template <>
constexpr CacheTag kWordsTag<Color> = kCacheColor;

// Calls play with the type whose tag is `tag`; false when no type has it.
template <class... Ts>
struct WordTypes {
    // The fold stops at the first tag that matches, and the comma with true makes the match count
    // whatever play returns. The type_identity argument carries only a type, from which play can
    // size its buffer.
    template <class Play>
    static bool Dispatch(int32_t tag, Play play)
    {
        return ((tag == kWordsTag<Ts> && (play(std::type_identity<Ts>{}), true)) || ...);
    }
};
using StoredWords = WordTypes<int32_t, uint32_t, float, double, Vector3, Matrix3, Matrix4, Vector4, Point, IntSize,
                              IntRect, Color>;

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
    // A tag alone is a whole record only for kCacheEnd; after any other tag Block reads a label.
    explicit Record(CacheTag tag) { AddWord(static_cast<uint32_t>(tag)); }
    // The tag goes in ahead of the label, the order in which Block reads them. An int labelled
    // "hp" takes 18 bytes: 4 for the tag, 4 for the length 2, 6 for two code units and the
    // terminator, and 4 for the value.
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
    // The archive takes over the open file and closes it in End; a failed open gives null.
    OpenedFile* file = OpenFile(path, FileAccess::Write, FileMode::Binary);
    return file ? std::make_unique<CacheArchive>(file) : nullptr;
}

// Finishes the file once: a second call finds file_ null and returns false. True means that no
// error was marked, the last Emit included, and that the close succeeded.
bool CacheArchive::End()
{
    if (!file_)
        return false;
    // Closes the outermost block. Without this tag Replay would run into the end of the file and
    // count the cache as broken.
    Emit(Record(kCacheEnd));
    if (HasError())
        AbandonFile(file_);
    const bool closed = CloseFile(file_);
    // Keeps the destructor from closing the file again, and makes a later write mark an error in
    // Emit.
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
void CacheArchive::WriteWords(std::u16string_view label, const T& value)
{
    static_assert(kWordsTag<T> != kCacheEnd, "a value stored as words has a tag");
    Record record(kWordsTag<T>, label);
    record.Add(value);
    Emit(record);
}

void CacheArchive::WriteInt(std::u16string_view label, const int32_t& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteUInt(std::u16string_view label, const uint32_t& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteFloat(std::u16string_view label, const float& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteDouble(std::u16string_view label, const double& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteBool(std::u16string_view label, const bool& value)
{
    Record record(kCacheBool, label);
    record.AddByte(value ? 1 : 0);
    Emit(record);
}

// The capacity is not stored, so PlayValue has to supply one on replay.
void CacheArchive::WriteString(std::u16string_view label, const char16_t* text, int32_t)
{
    Record record(kCacheString, label);
    record.AddText(View(text));
    Emit(record);
}

void CacheArchive::WriteVector3(std::u16string_view label, const Vector3& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteMatrix3(std::u16string_view label, const Matrix3& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteMatrix4(std::u16string_view label, const Matrix4& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteVector4(std::u16string_view label, const Vector4& value)
{
    WriteWords(label, value);
}

void CacheArchive::WritePoint(std::u16string_view label, const Point& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteSize(std::u16string_view label, const IntSize& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteRect(std::u16string_view label, const IntRect& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteColor(std::u16string_view label, const Color& value)
{
    WriteWords(label, value);
}

void CacheArchive::WriteInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Write(label, *this);
}

void CacheArchive::WriteObject(std::u16string_view label, Archivable& value)
{
    // What value.Write emits lands between the two tags, and the end tag is what returns Block to
    // the enclosing object on replay.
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
    // After a break nothing more is read or reported, which makes the loops of the open blocks end
    // one after another.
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
    // A stored length of 0x80000000 or more turns negative here, and ReadText refuses it.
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
    // The length was widened before 1 was added, so even the largest int32_t does not overflow. A
    // length of 1500 leaves 1501 units, read as 1024 and then 477.
    unsigned char bytes[2 * kTextPiece];
    while (left > 0) {
        const size_t units = left < kTextPiece ? left : kTextPiece;
        if (!ReadExact(bytes, 2 * units))
            return false;
        for (size_t i = 0; i < units; ++i)
            text.push_back(static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
        left -= units;
    }
    // Drops the terminator. At least one unit was read even for a length of 0, so there is one to
    // remove.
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
    if (tag == kCacheBool) {
        unsigned char byte = 0;
        if (ReadExact(&byte, 1))
            target.WriteBool(label, byte != 0);
        return;
    }
    // An unknown tag carries a label and nothing else.
    StoredWords::Dispatch(tag, [&]<class T>(std::type_identity<T>) {
        // The payload is read whole before the target sees it, so a value cut off by the end of
        // the file is not passed on.
        unsigned char bytes[sizeof(T)];
        if (ReadExact(bytes, sizeof(T)))
            WriteValue(target, label, LoadValue<T>(bytes));
    });
}

void CacheArchive::Replayer::Block(Archive& target)
{
    // The outermost block counts as 1, so objects may nest 255 levels below it. Past that, broken_
    // stops the loop before its first record, and depth_ is still lowered at the end.
    if (++depth_ > kMaxDepth)
        Break(u"Cache file '%s' nests blocks deeper than %d.\n", kMaxDepth);
    int32_t tag = kCacheEnd;
    // Local to each call: the target holds a view of this label during WriteObject while the
    // nested block fills its own.
    std::u16string label;
    while (ReadWord(tag) && tag != kCacheEnd) {
        if (!ReadText(label))
            break;
        if (tag == kCacheObject) {
            // The node lives only for this step, so the target must write it before WriteObject
            // returns. Left unwritten, the nested records would be played as members of the
            // enclosing block.
            ArchivableNode node(*this);
            target.WriteObject(label, node);
        } else {
            PlayValue(tag, label, target);
        }
    }
    --depth_;
}

// False can come after part of the file has been played, so the target may already hold values
// from before the break. A file that does not open leaves the target as it was.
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
