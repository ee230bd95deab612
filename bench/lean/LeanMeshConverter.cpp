// The lean reference of `dravix mesh`: the least a converter of the same
// files must do, to measure dravix against. It writes the same bytes as
// dravix for a mesh read cleanly, and stops at anything else.
//
//     lean_mesh src dest [txt]
//
// It reads through one buffer and writes through another, parses numbers
// with std::from_chars, formats floats with the integer fixed-point
// formatter, and keeps the mesh as the engine does (vertices and
// triangles) so that the cached lists can be rebuilt by the same code.

#include "archive/TextValue.h"
#include "foundation/math/Color.h"
#include "media/mesh/Mesh.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using Tarv::Color;
using Tarv::Matrix3;
using Tarv::Mesh;
using Tarv::Vector3;

// Leaves by std::exit, which does not unwind the stack: local objects get no destructor call, so
// bytes still waiting in an Output's buffer are not written. It throws nothing, so it can also be
// called while a destructor runs, as Output's does through Flush.
[[noreturn]] void Fail(const char* why)
{
    std::fprintf(stderr, "lean_mesh: %s\n", why);
    std::exit(1);
}

constexpr size_t kBuffer = size_t{1} << 20;

// Reading: a window on the file that holds at least what is asked for.
class Input {
public:
    // The path is opened before the body can test it; fd_ keeps the negative result of a failed
    // open until the check below ends the program.
    explicit Input(const char* path) : fd_(::open(path, O_RDONLY)), buffer_(new char[kBuffer])
    {
        if (fd_ < 0)
            Fail("cannot open the source");
    }
    ~Input() { ::close(fd_); }

    // At least `size` bytes at Data(), unless the file ends first.
    size_t Have(size_t size)
    {
        // After the end of the file has been seen no further read is tried, so callers must
        // compare the result with what they asked for.
        if (end_ - next_ >= size || atEnd_)
            return end_ - next_;
        // The unread rest moves to the front to make room behind it. With next_ at 1,048,570, end_
        // at 1,048,576 and 68 bytes wanted, the 6 left over go to offset 0 and reading continues
        // at offset 6. Pointers and views taken from Data() earlier no longer hold their text
        // after this.
        std::memmove(buffer_.get(), buffer_.get() + next_, end_ - next_);
        end_ -= next_;
        next_ = 0;
        // One read may bring less than asked for, so it is repeated until `size` bytes are there
        // or read returns 0. `size` must not exceed kBuffer: a full buffer would leave a read of 0
        // bytes, whose result would pass for the end of the file.
        while (end_ < size && !atEnd_) {
            const ssize_t n = ::read(fd_, buffer_.get() + end_, kBuffer - end_);
            if (n < 0)
                Fail("cannot read the source");
            atEnd_ = n == 0;
            end_ += static_cast<size_t>(n);
        }
        return end_ - next_;
    }
    const char* Data() const { return buffer_.get() + next_; }
    // Moves the position and leaves the bytes where they are, so a pointer from Data() stays good
    // until a later Have has to refill.
    void Take(size_t size) { next_ += size; }

    // The next text line, without its CR LF.
    std::string_view Line()
    {
        // The search covers what is buffered already; the file is read again just when no line end
        // is found there.
        const char* eol = static_cast<const char*>(std::memchr(Data(), '\n', end_ - next_));
        if (!eol) {
            Have(end_ - next_ + 4096);
            eol = static_cast<const char*>(std::memchr(Data(), '\n', end_ - next_));
            if (!eol)
                Fail("a line without its end");
        }
        // The view points into the buffer and is not a copy. It lasts until the next refill, so a
        // caller must parse or copy it before asking for another line.
        const std::string_view line(Data(), static_cast<size_t>(eol - Data()));
        // The step counts the CR and the LF, although the CR is cut from the returned view:
        // "Point\r\n" has a line of 6 characters, takes 7 and returns 5.
        Take(line.size() + 1);
        return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    }

private:
    int fd_;
    std::unique_ptr<char[]> buffer_;
    size_t next_ = 0;
    size_t end_ = 0;
    bool atEnd_ = false;
};

// Collects output in one buffer and writes it when the next piece does not fit, or on destruction.
// Writing in place takes two steps: Room gives the position, Commit takes the pointer just past
// the last byte written. No other Room or Put may come between them, since both would start from
// the same position.
class Output {
public:
    explicit Output(const char* path) : fd_(::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666)), buffer_(new char[kBuffer])
    {
        if (fd_ < 0)
            Fail("cannot open the destination");
    }
    ~Output()
    {
        // The tail of the file is written here, so the destination is complete only once the
        // object is destroyed.
        Flush();
        ::close(fd_);
    }
    // Room for `size` bytes (at most a few kilobytes).
    char* Room(size_t size)
    {
        // The space handed out is contiguous, so a formatter can write through the pointer without
        // checking for the buffer's end.
        if (kBuffer - used_ < size)
            Flush();
        return buffer_.get() + used_;
    }
    void Commit(char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
    void Put(const void* data, size_t size)
    {
        char* out = Room(size);
        std::memcpy(out, data, size);
        Commit(out + size);
    }
    // Copies the object's bytes as they lie in memory, so the type decides how many are written.
    // Counts are therefore cast to int32_t first: a 64-bit size_t would put 8 bytes where the
    // readers expect 4.
    template <class T>
    void PutValue(const T& value) // little-endian, as this machine is
    {
        Put(&value, sizeof(T));
    }

private:
    void Flush()
    {
        // A write may accept part of the data; `done` carries on from there until the whole buffer
        // is out.
        for (size_t done = 0; done < used_;) {
            const ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
            if (n <= 0)
                Fail("cannot write the destination");
            done += static_cast<size_t>(n);
        }
        used_ = 0;
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

// The mesh as kept, strings as they are in the file (ASCII here).
struct LeanMaterial {
    // Indexed in step with kMaterialNames, which is also the order of the binary file.
    std::string names[5];
    Color colors[4]; // diffuse, ambient, specular, emissive: file order
    float glossiness = 0.0f;
};
struct LeanPoint {
    std::string name;
    Vector3 position;
    Matrix3 orientation;
};
struct LeanMesh {
    bool hasValidTangents = false;
    // The maximum comes first, then the minimum, as in both encodings.
    Vector3 extents[2];
    std::vector<LeanMaterial> materials;
    std::vector<LeanPoint> points;
    std::vector<Mesh::Triangle> triangles;
    Mesh::Data data; // vertices, bounding radius and the cached lists
};

// The reader and the writer of text both use these tables, so a changed entry changes what is
// accepted as well as what is written. The position in a table is the index into LeanMaterial's
// arrays.
constexpr const char* kMaterialNames[5] = {"DiffuseTextureFileName", "SelfIlluminationTextureFileName",
                                           "NormalTextureFileName", "DisplacementTextureFileName",
                                           "TeamColorTextureFileName"};
constexpr const char* kMaterialColors[4] = {"Diffuse", "Ambient", "Specular", "Emissive"};
// The position here is the index into Mesh::Data::cachedVertexIndices.
constexpr const char* kDirections[6] = {"UP", "DOWN", "LEFT", "RIGHT", "FRONT", "BACK"};

// --- Text to mesh ----------------------------------------------------------

class TextReader {
public:
    // Holds the caller's Input by reference and reads on from its current position, so the Input
    // must outlive the reader.
    explicit TextReader(Input& in) : in_(in) {}

    // The value text after the label.
    std::string_view Value(std::string_view label)
    {
        // Labels are expected in a fixed order: each call takes the next line and does not look
        // further for its label. The depth of the indentation is not compared.
        std::string_view line = in_.Line();
        while (!line.empty() && (line[0] == '\t' || line[0] == ' '))
            line.remove_prefix(1);
        // The label must end at a space or at the line's end, so "Normal" does not accept a line
        // that starts with "NormalTextureFileName".
        if (!line.starts_with(label) || (line.size() > label.size() && line[label.size()] != ' '))
            Fail("a label is not where it should be");
        // The rest still begins with the space after the label, which is why the parsers call Skip
        // first. It is a view into Input's buffer and lasts no longer than the line does.
        line.remove_prefix(label.size());
        return line;
    }
    void Block(std::string_view label) { Value(label); }

    template <class T>
    T Number(std::string_view label)
    {
        return Parse<T>(Value(label));
    }
    // Any value without the upper-case word TRUE counts as false.
    bool Bool(std::string_view label) { return Value(label).find("TRUE") != std::string_view::npos; }
    Color Hex(std::string_view label)
    {
        const std::string_view text = Skip(Value(label));
        uint32_t argb = 0;
        // In base 16 std::from_chars takes bare digits and knows no "0x" prefix; it would read the
        // 0 and stop at the x.
        if (std::from_chars(text.data(), text.data() + text.size(), argb, 16).ec != std::errc())
            Fail("a colour does not parse");
        return Color::FromARGB(argb);
    }
    std::string String(std::string_view label)
    {
        const std::string_view text = Value(label);
        // The first and the last quote mark the ends, so quotes within the string are kept. With a
        // single quote both searches find the same place, which the check below refuses. The
        // result is a copy, since the line's view does not last.
        const size_t open = text.find('"');
        const size_t close = text.rfind('"');
        if (open == std::string_view::npos || close == open)
            Fail("a string without its quotes");
        return std::string(text.substr(open + 1, close - open - 1));
    }
    // For " [ 1.5 0 -2 ]" the bracket is removed, then each turn skips blanks, parses a number and
    // drops the characters it used, 3 for "1.5". What follows the last number is not looked at.
    void Row(std::string_view text, float* values, int32_t count)
    {
        text = Skip(text);
        if (!text.starts_with('['))
            Fail("a row without its bracket");
        text.remove_prefix(1);
        for (int32_t i = 0; i < count; ++i) {
            text = Skip(text);
            const auto result = std::from_chars(text.data(), text.data() + text.size(), values[i]);
            if (result.ec != std::errc())
                Fail("a number does not parse");
            text.remove_prefix(static_cast<size_t>(result.ptr - text.data()));
        }
    }
    Vector3 Vector(std::string_view label)
    {
        float values[3];
        Row(Value(label), values, 3);
        return {values[0], values[1], values[2]};
    }
    // The label stands on a line of its own; the three rows follow as lines without labels, so
    // they come straight from Input and not through Value.
    Matrix3 Matrix(std::string_view label)
    {
        Block(label);
        Matrix3 m;
        for (auto& row : m.m)
            Row(in_.Line(), row, 3);
        return m;
    }

private:
    static std::string_view Skip(std::string_view text)
    {
        while (!text.empty() && (text[0] == ' ' || text[0] == '\t'))
            text.remove_prefix(1);
        return text;
    }
    template <class T>
    static T Parse(std::string_view text)
    {
        // std::from_chars does not skip leading blanks itself. It also refuses a number out of T's
        // range, so 3000000000 for an int32_t ends in Fail.
        text = Skip(text);
        T value{};
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
            Fail("a number does not parse");
        return value;
    }

    Input& in_;
};

void ReadText(Input& in, LeanMesh& mesh)
{
    // The mark must be taken off before the first Line, or it would be counted as part of that
    // line's text.
    if (in.Have(3) < 3 || std::memcmp(in.Data(), "\xEF\xBB\xBF", 3) != 0)
        Fail("a text file starts with its byte-order mark");
    in.Take(3);
    in.Line(); // TXT
    TextReader text(in);
    text.Block("MeshData");
    mesh.hasValidTangents = text.Bool("hasValidTangents");
    mesh.data.boundingRadius = text.Number<float>("BoundingRadius");
    mesh.extents[0] = text.Vector("MaxBoundingExtents");
    mesh.extents[1] = text.Vector("MinBoundingExtents");
    mesh.materials.resize(text.Number<int32_t>("NumMaterials"));
    for (LeanMaterial& material : mesh.materials) {
        text.Block("Material");
        for (int32_t i = 0; i < 5; ++i)
            material.names[i] = text.String(kMaterialNames[i]);
        for (int32_t i = 0; i < 4; ++i)
            material.colors[i] = text.Hex(kMaterialColors[i]);
        material.glossiness = text.Number<float>("Glossiness");
    }
    mesh.points.resize(text.Number<int32_t>("NumPoints"));
    for (LeanPoint& point : mesh.points) {
        text.Block("Point");
        point.name = text.String("DataString");
        point.position = text.Vector("Position");
        point.orientation = text.Matrix("Orientation");
    }
    const int32_t vertexCount = text.Number<int32_t>("NumVertices");
    mesh.data.vertices.Reserve(vertexCount, false);
    for (int32_t i = 0; i < vertexCount; ++i) {
        Mesh::Vertex vertex;
        text.Block("Vertex");
        vertex.position = text.Vector("Position");
        vertex.normal = text.Vector("Normal");
        vertex.tangent = text.Vector("Tangent");
        text.Hex("Color"); // read and dropped
        vertex.u0 = text.Number<float>("U0");
        vertex.v0 = text.Number<float>("V0");
        vertex.u1 = text.Number<float>("U1");
        vertex.v1 = text.Number<float>("V1");
        mesh.data.vertices.PushBack(vertex);
    }
    mesh.triangles.resize(text.Number<int32_t>("NumTriangles"));
    for (Mesh::Triangle& triangle : mesh.triangles) {
        text.Block("Triangle");
        triangle.iVertex0 = text.Number<int32_t>("iVertex0");
        triangle.iVertex1 = text.Number<int32_t>("iVertex1");
        triangle.iVertex2 = text.Number<int32_t>("iVertex2");
        triangle.iMaterial = text.Number<int32_t>("iMaterial");
    }
    // The stored lists come in kDirections' order. Their values are not kept, but every line is
    // still parsed, so a wrong label or number among them stops the conversion.
    for (const char* direction : kDirections) {
        const std::string label = std::string("NumCachedVertexIndicesInDirection:") + direction;
        const int32_t count = text.Number<int32_t>(label);
        for (int32_t i = 0; i < count; ++i)
            text.Number<int32_t>("Index"); // rebuilt on writing
    }
}

// --- Binary to mesh --------------------------------------------------------

class BinaryReader {
public:
    explicit BinaryReader(Input& in) : in_(in) {}

    template <class T>
    T Value()
    {
        T value;
        // Values lie in the file without regard to alignment, so the bytes are copied out and the
        // buffer is not read through a T pointer.
        std::memcpy(&value, Take(sizeof(T)), sizeof(T));
        return value;
    }
    // Callers pass the address of a first member, such as x, and rely on the following floats
    // lying directly behind it.
    void Floats(float* values, size_t count) { std::memcpy(values, Take(4 * count), 4 * count); }
    // The file has a count of 16-bit units, then the units with the low byte first and no
    // terminator: "Ab" is the count 2 and the bytes 41 00 62 00.
    std::string String()
    {
        const auto count = Value<int32_t>();
        if (count < 0 || count > 255)
            Fail("a string of a length no field holds");
        const char* units = Take(2 * static_cast<size_t>(count));
        std::string text(static_cast<size_t>(count), ' ');
        for (int32_t i = 0; i < count; ++i) {
            // The high byte must be zero. Where char is signed, a low byte of 0x80 or more reads
            // as negative, so the second test limits the text to 0 to 127.
            if (units[2 * i + 1] != 0 || units[2 * i] < 0)
                Fail("a string beyond ASCII");
            text[i] = units[2 * i];
        }
        return text;
    }

private:
    const char* Take(size_t size)
    {
        // Have comes before Data because it may move the unread bytes. The returned pointer is
        // good until the next Take, which may refill the buffer, so callers copy from it at once.
        if (in_.Have(size) < size)
            Fail("the file ends inside a value");
        const char* data = in_.Data();
        in_.Take(size);
        return data;
    }

    Input& in_;
};

void ReadBinary(Input& in, LeanMesh& mesh)
{
    if (in.Have(4) < 4 || std::memcmp(in.Data(), "BIN\n", 4) != 0)
        Fail("neither encoding");
    in.Take(4);
    BinaryReader bin(in);
    mesh.hasValidTangents = bin.Value<uint8_t>() != 0;
    mesh.data.boundingRadius = bin.Value<float>();
    bin.Floats(&mesh.extents[0].x, 3);
    bin.Floats(&mesh.extents[1].x, 3);
    mesh.materials.resize(bin.Value<int32_t>());
    for (LeanMaterial& material : mesh.materials) {
        for (std::string& name : material.names)
            name = bin.String();
        // Each colour is four floats here, copied over the members from red on; the text encoding
        // has one packed hexadecimal number instead.
        for (Color& color : material.colors)
            bin.Floats(&color.red, 4);
        material.glossiness = bin.Value<float>();
    }
    mesh.points.resize(bin.Value<int32_t>());
    for (LeanPoint& point : mesh.points) {
        point.name = bin.String();
        bin.Floats(&point.position.x, 3);
        bin.Floats(&point.orientation.m[0][0], 9);
    }
    const auto vertexCount = bin.Value<int32_t>();
    mesh.data.vertices.Reserve(vertexCount, false);
    for (int32_t i = 0; i < vertexCount; ++i) {
        // A vertex is 17 floats, 68 bytes: 0 to 8 are position, normal and tangent, 9 to 12 the
        // colour, 13 to 16 the two pairs of texture coordinates.
        float values[17];
        bin.Floats(values, 17);
        Mesh::Vertex vertex;
        // One copy of 36 bytes fills three vectors, which needs position, normal and tangent to be
        // neighbours in Mesh::Vertex; the next copy needs the same of u0, v0, u1 and v1.
        std::memcpy(&vertex.position, values, 36);
        std::memcpy(&vertex.u0, values + 13, 16); // the colour between is dropped
        mesh.data.vertices.PushBack(vertex);
    }
    mesh.triangles.resize(bin.Value<int32_t>());
    for (Mesh::Triangle& triangle : mesh.triangles)
        triangle = bin.Value<Mesh::Triangle>();
    // The six lists are read past and not kept, as WriteBinary and WriteText both compute them
    // anew.
    for (int32_t d = 0; d < 6; ++d) {
        const auto count = bin.Value<int32_t>();
        for (int32_t i = 0; i < count; ++i)
            bin.Value<int32_t>();
    }
}

// --- Mesh to binary --------------------------------------------------------

void PutString(Output& out, const std::string& text)
{
    // The count is in characters, while the bytes that follow are twice as many; this mirrors
    // BinaryReader::String. An empty string writes just its count of 0.
    out.PutValue(static_cast<int32_t>(text.size()));
    char* room = out.Room(2 * text.size());
    for (const char c : text) {
        *room++ = c;
        *room++ = 0;
    }
    out.Commit(room);
}

// The mesh is not const because the cached lists are computed into it on the way.
void WriteBinary(Output& out, LeanMesh& mesh)
{
    out.Put("BIN\n", 4);
    out.PutValue(static_cast<uint8_t>(mesh.hasValidTangents));
    out.PutValue(mesh.data.boundingRadius);
    // The whole array goes out in one piece, maximum before minimum, as ReadBinary takes it in.
    out.PutValue(mesh.extents);
    out.PutValue(static_cast<int32_t>(mesh.materials.size()));
    for (const LeanMaterial& material : mesh.materials) {
        for (const std::string& name : material.names)
            PutString(out, name);
        out.PutValue(material.colors);
        out.PutValue(material.glossiness);
    }
    out.PutValue(static_cast<int32_t>(mesh.points.size()));
    for (const LeanPoint& point : mesh.points) {
        PutString(out, point.name);
        out.PutValue(point.position);
        out.PutValue(point.orientation);
    }
    out.PutValue(mesh.data.vertices.Count());
    for (const Mesh::Vertex& vertex : mesh.data.vertices) {
        // The same 68 bytes that ReadBinary splits: 36 of vectors, 16 of colour, 16 of texture
        // coordinates, hence the offsets 36 and 52.
        char* room = out.Room(68);
        std::memcpy(room, &vertex.position, 36);
        std::memset(room + 36, 0, 16); // the colour
        std::memcpy(room + 52, &vertex.u0, 16);
        out.Commit(room + 68);
    }
    out.PutValue(static_cast<int32_t>(mesh.triangles.size()));
    for (const Mesh::Triangle& triangle : mesh.triangles)
        out.PutValue(triangle);
    // This has to come after the vertices are complete and before the loop below, because the
    // readers leave these lists unfilled.
    mesh.data.ComputeCachedVertexIndices();
    for (const Mesh::VertexIndexVector& list : mesh.data.cachedVertexIndices) {
        out.PutValue(list.Count());
        out.Put(list.Data(), 4 * static_cast<size_t>(list.Count()));
    }
}

// --- Mesh to text ----------------------------------------------------------

class TextWriter {
public:
    explicit TextWriter(Output& out) : out_(out) {}

    // One line: `depth` tabs, the label, what `value` puts after it.
    template <class Put>
    void Line(int32_t depth, std::string_view label, Put put)
    {
        // The line is built in place and Commit takes just the part used: depth 1, "NumPoints" and
        // the value 3 come to 1 + 9 + 2 + 2 = 14 bytes. `put` gets the position after the label
        // and must return the position after its last byte, since the line end goes there.
        char* p = out_.Room(1024);
        std::memset(p, '\t', static_cast<size_t>(depth));
        p += depth;
        std::memcpy(p, label.data(), label.size());
        p += label.size();
        p = put(p);
        std::memcpy(p, "\r\n", 2);
        out_.Commit(p + 2);
    }
    void Block(int32_t depth, std::string_view label)
    {
        // The value's writer adds nothing, so the line ends right after the label. This is why the
        // separating space is written by the value functions and not by Line.
        Line(depth, label, [](char* p) { return p; });
    }
    void Int(int32_t depth, std::string_view label, int32_t value)
    {
        Line(depth, label, [value](char* p) {
            *p++ = ' ';
            return Tarv::FormatInteger(p, value);
        });
    }
    void Float(int32_t depth, std::string_view label, float value)
    {
        Line(depth, label, [value](char* p) {
            *p++ = ' ';
            return Tarv::FormatFixed(p, value, 6);
        });
    }
    void Hex(int32_t depth, std::string_view label, const Color& color)
    {
        Line(depth, label, [&color](char* p) {
            *p++ = ' ';
            return Tarv::FormatHex(p, color.ToARGB());
        });
    }
    void String(int32_t depth, std::string_view label, const std::string& text)
    {
        Line(depth, label, [&text](char* p) {
            *p++ = ' ';
            *p++ = '"';
            std::memcpy(p, text.data(), text.size());
            p += text.size();
            *p++ = '"';
            return p;
        });
    }
    // Writes its own leading space, so it can follow a label or, for a matrix row, stand after the
    // tabs alone. TextReader::Row skips both kinds of blank.
    static char* Row(char* p, const float* values)
    {
        std::memcpy(p, " [", 2);
        p += 2;
        for (int32_t i = 0; i < 3; ++i) {
            *p++ = ' ';
            p = Tarv::FormatFixed(p, values[i], 6);
        }
        std::memcpy(p, " ]", 2);
        return p + 2;
    }
    void Vector(int32_t depth, std::string_view label, const Vector3& v)
    {
        Line(depth, label, [&v](char* p) { return Row(p, &v.x); });
    }

private:
    Output& out_;
};

void WriteText(Output& out, LeanMesh& mesh)
{
    // The 8 bytes are the 3 of the byte-order mark, "TXT" and CR LF; ReadText checks the first 3
    // and passes over the rest as a line.
    out.Put("\xEF\xBB\xBFTXT\r\n", 8);
    TextWriter text(out);
    text.Block(0, "MeshData");
    text.Line(1, "hasValidTangents", [&mesh](char* p) {
        // The words carry the space that separates them from the label.
        const std::string_view word = mesh.hasValidTangents ? " TRUE" : " FALSE";
        std::memcpy(p, word.data(), word.size());
        return p + word.size();
    });
    text.Float(1, "BoundingRadius", mesh.data.boundingRadius);
    text.Vector(1, "MaxBoundingExtents", mesh.extents[0]);
    text.Vector(1, "MinBoundingExtents", mesh.extents[1]);
    text.Int(1, "NumMaterials", static_cast<int32_t>(mesh.materials.size()));
    for (const LeanMaterial& material : mesh.materials) {
        text.Block(1, "Material");
        for (int32_t i = 0; i < 5; ++i)
            text.String(2, kMaterialNames[i], material.names[i]);
        for (int32_t i = 0; i < 4; ++i)
            text.Hex(2, kMaterialColors[i], material.colors[i]);
        text.Float(2, "Glossiness", material.glossiness);
    }
    text.Int(1, "NumPoints", static_cast<int32_t>(mesh.points.size()));
    for (const LeanPoint& point : mesh.points) {
        text.Block(1, "Point");
        text.String(2, "DataString", point.name);
        text.Vector(2, "Position", point.position);
        text.Block(2, "Orientation");
        // The rows have no label, so an empty one is passed and each line is three tabs followed
        // by the row.
        for (const auto& row : point.orientation.m)
            text.Line(3, "", [&row](char* p) { return TextWriter::Row(p, row); });
    }
    text.Int(1, "NumVertices", mesh.data.vertices.Count());
    // Both readers drop the vertex colour, so each vertex gets this same default one.
    const Color none{};
    for (const Mesh::Vertex& vertex : mesh.data.vertices) {
        text.Block(1, "Vertex");
        text.Vector(2, "Position", vertex.position);
        text.Vector(2, "Normal", vertex.normal);
        text.Vector(2, "Tangent", vertex.tangent);
        text.Hex(2, "Color", none);
        text.Float(2, "U0", vertex.u0);
        text.Float(2, "V0", vertex.v0);
        text.Float(2, "U1", vertex.u1);
        text.Float(2, "V1", vertex.v1);
    }
    text.Int(1, "NumTriangles", static_cast<int32_t>(mesh.triangles.size()));
    for (const Mesh::Triangle& triangle : mesh.triangles) {
        text.Block(1, "Triangle");
        text.Int(2, "iVertex0", triangle.iVertex0);
        text.Int(2, "iVertex1", triangle.iVertex1);
        text.Int(2, "iVertex2", triangle.iVertex2);
        text.Int(2, "iMaterial", triangle.iMaterial);
    }
    // Computed before the loop because each list's count is written ahead of its indices.
    mesh.data.ComputeCachedVertexIndices();
    for (int32_t d = 0; d < 6; ++d) {
        const Mesh::VertexIndexVector& list = mesh.data.cachedVertexIndices[d];
        // The joined label is a temporary string; it lives until the call returns, which is long
        // enough for the view that Int receives.
        text.Int(1, std::string("NumCachedVertexIndicesInDirection:") + kDirections[d], list.Count());
        for (const int32_t index : list)
            text.Int(1, "Index", index);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The first argument must be the word "mesh", so the source is argv[2] and the destination
    // argv[3]. Wrong usage returns 2, while a failed conversion ends with 1.
    if (argc < 4 || std::strcmp(argv[1], "mesh") != 0) {
        std::fprintf(stderr, "usage: lean_mesh mesh src dest [txt]\n");
        return 2;
    }
    LeanMesh mesh;
    {
        // The block closes the source before the destination is opened, which empties an existing
        // file. The mesh is complete in memory by then, so a source that fails to read leaves the
        // destination untouched, and both paths may name the same file.
        Input in(argv[2]);
        // Have and Data look at the mark without consuming it, since ReadBinary checks and takes
        // it itself. A file of fewer than 4 bytes goes to ReadText, which refuses it.
        const bool binary = in.Have(4) >= 4 && std::memcmp(in.Data(), "BIN\n", 4) == 0;
        if (binary)
            ReadBinary(in, mesh);
        else
            ReadText(in, mesh);
    }
    Output out(argv[3]);
    // The encoding of the output does not depend on that of the input; a fourth argument other
    // than "txt" gives binary, as does none.
    if (argc > 4 && std::strcmp(argv[4], "txt") == 0)
        WriteText(out, mesh);
    else
        WriteBinary(out, mesh);
    // The last bytes are written after this, when `out` is destroyed. If that write fails, Fail
    // ends the program with 1 in place of this 0.
    return 0;
}
