#pragma once
// The user-interface facet: what selection and the camera keep of an
// entity (whether it is selected or highlighted, when it was selected and
// last ordered, in real seconds) and ask of it (how close the camera may
// come, whether it can be selected or targeted, its interface brush).
//
// The highlight fades over three real seconds from an order and, while
// selected, from the selection; the stronger fade shows.

#include <cstdint>

namespace Tarv {

class Brush;
class IUserInterfaceDef;

class IUserInterface {
public:
    static constexpr float kHighlightFadeSeconds = 3.0f;

    // The definition may be null (the entity keeps no zoom multiple).
    explicit IUserInterface(const IUserInterfaceDef* definition) : definition_(definition) {}
    virtual ~IUserInterface() = default;

    // Per class: the entity's radius times GetZoomMultiple.
    virtual float GetMinZoomDistance() const { return 0.0f; }
    // Per class: true until the entity is dead.
    virtual bool CanBeSelected() const { return true; }
    virtual bool CanBeTargeted() const { return true; }
    // Null unless the class has one.
    virtual Brush* GetInterfaceBrush() { return nullptr; }

    // An order was given to the entity now.
    void MarkOrderIssued() { lastOrderTime = NowSeconds(); }
    void MarkSelected(bool isSelected);
    // 0 to 1: the larger of the order fade and, while selected, the
    // selection fade.
    float GetHighlightIntensity() const;

    // The definition's "minZoomDistanceMult"; 1 without a definition.
    float GetZoomMultiple() const;

    // Real time in seconds since the program started, to the millisecond.
    static float NowSeconds();

    bool firstFlag = false;
    bool secondFlag = false;
    float selectionTime = 0.0f;
    float lastOrderTime = 0.0f;
    bool selected = false;
    bool highlighted = false;

private:
    const IUserInterfaceDef* definition_;
};

} // namespace Tarv
