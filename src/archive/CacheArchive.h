#pragma once
// A write-only archive that records every value with its label and a type
// tag into a cache file, to be replayed later into the write operations of
// any other archive. Saved games and recordings are written in two steps:
// the game goes into "AutoRecord.cache" through a CacheArchive, and the
// cache is then replayed into the file archive of the real destination,
// which receives exactly the calls a direct write would have made.
//
// Stream (integers 4 bytes little-endian, text UTF-16LE): a record is a tag,
// then for every tag but 1 the label (its length n, then n + 1 code units
// with the terminator), then the value. Tag 0 opens a nested block that a
// tag 1 closes; End() closes the stream with a final tag 1.
//
// The cache is an internal file, so strings are kept whole at any length;
// the replay hands the target a capacity that fits them. A cache cut short
// (a crash while writing) ends the replay at its end, with a report.

#include "archive/Archive.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarv {

struct OpenedFile;

enum CacheTag : int32_t {
    kCacheObject = 0,
    kCacheEnd = 1,
    kCacheInt = 2,
    kCacheUInt = 3,
    kCacheFloat = 4,
    kCacheDouble = 5,
    kCacheBool = 6,
    kCacheString = 7,
    kCacheVector3 = 8,
    kCacheMatrix3 = 9,
    kCacheMatrix4 = 10,
    kCacheVector4 = 11,
    kCachePoint = 12,
    kCacheSize = 13,
    kCacheRect = 14,
    kCacheColor = 15,
};

class CacheArchive : public Archive {
public:
    // The capacity the replay passes with strings that fit it.
    static constexpr int32_t kReplayStringCapacity = 256;

    // Over a file the caller opened for writing in binary mode; the archive
    // takes it over and closes it in End().
    explicit CacheArchive(OpenedFile* file) : file_(file) {}
    CacheArchive(const CacheArchive&) = delete;
    CacheArchive& operator=(const CacheArchive&) = delete;
    // Ends the stream if nobody did.
    ~CacheArchive() override;

    // The cache file of saved games and recordings, in the Cache folder.
    static FixedString<260> AutoRecordPath();
    // Opens `path` for writing and wraps it; null when it cannot be created.
    static std::unique_ptr<CacheArchive> Create(std::u16string_view path);

    // Writes the closing tag and closes the file. True when the whole
    // stream reached the file.
    bool End();
    bool IsEnded() const { return file_ == nullptr; }

    // Plays the stream of the cache file at `path` into `target`. False
    // when the file cannot be opened or ends before its closing tag.
    static bool Replay(std::u16string_view path, Archive& target);

    // Nothing is read back through this archive.
    bool ReadColor(std::u16string_view, Color&) override { return false; }
    bool ReadRect(std::u16string_view, IntRect&) override { return false; }
    bool ReadSize(std::u16string_view, IntSize&) override { return false; }
    bool ReadPoint(std::u16string_view, Point&) override { return false; }
    bool ReadVector4(std::u16string_view, Vector4&) override { return false; }
    bool ReadMatrix4(std::u16string_view, Matrix4&) override { return false; }
    bool ReadMatrix3(std::u16string_view, Matrix3&) override { return false; }
    bool ReadVector3(std::u16string_view, Vector3&) override { return false; }
    bool ReadString(std::u16string_view, char16_t*, int32_t) override { return false; }
    bool ReadBool(std::u16string_view, bool&) override { return false; }
    bool ReadDouble(std::u16string_view, double&) override { return false; }
    bool ReadFloat(std::u16string_view, float&) override { return false; }
    bool ReadUInt(std::u16string_view, uint32_t&) override { return false; }
    bool ReadInt(std::u16string_view, int32_t&) override { return false; }
    bool ReadInline(std::u16string_view, SingleLineArchivable&) override { return false; }
    bool ReadObject(std::u16string_view, Archivable&) override { return false; }

    void WriteColor(std::u16string_view label, const Color& value) override;
    void WriteRect(std::u16string_view label, const IntRect& value) override;
    void WriteSize(std::u16string_view label, const IntSize& value) override;
    void WritePoint(std::u16string_view label, const Point& value) override;
    void WriteVector4(std::u16string_view label, const Vector4& value) override;
    void WriteMatrix4(std::u16string_view label, const Matrix4& value) override;
    void WriteMatrix3(std::u16string_view label, const Matrix3& value) override;
    void WriteVector3(std::u16string_view label, const Vector3& value) override;
    void WriteString(std::u16string_view label, const char16_t* text, int32_t capacity) override;
    void WriteBool(std::u16string_view label, const bool& value) override;
    void WriteDouble(std::u16string_view label, const double& value) override;
    void WriteFloat(std::u16string_view label, const float& value) override;
    void WriteUInt(std::u16string_view label, const uint32_t& value) override;
    void WriteInt(std::u16string_view label, const int32_t& value) override;
    void WriteInline(std::u16string_view label, SingleLineArchivable& value) override;
    void WriteObject(std::u16string_view label, Archivable& value) override;

private:
    class Record;
    class ArchivableNode;
    class Replayer;
    // One record of the value's tag, the label and the value's words.
    template <class T>
    void WriteWords(std::u16string_view label, const T& value);
    void Emit(const Record& record);

    OpenedFile* file_;
};

} // namespace Tarv
