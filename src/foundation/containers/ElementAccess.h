#pragma once
// Indexing and iteration shared by the array containers over their
// contiguous elements. The container supplies Data() and Count(); indices are
// checked in debug builds only.

#include <cassert>
#include <cstdint>

namespace Tarv {

template <class Container, class T>
class ElementAccess {
public:
    T& operator[](int32_t i)
    {
        assert(i >= 0 && i < Self().Count());
        return Self().Data()[i];
    }
    const T& operator[](int32_t i) const
    {
        assert(i >= 0 && i < Self().Count());
        return Self().Data()[i];
    }
    T& Back() { return (*this)[Self().Count() - 1]; }
    const T& Back() const { return (*this)[Self().Count() - 1]; }
    bool IsEmpty() const { return Self().Count() == 0; }

    T* begin() { return Self().Data(); }
    T* end() { return Self().Data() + Self().Count(); }
    const T* begin() const { return Self().Data(); }
    const T* end() const { return Self().Data() + Self().Count(); }

private:
    Container& Self() { return static_cast<Container&>(*this); }
    const Container& Self() const { return static_cast<const Container&>(*this); }
};

} // namespace Tarv
