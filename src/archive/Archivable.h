#pragma once
// A persistent object describes itself once, as labelled values in a fixed
// order; the same pair of operations serves every encoding.

#include <string_view>

namespace Tarv {

class Archive;

class Archivable {
public:
    virtual void Read(Archive& archive) = 0;
    virtual void Write(Archive& archive) = 0;

protected:
    ~Archivable() = default;
};

// An object that reads and writes itself but is no Archivable, as the
// nested block of its owner's record.
template <class Object>
class ArchivableBlock final : public Archivable {
public:
    explicit ArchivableBlock(Object& object) : object_(object) {}
    void Read(Archive& archive) override { object_.Read(archive); }
    void Write(Archive& archive) override { object_.Write(archive); }

private:
    Object& object_;
};

// One value that the object formats itself, under a label its owner gives
// (a reference by name, a setting's value).
class SingleLineArchivable {
public:
    virtual void Read(std::u16string_view label, Archive& archive) = 0;
    virtual void Write(std::u16string_view label, Archive& archive) = 0;

protected:
    ~SingleLineArchivable() = default;
};

} // namespace Tarv
