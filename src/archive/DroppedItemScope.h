#pragma once
// An item read only to stay in step with the archive (a surplus item past a
// fixed array's room) is read into a scratch element that is then dropped.
// Whatever a layer above registers against the item while it is read, such
// as a reference slot to fill at the end of the read, must not outlive it:
// the layer implements the callback and the scope tells it where such a read
// begins and ends.

namespace Tarv {

class DroppedItemCallback {
public:
    virtual ~DroppedItemCallback() = default;
    // Scopes nest: every begin is matched by an end.
    virtual void BeginDroppedItem() = 0;
    virtual void EndDroppedItem() = 0;
};

// One for the process; null takes it away.
void SetDroppedItemCallback(DroppedItemCallback* callback);

class DroppedItemScope {
public:
    DroppedItemScope();
    ~DroppedItemScope();
    DroppedItemScope(const DroppedItemScope&) = delete;
    DroppedItemScope& operator=(const DroppedItemScope&) = delete;

private:
    DroppedItemCallback* callback_;
};

} // namespace Tarv
