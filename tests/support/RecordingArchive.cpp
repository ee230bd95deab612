/*
 * Keeps saved state in memory as a flat list of entries, each with a label and either numbers or a
 * text, in place of a real file. Writes append entries; reads take them back through one cursor,
 * in the order they were written, and every typed read goes through Take, directly or by way of
 * ReadNumbers. Nested objects are bracketed by an entry holding "{" and an unlabelled one holding
 * "}". Tests can print the list as lines or reduce an entity's saved state to its labels.
 */
#include "support/RecordingArchive.h"

#include "entity/model/Entity.h"
#include "facets/IArchive.h"
#include "foundation/text/Format.h"
#include "foundation/text/Utf.h"

#include <iterator>

namespace Tarv::TestKit {

namespace {

constexpr char16_t kOpenBlock[] = u"{";
constexpr char16_t kCloseBlock[] = u"}";

} // namespace

// One line per entry: label "Pos" with the numbers 1 and 2.5 gives "Pos 1 2.5". This is for
// looking at only; reads use the stored numbers, not this text.
std::vector<std::string> RecordingArchive::Lines() const
{
    std::vector<std::string> lines;
    for (const Entry& entry : entries_) {
        std::u16string line = entry.label;
        for (double number : entry.numbers)
            line += FormatString(u" %g", number);
        // An entry without numbers gets its text even when that is empty, so an empty string saved
        // as "Name" gives "Name" and a trailing space. The closing brace has no label and so no
        // space before it.
        if (!entry.text.empty() || entry.numbers.empty())
            line += (line.empty() ? u"" : u" ") + entry.text;
        lines.push_back(ToUtf8(line));
    }
    return lines;
}

void RecordingArchive::Add(std::u16string_view label, std::vector<double> numbers, std::u16string text)
{
    entries_.push_back(Entry{std::u16string(label), std::move(numbers), std::move(text)});
}

// Gives the next entry if its label and count of numbers both match, and only then moves the
// cursor. After a mismatch the same entry is still next, so a later read with the right label can
// take it. Running out of entries also marks the archive as in error, which a mismatch does not.
const RecordingArchive::Entry* RecordingArchive::Take(std::u16string_view label, size_t numberCount)
{
    if (next_ >= entries_.size()) {
        NoteDamage(ReadDamage::CutShort);
        MarkError();
        return nullptr;
    }
    const Entry& entry = entries_[next_];
    // The count is checked here because ReadNumbers indexes the numbers without a check of its
    // own. Texts and braces have a count of 0.
    if (entry.label != label || entry.numbers.size() != numberCount) {
        NoteDamage(ReadDamage::MissingLabel);
        return nullptr;
    }
    ++next_;
    return &entry;
}

// Numbers are held as doubles, which represent every float, int32_t and uint32_t exactly, so
// casting back to the type written loses nothing. On failure the values are untouched.
template <class T>
bool RecordingArchive::ReadNumbers(std::u16string_view label, T* values, size_t count)
{
    const Entry* entry = Take(label, count);
    if (!entry)
        return false;
    for (size_t i = 0; i < count; ++i)
        values[i] = static_cast<T>(entry->numbers[i]);
    return true;
}

namespace {

float F(double number)
{
    return static_cast<float>(number);
}

int32_t I(double number)
{
    return static_cast<int32_t>(number);
}

// Must walk the cells in the same order as RowNumbers, row after row: with rows of four, the fifth
// number goes to m[1][0]. The caller supplies as many numbers as the matrix has cells.
template <class Matrix>
void FillRows(Matrix& matrix, const double* numbers)
{
    for (auto& row : matrix.m) {
        for (float& cell : row)
            cell = F(*numbers++);
    }
}

} // namespace

// Reads N numbers into a local array and builds the value only once all are there, so a failed
// read leaves the old value whole. N must equal the count the matching write adds.
template <size_t N, class V, class Build>
bool RecordingArchive::ReadAs(std::u16string_view label, V& value, Build build)
{
    double numbers[N];
    if (!ReadNumbers(label, numbers, N))
        return false;
    build(value, numbers);
    return true;
}

bool RecordingArchive::ReadColor(std::u16string_view label, Color& value)
{
    return ReadAs<4>(label, value, [](Color& v, const double* n) { v = Color{F(n[0]), F(n[1]), F(n[2]), F(n[3])}; });
}

bool RecordingArchive::ReadRect(std::u16string_view label, IntRect& value)
{
    return ReadAs<4>(label, value, [](IntRect& v, const double* n) { v = IntRect{I(n[0]), I(n[1]), I(n[2]), I(n[3])}; });
}

bool RecordingArchive::ReadSize(std::u16string_view label, IntSize& value)
{
    return ReadAs<2>(label, value, [](IntSize& v, const double* n) { v = IntSize{I(n[0]), I(n[1])}; });
}

bool RecordingArchive::ReadPoint(std::u16string_view label, Point& value)
{
    return ReadAs<2>(label, value, [](Point& v, const double* n) { v = Point{I(n[0]), I(n[1])}; });
}

bool RecordingArchive::ReadVector4(std::u16string_view label, Vector4& value)
{
    return ReadAs<4>(label, value, [](Vector4& v, const double* n) { v = Vector4{F(n[0]), F(n[1]), F(n[2]), F(n[3])}; });
}

bool RecordingArchive::ReadMatrix4(std::u16string_view label, Matrix4& value)
{
    return ReadAs<16>(label, value, FillRows<Matrix4>);
}

bool RecordingArchive::ReadMatrix3(std::u16string_view label, Matrix3& value)
{
    return ReadAs<9>(label, value, FillRows<Matrix3>);
}

bool RecordingArchive::ReadVector3(std::u16string_view label, Vector3& value)
{
    return ReadAs<3>(label, value, [](Vector3& v, const double* n) { v = Vector3{F(n[0]), F(n[1]), F(n[2])}; });
}

bool RecordingArchive::ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity)
{
    const Entry* entry = Take(label, 0);
    if (!entry)
        return false;
    // The entry counts as taken whatever the buffer's capacity.
    CopyText(TextBuffer{buffer, capacity}, entry->text);
    return true;
}

bool RecordingArchive::ReadBool(std::u16string_view label, bool& value)
{
    double number = 0;
    if (!ReadNumbers(label, &number, 1))
        return false;
    value = number != 0;
    return true;
}

bool RecordingArchive::ReadDouble(std::u16string_view label, double& value)
{
    return ReadNumbers(label, &value, 1);
}

bool RecordingArchive::ReadFloat(std::u16string_view label, float& value)
{
    return ReadNumbers(label, &value, 1);
}

bool RecordingArchive::ReadUInt(std::u16string_view label, uint32_t& value)
{
    return ReadNumbers(label, &value, 1);
}

bool RecordingArchive::ReadInt(std::u16string_view label, int32_t& value)
{
    return ReadNumbers(label, &value, 1);
}

// The value makes its own reads on this archive under the label. The result is true whatever they
// find; a failed one shows in the damage Take notes.
bool RecordingArchive::ReadInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Read(label, *this);
    return true;
}

bool RecordingArchive::ReadObject(std::u16string_view label, Archivable& value)
{
    const Entry* open = Take(label, 0);
    if (!open || open->text != kOpenBlock)
        return false;
    value.Read(*this);
    // The closing entry has an empty label. If the value read fewer entries than it wrote, the
    // cursor still stands on a labelled one and this fails.
    return Take(u"", 0) != nullptr;
}

void RecordingArchive::WriteColor(std::u16string_view label, const Color& value)
{
    Add(label, {value.red, value.green, value.blue, value.alpha});
}

void RecordingArchive::WriteRect(std::u16string_view label, const IntRect& value)
{
    // The casts are needed because a braced list refuses to turn an int variable into a double;
    // floats widen without one.
    Add(label, {double(value.left), double(value.top), double(value.right), double(value.bottom)});
}

void RecordingArchive::WriteSize(std::u16string_view label, const IntSize& value)
{
    Add(label, {double(value.width), double(value.height)});
}

void RecordingArchive::WritePoint(std::u16string_view label, const Point& value)
{
    Add(label, {double(value.x), double(value.y)});
}

void RecordingArchive::WriteVector4(std::u16string_view label, const Vector4& value)
{
    Add(label, {value.x, value.y, value.z, value.w});
}

namespace {

template <class Matrix>
std::vector<double> RowNumbers(const Matrix& matrix)
{
    std::vector<double> numbers;
    for (const auto& row : matrix.m)
        numbers.insert(numbers.end(), std::begin(row), std::end(row));
    return numbers;
}

} // namespace

void RecordingArchive::WriteMatrix4(std::u16string_view label, const Matrix4& value)
{
    Add(label, RowNumbers(value));
}

void RecordingArchive::WriteMatrix3(std::u16string_view label, const Matrix3& value)
{
    Add(label, RowNumbers(value));
}

void RecordingArchive::WriteVector3(std::u16string_view label, const Vector3& value)
{
    Add(label, {value.x, value.y, value.z});
}

// Copies the text, so the entry does not depend on the caller's buffer. The capacity is not
// recorded.
void RecordingArchive::WriteString(std::u16string_view label, const char16_t* text, int32_t)
{
    Add(label, {}, std::u16string(View(text)));
}

void RecordingArchive::WriteBool(std::u16string_view label, const bool& value)
{
    Add(label, {value ? 1.0 : 0.0});
}

void RecordingArchive::WriteDouble(std::u16string_view label, const double& value)
{
    Add(label, {value});
}

void RecordingArchive::WriteFloat(std::u16string_view label, const float& value)
{
    Add(label, {value});
}

void RecordingArchive::WriteUInt(std::u16string_view label, const uint32_t& value)
{
    Add(label, {double(value)});
}

void RecordingArchive::WriteInt(std::u16string_view label, const int32_t& value)
{
    Add(label, {double(value)});
}

void RecordingArchive::WriteInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Write(label, *this);
}

// The value's entries land between the two braces purely by order of writing, so nested objects
// need no other bookkeeping.
void RecordingArchive::WriteObject(std::u16string_view label, Archivable& value)
{
    Add(label, {}, kOpenBlock);
    value.Write(*this);
    Add(u"", {}, kCloseBlock);
}

// Saves the entity into a fresh archive and cuts each line at its first space: "Pos 1 2.5" becomes
// "Pos". A line without a space is kept whole, so the end of each nested object stays in the list
// as "}".
std::vector<std::string> SavedLabels(Entity& entity)
{
    RecordingArchive archive;
    entity.GetIArchive()->SaveState(archive);
    std::vector<std::string> labels;
    for (const std::string& line : archive.Lines())
        labels.push_back(line.substr(0, line.find(' ')));
    return labels;
}

} // namespace Tarv::TestKit
