/*
 * A worker thread and the main thread share three lists under one lock. files_ owns the records
 * that Add creates; changed_ and hot_ only point into it, so a record leaves all three together.
 * Run compares write times through CheckFile and queues what changed, and Drain later runs the
 * callbacks on the thread that calls it.
 */
#include "files/WatchedFiles.h"

#include "files/DataFileSystem.h"
#include "files/OpenedFile.h"
#include "files/Settings.h"
#include "foundation/ErrorReport.h"

#include <chrono>

namespace Tarv {

namespace {

constexpr std::chrono::milliseconds kPassPause{1};

} // namespace

WatchedFiles::~WatchedFiles()
{
    // The worker is joined before the lock is taken. Run needs the lock to finish its pass, so
    // joining while holding it could wait for ever.
    Stop();
    std::lock_guard guard(lock_);
    DeleteFiles();
}

bool WatchedFiles::IsOn()
{
    return GetSettings().GetBool(kSettingIsWatchedFilesOn);
}

void WatchedFiles::Start()
{
    if (!IsOn() || thread_.joinable())
        return;
    // Cleared before the thread exists; after an earlier Stop the flag is still set and Run would
    // return at once.
    stop_ = false;
    thread_ = std::thread(&WatchedFiles::Run, this);
}

void WatchedFiles::Add(std::u16string_view path, std::unique_ptr<WatchedFileChangedCallback> callback)
{
    if (!IsOn())
        return;
    // A cut path would watch another file, or none, without a word.
    if (path.size() >= static_cast<size_t>(WatchedFileInfo::kPathCapacity)) {
        ReportError(u"The watched file path is too long (%d characters, at most %d): %s\n",
                    static_cast<int32_t>(path.size()), WatchedFileInfo::kPathCapacity - 1, path);
        return;
    }
    auto* info = new WatchedFileInfo;
    info->path = path;
    // Read before the lock is taken, as the worker cannot see the record yet. A missing file gives
    // 0, so its later appearance counts as a change.
    info->lastWriteTime = GetLastWriteTime(info->path.View());
    info->callback = std::move(callback);
    std::lock_guard guard(lock_);
    files_.PushBack(info);
}

void WatchedFiles::Run()
{
    while (!stop_) {
        {
            std::lock_guard guard(lock_);
            // A file that changes while hot joins the list being walked.
            for (int32_t i = 0; i < hot_.Count(); ++i)
                CheckFile(*hot_[i]);
            if (!files_.IsEmpty()) {
                // One file of the rotation per pass: with 3 files the index runs 0, 1, 2, 0. With
                // 1000 files, one that has not changed yet is looked at once in 1000 passes, so
                // its first change can take a second or more to be seen.
                passCount_ %= files_.Count();
                CheckFile(*files_[passCount_]);
                passCount_ = (passCount_ + 1) % files_.Count();
            }
        }
        std::this_thread::sleep_for(kPassPause);
    }
}

void WatchedFiles::CheckFile(WatchedFileInfo& info)
{
    const int64_t time = GetLastWriteTime(info.path.View());
    // Any difference counts, not just a later time, so restoring an older copy or deleting the
    // file queues it too.
    if (time == info.lastWriteTime)
        return;
    info.lastWriteTime = time;
    changed_.PushBack(&info);
    if (!hot_.Contains(&info))
        hot_.PushBack(&info);
}

void WatchedFiles::Drain(CheckCallback* check)
{
    if (!IsOn())
        return;
    std::lock_guard guard(lock_);
    // Before the reloads, which may look files up again.
    if (!changed_.IsEmpty())
        GetDataFileSystem().ForgetKeptAnswers();
    // A reload that clears the list deletes the records queued here.
    const int32_t generation = clearCount_;
    // The lock is held to the end of Drain, so the worker can queue nothing between this loop and
    // the final Clear.
    for (int32_t i = 0; i < changed_.Count() && clearCount_ == generation; ++i) {
        WatchedFileInfo& info = *changed_[i];
        if (check)
            check->OnWatchedFileChanged(info);
        if (info.callback)
            info.callback->OnFileChanged(info);
    }
    changed_.Clear();
}

void WatchedFiles::Clear()
{
    if (!IsOn())
        return;
    std::lock_guard guard(lock_);
    DeleteFiles();
}

void WatchedFiles::DeleteFiles()
{
    for (WatchedFileInfo* info : files_)
        delete info;
    files_.Clear();
    changed_.Clear();
    hot_.Clear();
    passCount_ = 0;
    ++clearCount_;
}

void WatchedFiles::Stop()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

bool WatchedFiles::Dump(std::u16string_view path)
{
    if (!IsOn())
        return false;
    std::lock_guard guard(lock_);
    OpenedFile* file = OpenFile(path, FileAccess::Write, FileMode::Text);
    if (!file)
        return false;
    FilePrintf(file, u"%d Files...\n", files_.Count());
    FilePrintf(file, u"\n");
    FilePrintf(file, u"\n");
    for (const WatchedFileInfo* info : files_)
        FilePrintf(file, u"%s\n", info->path);
    return CloseFile(file);
}

int32_t WatchedFiles::FileCount() const
{
    std::lock_guard guard(lock_);
    return files_.Count();
}

FixedString<256> WatchedFiles::PathAt(int32_t index) const
{
    std::lock_guard guard(lock_);
    // Returns a copy made under the lock, because the record may be deleted as soon as the lock is
    // released.
    return index >= 0 && index < files_.Count() ? files_[index]->path : FixedString<256>();
}

WatchedFilesHolder& GetWatchedFiles()
{
    static WatchedFilesHolder holder;
    return holder;
}

} // namespace Tarv
