/*
 * Helpers the tests share: they capture error reports, make scratch folders and test files, run
 * the dravix binary, and swap the data roots. RunDravix starts the child with its output sent to
 * two files in a scratch folder, waits for it, and reads the files back into the result.
 * ReportCapture and OnlyDataRoot change process-wide state on construction and put it back on
 * destruction, so nested ones must end in reverse order.
 */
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
#include <fcntl.h>
#include <spawn.h>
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
    // Not passed on to previous_, so an outer capture misses what arrives while an inner one
    // lives.
    messages_.emplace_back(message);
}

std::string ReportCapture::Text() const
{
    std::string text;
    // Joined with no separator, so Contains can match across two messages: "ab" then "cd" contains
    // "bc".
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
    // The process id keeps parallel test processes apart, the counter the folders within one. A
    // folder left by an earlier process with the same id is cleared first.
    static std::atomic<int> counter{0};
    path_ = "scratch-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // The overload with an error code reports a failed removal without throwing, since an
    // exception leaving a destructor ends the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::u16string ScratchFolder::WideFile(std::string_view name) const
{
    return FromUtf8(File(name));
}

std::string ReadFileBytes(const std::string& path)
{
    // A file that can't be opened reads as an empty string, the same as an empty file.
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
    // The new time is a second past the later of the two: replaced at 10:00:05 and source at
    // 10:00:03 give 10:00:06. It is set before the rename, so path never shows the new content
    // under an old time. Both files must exist.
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
    // Replaces the first match alone. Without a match the result is a marker naming the text, so a
    // test can't go on with unchanged input unnoticed.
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
    // Drops one final newline at most: "a\nb\n" gives "b", but "a\n\n" gives an empty line.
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
std::string OptionsWithoutLeakCheck()
{
    // Options already set are kept and ours comes last, where it overrides an earlier
    // detect_leaks.
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options ? options : "") + (options && *options ? ":" : "") + "detect_leaks=0";
}

void SkipLeakCheckAtExit()
{
    ::setenv("ASAN_OPTIONS", OptionsWithoutLeakCheck().c_str(), 1);
}

// The environment of `environ` with `name` set to `value`, as execve takes it.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value)
{
    // Comparing with the "=" included keeps variables that merely begin with the name.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        if (std::string_view(*variable).substr(0, name.size() + 1) != name + "=")
            variables.emplace_back(*variable);
    variables.push_back(name + "=" + value);
    return variables;
}

// The pointers lead into the strings' own buffers, so texts must outlive them unchanged. The
// closing null ends the list for exec.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts dravix with nothing to run in the child first: spawned, which
// shares the test process's memory until dravix starts instead of copying
// its page tables (a sanitizer process's are large), as a fork would.
pid_t SpawnDravix(std::vector<std::string>& argv, const std::string& workingDirectory, const std::string& outPath,
                  const std::string& errPath)
{
    std::vector<std::string> environment = EnvironmentWith("ASAN_OPTIONS", OptionsWithoutLeakCheck());
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    // File actions run in the order added, so the output paths are opened after the directory
    // change and must be absolute.
    if (!workingDirectory.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    std::vector<char*> argPointers = Pointers(argv);
    std::vector<char*> environmentPointers = Pointers(environment);
    // posix_spawn returns an error number; turning it into -1 lets the caller test it like a
    // failed fork.
    if (::posix_spawn(&child, argv[0].c_str(), &actions, nullptr, argPointers.data(), environmentPointers.data()) != 0)
        child = -1;
    ::posix_spawn_file_actions_destroy(&actions);
    return child;
}

} // namespace

ProcessResult RunDravix(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                        const std::function<void()>& inChild)
{
    ScratchFolder capture;
    const std::string outPath = std::filesystem::absolute(capture.File("stdout")).string();
    const std::string errPath = std::filesystem::absolute(capture.File("stderr")).string();
    ProcessResult result;
    std::vector<std::string> argv = {DRAVIX_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Fork is needed only when inChild has to run in the child before the exec.
    const pid_t child = inChild ? ::fork() : SpawnDravix(argv, workingDirectory, outPath, errPath);
    if (inChild && child == 0) {
        // _exit skips the exit handlers and stream buffers copied from the test process. Code 127
        // also stands for a failed exec.
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0)
            ::_exit(127);
        if (!std::freopen(outPath.c_str(), "wb", stdout) || !std::freopen(errPath.c_str(), "wb", stderr))
            ::_exit(127);
        inChild();
        // After inChild, so options it sets are extended and not lost; the test process's own
        // environment stays as it was.
        SkipLeakCheckAtExit();
        ::execv(argv[0].c_str(), Pointers(argv).data());
        ::_exit(127);
    }
    if (child < 0)
        return result;
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit with code 3 gives exitCode 3 and signal 0; a child killed by signal 11 gives -1 and
    // 11.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

std::string TextArchiveFile(const std::vector<std::string>& lines)
{
    // One entry "a" gives the UTF-8 byte order mark, then "TXT\r\na\r\n".
    std::string text = "\xEF\xBB\xBFTXT\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

OnlyDataRoot::OnlyDataRoot(const std::string& root) : OnlyDataRoot(std::vector<std::string>{root}) {}

OnlyDataRoot::OnlyDataRoot(const std::vector<std::string>& roots)
{
    // The roots are copied before any is removed, so the list isn't changed while it is walked.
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
    // Our roots go first, since one may also be among the saved. Those return in their former
    // order.
    DataFileSystem& files = GetDataFileSystem();
    for (const std::u16string& root : roots_)
        files.RemoveBaseRoot(root);
    for (const std::u16string& saved : saved_)
        files.AddBaseRoot(saved);
}

} // namespace Tarv::TestKit
