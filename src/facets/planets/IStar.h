#pragma once
// The star facet.

namespace Tarv {

class IStar {
public:
    virtual ~IStar() = default;
};

} // namespace Tarv
