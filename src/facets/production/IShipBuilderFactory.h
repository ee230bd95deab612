#pragma once
// A place that builds the ships an orbit body's ship builder queues: a
// planet's ship-factory module (for its planet's owner only) or a star
// base that builds frigates (for its owner's orders at its orbit body). The
// builder collects its factories anew at every step and tells each which
// request it works on; a factory only compares that request with others,
// so the record never dangles when the request is erased.

namespace Tarv {

class IShipBuilderFactory {
public:
    virtual ~IShipBuilderFactory() = default;

    // Multiplies a ship's build time at this factory.
    virtual float GetBuildTimeMultiplier() const = 0;
    // True when only the orbit body's owner may build here.
    virtual bool RequiresOrbitBodyOwnership() const = 0;

    // The request under way here; null for none.
    const void* GetBuildingRequest() const { return buildingRequest_; }
    bool IsBuilding(const void* request) const { return request && buildingRequest_ == request; }
    // Records the request; the build effects run while there is one.
    void BuildRequest(const void* request)
    {
        if (request == buildingRequest_)
            return;
        buildingRequest_ = request;
        OnBuildingChanged(request != nullptr);
    }
    void ForgetRequest() { BuildRequest(nullptr); }

protected:
    // The factory's build effects start or stop; nothing by default.
    virtual void OnBuildingChanged(bool /*building*/) {}

private:
    const void* buildingRequest_ = nullptr;
};

} // namespace Tarv
