#pragma once
// The pattern of the small per-user files that the program both reads and
// rewrites (settings, key bindings, camera constants, achievements): the
// file starts with an int "Version", then the owner's body. A file that is
// missing, cannot be opened, or holds a version the owner refuses is first
// rewritten from the values held in memory (the defaults, at start-up) and
// then read, so the body is always read from the file as it then stands.
//
// A file written by a newer program (a version above the owner's) is never
// overwritten: that would throw away a user's data. It is reported and left
// as it is, and the values in memory stay.
//
// Subclasses supply the body and may change the version rule.

#include "archive/Archive.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class FileArchive;

class VersionedFileArchive {
public:
    VersionedFileArchive(const VersionedFileArchive&) = delete;
    VersionedFileArchive& operator=(const VersionedFileArchive&) = delete;

    // Brings the file up to date and reads its body. False when nothing
    // could be read (the file could not be written or opened, or it is of a
    // newer version).
    bool Load();
    // Writes the file anew from the values in memory; false when the file
    // could not be written (it is then left as it was).
    bool WriteDefaults();

    const FixedString<260>& Path() const { return path_; }
    void SetPath(std::u16string_view path) { path_ = path; }
    int32_t Version() const { return version_; }

protected:
    VersionedFileArchive(std::u16string_view path, bool binary, int32_t version)
        : path_(path), binary_(binary), version_(version)
    {
    }
    ~VersionedFileArchive() = default;

    // Whether a file of the stored version (-1 when it has none) must be
    // rewritten before it is read. By default any other version is.
    virtual bool ShouldRewrite(int32_t storedVersion) { return storedVersion != version_; }
    virtual void ReadBody(Archive& archive, int32_t storedVersion) = 0;
    virtual void WriteBody(Archive& archive) = 0;

private:
    // Opens the file and reads its version; null when it cannot be opened.
    FileArchive* OpenAndReadVersion(int32_t& storedVersion);

    FixedString<260> path_;
    bool binary_;
    int32_t version_;
};

} // namespace Tarv
