#pragma once
// An in-memory archive for tests: writes append labelled entries, reads
// take them back in order. A read whose label differs from the next entry's
// answers false, consumes nothing and counts a missed field (a missing
// label); a read past the last entry marks the archive in error (a stream
// cut short).

#include "archive/Archive.h"

#include <string>
#include <vector>

namespace Tarv {
class Entity;
} // namespace Tarv

namespace Tarv::TestKit {

class RecordingArchive final : public Archive {
public:
    struct Entry {
        std::u16string label;
        std::vector<double> numbers;
        std::u16string text;
    };

    // Entries as "label value..." lines in UTF-8; nested blocks open with
    // "label {" and close with "}".
    std::vector<std::string> Lines() const;
    std::vector<Entry>& Entries() { return entries_; }
    // Restarts reading from the first entry.
    void Rewind() { next_ = 0; }
    bool AtEnd() const { return next_ == entries_.size(); }

    bool ReadColor(std::u16string_view label, Color& value) override;
    bool ReadRect(std::u16string_view label, IntRect& value) override;
    bool ReadSize(std::u16string_view label, IntSize& value) override;
    bool ReadPoint(std::u16string_view label, Point& value) override;
    bool ReadVector4(std::u16string_view label, Vector4& value) override;
    bool ReadMatrix4(std::u16string_view label, Matrix4& value) override;
    bool ReadMatrix3(std::u16string_view label, Matrix3& value) override;
    bool ReadVector3(std::u16string_view label, Vector3& value) override;
    bool ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity) override;
    bool ReadBool(std::u16string_view label, bool& value) override;
    bool ReadDouble(std::u16string_view label, double& value) override;
    bool ReadFloat(std::u16string_view label, float& value) override;
    bool ReadUInt(std::u16string_view label, uint32_t& value) override;
    bool ReadInt(std::u16string_view label, int32_t& value) override;
    bool ReadInline(std::u16string_view label, SingleLineArchivable& value) override;
    bool ReadObject(std::u16string_view label, Archivable& value) override;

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
    void Add(std::u16string_view label, std::vector<double> numbers, std::u16string text = {});
    // The next entry when it carries the label, else null (marking an error
    // when the entries are used up).
    const Entry* Take(std::u16string_view label, size_t numberCount);
    template <class T>
    bool ReadNumbers(std::u16string_view label, T* values, size_t count);
    template <size_t N, class V, class Build>
    bool ReadAs(std::u16string_view label, V& value, Build build);

    std::vector<Entry> entries_;
    size_t next_ = 0;
};

// The labels of an entity's saved state in order, "}" closing a nested
// block.
std::vector<std::string> SavedLabels(Entity& entity);

} // namespace Tarv::TestKit
