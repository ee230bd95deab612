#pragma once
// The names whose chat lines are dropped, compared without regard to
// case, saved after every change to "ignore.txt" in the per-user data
// folder as a text archive: "nameCount", then each name under "name". The
// list starts empty each run.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

class IgnoreList {
public:
    static constexpr size_t kNameCapacity = 255;

    // The name's place, or -1.
    int32_t Find(std::u16string_view name) const;
    void Add(std::u16string_view name);
    // Adds an absent name (true) or removes a present one (false); saves.
    bool Toggle(std::u16string_view name);
    // False when the file could not be written.
    bool Save() const;

    const std::vector<std::u16string>& Names() const { return names_; }
    static std::u16string FilePath();

private:
    std::vector<std::u16string> names_;
};

// The process's ignore list, made with the engine core.
IgnoreList& GetIgnoreList();

} // namespace Tarv
