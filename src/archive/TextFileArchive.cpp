#include "archive/TextFileArchive.h"

#include "archive/LittleEndian.h"
#include "archive/PlainLines.h"
#include "archive/RecordLayout.h"
#include "archive/TextScanner.h"
#include "archive/TextValue.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/Utf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <span>
#include <type_traits>

namespace Tarv {

namespace {

// Indentation is written a run of tabs at a time.
constexpr int32_t kTabRun = 8;
constexpr char kTabs[kTabRun + 1] = "\t\t\t\t\t\t\t\t";

} // namespace

// One value line being written, built straight in the file's form (UTF-8,
// CR LF) in the room the file's write buffer gives it: depth tabs, the
// value text, the line end. A line longer than a reader's line buffer holds
// (in UTF-16 code units) is refused. Without room (the file failed) the
// line is lost and takes nothing.
class TextFileArchive::Line {
public:
    // The most a line takes: its units at three bytes each, then numbers
    // and punctuation (a few, each far shorter than a number can be) before
    // its length is checked, and the line end.
    static constexpr size_t kRoom = 3 * (kLineCapacity - 2) + kNumberCapacity + 2;

    Line(unsigned char* room, int32_t depth) : start_(reinterpret_cast<char*>(room)), out_(start_)
    {
        if (!start_ || depth > kLimit) {
            tooLong_ = true;
            return;
        }
        // Tabs eight at a time: the room holds the few written past them.
        for (int32_t i = 0; i < depth; i += kTabRun)
            std::memcpy(out_ + i, kTabs, kTabRun);
        out_ += depth;
    }

    // Text of any length, checked before it is written.
    void Put(std::u16string_view text)
    {
        if (tooLong_ || text.size() > static_cast<size_t>(kLimit - Units())) {
            tooLong_ = true;
            return;
        }
        char* out = out_; // in a register: stores through it could alias the members
        size_t i = 0;
        for (uint32_t packed; i + 4 <= text.size() && PackAscii4(text.data() + i, packed); i += 4, out += 4)
            std::memcpy(out, &packed, 4);
        for (; i < text.size(); ++i) {
            const char16_t unit = text[i];
            if (unit < 0x80) {
                *out++ = static_cast<char>(unit);
                continue;
            }
            char32_t cp = unit;
            size_t units = 1;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
                units = 2;
            } else if (unit >= 0xD800 && unit <= 0xDFFF) {
                cp = 0xFFFD; // a broken pair (never in a string the archive accepts)
            }
            auto* bytes = reinterpret_cast<unsigned char*>(out);
            const auto length = static_cast<size_t>(EncodeUtf8(cp, bytes) - bytes);
            out += length;
            wideBytes_ += static_cast<int32_t>(length - units);
        }
        out_ = out;
    }
    // A label, copied as its narrow bytes where it has them.
    void PutLabel(const LineLabel& label)
    {
        if (!label.narrow || tooLong_ || label.narrowSize > static_cast<size_t>(kLimit - Units())) {
            Put(label.text);
            return;
        }
        std::memcpy(out_, label.narrow, LayoutField::kNarrowBytes); // the room holds the padding
        out_ += label.narrowSize;
    }
    // Punctuation and words of the encoding, all ASCII, and numbers.
    void PutLiteral(std::string_view text)
    {
        if (tooLong_)
            return;
        std::memcpy(out_, text.data(), text.size());
        out_ += text.size();
    }
    void PutHex(uint32_t value)
    {
        if (!tooLong_)
            out_ = FormatHex(out_, value);
    }
    void PutInt(int64_t value)
    {
        if (!tooLong_)
            out_ = FormatInteger(out_, value);
    }
    template <class T>
    void PutFixed(T value, int32_t precision)
    {
        if (!tooLong_)
            out_ = FormatFixed(out_, value, precision);
    }

    bool Lost() const { return !start_; }
    bool TooLong() const { return tooLong_ || Units() > kLimit; }
    // The whole line's size, its CR LF added.
    size_t Finish()
    {
        std::memcpy(out_, "\r\n", 2);
        return static_cast<size_t>(out_ + 2 - start_);
    }

private:
    // The line feed and a reader's terminator must still fit.
    static constexpr int32_t kLimit = kLineCapacity - 2;

    // A unit is a byte but for text beyond ASCII.
    int32_t Units() const { return static_cast<int32_t>(out_ - start_) - wideBytes_; }

    char* start_;
    char* out_;
    int32_t wideBytes_ = 0; // bytes beyond one per unit
    bool tooLong_ = false;
};

TextFileArchive::TextFileArchive(OpenedFile* file, bool exactFloats) : FileArchive(file, exactFloats) {}

// --- Reading ---------------------------------------------------------------

inline void TextFileArchive::ReadNextLine()
{
    // Most lines are printable ASCII, which is read in place: its line end
    // (CR or LF) stands as the last character, white space as a line feed.
    const char* plain = nullptr;
    const int32_t length = TakePlainLine(File(), plain, kLineCapacity - 2);
    if (length >= 0) {
        text_ = plain;
        lineLength_ = length + 1;
        lineTooLong_ = false;
        lineFresh_ = true;
        readPlain_ = true;
        wide_ = false;
        return;
    }
    ReadDecodedLine();
}

void TextFileArchive::ReadDecodedLine()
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
    readPlain_ = false;
    wide_ = true;
    text_ = narrow_;
    // The values are scanned in narrow text, a character per code unit:
    // white space beyond ASCII separates as any other, and no other
    // character beyond ASCII matches a digit, a sign or a word of the
    // encoding.
    for (int32_t i = 0; i < lineLength_; ++i) {
        const char16_t unit = line_[i];
        narrow_[i] = static_cast<char>(unit < 0x80 ? unit : IsWhiteSpace(unit) ? '\v' : 0x7f);
    }
    narrow_[lineLength_] = 0;
}

const char16_t* TextFileArchive::WideLine()
{
    if (!wide_) { // a plain line is ASCII, widened only when a string or a report needs it
        for (int32_t i = 0; i + 1 < lineLength_; ++i)
            line_[i] = static_cast<unsigned char>(text_[i]);
        line_[lineLength_ - 1] = u'\n';
        line_[lineLength_] = 0;
        wide_ = true;
    }
    return line_;
}

// Takes the next line, or the pending one again, as the current line.
inline void TextFileArchive::TakeLine(std::u16string_view label)
{
    if (!pending_)
        ReadNextLine();
    ++lineCounter_;
    pending_ = false;
    // What was lost in reading the line is told once, when it is first
    // used; a plain line lost nothing.
    if (!lineFresh_ || readPlain_) {
        lineFresh_ = false;
        return;
    }
    lineFresh_ = false;
    ReportLineFaults(label);
}

void TextFileArchive::ReportLineFaults(std::u16string_view label)
{
    if (lineTooLong_)
        ReportLineFault(u"line too long", label, ReadDamage::UnreadableValue);
    if (lineFaults_.heldNul)
        ReportLineFault(u"line holds a NUL character; the rest of the line is ignored", label,
                        ReadDamage::LossyText);
    if (lineFaults_.replacedBytes)
        ReportLineFault(u"line holds bytes that are not UTF-8; each was read as U+FFFD", label,
                        ReadDamage::LossyText);
    // A last line without its line end (reported by the file layer) is how
    // many editors save a file, and it is read whole: a value it lost is
    // unreadable as any other.
}

void TextFileArchive::ReportLineFault(std::u16string_view fault, std::u16string_view label, ReadDamage::Kind kind)
{
    // A receiver that only counts reports is told of it without the line
    // being widened or measured for a text nobody reads.
    if (ReportTextWanted())
        ReportError(u"Text FileArchive %s.\n\nFile: %s\nLabel: %s\nLine Number:%d\nLine Contents:%s\n", fault,
                    File()->path, label, lineCounter_, WideLine());
    else
        ReportText({});
    NoteDamage(kind);
}

namespace {

// Where the value starts in a line that holds the label after any white
// space, then white space (the value's separator or the line end); npos
// when it does not.
size_t ValueStart(const char16_t* line, int32_t length, std::u16string_view label)
{
    const auto end = static_cast<size_t>(length);
    size_t at = 0;
    while (at < end && IsTextSpace(line[at]))
        ++at;
    if (label.size() >= end - at || std::u16string_view(line + at, label.size()) != label ||
        !IsTextSpace(line[at + label.size()]))
        return std::u16string_view::npos;
    at += label.size();
    while (at < end && IsTextSpace(line[at]))
        ++at;
    return at;
}

// White space of ASCII: the only kind in a plain line's narrow text.
bool IsPlainSpace(char c)
{
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

// The tabs and spaces that start a plain line (readable sixteen bytes past
// its end, see PlatformFile::kReadPast), at most `end`: sixteen bytes at a
// time with SSE2, else one at a time.
size_t LeadingBlanks(const char* line, size_t end)
{
#if defined(__SSE2__)
    for (size_t at = 0; at < end; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
        const __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t')),
                                           _mm_cmpeq_epi8(block, _mm_set1_epi8(' ')));
        const auto other = static_cast<uint32_t>(~_mm_movemask_epi8(blank) & 0xffff);
        if (other != 0)
            return std::min(end, at + static_cast<size_t>(std::countr_zero(other)));
    }
    return end;
#else
    size_t at = 0;
    while (at < end && (line[at] == '\t' || line[at] == ' '))
        ++at;
    return at;
#endif
}

// Where the value starts in a plain line (which ends in white space) that
// holds `size` bytes of label after any white space, matched by `matches`,
// then white space; npos when it does not.
template <class Matches>
size_t PlainValueStart(const char* line, int32_t length, size_t size, Matches matches)
{
    const auto end = static_cast<size_t>(length);
    size_t at = LeadingBlanks(line, end);
    while (at < end && IsPlainSpace(line[at]))
        ++at;
    if (size >= end - at || !matches(line + at) || !IsPlainSpace(line[at + size]))
        return std::u16string_view::npos;
    at += size;
    while (at < end && IsPlainSpace(line[at]))
        ++at;
    return at;
}

// The label's text compared four characters at a time.
bool MatchesWide(const char* text, std::u16string_view label)
{
    size_t i = 0;
    for (uint32_t packed; i + 4 <= label.size(); i += 4) {
        if (!PackAscii4(label.data() + i, packed) || std::memcmp(text + i, &packed, 4) != 0)
            return false;
    }
    for (; i < label.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) != label[i])
            return false;
    }
    return true;
}

// Narrow label bytes compared eight at a time: both are readable past
// their ends.
bool MatchesNarrow(const char* text, const char* label, size_t size)
{
    for (size_t i = 0; i < size; i += 8) {
        const auto* line = reinterpret_cast<const unsigned char*>(text + i);
        const uint64_t differ = LoadLittle<uint64_t>(line) ^ LoadLittle<uint64_t>(reinterpret_cast<const unsigned char*>(label + i));
        const size_t rest = size - i;
        if ((rest >= 8 ? differ : differ << (8 * (8 - rest))) != 0)
            return false;
    }
    return true;
}

} // namespace

inline bool TextFileArchive::FindLabel(const LineLabel& label, std::string_view& value)
{
    TakeLine(label.text);
    // The rest of an overlong line was skipped, so reading stays in step;
    // its value is lost.
    if (lineTooLong_)
        return false;
    // A plain line is compared as its narrow text; any other as read.
    size_t start = 0;
    if (!readPlain_)
        start = ValueStart(line_, lineLength_, label.text);
    else if (label.narrow)
        start = PlainValueStart(text_, lineLength_, label.narrowSize,
                                [&label](const char* at) { return MatchesNarrow(at, label.narrow, label.narrowSize); });
    else
        start = PlainValueStart(text_, lineLength_, label.text.size(),
                                [&label](const char* at) { return MatchesWide(at, label.text); });
    if (start == std::u16string_view::npos) {
        ReportLineFault(u"missing Label", label.text, ReadDamage::MissingLabel);
        pending_ = true;
        return false;
    }
    value = std::string_view(text_ + start, static_cast<size_t>(lineLength_) - start);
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

bool TextFileArchive::ReadIntAt(const LineLabel& label, int32_t& value)
{
    std::string_view text;
    if (!FindLabel(label, text))
        return false;
    int32_t parsed = 0;
    return Settle(label.text, TextScanner(text).Number(parsed), parsed, value);
}

bool TextFileArchive::ReadUIntAt(const LineLabel& label, uint32_t& value)
{
    auto bits = static_cast<int32_t>(value);
    const bool ok = ReadIntAt(label, bits);
    value = static_cast<uint32_t>(bits);
    return ok;
}

bool TextFileArchive::ReadBoolAt(const LineLabel& label, bool& value)
{
    std::string_view text;
    if (!FindLabel(label, text))
        return false;
    const bool isTrue = text.find("TRUE") != std::string_view::npos;
    return Settle(label.text, isTrue || text.find("FALSE") != std::string_view::npos, isTrue, value);
}

bool TextFileArchive::ReadInt(std::u16string_view label, int32_t& value)
{
    return ReadIntAt({label}, value);
}

bool TextFileArchive::ReadUInt(std::u16string_view label, uint32_t& value)
{
    return ReadUIntAt({label}, value);
}

bool TextFileArchive::ReadBool(std::u16string_view label, bool& value)
{
    return ReadBoolAt({label}, value);
}

namespace {

// The int whose bits an exact float or double carries.
template <class T>
using ExactBits = std::conditional_t<sizeof(T) == 8, int64_t, int32_t>;

} // namespace

template <class T>
bool TextFileArchive::ReadFloating(const LineLabel& label, T& value)
{
    std::string_view text;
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
    return Settle(label.text, ok, parsed, value);
}

bool TextFileArchive::ReadFloat(std::u16string_view label, float& value)
{
    return ReadFloating({label}, value);
}

bool TextFileArchive::ReadDouble(std::u16string_view label, double& value)
{
    return ReadFloating({label}, value);
}

template <class T>
bool TextFileArchive::ReadComponents(const LineLabel& label, T& value)
{
    std::string_view text;
    if (!FindLabel(label, text))
        return false;
    FloatComponents<T> components = ComponentsOf(value);
    const bool ok = TextScanner(text).FloatRow(components, ExactFloats());
    value = std::bit_cast<T>(components);
    for (const float component : components)
        AddToChecksum(ChecksumTerm(component));
    if (!ok)
        ReportUnreadable(label.text);
    return true;
}

bool TextFileArchive::ReadVector3(std::u16string_view label, Vector3& value)
{
    return ReadComponents({label}, value);
}

bool TextFileArchive::ReadVector4(std::u16string_view label, Vector4& value)
{
    return ReadComponents({label}, value);
}

template <size_t Rows, size_t Columns>
bool TextFileArchive::ReadMatrix(std::u16string_view label, float (&rows)[Rows][Columns])
{
    std::string_view text;
    if (!FindLabel({label}, text))
        return false;
    // A row has no label of its own: it is simply the next line.
    for (auto& row : rows) {
        std::array<float, Columns> components = std::to_array(row);
        TakeLine(label);
        if (!lineTooLong_ &&
            !TextScanner(NarrowLine()).FloatRow(components, ExactFloats()))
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
    std::string_view text;
    if (!FindLabel({label}, text))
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

bool TextFileArchive::ReadColorAt(const LineLabel& label, Color& value)
{
    std::string_view text;
    if (!FindLabel(label, text))
        return false;
    uint32_t argb = 0;
    if (TextScanner(text).Hex(argb))
        value = Color::FromARGB(argb);
    else
        ReportUnreadable(label.text);
    return true;
}

bool TextFileArchive::ReadColor(std::u16string_view label, Color& value)
{
    return ReadColorAt({label}, value);
}

bool TextFileArchive::ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity)
{
    std::string_view text;
    if (!FindLabel({label}, text))
        return false;
    // The narrow text stands for the line a unit per character: the
    // string's units are taken from the line itself.
    const std::u16string_view line(WideLine(), static_cast<size_t>(lineLength_));
    std::u16string_view wide = line.substr(static_cast<size_t>(text.data() - text_));
    const size_t open = text.find('"');
    if (open == std::string_view::npos) {
        PrintMessage(u"\" not found wrapping data string: %s\nFileName: %s\nLine #: %d\nLine Content: %s", wide,
                     File()->path, lineCounter_, line_);
        if (buffer && capacity > 0)
            buffer[0] = 0;
        NoteDamage(ReadDamage::UnreadableValue);
        return true;
    }
    text.remove_prefix(open + 1);
    const size_t close = text.find('"');
    if (close == std::string_view::npos) {
        // The string runs to the end of the line, its line feed included.
        ReportLineFault(u"string has no closing quote; it runs to the end of the line", label,
                        ReadDamage::LossyText);
    }
    wide = wide.substr(open + 1, close);
    if (!buffer || capacity <= 0 || wide.size() >= static_cast<size_t>(capacity)) {
        ReportError(u"Text FileArchive string too long for its buffer.\n\nFile: %s\nLabel: %s\nLine Number:%d\n"
                    u"Length:%d\nCapacity:%d\n",
                    File()->path, label, lineCounter_, static_cast<int32_t>(wide.size()), capacity);
        NoteDamage(ReadDamage::UnreadableValue);
        return true;
    }
    CopyText(TextBuffer{buffer, capacity}, wide);
    return true;
}

bool TextFileArchive::ReadInline(std::u16string_view label, SingleLineArchivable& value)
{
    // Missing when its line is, as a plain value is: a list of such items
    // then ends at the first that is not there, instead of taking a default
    // (and a report) for every item a damaged count promises.
    const int32_t missingBefore = Damage().Count(ReadDamage::MissingLabel);
    value.Read(label, *this);
    return !HasError() && Damage().Count(ReadDamage::MissingLabel) == missingBefore;
}

bool TextFileArchive::ReadObject(std::u16string_view label, Archivable& value)
{
    std::string_view text;
    if (!FindLabel({label}, text))
        return false;
    value.Read(*this);
    return !HasError();
}

TextFileArchive::LineLabel TextFileArchive::LabelOf(const LayoutField& field)
{
    return {field.label, field.narrowSize > 0 ? field.narrow.data() : nullptr, field.narrowSize};
}

bool TextFileArchive::ReadRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record)
{
    std::string_view text;
    if (!FindLabel({label}, text))
        return false;
    // Field by field as the record's own list reads them: nothing more
    // once the archive has failed.
    auto* base = reinterpret_cast<unsigned char*>(&record);
    for (const LayoutField& field : layout) {
        if (HasError())
            break;
        const LineLabel fieldLabel = LabelOf(field);
        void* member = base + field.offset;
        switch (field.kind) {
        case LayoutKind::Int:
            ReadIntAt(fieldLabel, *static_cast<int32_t*>(member));
            break;
        case LayoutKind::UInt:
            ReadUIntAt(fieldLabel, *static_cast<uint32_t*>(member));
            break;
        case LayoutKind::Float:
            ReadFloating(fieldLabel, *static_cast<float*>(member));
            break;
        case LayoutKind::Bool:
            ReadBoolAt(fieldLabel, *static_cast<bool*>(member));
            break;
        case LayoutKind::Vector3:
            ReadComponents(fieldLabel, *static_cast<Vector3*>(member));
            break;
        case LayoutKind::Vector4:
            ReadComponents(fieldLabel, *static_cast<Vector4*>(member));
            break;
        case LayoutKind::Color:
            ReadColorAt(fieldLabel, *static_cast<Color*>(member));
            break;
        }
    }
    layout.finishRead(record);
    return !HasError();
}

namespace {

// Leading tabs and spaces; a blank line has none.
int32_t IndentationOf(const char* line)
{
    int32_t depth = 0;
    while (line[depth] == '\t' || line[depth] == ' ')
        ++depth;
    return depth;
}

// White space alone (other white space is narrowed to a vertical tab).
bool IsBlankLine(std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && (c < '\t' || c > '\r'))
            return false;
    }
    return true;
}

} // namespace

bool TextFileArchive::SkipObject(std::u16string_view label)
{
    std::string_view text;
    if (!FindLabel({label}, text))
        return true;
    NoteDamage(ReadDamage::SkippedBlock);
    const int32_t depth = IndentationOf(text_);
    // The end of the file reads as an empty line, which ends the block too.
    do
        ReadNextLine();
    while (IndentationOf(text_) > depth);
    pending_ = true;
    return true;
}

bool TextFileArchive::SkipToLabel(std::initializer_list<std::u16string_view> labels)
{
    NoteDamage(ReadDamage::SkippedBlock);
    for (;;) {
        if (!pending_)
            ReadNextLine();
        pending_ = true;
        if (!lineTooLong_) {
            for (const std::u16string_view label : labels) {
                const size_t start =
                    readPlain_ ? PlainValueStart(text_, lineLength_, label.size(),
                                                 [label](const char* at) { return MatchesWide(at, label); })
                               : ValueStart(line_, lineLength_, label);
                if (start != std::u16string_view::npos)
                    return true;
            }
        }
        if (lineLength_ == 0 && AtEndOfFile(File()))
            return false;
        pending_ = false;
    }
}

// Blank lines after the last value hold nothing.
bool TextFileArchive::AtEnd()
{
    if (pending_ && !IsBlankLine(NarrowLine()))
        return false;
    while (!AtEndOfFile(File())) {
        ReadNextLine();
        if ((!readPlain_ && (lineTooLong_ || lineFaults_.heldNul || lineFaults_.replacedBytes)) ||
            !IsBlankLine(NarrowLine()))
            return false;
    }
    return true;
}

// --- Writing ---------------------------------------------------------------

unsigned char* TextFileArchive::LineRoom()
{
    return ReserveBytes(File(), Line::kRoom);
}

inline void TextFileArchive::Emit(Line& line, std::u16string_view label)
{
    if (line.Lost()) { // a write failed before
        MarkError();
        return;
    }
    if (line.TooLong()) {
        ReportError(u"Text FileArchive line too long to write.\n\nFile: %s\nLabel: %s\nLimit:%d\n", File()->path,
                    label, kLineCapacity - 2);
        MarkError();
        return;
    }
    CommitBytes(File(), line.Finish());
}

namespace {

// Each value's text after its label, written into a Line or, where its
// length is known to fit, straight into the buffer (RawText): one form for
// both.
struct RawText {
    char* out;

    void PutLiteral(std::string_view text)
    {
        std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
    void PutHex(uint32_t value) { out = FormatHex(out, value); }
    void PutInt(int64_t value) { out = FormatInteger(out, value); }
    template <class T>
    void PutFixed(T value, int32_t precision)
    {
        out = FormatFixed(out, value, precision);
    }
};

template <class LineType>
void PutIntText(LineType& line, int32_t value)
{
    line.PutLiteral(" ");
    line.PutInt(value);
}

template <class LineType>
void PutBoolText(LineType& line, bool value)
{
    line.PutLiteral(value ? " TRUE" : " FALSE");
}

template <class LineType>
void PutColorText(LineType& line, const Color& value)
{
    line.PutLiteral(" ");
    line.PutHex(value.ToARGB()); // lower-case hexadecimal without leading zeros
}

// " 1.500000", or with exact floats " 1.50 Bits=1069547520".
template <class LineType, class T>
void PutFloatingText(LineType& line, T value, bool exact)
{
    line.PutLiteral(" ");
    if (exact) {
        line.PutFixed(value, 2);
        line.PutLiteral(" Bits=");
        line.PutInt(std::bit_cast<ExactBits<T>>(value));
    } else {
        line.PutFixed(value, 6);
    }
}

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

// The value text of a field of a record of fixed layout.
template <class LineType>
void PutFieldText(LineType& line, LayoutKind kind, const void* member, bool exact)
{
    switch (kind) {
    case LayoutKind::Int:
    case LayoutKind::UInt: // as the signed int of the same bits, which reads back the same
        PutIntText(line, *static_cast<const int32_t*>(member));
        break;
    case LayoutKind::Float:
        PutFloatingText(line, *static_cast<const float*>(member), exact);
        break;
    case LayoutKind::Bool:
        PutBoolText(line, *static_cast<const bool*>(member));
        break;
    case LayoutKind::Vector3:
        PutFloatRow(line, ComponentsOf(*static_cast<const Vector3*>(member)), exact);
        break;
    case LayoutKind::Vector4:
        PutFloatRow(line, ComponentsOf(*static_cast<const Vector4*>(member)), exact);
        break;
    case LayoutKind::Color:
        PutColorText(line, *static_cast<const Color*>(member));
        break;
    }
}

// The most any field's value text takes: a row of four floats, exact,
// each float at most 47 characters.
constexpr int32_t kLongestFieldText = 2 + 4 * 48 + 2 + 7 + 4 * 14 + 2;

} // namespace

void TextFileArchive::WriteIntLine(const LineLabel& label, int32_t value)
{
    Line line(LineRoom(), depth_);
    line.PutLabel(label);
    PutIntText(line, value);
    Emit(line, label.text);
}

void TextFileArchive::WriteInt(std::u16string_view label, const int32_t& value)
{
    WriteIntLine({label}, value);
}

void TextFileArchive::WriteUInt(std::u16string_view label, const uint32_t& value)
{
    // Written as the signed int of the same bits, which reads back the same.
    WriteIntLine({label}, static_cast<int32_t>(value));
}

void TextFileArchive::WriteBool(std::u16string_view label, const bool& value)
{
    Line line(LineRoom(), depth_);
    line.Put(label);
    PutBoolText(line, value);
    Emit(line, label);
}

template <class T>
void TextFileArchive::WriteFloating(std::u16string_view label, T value)
{
    Line line(LineRoom(), depth_);
    line.Put(label);
    PutFloatingText(line, value, ExactFloats());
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

template <class T>
void TextFileArchive::WriteComponents(std::u16string_view label, const T& value)
{
    Line line(LineRoom(), depth_);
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
    Line header(LineRoom(), depth_);
    header.Put(label);
    Emit(header, label);
    for (const auto& row : rows) {
        Line line(LineRoom(), depth_ + 1);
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
    Line line(LineRoom(), depth_);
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
    Line line(LineRoom(), depth_);
    line.Put(label);
    PutColorText(line, value);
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
    Line line(LineRoom(), depth_);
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
    Line line(LineRoom(), depth_);
    line.Put(label);
    Emit(line, label);
    ++depth_;
    value.Write(*this);
    --depth_;
}

void TextFileArchive::WriteRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record)
{
    Line header(LineRoom(), depth_);
    header.Put(label);
    Emit(header, label);
    // The fields one tab deeper, as WriteObject writes them. Where every
    // line surely fits a reader's line buffer, they are built in one piece
    // of the file's write buffer without a check for each.
    const int32_t depth = depth_ + 1;
    const auto* base = reinterpret_cast<const unsigned char*>(&record);
    const int32_t longest = depth + static_cast<int32_t>(LayoutField::kNarrowBytes) + kLongestFieldText;
    if (!layout.narrowLabels || longest > kLineCapacity - 2) {
        ++depth_;
        for (const LayoutField& field : layout) {
            Line line(LineRoom(), depth_);
            line.PutLabel(LabelOf(field));
            PutFieldText(line, field.kind, base + field.offset, ExactFloats());
            Emit(line, field.label);
        }
        --depth_;
        return;
    }
    unsigned char* const room = ReserveBytes(File(), static_cast<size_t>(layout.count) *
                                                         static_cast<size_t>(longest + kTabRun + 2));
    if (!room) { // a write failed before
        MarkError();
        return;
    }
    RawText text{reinterpret_cast<char*>(room)};
    for (const LayoutField& field : layout) {
        for (int32_t i = 0; i < depth; i += kTabRun) // the room holds the few written past them
            std::memcpy(text.out + i, kTabs, kTabRun);
        text.out += depth;
        std::memcpy(text.out, field.narrow.data(), LayoutField::kNarrowBytes); // and the label's padding
        text.out += field.narrowSize;
        PutFieldText(text, field.kind, base + field.offset, ExactFloats());
        text.PutLiteral("\r\n");
    }
    CommitBytes(File(), static_cast<size_t>(text.out - reinterpret_cast<char*>(room)));
}

} // namespace Tarv
