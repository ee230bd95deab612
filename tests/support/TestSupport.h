#pragma once
// Helpers shared by the tests: capturing reports, scratch folders, files,
// and running the dravix binary.

#include "foundation/ErrorReport.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

// Collects every report made while it lives instead of printing it.
class ReportCapture final : public ErrorReportCallback {
public:
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    void OnErrorReport(std::u16string_view message) override;
    const std::vector<std::u16string>& Messages() const { return messages_; }
    // All reports in UTF-8, one after another.
    std::string Text() const;
    bool Contains(std::string_view part) const;
    void Clear() { messages_.clear(); }

private:
    ErrorReportCallback* previous_;
    std::vector<std::u16string> messages_;
};

// A fresh folder under the working directory, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
    std::u16string WideFile(std::string_view name) const;

private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
// Puts the source file in place of the file at path in one step, its write
// time a second past the later of the two, so a watcher sees exactly one
// change whatever the resolution of the file system's clock.
void MoveIntoPlaceLater(const std::string& source, const std::string& path);
bool PathExists(const std::string& path);
// `text` with its first `from` replaced by `to`; when `from` is missing, a
// note saying so, which no expected text matches.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to);
std::u16string Wide(std::string_view utf8);
// A text archive file of the lines: the byte-order mark, "TXT", then each
// line ended with CR LF.
std::string TextArchiveFile(const std::vector<std::string>& lines);
std::string Narrow(std::u16string_view text);

// The data file system finds files under `root` alone while this lives.
class OnlyDataRoot {
public:
    explicit OnlyDataRoot(const std::string& root);
    // The roots, searched in this order: a root of additions first, the
    // one it adds to after it.
    explicit OnlyDataRoot(const std::vector<std::string>& roots);
    ~OnlyDataRoot();
    OnlyDataRoot(const OnlyDataRoot&) = delete;
    OnlyDataRoot& operator=(const OnlyDataRoot&) = delete;

private:
    std::vector<std::u16string> roots_;
    std::vector<std::u16string> saved_;
};

struct ProcessResult {
    int exitCode = -1; // -1 when a signal ended it
    int signal = 0;    // the signal that ended it, if one did
    std::string out;
    std::string err;
};
// The last line of a text whose lines each end in a line feed, without it.
std::string LastLine(const std::string& text);

// Runs the dravix binary with the arguments, in `workingDirectory` when
// one is given. `inChild`, when given, runs in the child just before dravix
// starts, its output already captured: to set limits, descriptors or the
// environment.
ProcessResult RunDravix(const std::vector<std::string>& arguments, const std::string& workingDirectory = {},
                        const std::function<void()>& inChild = {});

} // namespace Tarv::TestKit
