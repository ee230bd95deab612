#pragma once
// Data files edited while the game runs take effect without a restart.
// WatchedFiles keeps the watched files, each with its last write time and
// the callback that reloads it. One worker thread polls the write times:
// each pass looks at every file that has changed before ("hot") and at one
// further file in turn, queues the files whose time changed, then sleeps a
// millisecond. The main thread drains the queue once per frame and runs
// each file's callback, holding the lock, so the worker waits while a
// reload runs.
//
// Everything is active only while the setting "IsWatchedFilesOn" is on:
// each operation tests it first and does nothing when it is off. The
// setting is read on the calling thread (the main thread) only; the worker
// reads nothing but the lists, under the lock, and its stop flag, which is
// atomic. Stopping always joins a worker that runs, whatever the setting
// says by then.
//
// The lock is recursive: a reload may register a further file (a particle
// definition loaded again) while the drain holds it.

#include "foundation/containers/DynamicVector.h"
#include "foundation/text/FixedString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace Tarv {

class WatchedFileChangedCallback;

class WatchedFiles {
public:
    struct WatchedFileInfo {
        static constexpr int32_t kPathCapacity = 256;

        FixedString<kPathCapacity> path;
        // The file system's write time; 0 while the file does not exist.
        int64_t lastWriteTime = 0;
        std::unique_ptr<WatchedFileChangedCallback> callback;
    };

    // Told of each changed file before the file's own callback runs.
    class CheckCallback {
    public:
        virtual void OnWatchedFileChanged(const WatchedFileInfo& info) = 0;

    protected:
        ~CheckCallback() = default;
    };

    WatchedFiles() = default;
    WatchedFiles(const WatchedFiles&) = delete;
    WatchedFiles& operator=(const WatchedFiles&) = delete;
    // Stops the worker and deletes what is still watched.
    ~WatchedFiles();

    // Whether the setting "IsWatchedFilesOn" is on.
    static bool IsOn();

    // Starts the worker (once).
    void Start();
    // Watches the file from its write time now. A path of more than 255
    // characters is refused with a report (the callback is deleted).
    void Add(std::u16string_view path, std::unique_ptr<WatchedFileChangedCallback> callback);
    // The main thread's share of each frame: when files changed, the
    // data-file system's kept answers are forgotten first, then every queued
    // file's callbacks run, in the order the changes were seen.
    void Drain(CheckCallback* check);
    // Deletes every watched file and its callback; the worker goes on
    // polling nothing.
    void Clear();
    // Ends the worker and waits for it.
    void Stop();
    // Writes "<n> Files..." and the watched paths to a text file; false
    // when it could not be written.
    bool Dump(std::u16string_view path);

    // Held by registration while it adds files, so the worker never sees a
    // half-built list.
    std::recursive_mutex& Lock() { return lock_; }

    bool IsRunning() const { return thread_.joinable(); }
    int32_t FileCount() const;
    // The path of a watched file, for inspection; empty outside the list.
    FixedString<256> PathAt(int32_t index) const;

private:
    void Run();
    void CheckFile(WatchedFileInfo& info);
    void DeleteFiles();

    DynamicVector<WatchedFileInfo*, 1> files_;
    // Changed since the last drain; a file can be queued more than once.
    DynamicVector<WatchedFileInfo*, 1> changed_;
    // Changed at least once since the list was cleared: looked at on every
    // pass.
    DynamicVector<WatchedFileInfo*, 1> hot_;
    // The next file of the rotation, kept below the file count.
    int32_t passCount_ = 0;
    // Raised by each Clear, so a drain notices its records were deleted.
    int32_t clearCount_ = 0;
    std::thread thread_;
    mutable std::recursive_mutex lock_;
    std::atomic<bool> stop_{false};
};

// The game's watched files: registered once a registration has run.
struct WatchedFilesHolder {
    bool registered = false;
    WatchedFiles files;

    // Stops the worker; a new registration is needed afterwards.
    void Stop()
    {
        files.Stop();
        registered = false;
    }
};

// The program's watched files.
WatchedFilesHolder& GetWatchedFiles();

// What a watched file runs when it changed: reloads its data in place and
// says so in the chat.
class WatchedFileChangedCallback {
public:
    virtual ~WatchedFileChangedCallback() = default;
    virtual void OnFileChanged(const WatchedFiles::WatchedFileInfo& info) = 0;
};

} // namespace Tarv
