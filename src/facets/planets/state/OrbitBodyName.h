#pragma once
// The name the messages show for an orbit body: the name it was given, or
// else the text of its planet type's name; empty for no body.

#include <string_view>

namespace Tarv {

class Entity;

std::u16string_view GetOrbitBodyDisplayName(const Entity* body);

} // namespace Tarv
