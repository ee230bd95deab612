#pragma once
// The base of every texture the renderer can bind. A texture answers its
// name, its device texture and its pixel size, and makes and drops its
// device texture as the render device comes and goes: the managed part
// when the device is created or destroyed, the default-pool part when it
// is reset or lost. Without a device there is no device texture and sizes
// are 0.

#include <cstdint>
#include <string_view>

namespace Tarv {

namespace Platform {
struct DeviceTexture;
enum class TextureShape : int32_t;
} // namespace Platform

class Texture {
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    virtual std::u16string_view GetName() const { return u"Texture (no name)"; }
    virtual Platform::DeviceTexture* GetDeviceTexture() = 0;
    virtual void CreateManaged() = 0;
    virtual void ReleaseManaged() = 0;
    virtual void CreateDefaultPool() = 0;
    virtual void ReleaseDefaultPool() = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
};

// Has the device make the texture of the image at path, unless one is made
// already or there is no path.
void LoadDeviceTexture(Platform::DeviceTexture*& texture, std::u16string_view path, Platform::TextureShape shape);
// Gives the device texture back; null afterwards.
void DropDeviceTexture(Platform::DeviceTexture*& texture);

} // namespace Tarv
