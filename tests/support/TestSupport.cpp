#include "support/TestSupport.h"

#include "files/DataFileSystem.h"
#include "foundation/text/Utf.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace Tarv::TestKit {

ReportCapture::ReportCapture() : previous_(SetErrorReportCallback(this)) {}

ReportCapture::~ReportCapture()
{
    SetErrorReportCallback(previous_);
}

void ReportCapture::OnErrorReport(std::u16string_view message)
{
    messages_.emplace_back(message);
}

std::string ReportCapture::Text() const
{
    std::string text;
    for (const std::u16string& message : messages_)
        text += ToUtf8(message);
    return text;
}

bool ReportCapture::Contains(std::string_view part) const
{
    return Text().find(part) != std::string::npos;
}

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> counter{0};
    path_ = "scratch-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::u16string ScratchFolder::WideFile(std::string_view name) const
{
    return FromUtf8(File(name));
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MoveIntoPlaceLater(const std::string& source, const std::string& path)
{
    const auto replaced = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(source, std::max(replaced, std::filesystem::last_write_time(source)) +
                                                 std::chrono::seconds(1));
    std::filesystem::rename(source, path);
}

bool PathExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::string Replaced(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return "(no such text: " + from + ")";
    return text.substr(0, at) + to + text.substr(at + from.size());
}

std::u16string Wide(std::string_view utf8)
{
    return FromUtf8(utf8);
}

std::string Narrow(std::u16string_view text)
{
    return ToUtf8(text);
}

std::string LastLine(const std::string& text)
{
    std::string_view rest(text);
    if (!rest.empty() && rest.back() == '\n')
        rest.remove_suffix(1);
    const size_t newline = rest.rfind('\n');
    return std::string(newline == std::string_view::npos ? rest : rest.substr(newline + 1));
}

namespace {

// The converter's roads are leak-checked in process, by the fuzz targets that
// run its entry and by the test binaries' own exit; the leak check at the end
// of each of the hundreds of converter processes the tests start doubled
// their processor time.
void SkipLeakCheckAtExit()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string combined = std::string(options ? options : "") + (options && *options ? ":" : "") +
                                 "detect_leaks=0";
    ::setenv("ASAN_OPTIONS", combined.c_str(), 1);
}

} // namespace

ProcessResult RunDravix(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                        const std::function<void()>& inChild)
{
    ScratchFolder capture;
    const std::string outPath = std::filesystem::absolute(capture.File("stdout")).string();
    const std::string errPath = std::filesystem::absolute(capture.File("stderr")).string();
    ProcessResult result;
    const pid_t child = ::fork();
    if (child == 0) {
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0)
            ::_exit(127);
        if (!std::freopen(outPath.c_str(), "wb", stdout) || !std::freopen(errPath.c_str(), "wb", stderr))
            ::_exit(127);
        if (inChild)
            inChild();
        SkipLeakCheckAtExit();
        std::vector<char*> argv;
        std::string program = DRAVIX_BINARY;
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

std::string TextArchiveFile(const std::vector<std::string>& lines)
{
    std::string text = "\xEF\xBB\xBFTXT\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

OnlyDataRoot::OnlyDataRoot(const std::string& root) : OnlyDataRoot(std::vector<std::string>{root}) {}

OnlyDataRoot::OnlyDataRoot(const std::vector<std::string>& roots)
{
    DataFileSystem& files = GetDataFileSystem();
    for (const PathString& saved : files.BaseRoots())
        saved_.emplace_back(saved.View());
    for (const std::u16string& saved : saved_)
        files.RemoveBaseRoot(saved);
    for (const std::string& root : roots) {
        roots_.push_back(Wide(root));
        files.AddBaseRoot(roots_.back());
    }
}

OnlyDataRoot::~OnlyDataRoot()
{
    DataFileSystem& files = GetDataFileSystem();
    for (const std::u16string& root : roots_)
        files.RemoveBaseRoot(root);
    for (const std::u16string& saved : saved_)
        files.AddBaseRoot(saved);
}

} // namespace Tarv::TestKit
