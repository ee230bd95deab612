// Writing and reading a large archive (a mesh-like object of 400 000
// labelled parts: some 110 MB of text, 44 MB of binary) in both encodings,
// beside the plain read of the same file into memory. Each archive
// benchmark reports its own MB/s and, measured in the same run, the plain
// read's: "cold" into a newly allocated block (what loading a file into
// memory costs; pages are mapped as they are filled), "warm" into a block
// already in use (the copy alone). "share" is the archive's speed over the
// cold read's, "share_warm" over the warm read's (0.1 is a tenth). Writes
// also give the plain write of the same bytes, which bounds any writer,
// and "share_write" over it. Labels are string views made at compile time,
// as the engine's hot records pass them.

#include "archive/FileArchiveSystem.h"
#include "foundation/text/FixedString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using namespace std::string_view_literals;

constexpr int32_t kPartCount = 400000;

struct BenchPart final : Archivable {
    FixedString<64> name;
    int32_t id = 0;
    bool visible = false;
    float weight = 0.0f;
    Vector3 position;
    Vector3 normal;
    Vector4 texture;
    Color tint;
    IntRect bounds;

    void Read(Archive& archive) override
    {
        archive.ReadString(u"name"sv, name.text, FixedString<64>::kCapacity);
        archive.ReadInt(u"id"sv, id);
        archive.ReadBool(u"visible"sv, visible);
        archive.ReadFloat(u"weight"sv, weight);
        archive.ReadVector3(u"position"sv, position);
        archive.ReadVector3(u"normal"sv, normal);
        archive.ReadVector4(u"texture"sv, texture);
        archive.ReadColor(u"tint"sv, tint);
        archive.ReadRect(u"bounds"sv, bounds);
    }
    void Write(Archive& archive) override
    {
        archive.WriteString(u"name"sv, name.c_str(), FixedString<64>::kCapacity);
        archive.WriteInt(u"id"sv, id);
        archive.WriteBool(u"visible"sv, visible);
        archive.WriteFloat(u"weight"sv, weight);
        archive.WriteVector3(u"position"sv, position);
        archive.WriteVector3(u"normal"sv, normal);
        archive.WriteVector4(u"texture"sv, texture);
        archive.WriteColor(u"tint"sv, tint);
        archive.WriteRect(u"bounds"sv, bounds);
    }
};

struct BenchMesh final : Archivable {
    std::vector<BenchPart> parts;
    Matrix4 transform;

    void Read(Archive& archive) override
    {
        archive.ReadMatrix4(u"transform"sv, transform);
        int32_t count = 0;
        archive.ReadInt(u"partCount"sv, count);
        parts.resize(static_cast<size_t>(std::clamp(count, 0, kPartCount)));
        for (BenchPart& part : parts)
            archive.ReadObject(u"part"sv, part);
    }
    void Write(Archive& archive) override
    {
        archive.WriteMatrix4(u"transform"sv, transform);
        archive.WriteInt(u"partCount"sv, static_cast<int32_t>(parts.size()));
        for (BenchPart& part : parts)
            archive.WriteObject(u"part"sv, part);
    }

    static BenchMesh Filled()
    {
        BenchMesh mesh;
        mesh.parts.resize(kPartCount);
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
        };
        for (int32_t i = 0; i < kPartCount; ++i) {
            BenchPart& part = mesh.parts[static_cast<size_t>(i)];
            part.name = i % 2 ? u"HullPlate" : u"EngineNozzleLeft";
            part.id = i * 7;
            part.visible = i % 3 != 0;
            part.weight = next() * 100.0f;
            part.position = Vector3{next() * 2000.0f - 1000.0f, next() * 2000.0f - 1000.0f, next() * 500.0f};
            part.normal = Vector3{next() - 0.5f, next() - 0.5f, next()};
            part.texture = Vector4{next(), next(), next(), next()};
            part.tint = Color::FromARGB(0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
            part.bounds = IntRect{i % 640, i % 480, i % 640 + 32, i % 480 + 16};
        }
        for (int r = 0; r < 4; ++r)
            mesh.transform.m[r][r] = 1.0f;
        return mesh;
    }
};

std::u16string BenchPath(bool binary)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / (binary ? "dravix-bench.bin" : "dravix-bench.txt");
    const std::string text = path.string();
    return std::u16string(text.begin(), text.end());
}

std::string NarrowPath(const std::u16string& path)
{
    return std::string(path.begin(), path.end());
}

bool WriteMesh(BenchMesh& mesh, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForWrite(BenchPath(binary), false, binary);
    if (!archive)
        return false;
    archive->WriteObject(u"Mesh", mesh);
    return system.Close(archive);
}

bool ReadMesh(BenchMesh& mesh, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForRead(BenchPath(binary), false);
    if (!archive)
        return false;
    archive->ReadObject(u"Mesh", mesh);
    return system.Close(archive);
}

const BenchMesh& SourceMesh()
{
    static const BenchMesh mesh = BenchMesh::Filled();
    return mesh;
}

uint64_t FileSize(bool binary)
{
    return std::filesystem::file_size(NarrowPath(BenchPath(binary)));
}

// The file's bytes read into `bytes`, without any parsing.
bool ReadInto(bool binary, char* bytes, uint64_t size)
{
    std::FILE* file = std::fopen(NarrowPath(BenchPath(binary)).c_str(), "rb");
    if (!file)
        return false;
    const size_t got = std::fread(bytes, 1, size, file);
    std::fclose(file);
    benchmark::DoNotOptimize(bytes);
    return got == size;
}

bool ReadIntoNewBlock(bool binary, uint64_t size)
{
    const std::unique_ptr<char[]> bytes(new char[size]);
    return ReadInto(binary, bytes.get(), size);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// MB/s of the plain read, the best of a few passes, cold or warm.
double PlainReadSpeed(bool binary, bool warm)
{
    const uint64_t size = FileSize(binary);
    const std::unique_ptr<char[]> block(new char[size]);
    if (warm)
        std::memset(block.get(), 0, size);
    double best = 0.0;
    for (int pass = 0; pass < 5; ++pass) {
        const Clock::time_point start = Clock::now();
        if (warm)
            ReadInto(binary, block.get(), size);
        else
            ReadIntoNewBlock(binary, size);
        best = std::max(best, static_cast<double>(size) / 1e6 / Seconds(Clock::now() - start));
    }
    return best;
}

// MB/s of writing the same bytes as a new file that then replaces the
// archive's (as the archive writer does), the best of a few passes: the
// most any writer of this file can do.
double PlainWriteSpeed(bool binary)
{
    const uint64_t size = FileSize(binary);
    const std::unique_ptr<char[]> block(new char[size]);
    ReadInto(binary, block.get(), size);
    const std::string path = NarrowPath(BenchPath(binary));
    const std::string temporary = path + ".plain";
    double best = 0.0;
    for (int pass = 0; pass < 5; ++pass) {
        const Clock::time_point start = Clock::now();
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        if (!file)
            return 0.0;
        std::fwrite(block.get(), 1, size, file);
        std::fclose(file);
        std::rename(temporary.c_str(), path.c_str());
        best = std::max(best, static_cast<double>(size) / 1e6 / Seconds(Clock::now() - start));
    }
    return best;
}

void Report(benchmark::State& state, bool binary, Clock::duration elapsed, int64_t passes, bool writing)
{
    const double bytes = static_cast<double>(FileSize(binary)) * static_cast<double>(passes);
    const double speed = bytes / 1e6 / Seconds(elapsed);
    const double cold = PlainReadSpeed(binary, false);
    const double warm = PlainReadSpeed(binary, true);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["MB/s"] = speed;
    state.counters["cold_read_MB/s"] = cold;
    state.counters["warm_read_MB/s"] = warm;
    state.counters["share"] = speed / cold;
    state.counters["share_warm"] = speed / warm;
    if (writing) {
        const double plain = PlainWriteSpeed(binary);
        state.counters["plain_write_MB/s"] = plain;
        state.counters["share_write"] = speed / plain;
    }
    state.counters["file_MB"] = static_cast<double>(FileSize(binary)) / 1e6;
}

// Times each pass of `work` (false: the archive failed) and reports.
template <class Work>
void TimePasses(benchmark::State& state, bool binary, bool writing, Work work)
{
    Clock::duration elapsed{};
    int64_t passes = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!work())
            state.SkipWithError("the archive could not be written or read");
        elapsed += Clock::now() - start;
        ++passes;
    }
    Report(state, binary, elapsed, passes, writing);
}

void ArchiveWrite(benchmark::State& state, bool binary)
{
    BenchMesh mesh = SourceMesh();
    TimePasses(state, binary, true, [&] { return WriteMesh(mesh, binary); });
}

void ArchiveRead(benchmark::State& state, bool binary)
{
    BenchMesh source = SourceMesh();
    if (!WriteMesh(source, binary)) {
        state.SkipWithError("the archive could not be written");
        return;
    }
    // Read into one object, so the timing holds the archive's work and not
    // the allocation of the parts.
    BenchMesh mesh;
    mesh.parts.resize(kPartCount);
    TimePasses(state, binary, false, [&] { return ReadMesh(mesh, binary); });
}

void PlainRead(benchmark::State& state, bool binary)
{
    BenchMesh source = SourceMesh();
    WriteMesh(source, binary);
    const uint64_t size = FileSize(binary);
    for (auto _ : state)
        ReadIntoNewBlock(binary, size);
    state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}

BENCHMARK_CAPTURE(PlainRead, Text, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ArchiveWrite, Text, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ArchiveRead, Text, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(PlainRead, Binary, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ArchiveWrite, Binary, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ArchiveRead, Binary, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Tarv
