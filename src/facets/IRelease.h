#pragma once
// The facet of an entity that lets go of what it holds when the galaxy
// removes it, before it is given back to its pool.

namespace Tarv {

class IRelease {
public:
    virtual ~IRelease() = default;
    virtual void Release() {}
};

} // namespace Tarv
