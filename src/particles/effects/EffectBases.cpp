/*
 * Unhooks effects from their parents, children and holders as they are destroyed, so that the
 * surviving side drops its pointer to them.
 */
#include "particles/effects/EffectBases.h"

namespace Tarv {

EffectChild::~EffectChild()
{
    if (parent)
        parent->RemoveChild(*this);
}

EffectParent::~EffectParent()
{
    while (childCount > 0) {
        EffectChild* child = children[0];
        // RemoveChild leaves the child's own pointer alone, so it is cleared here. The removal
        // also lowers the count and moves the next child to the front, which ends the loop.
        child->parent = nullptr;
        RemoveChild(*child);
    }
}

bool EffectParent::AddChild(EffectChild& child)
{
    if (childCount >= kMaxChildren)
        return false;
    children[childCount++] = &child;
    child.parent = this;
    return true;
}

void EffectParent::RemoveChild(EffectChild& child)
{
    for (int32_t i = 0; i < childCount; ++i) {
        if (children[i] != &child)
            continue;
        for (int32_t j = i + 1; j < childCount; ++j)
            children[j - 1] = children[j];
        children[--childCount] = nullptr;
        return;
    }
}

EffectWithReference::~EffectWithReference()
{
    if (holder) {
        holder->OnEffectDestroyed(this);
        holder = nullptr;
    }
}

} // namespace Tarv
