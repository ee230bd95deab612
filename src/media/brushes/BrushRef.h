#pragma once
// A brush named in a definition. Definitions hold names, not brushes: the
// brush is looked up in the brush system when it is first asked for, and
// again whenever the brush sets have changed since (a set added, reloaded
// or cleared), because brush pointers do not survive such a change. A name
// that no loaded set holds is reported once per change and answers null;
// the name itself is kept and written back as read.
//
// In an archive a reference is its name, at most 100 characters. A
// load-on-demand reference names a brush of a set that screens fill only
// while they are open, and follows that set's stamp.

#include "archive/ArchivedName.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Brush;
class BrushSystem;

class BrushRef : public ArchivedName<100> {
public:
    using ArchivedName::ArchivedName;

    // The brush of the name in the program's brush system; null for an
    // empty name or one no loaded set holds.
    Brush* GetBrush();
    Brush* GetBrush(BrushSystem& system);

    // Reading a name forgets the brush found for the old one.
    void Read(std::u16string_view label, Archive& archive) override;

protected:
    bool loadOnDemand_ = false;

private:
    int32_t cacheStamp_ = -1;
    Brush* brush_ = nullptr;
};

class LoadOnDemandBrushRef final : public BrushRef {
public:
    LoadOnDemandBrushRef() { loadOnDemand_ = true; }
    explicit LoadOnDemandBrushRef(std::u16string_view brushName) : BrushRef(brushName) { loadOnDemand_ = true; }
};

} // namespace Tarv
