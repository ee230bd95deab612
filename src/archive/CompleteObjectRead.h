#pragma once
// Reading a nested block and learning whether all of it was there. The
// archive answers only whether the block's label was found; objects that
// can tell a whole read from a partial one offer `bool ReadFields(Archive&)`
// (their Read calls it), and this helper carries that answer back out of
// the archive's ReadObject. Loaders that must not pass on damaged data (the
// converter) use it to refuse a file that was cut short.

#include "archive/Archive.h"

#include <concepts>
#include <string_view>

namespace Tarv {

template <class T>
concept FieldReader = requires(T& object, Archive& archive) {
    { object.ReadFields(archive) } -> std::same_as<bool>;
    object.Write(archive);
};

template <FieldReader T>
bool ReadCompleteObject(Archive& archive, std::u16string_view label, T& object)
{
    struct Reader final : Archivable {
        explicit Reader(T& target) : target(target) {}
        void Read(Archive& a) override { complete = target.ReadFields(a); }
        void Write(Archive& a) override { target.Write(a); }
        T& target;
        bool complete = false;
    };
    Reader reader(object);
    return archive.ReadObject(label, reader) && reader.complete;
}

} // namespace Tarv
