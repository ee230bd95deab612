/*
 * Scatters a fixed set of background stars around the origin and draws them as camera-facing quads
 * that fade out and back now and then. Load reads the settings, places the stars and takes the
 * textures; Update starts and advances the blinks; Draw turns each star's blink amount into
 * transparency. Size and distance are copied into the stars by Load, so changing those settings
 * has no effect on stars already placed.
 */
#include "media/scene/Starscape.h"

#include "foundation/math/FloatMath.h"
#include "foundation/text/Format.h"
#include "media/render/Billboard.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"

namespace Tarv {

bool Starscape::Load(RandomStream& random)
{
    const bool read = ReadSceneDataFile(kFileName, [this](Archive& archive) {
        archive.ReadFloat(u"starWidth", starWidth);
        archive.ReadFloat(u"starHeight", starHeight);
        archive.ReadFloat(u"starDistance", starDistance);
        archive.ReadFloat(u"starBlinksPerSecond", starBlinksPerSecond);
        archive.ReadFloat(u"starFadeDuration", starFadeDuration);
        for (int32_t i = 0; i < kTextureNameCount; ++i) {
            FixedString<256>& name = textureNames[i];
            archive.ReadString(FormatString(u"starTextureName:%d", i), name.Buffer().text, name.kCapacity);
        }
    });
    // Runs even if the file could not be read, using the settings as they stand; the return value
    // reports only the read.
    for (Star& star : stars) {
        Vector3 direction;
        // Maps a random 0.75 to 0.5, for example. The normalised direction times starDistance puts
        // the stars on a sphere.
        direction.z = 2.0f * random.NextFloat() - 1.0f;
        direction.y = 2.0f * random.NextFloat() - 1.0f;
        direction.x = 2.0f * random.NextFloat() - 1.0f;
        NormalizeVector3(direction);
        star.position = direction * starDistance;
        star.width = starWidth;
        star.height = starHeight;
    }
    for (const FixedString<256>& name : textureNames) {
        if (name.IsEmpty())
            continue;
        // Textures that cannot be had are left out, so the list may be shorter than the names.
        // Load appends to it, which is why Reload releases the old ones first.
        if (FileTexture* texture = GetTextureSystem().AcquireTexture(true, name.View(), -1))
            textures.PushBack(texture);
    }
    return read;
}

void Starscape::ReleaseTextures()
{
    for (FileTexture* texture : textures)
        GetTextureSystem().ReleaseFileTexture(texture);
    textures.Clear();
}

void Starscape::Reload(RandomStream& random)
{
    ReleaseTextures();
    Load(random);
}

void Starscape::Update(RandomStream& random, float seconds)
{
    StartBlinks(random, seconds);
    AdvanceBlinks(seconds);
}

void Starscape::StartBlinks(RandomStream& random, float seconds)
{
    blinkAccumulator += seconds;
    if (!(starBlinksPerSecond > 0.0f))
        return;
    const float interval = 1.0f / starBlinksPerSecond;
    // Starts one blink per whole interval and carries the rest over. At 4 blinks per second the
    // interval is 0.25, so 0.6 accumulated seconds make two draws and leave about 0.1.
    while (blinkAccumulator > interval) {
        const float left = blinkAccumulator - interval;
        // An interval too small to change the sum would never end the loop.
        if (left == blinkAccumulator) {
            blinkAccumulator = 0.0f;
            return;
        }
        // The cap keeps the index inside the array should the product reach its length.
        const int32_t index = std::min(TruncateToInt(random.NextFloat() * 50.0f), kStarCount - 1);
        Star& star = stars[index];
        // A star already blinking is left to finish; the draw still uses up its interval.
        if (!star.blinking) {
            star.blinking = true;
            star.blinkTime = 0.0f;
            star.blinkAmount = 0.0f;
        }
        blinkAccumulator = left;
    }
}

void Starscape::AdvanceBlinks(float seconds)
{
    const float fade = starFadeDuration;
    for (Star& star : stars) {
        if (!star.blinking)
            continue;
        star.blinkTime += seconds;
        // The amount rises to 1 over one fade duration and falls back over a second. With a fade
        // of 2, time 0.5 gives 0.25, time 3 gives 1 - 1/2 = 0.5, and time 4 ends the blink. A fade
        // of 0 ends it at once without reaching a division.
        if (fade > star.blinkTime) {
            star.blinkAmount = star.blinkTime / fade;
            continue;
        }
        const float back = star.blinkTime - fade;
        if (fade > back)
            star.blinkAmount = 1.0f - back / fade;
        else
            star.blinking = false;
    }
}

void Starscape::Draw(const SceneCamera& camera)
{
    const int32_t textureCount = textures.Count();
    if (textureCount == 0)
        return;
    // Each texture gets an equal run of consecutive stars, so one batch per texture is enough. The
    // early return above keeps the divisor from being 0.
    const int32_t perTexture = kStarCount / textureCount;
    const BillboardAxes axes = GetBasisBillboardAxes(camera.orientation);
    const BillboardExtents centred = GetBillboardAnchorExtents(0);
    const Color shown{1.0f, 1.0f, 1.0f, 1.0f};
    const Color gone{1.0f, 1.0f, 1.0f, 0.0f};
    Prim3D& prim3D = GetPrim3D();
    for (int32_t t = 0; t < textureCount; ++t) {
        prim3D.Start(kEffectParticleAdditive, Prim3D::kBatchTriangles, textures[t]);
        for (int32_t i = t * perTexture; i < (t + 1) * perTexture; ++i) {
            const Star& star = stars[i];
            // An amount of 1 means fully transparent. It is ignored once the blink has ended, so a
            // leftover amount does no harm.
            const Color colour = star.blinking ? Color::Lerp(shown, gone, star.blinkAmount) : shown;
            DrawBillboardQuad(colour, ComputeBillboardCorners(axes, centred, star.width, star.height), star.position);
        }
        prim3D.Stop();
    }
}

} // namespace Tarv
