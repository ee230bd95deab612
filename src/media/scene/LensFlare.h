#pragma once
// The lens flare: a row of screen-space halos along the line from the
// nearest star's screen position through the screen centre. Its strength
// grows as the star nears the centre, shrinks as other visible objects
// cover the star's screen rectangle, and eases towards its target over
// real time.

#include "archive/ArchiveFields.h"
#include "foundation/Timer.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/math/Color.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class FileTexture;

class LensFlare {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"LensFlare.lensflaredata";

    class Halo final : public ArchivedRecord<Halo> {
    public:
        FixedString<256> textureName;
        // Distance from the screen centre as a multiple of the star's;
        // negative values lie on the star's side.
        float lengthScale = 0.0f;
        // Size as a multiple of the texture's pixel size.
        float imageScale = 0.0f;
        Color imageColor;
        FileTexture* texture = nullptr;

    private:
        friend ArchivedRecord<Halo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"textureName", textureName);
            fields(u"lengthScale", lengthScale);
            fields(u"imageScale", imageScale);
            fields(u"imageColor", imageColor);
        }
    };

    // Occlusion weights by what covers the star.
    struct Weights {
        float planetModuleSizeScale = 1.0f;
        float capitalShipSizeScale = 1.0f;
        float frigateSizeScale = 1.0f;
        float planetSizeScale = 1.0f;
        float fighterSizeScale = 1.0f;
    };

    LensFlare() { timer.Start(); }
    LensFlare(const LensFlare&) = delete;
    LensFlare& operator=(const LensFlare&) = delete;
    ~LensFlare() { ReleaseTextures(); }

    // Reads "LensFlare.lensflaredata" and acquires each halo's texture.
    // False when the file was not read.
    bool Load();
    void ReleaseTextures();
    void Reload()
    {
        ReleaseTextures();
        Load();
    }
    // Finds the nearest star, eases towards its flare and draws the halos.
    void UpdateAndDraw();

    // The flare's strength for the star: 0 when it is not to be drawn.
    float TargetIntensity(const Entity& star) const;
    // Moves the intensity towards the target by 3 per second, no further.
    void Ease(float target, float seconds);
    // The halos for a star at the screen point.
    void Draw(int32_t x, int32_t y) const;

    Weights weights;
    DynamicVector<Halo, 0> halos;
    RealTimer timer;
    float intensity = 0.0f;

private:
    float WeightOf(const Entity& entity) const;
};

} // namespace Tarv
