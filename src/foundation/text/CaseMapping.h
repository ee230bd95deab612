#pragma once
// One character's upper- and lower-case form, by the simple (one to one)
// case mappings of every script of the Basic Multilingual Plane. A
// character without such a form, a surrogate among them, is its own.

namespace Tarv {

char16_t SimpleUpperCase(char16_t c);
char16_t SimpleLowerCase(char16_t c);

} // namespace Tarv
