#pragma once
// The human-readable encoding: after the header line "TXT", one labelled
// value per line, nested blocks one tab deeper than their label line:
//
//     count 5
//     Parent
//     \tChild 1
//     name "text"
//     position [ 1.000000 2.000000 3.000000 ]
//
// Reading looks each label up on the current line. A line whose label does
// not match is reported and kept pending, so that optional fields a file
// leaves out cost nothing: the next read examines the same line again.
// Indentation is written but never checked. Floats carry six decimals, or
// with exact floats two decimals followed by their bit pattern.
//
// Reading goes on past what it cannot use, each reported once and counted
// in the damage record: a value that does not parse (kept as it was), a
// line longer than the line buffer (skipped whole, so the lines stay in
// step), a string without its closing quote (it runs to the end of the
// line, line feed included), a NUL (the line's text ends there), bytes that
// are not UTF-8 (each read as U+FFFD), a last line without its line end.
//
// A value the encoding cannot carry (a string holding a double quote or a
// line break, a line longer than a reader's line buffer) is reported and
// marks the archive failed rather than being written so that it breaks the
// file.

#include "archive/FileArchive.h"
#include "archive/TextScanner.h"
#include "archive/TextValue.h"
#include "files/OpenedFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Tarv {

struct LayoutField;

class TextFileArchive final : public FileArchive {
public:
    // The longest line, tabs, line feed and terminator included.
    static constexpr int32_t kLineCapacity = 1024;

    TextFileArchive(OpenedFile* file, bool exactFloats);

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
    // The same as ReadObject of the record, without a call for each field,
    // each label compared as the bytes of the line.
    bool ReadRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record) override;
    // Takes the label line and passes over the lines indented deeper than
    // it. A missing label is reported as by any read and skips nothing.
    bool SkipObject(std::u16string_view label) override;
    // Passes over lines, at any depth, until one holding one of the labels,
    // which is kept for the next read; at the end of the file, false.
    bool SkipToLabel(std::initializer_list<std::u16string_view> labels) override;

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
    void WriteRecord(std::u16string_view label, const RecordLayout& layout, Archivable& record) override;

    bool IsBinary() const override { return false; }
    bool AtEnd() override;
    // The number of label lookups so far: the "Line Number" of the reports.
    int32_t LineCounter() const { return lineCounter_; }
    int32_t Depth() const { return depth_; }

private:
    class Line;
    // A label as lines are matched against it and written with it: its text
    // and, for a record of fixed layout, its bytes made narrow already
    // (null otherwise), zero-padded so that eight bytes can be read at a
    // time.
    struct LineLabel {
        std::u16string_view text;
        const char* narrow = nullptr;
        size_t narrowSize = 0;
    };
    static LineLabel LabelOf(const LayoutField& field);

    // The value text after the label on the current line, narrow (see
    // text_), or false (the label is reported missing and the line kept
    // pending).
    bool FindLabel(const LineLabel& label, std::string_view& value);
    void ReadNextLine();
    // A line that is not plain, decoded from UTF-8.
    void ReadDecodedLine();
    // The current line as read, terminated.
    const char16_t* WideLine();
    std::string_view NarrowLine() const { return {text_, static_cast<size_t>(lineLength_)}; }
    void TakeLine(std::u16string_view label);
    // What was lost in reading the line, told when it is first used.
    void ReportLineFaults(std::u16string_view label);
    void ReportLineFault(std::u16string_view fault, std::u16string_view label, ReadDamage::Kind kind);
    // Keeps the value read, or reports it unreadable and keeps the old one;
    // either way the checksum counts the value as it then stands.
    template <class T>
    bool Settle(std::u16string_view label, bool ok, const T& parsed, T& value);
    // Each value kind's reading, under a label of either form.
    bool ReadIntAt(const LineLabel& label, int32_t& value);
    bool ReadUIntAt(const LineLabel& label, uint32_t& value);
    bool ReadBoolAt(const LineLabel& label, bool& value);
    bool ReadColorAt(const LineLabel& label, Color& value);
    template <class T>
    bool ReadFloating(const LineLabel& label, T& value);
    template <class T>
    bool ReadComponents(const LineLabel& label, T& value);
    template <size_t Rows, size_t Columns>
    bool ReadMatrix(std::u16string_view label, float (&rows)[Rows][Columns]);
    template <size_t N>
    bool ReadInts(std::u16string_view label, std::array<int32_t, N>& values, bool& whole);
    template <class T>
    bool ReadIntPair(std::u16string_view label, T& value);
    void ReportUnreadable(std::u16string_view label);

    // Room in the file's write buffer for one line.
    unsigned char* LineRoom();
    void Emit(Line& line, std::u16string_view label);
    void WriteIntLine(const LineLabel& label, int32_t value);
    template <class T>
    void WriteFloating(std::u16string_view label, T value);
    template <class T>
    void WriteComponents(std::u16string_view label, const T& value);
    template <size_t Rows, size_t Columns>
    void WriteMatrix(std::u16string_view label, const float (&rows)[Rows][Columns]);
    template <size_t N>
    void WriteInts(std::u16string_view label, const int32_t (&values)[N]);

    int32_t depth_ = 0;
    int32_t lineCounter_ = 0;
    int32_t lineLength_ = 0;
    bool pending_ = false;
    bool lineTooLong_ = false;
    bool lineFresh_ = false; // read and not yet taken: its faults are still to be told
    TextLineFacts lineFaults_; // of a line that was not plain
    // The current line a character per code unit, lineLength_ of them, the
    // last its line end (or white space standing for it), and readable
    // TextScanner::kReadPast characters further: ASCII as it is, other
    // white space as a vertical tab, anything else as 0x7f. Labels and
    // values are found and scanned in it. A plain line (printable ASCII,
    // as most are) is read in place in the file's read buffer; any other
    // is narrowed into narrow_.
    const char* text_ = narrow_;
    bool readPlain_ = false;
    char narrow_[kLineCapacity + TextScanner::kReadPast] = {};
    // The line as read; for a plain line only once a string or a report
    // needs it (wide_).
    bool wide_ = false;
    char16_t line_[kLineCapacity] = {};
};

} // namespace Tarv
