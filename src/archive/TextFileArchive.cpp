#include "archive/TextFileArchive.h"

#include "archive/TextValue.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/Utf.h"

#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <type_traits>

namespace Tarv {

// One value line being written, built straight in the file's form (UTF-8,
// CR LF): depth tabs, the value text, the line end. It counts the line's
// UTF-16 code units and refuses to grow past what a reader's line buffer
// holds.
class TextFileArchive::Line {
public:
    explicit Line(int32_t depth)
    {
        if (depth > kLimit) {
            tooLong_ = true;
            return;
        }
        std::memset(bytes_, '\t', static_cast<size_t>(depth));
        size_ = units_ = depth;
    }

    void Put(std::u16string_view text)
    {
        if (!Grow(static_cast<int32_t>(text.size())))
            return;
        for (size_t i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i];
            if (unit < 0x80) {
                bytes_[size_++] = static_cast<char>(unit);
                continue;
            }
            char32_t cp = unit;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
            else if (unit >= 0xD800 && unit <= 0xDFFF)
                cp = 0xFFFD; // a broken pair (never in a string the archive accepts)
            auto* out = reinterpret_cast<unsigned char*>(bytes_ + size_);
            size_ += static_cast<int32_t>(EncodeUtf8(cp, out) - out);
        }
    }
    void Put(char16_t c) { Put(std::u16string_view(&c, 1)); }
    // Punctuation and words of the encoding, all ASCII.
    void PutLiteral(std::string_view text)
    {
        if (!Grow(static_cast<int32_t>(text.size())))
            return;
        std::memcpy(bytes_ + size_, text.data(), text.size());
        size_ += static_cast<int32_t>(text.size());
    }
    void PutHex(uint32_t value) { PutNumber(FormatHex(bytes_ + size_, value)); }
    void PutInt(int64_t value) { PutNumber(FormatInteger(bytes_ + size_, value)); }
    template <class T>
    void PutFixed(T value, int32_t precision)
    {
        PutNumber(FormatFixed(bytes_ + size_, value, precision));
    }

    bool TooLong() const { return tooLong_; }
    // The whole line, its CR LF added.
    std::string_view Finish()
    {
        bytes_[size_++] = '\r';
        bytes_[size_++] = '\n';
        return {bytes_, static_cast<size_t>(size_)};
    }

private:
    // The line feed and a reader's terminator must still fit.
    static constexpr int32_t kLimit = kLineCapacity - 2;

    // Room for `units` more code units (three bytes each at the most) and
    // for a number after them.
    bool Grow(int32_t units)
    {
        if (tooLong_ || units > kLimit - units_) {
            tooLong_ = true;
            return false;
        }
        units_ += units;
        return true;
    }
    void PutNumber(char* end)
    {
        const auto length = static_cast<int32_t>(end - (bytes_ + size_));
        if (Grow(length))
            size_ += length;
    }

    char bytes_[3 * kLimit + kNumberCapacity + 2];
    int32_t size_ = 0;
    int32_t units_ = 0;
    bool tooLong_ = false;
};

TextFileArchive::TextFileArchive(OpenedFile* file, bool exactFloats) : FileArchive(file, exactFloats) {}

// --- Reading ---------------------------------------------------------------

void TextFileArchive::ReadNextLine()
{
    TextLineFacts facts;
    const LineRead read = ReadTextLine(TextBuffer{line_, kLineCapacity}, File(), &facts);
    lineLength_ = facts.length;
    lineTooLong_ = read == LineRead::TooLong;
    lineFresh_ = read != LineRead::End;
    lineFaults_ = facts;
    if (read == LineRead::End) { // the end of the file reads as an empty line
        line_[0] = 0;
        lineLength_ = 0;
        lineFaults_ = {};
    }
}

// Takes the next line, or the pending one again, as the current line.
void TextFileArchive::TakeLine(std::u16string_view label)
{
    if (!pending_)
        ReadNextLine();
    ++lineCounter_;
    pending_ = false;
    if (!lineFresh_)
        return;
    // What was lost in reading the line is told once, when it is first used.
    lineFresh_ = false;
    if (lineTooLong_)
        ReportLineFault(u"line too long", label, ReadDamage::UnreadableValue);
    if (lineFaults_.heldNul)
        ReportLineFault(u"line holds a NUL character; the rest of the line is ignored", label,
                        ReadDamage::LossyText);
    if (lineFaults_.replacedBytes)
        ReportLineFault(u"line holds bytes that are not UTF-8; each was read as U+FFFD", label,
                        ReadDamage::LossyText);
    if (lineFaults_.unended) // reported by the file layer
        NoteDamage(ReadDamage::CutShort);
}

void TextFileArchive::ReportLineFault(std::u16string_view fault, std::u16string_view label, ReadDamage::Kind kind)
{
    ReportError(u"Text FileArchive %s.\n\nFile: %s\nLabel: %s\nLine Number:%d\nLine Contents:%s\n", fault,
                File()->path, label, lineCounter_, line_);
    NoteDamage(kind);
}

bool TextFileArchive::FindLabel(std::u16string_view label, std::u16string_view& value)
{
    TakeLine(label);
    // The rest of an overlong line was skipped, so reading stays in step;
    // its value is lost.
    if (lineTooLong_)
        return false;
    const char16_t* text = line_;
    while (*text && IsTextSpace(*text))
        ++text;
    // The label, then white space (the value's separator or the line end).
    const auto rest = static_cast<size_t>(line_ + lineLength_ - text);
    const size_t matched = label.size();
    if (matched >= rest || std::u16string_view(text, matched) != label || !IsTextSpace(text[matched])) {
        ReportLineFault(u"missing Label", label, ReadDamage::MissingLabel);
        pending_ = true;
        return false;
    }
    text += matched;
    while (*text && IsTextSpace(*text))
        ++text;
    value = std::u16string_view(text, static_cast<size_t>(line_ + lineLength_ - text));
    return true;
}

void TextFileArchive::ReportUnreadable(std::u16string_view label)
{
    ReportLineFault(u"could not read the value", label, ReadDamage::UnreadableValue);
}

template <class T>
bool TextFileArchive::Settle(std::u16string_view label, bool ok, const T& parsed, T& value)
{
    if (ok)
        value = parsed;
    AddToChecksum(ChecksumTerm(value));
    if (!ok)
        ReportUnreadable(label);
    return true;
}

bool TextFileArchive::ReadInt(std::u16string_view label, int32_t& value)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    int32_t parsed = 0;
    return Settle(label, TextScanner(text).Number(parsed), parsed, value);
}

bool TextFileArchive::ReadUInt(std::u16string_view label, uint32_t& value)
{
    auto bits = static_cast<int32_t>(value);
    const bool ok = ReadInt(label, bits);
    value = static_cast<uint32_t>(bits);
    return ok;
}

bool TextFileArchive::ReadBool(std::u16string_view label, bool& value)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    const bool isTrue = Contains(text, u"TRUE");
    return Settle(label, isTrue || Contains(text, u"FALSE"), isTrue, value);
}

namespace {

// The int whose bits an exact float or double carries.
template <class T>
using ExactBits = std::conditional_t<sizeof(T) == 8, int64_t, int32_t>;

} // namespace

template <class T>
bool TextFileArchive::ReadFloating(std::u16string_view label, T& value)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    TextScanner scan(text);
    T parsed{};
    bool ok = scan.Number(parsed);
    if (ok && ExactFloats()) {
        ExactBits<T> bits = 0;
        ok = scan.Literal("Bits=") && scan.Number(bits);
        parsed = std::bit_cast<T>(bits);
    }
    return Settle(label, ok, parsed, value);
}

bool TextFileArchive::ReadFloat(std::u16string_view label, float& value)
{
    return ReadFloating(label, value);
}

bool TextFileArchive::ReadDouble(std::u16string_view label, double& value)
{
    return ReadFloating(label, value);
}

template <class T>
bool TextFileArchive::ReadComponents(std::u16string_view label, T& value)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    FloatComponents<T> components = ComponentsOf(value);
    const bool ok = TextScanner(text).FloatRow(components, ExactFloats());
    value = std::bit_cast<T>(components);
    for (const float component : components)
        AddToChecksum(ChecksumTerm(component));
    if (!ok)
        ReportUnreadable(label);
    return true;
}

bool TextFileArchive::ReadVector3(std::u16string_view label, Vector3& value)
{
    return ReadComponents(label, value);
}

bool TextFileArchive::ReadVector4(std::u16string_view label, Vector4& value)
{
    return ReadComponents(label, value);
}

template <size_t Rows, size_t Columns>
bool TextFileArchive::ReadMatrix(std::u16string_view label, float (&rows)[Rows][Columns])
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    // A row has no label of its own: it is simply the next line.
    for (auto& row : rows) {
        std::array<float, Columns> components = std::to_array(row);
        TakeLine(label);
        if (!lineTooLong_ &&
            !TextScanner(std::u16string_view(line_, static_cast<size_t>(lineLength_))).FloatRow(components, ExactFloats()))
            ReportUnreadable(label);
        for (size_t i = 0; i < Columns; ++i) {
            row[i] = components[i];
            AddToChecksum(ChecksumTerm(row[i]));
        }
    }
    return true;
}

bool TextFileArchive::ReadMatrix3(std::u16string_view label, Matrix3& value)
{
    return ReadMatrix(label, value.m);
}

bool TextFileArchive::ReadMatrix4(std::u16string_view label, Matrix4& value)
{
    return ReadMatrix(label, value.m);
}

// Scanned ints are stored as they come, so those before a failure stay;
// `whole` tells whether all were.
template <size_t N>
bool TextFileArchive::ReadInts(std::u16string_view label, std::array<int32_t, N>& values, bool& whole)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    whole = TextScanner(text).IntRow(values);
    if (!whole)
        ReportUnreadable(label);
    return true;
}

// A pair is taken whole or not at all.
template <class T>
bool TextFileArchive::ReadIntPair(std::u16string_view label, T& value)
{
    auto values = std::bit_cast<std::array<int32_t, 2>>(value);
    bool whole = false;
    if (!ReadInts(label, values, whole))
        return false;
    if (whole)
        value = std::bit_cast<T>(values);
    const auto kept = std::bit_cast<std::array<int32_t, 2>>(value);
    AddToChecksum(static_cast<uint32_t>(kept[0]) + static_cast<uint32_t>(kept[1]));
    return true;
}

bool TextFileArchive::ReadSize(std::u16string_view label, IntSize& value)
{
    return ReadIntPair(label, value);
}

bool TextFileArchive::ReadPoint(std::u16string_view label, Point& value)
{
    return ReadIntPair(label, value);
}

bool TextFileArchive::ReadRect(std::u16string_view label, IntRect& value)
{
    // x, y, width and height start at -1: what the line does not give
    // stays so.
    std::array<int32_t, 4> values = {-1, -1, -1, -1};
    bool whole = false;
    if (!ReadInts(label, values, whole))
        return false;
    // Sums wrap like the stored ints.
    value.left = values[0];
    value.top = values[1];
    value.right = static_cast<int32_t>(static_cast<uint32_t>(values[0]) + static_cast<uint32_t>(values[2]));
    value.bottom = static_cast<int32_t>(static_cast<uint32_t>(values[1]) + static_cast<uint32_t>(values[3]));
    AddToChecksum(static_cast<uint32_t>(value.left) + static_cast<uint32_t>(value.top) +
                  static_cast<uint32_t>(value.right) + static_cast<uint32_t>(value.bottom));
    return true;
}

bool TextFileArchive::ReadColor(std::u16string_view label, Color& value)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    uint32_t argb = 0;
    if (TextScanner(text).Hex(argb))
        value = Color::FromARGB(argb);
    else
        ReportUnreadable(label);
    return true;
}

bool TextFileArchive::ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    const size_t open = text.find(u'"');
    if (open == std::u16string_view::npos) {
        PrintMessage(u"\" not found wrapping data string: %s\nFileName: %s\nLine #: %d\nLine Content: %s", text,
                     File()->path, lineCounter_, line_);
        if (buffer && capacity > 0)
            buffer[0] = 0;
        NoteDamage(ReadDamage::UnreadableValue);
        return true;
    }
    text.remove_prefix(open + 1);
    const size_t close = text.find(u'"');
    if (close == std::u16string_view::npos) {
        // The string runs to the end of the line, its line feed included.
        ReportLineFault(u"string has no closing quote; it runs to the end of the line", label,
                        ReadDamage::LossyText);
    }
    text = text.substr(0, close);
    if (!buffer || capacity <= 0 || text.size() >= static_cast<size_t>(capacity)) {
        ReportError(u"Text FileArchive string too long for its buffer.\n\nFile: %s\nLabel: %s\nLine Number:%d\n"
                    u"Length:%d\nCapacity:%d\n",
                    File()->path, label, lineCounter_, static_cast<int32_t>(text.size()), capacity);
        NoteDamage(ReadDamage::UnreadableValue);
        return true;
    }
    CopyText(TextBuffer{buffer, capacity}, text);
    return true;
}

bool TextFileArchive::ReadInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Read(label, *this);
    return !HasError();
}

bool TextFileArchive::ReadObject(std::u16string_view label, Archivable& value)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return false;
    value.Read(*this);
    return !HasError();
}

namespace {

// Leading tabs and spaces; a blank line has none.
int32_t IndentationOf(const char16_t* line)
{
    int32_t depth = 0;
    while (line[depth] == u'\t' || line[depth] == u' ')
        ++depth;
    return depth;
}

} // namespace

bool TextFileArchive::SkipObject(std::u16string_view label)
{
    std::u16string_view text;
    if (!FindLabel(label, text))
        return true;
    NoteDamage(ReadDamage::SkippedBlock);
    const int32_t depth = IndentationOf(line_);
    // The end of the file reads as an empty line, which ends the block too.
    do
        ReadNextLine();
    while (IndentationOf(line_) > depth);
    pending_ = true;
    return true;
}

// Blank lines after the last value hold nothing.
bool TextFileArchive::AtEnd()
{
    if (pending_ && !IsBlank(line_))
        return false;
    while (!AtEndOfFile(File())) {
        ReadNextLine();
        if (lineTooLong_ || lineFaults_.heldNul || lineFaults_.replacedBytes || !IsBlank(line_))
            return false;
    }
    return true;
}

// --- Writing ---------------------------------------------------------------

void TextFileArchive::Emit(Line& line, std::u16string_view label)
{
    if (line.TooLong()) {
        ReportError(u"Text FileArchive line too long to write.\n\nFile: %s\nLabel: %s\nLimit:%d\n", File()->path,
                    label, kLineCapacity - 2);
        MarkError();
        return;
    }
    const std::string_view bytes = line.Finish();
    if (!WriteBytes(File(), bytes.data(), bytes.size()))
        MarkError();
}

void TextFileArchive::WriteInt(std::u16string_view label, const int32_t& value)
{
    Line line(depth_);
    line.Put(label);
    line.PutLiteral(" ");
    line.PutInt(value);
    Emit(line, label);
}

void TextFileArchive::WriteUInt(std::u16string_view label, const uint32_t& value)
{
    // Written as the signed int of the same bits, which reads back the same.
    WriteInt(label, static_cast<int32_t>(value));
}

void TextFileArchive::WriteBool(std::u16string_view label, const bool& value)
{
    Line line(depth_);
    line.Put(label);
    line.PutLiteral(value ? " TRUE" : " FALSE");
    Emit(line, label);
}

template <class T>
void TextFileArchive::WriteFloating(std::u16string_view label, T value)
{
    Line line(depth_);
    line.Put(label);
    line.PutLiteral(" ");
    if (ExactFloats()) {
        line.PutFixed(value, 2);
        line.PutLiteral(" Bits=");
        line.PutInt(std::bit_cast<ExactBits<T>>(value));
    } else {
        line.PutFixed(value, 6);
    }
    Emit(line, label);
}

void TextFileArchive::WriteFloat(std::u16string_view label, const float& value)
{
    WriteFloating(label, value);
}

void TextFileArchive::WriteDouble(std::u16string_view label, const double& value)
{
    WriteFloating(label, value);
}

namespace {

// " [ a b c ]", or with exact floats " [ a b c ] Bits=[ x , y , z ]".
template <class LineType>
void PutFloatRow(LineType& line, std::span<const float> values, bool exact)
{
    line.PutLiteral(" [");
    for (const float value : values) {
        line.PutLiteral(" ");
        line.PutFixed(value, exact ? 2 : 6);
    }
    line.PutLiteral(" ]");
    if (!exact)
        return;
    line.PutLiteral(" Bits=[");
    for (size_t i = 0; i < values.size(); ++i) {
        line.PutLiteral(i == 0 ? " " : " , ");
        line.PutInt(std::bit_cast<int32_t>(values[i]));
    }
    line.PutLiteral(" ]");
}

} // namespace

template <class T>
void TextFileArchive::WriteComponents(std::u16string_view label, const T& value)
{
    Line line(depth_);
    line.Put(label);
    PutFloatRow(line, ComponentsOf(value), ExactFloats());
    Emit(line, label);
}

void TextFileArchive::WriteVector3(std::u16string_view label, const Vector3& value)
{
    WriteComponents(label, value);
}

void TextFileArchive::WriteVector4(std::u16string_view label, const Vector4& value)
{
    WriteComponents(label, value);
}

template <size_t Rows, size_t Columns>
void TextFileArchive::WriteMatrix(std::u16string_view label, const float (&rows)[Rows][Columns])
{
    Line header(depth_);
    header.Put(label);
    Emit(header, label);
    for (const auto& row : rows) {
        Line line(depth_ + 1);
        PutFloatRow(line, row, ExactFloats());
        Emit(line, label);
    }
}

void TextFileArchive::WriteMatrix3(std::u16string_view label, const Matrix3& value)
{
    WriteMatrix(label, value.m);
}

void TextFileArchive::WriteMatrix4(std::u16string_view label, const Matrix4& value)
{
    WriteMatrix(label, value.m);
}

template <size_t N>
void TextFileArchive::WriteInts(std::u16string_view label, const int32_t (&values)[N])
{
    Line line(depth_);
    line.Put(label);
    line.PutLiteral(" [");
    for (size_t i = 0; i < N; ++i) {
        line.PutLiteral(i == 0 ? " " : " , ");
        line.PutInt(values[i]);
    }
    line.PutLiteral(" ]");
    Emit(line, label);
}

void TextFileArchive::WriteSize(std::u16string_view label, const IntSize& value)
{
    const int32_t values[2] = {value.width, value.height};
    WriteInts(label, values);
}

void TextFileArchive::WritePoint(std::u16string_view label, const Point& value)
{
    const int32_t values[2] = {value.x, value.y};
    WriteInts(label, values);
}

void TextFileArchive::WriteRect(std::u16string_view label, const IntRect& value)
{
    const int32_t values[4] = {
        value.left, value.top,
        static_cast<int32_t>(static_cast<uint32_t>(value.right) - static_cast<uint32_t>(value.left)),
        static_cast<int32_t>(static_cast<uint32_t>(value.bottom) - static_cast<uint32_t>(value.top))};
    WriteInts(label, values);
}

void TextFileArchive::WriteColor(std::u16string_view label, const Color& value)
{
    Line line(depth_);
    line.Put(label);
    line.PutLiteral(" ");
    line.PutHex(value.ToARGB()); // lower-case hexadecimal without leading zeros
    Emit(line, label);
}

void TextFileArchive::WriteString(std::u16string_view label, const char16_t* text, int32_t)
{
    const std::u16string_view value = View(text);
    if (!CanCarryString(value)) {
        ReportError(u"Text FileArchive cannot write a string holding a double quote, a line break or a broken "
                    u"surrogate pair.\n\nFile: %s\nLabel: %s\nString:%s\n",
                    File()->path, label, value);
        MarkError();
        return;
    }
    Line line(depth_);
    line.Put(label);
    line.PutLiteral(" \"");
    line.Put(value);
    line.PutLiteral("\"");
    Emit(line, label);
}

void TextFileArchive::WriteInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Write(label, *this);
}

void TextFileArchive::WriteObject(std::u16string_view label, Archivable& value)
{
    Line line(depth_);
    line.Put(label);
    Emit(line, label);
    ++depth_;
    value.Write(*this);
    --depth_;
}

} // namespace Tarv
