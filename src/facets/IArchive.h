#pragma once
// The facet through which an entity's run-time state is saved with a game
// and loaded back: each entity class writes its own labelled fields in a
// fixed order and reads them back in the same order.

namespace Tarv {

class Archive;

class IArchive {
public:
    virtual ~IArchive() = default;

    virtual void LoadState(Archive& archive) = 0;
    virtual void SaveState(Archive& archive) = 0;
};

} // namespace Tarv
