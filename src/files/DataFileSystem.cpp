/*
 * Turns a folder name and a file name into a path by trying each mod root, then each base root,
 * until a file turns up. FindFile checks the names first, then answers from keptAnswers_ if the
 * folder times recorded by the last Search still match, and otherwise searches anew. Every change
 * of a root list bumps rootsStamp_, which makes the next look-up that uses kept answers drop them
 * all. The checksum functions walk the same lists but add up folder sizes.
 */
#include "files/DataFileSystem.h"

#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"
#include "platform/FileSystem.h"
#include "platform/MemoryFiles.h"

#include <algorithm>
#include <utility>

namespace Tarv {

namespace {

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// The marker callers use for files at the top of the data layout.
bool IsTopFolder(std::u16string_view folderName)
{
    return folderName.empty() || folderName == u"." || folderName == u".\\" || folderName == u"./";
}

// A relative path whose components never climb out of its folder.
bool StaysInside(std::u16string_view path)
{
    if (path.empty() || IsSeparator(path.front()))
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        // Whole components are compared, so "a..b/c" passes while "a/../c" is refused.
        if (path.substr(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

PathString JoinPath(std::u16string_view folder, std::u16string_view name)
{
    PathString joined(folder);
    // The separator goes only between two non-empty parts; an empty folder gives the bare name,
    // not a path that starts at the file system's root.
    if (!folder.empty() && !name.empty() && !IsSeparator(folder.back()))
        joined.Append(u"/");
    joined.Append(name);
    return joined;
}

PathString Candidate(std::u16string_view root, std::u16string_view folderName, std::u16string_view fileName)
{
    const PathString folder = IsTopFolder(folderName) ? PathString(root) : JoinPath(root, folderName);
    return JoinPath(folder.View(), fileName);
}

// Where a file of the candidate's name would appear.
std::u16string_view FolderOf(std::u16string_view path)
{
    const size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string_view::npos ? std::u16string_view(u".") : path.substr(0, slash);
}

int64_t FolderWriteTime(const std::string& nativePath)
{
    const Platform::FileStatus status = Platform::StatPath(nativePath);
    // A missing folder reads as 0, so creating it later changes the value and outdates the answers
    // that looked there.
    return status.exists ? status.lastWriteTime : 0;
}

// Two seconds, in file-time units: more than the coarsest clock a file
// system stamps writes with here, so a folder older than that at a search
// shows any later change by a new time.
constexpr int64_t kSettleTime = 20000000;

// The folder's time is taken before the file is looked for, so a file made
// in between is found or changes the time.
bool Found(const PathString& candidate, PathString& resultPath, std::vector<SearchedDataFolder>* folders,
           bool& settled)
{
    if (folders) {
        SearchedDataFolder& folder = folders->emplace_back();
        folder.nativePath = Platform::NativePath(FolderOf(candidate.View()));
        folder.lastWriteTime = FolderWriteTime(folder.nativePath);
        // One folder changed too recently unsettles the whole answer, as settled is carried from
        // candidate to candidate. A missing folder has time 0 and so counts as old.
        settled = settled && folder.lastWriteTime < Platform::FileTimeNow() - kSettleTime;
    }
    // Set before the test, which is how a failed search leaves the last candidate behind.
    resultPath = candidate;
    return FileExists(candidate.View());
}

// Room for a folder name, the NUL between and a file name.
using AnswerKey = FixedString<2 * PathString::kCapacity + 1>;

} // namespace

bool IsPlainName(std::u16string_view name)
{
    // Stricter than StaysInside: ".." is refused anywhere in the name, even in "a..b".
    return !name.empty() && std::none_of(name.begin(), name.end(), IsSeparator) && !Contains(name, u"..");
}

bool DataFileSystem::FindFile(std::u16string_view folderName, PathString& resultPath, std::u16string_view fileName,
                              bool report) const
{
    if (!(IsTopFolder(folderName) || IsPlainName(folderName)) || !StaysInside(fileName)) {
        resultPath.Clear();
        ReportError(u"Refused data file '%s' (SubPath = %s): data names must stay inside the data folders.\n",
                    fileName, folderName);
        return false;
    }
    bool found = false;
    // The key has to fit whole, since one cut short could stand for another file's answer. Names
    // too long for it are searched each time and not kept.
    if (Platform::ActiveMemoryFiles() || folderName.size() + 1 + fileName.size() >= AnswerKey::kCapacity) {
        found = Search(folderName, resultPath, fileName, nullptr);
    } else {
        // A root change only bumps the stamp; the outdated answers are dropped here, at the next
        // look-up.
        if (keptAnswersStamp_ != rootsStamp_)
            ForgetKeptAnswers();
        AnswerKey key(folderName);
        // The length is given because a view made from the literal alone would stop at its NUL and
        // be empty. Without the NUL, "ab" + "c" and "a" + "bc" would share a key.
        key.Append(std::u16string_view(u"\0", 1));
        key.Append(fileName);
        auto kept = keptAnswers_.find(key.View());
        if (kept == keptAnswers_.end())
            kept = keptAnswers_.emplace(std::u16string(key.View()), KeptAnswer()).first;
        KeptAnswer& answer = kept->second;
        // A newly made entry has settled false, so it fails this test and gets its first search
        // here.
        if (!StillHolds(answer))
            answer.found = Search(folderName, answer.path, fileName, &answer);
        found = answer.found;
        resultPath = answer.path;
    }
    if (!found && report)
        ReportError(u"Failed to find data file '%s'. (SubPath = %s)\n", fileName, folderName);
    return found;
}

bool DataFileSystem::Search(std::u16string_view folderName, PathString& resultPath, std::u16string_view fileName,
                            KeptAnswer* answer) const
{
    std::vector<SearchedDataFolder>* folders = answer ? &answer->folders : nullptr;
    bool settled = true;
    if (folders)
        folders->clear();
    resultPath.Clear();
    bool found = false;
    // Asking for the mods folder creates it on disk when missing, so that is done only when a mod
    // is enabled.
    const PathString modsFolder = modRoots_.IsEmpty() ? PathString() : ModsFolder();
    for (const PathString& mod : modRoots_) {
        // After the first hit the short circuit keeps later candidates from being tried, so
        // resultPath stays on the hit and folders ends with the hit's own folder.
        found = found || Found(Candidate(JoinPath(modsFolder.View(), mod.View()).View(), folderName, fileName),
                               resultPath, folders, settled);
    }
    for (const PathString& root : baseRoots_)
        found = found || Found(Candidate(root.View(), folderName, fileName), resultPath, folders, settled);
    if (answer)
        answer->settled = settled;
    return found;
}

bool DataFileSystem::StillHolds(const KeptAnswer& answer)
{
    if (!answer.settled)
        return false;
    // The roots are not compared here: FindFile has to check the stamp first, or an answer from an
    // old root list could pass.
    for (const SearchedDataFolder& folder : answer.folders) {
        if (FolderWriteTime(folder.nativePath) != folder.lastWriteTime)
            return false;
    }
    return true;
}

void DataFileSystem::ForgetKeptAnswers() const
{
    keptAnswers_.clear();
    keptAnswersStamp_ = rootsStamp_;
}

void DataFileSystem::AddBaseRoot(std::u16string_view root)
{
    const PathString entry(root);
    if (!baseRoots_.Contains(entry))
        baseRoots_.PushBack(entry);
    ++rootsStamp_;
}

void DataFileSystem::RemoveBaseRoot(std::u16string_view root)
{
    baseRoots_.Remove(PathString(root));
    ++rootsStamp_;
}

bool DataFileSystem::AddModRoot(std::u16string_view name)
{
    if (!IsPlainName(name)) {
        ReportError(u"Refused mod '%s': a mod is named by its folder name alone.\n", name);
        return false;
    }
    modRoots_.PushBack(PathString(name));
    modsChanged = true;
    ++rootsStamp_;
    return true;
}

void DataFileSystem::RemoveModRoot(std::u16string_view name)
{
    modRoots_.Remove(PathString(name));
    modsChanged = true;
    ++rootsStamp_;
}

bool DataFileSystem::IsModRoot(std::u16string_view name) const
{
    return modRoots_.Contains(PathString(name));
}

void DataFileSystem::SwapPaths(int32_t a, int32_t b)
{
    const int32_t count = modRoots_.Count();
    // An index outside the list changes nothing, the stamp included.
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    std::swap(modRoots_[a], modRoots_[b]);
    ++rootsStamp_;
}

PathString DataFileSystem::ModsFolder() const
{
    return GetFolderPath(kFolderMods);
}

int32_t DataFileSystem::ComputeModsChecksum() const
{
    const PathString modsFolder = ModsFolder();
    uint32_t sum = 0;
    uint32_t weight = 1;
    for (const PathString& mod : modRoots_) {
        const PathString folder = JoinPath(modsFolder.View(), mod.View());
        const auto value = static_cast<uint32_t>(FolderSizeSum(JoinPath(folder.View(), u"GameInfo").View())) +
                           static_cast<uint32_t>(FolderSizeSum(JoinPath(folder.View(), u"Mesh").View()));
        // Mods of value 10 and 20 give 1*10 + 2*20 = 50, and in the other order 1*20 + 2*10 = 40.
        // The sum is unsigned because signed overflow would be undefined.
        sum += weight * value;
        ++weight;
    }
    return static_cast<int32_t>(sum);
}

int32_t DataFileSystem::SumOverBaseRoots(std::u16string_view folderName) const
{
    uint32_t sum = 0;
    for (const PathString& root : baseRoots_)
        sum += static_cast<uint32_t>(FolderSizeSum(JoinPath(root.View(), folderName).View()));
    return static_cast<int32_t>(sum);
}

} // namespace Tarv
