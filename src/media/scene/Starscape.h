#pragma once
// The starscape: 50 small star sprites at a fixed distance around the
// camera that twinkle. At a steady rate a star chosen at random fades out
// and back in. Positions come from a random stream when the data file is
// loaded, so the same stream state gives the same sky.
//
// The blink rate comes from the file: a rate of 0 or less starts no blinks
// (it would give an interval the blink loop never leaves).

#include "foundation/RandomStream.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Vector3.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class FileTexture;
struct SceneCamera;

class Starscape {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"Starscape.starscapedata";

    static constexpr int32_t kStarCount = 50;
    static constexpr int32_t kTextureNameCount = 10;

    struct Star {
        Vector3 position; // relative to the camera
        float width = 0.0f;
        float height = 0.0f;
        bool blinking = false;
        float blinkTime = 0.0f;
        float blinkAmount = 0.0f; // 0 shown, 1 gone
    };

    Starscape() = default;
    Starscape(const Starscape&) = delete;
    Starscape& operator=(const Starscape&) = delete;
    ~Starscape() { ReleaseTextures(); }

    // Reads "Starscape.starscapedata" (a missing file keeps the values),
    // places the 50 stars with the stream and acquires the textures. False
    // when the file was not read.
    bool Load(RandomStream& random);
    void ReleaseTextures();
    // Starts blinks at the file's rate and advances them by the seconds.
    void Update(RandomStream& random, float seconds);
    // The stars around the camera, one additive sprite batch per texture.
    void Draw(const SceneCamera& camera);
    // The reload of a changed file.
    void Reload(RandomStream& random);

    FixedArray<Star, kStarCount> stars;
    FixedVector<FileTexture*, kTextureNameCount> textures;
    float blinkAccumulator = 0.0f;

    float starWidth = 0.0f;
    float starHeight = 0.0f;
    float starDistance = 0.0f;
    float starBlinksPerSecond = 1.0f;
    float starFadeDuration = 0.0f;
    FixedArray<FixedString<256>, kTextureNameCount> textureNames;

private:
    void StartBlinks(RandomStream& random, float seconds);
    void AdvanceBlinks(float seconds);
};

} // namespace Tarv
