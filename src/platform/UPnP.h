#pragma once
// Port forwarding through the router. This build has no port-mapping
// service: the object holds no state, does nothing and is always idle.

namespace Tarv::Platform {

class UPnP {
public:
    bool IsIdle() const { return true; }
};

} // namespace Tarv::Platform
