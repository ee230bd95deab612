#pragma once
// The base of every texture the renderer can bind. Callers only ask a
// texture for its name and its pixel size; the image itself belongs to the
// render device, which this build never opens, so sizes stay 0 unless the
// device side has loaded an image.

#include <cstdint>
#include <string_view>

namespace Tarv {

class Texture {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    virtual std::u16string_view GetName() const { return u"Texture (no name)"; }
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
};

} // namespace Tarv
