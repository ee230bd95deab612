/*
 * Draws the flare of the star nearest to camera 0. UpdateAndDraw works out a target strength from
 * the star's place on screen and what covers it, moves the kept intensity towards that by the real
 * time passed, and then lays the halos out on a line through the screen centre. Load must have
 * filled the halo list for anything to appear. The list's entries hold acquired textures, so they
 * are released before the list is emptied.
 */
#include "media/scene/LensFlare.h"

#include "archive/CountedArrayField.h"
#include "foundation/math/CoreMath.h"
#include "foundation/math/FloatMath.h"
#include "media/render/FileTexture.h"
#include "media/render/Prim2D.h"
#include "media/render/TextureSystem.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"

#include <algorithm>

namespace Tarv {

namespace {

// A full fade from 0 to 1 takes a third of a second.
constexpr float kEasingPerSecond = 3.0f;

// The entity's record for camera 0 was stamped this frame by an active
// camera and says it was visible.
bool IsSeenThisFrame(const Entity& entity)
{
    const SceneGameCallback& game = GetSceneGame();
    const SceneRenderRecord record = GetSceneEntities().GetRenderRecord(entity, 0);
    const SceneCamera* camera = game.GetCamera(record.cameraIndex);
    // The camera test comes first because the stamp comparison reads through the pointer. A stamp
    // that differs means the record's point and rectangle belong to another frame.
    return camera && record.frameStamp == camera->frameStamp && record.visible &&
           game.IsCameraActive(record.cameraIndex);
}

// The share of the star's extent [low, high) that [otherLow, otherHigh)
// covers.
float Overlap(int32_t low, int32_t high, int32_t otherLow, int32_t otherHigh)
{
    const int32_t width = high - low;
    // Negative when the two ranges lie apart. A star over 100 to 200 and an object over 150 to 400
    // share 50 pixels, which gives 0.5.
    const int32_t covered = std::min(high, otherHigh) - std::max(low, otherLow);
    if (width <= 0 || covered <= 0)
        return 0.0f;
    return static_cast<float>(covered) / static_cast<float>(width);
}

} // namespace

bool LensFlare::Load()
{
    return ReadSceneDataFile(kFileName, [this](Archive& archive) {
        archive.ReadFloat(u"planetModuleSizeScale", weights.planetModuleSizeScale);
        archive.ReadFloat(u"capitalShipSizeScale", weights.capitalShipSizeScale);
        archive.ReadFloat(u"frigateSizeScale", weights.frigateSizeScale);
        archive.ReadFloat(u"planetSizeScale", weights.planetSizeScale);
        archive.ReadFloat(u"fighterSizeScale", weights.fighterSizeScale);
        int32_t count = 0;
        archive.ReadInt(u"numHalos", count);
        // A halo that could not be read returns false before it reaches the list, so no texture is
        // acquired for it.
        ReadListItems(archive, u"numHalos", count, [this, &archive](int32_t) {
            Halo halo;
            if (!archive.ReadObject(u"halo", halo))
                return false;
            halo.texture = GetTextureSystem().AcquireTexture(true, halo.textureName.View(), -1);
            halos.PushBack(halo);
            return true;
        });
    });
}

void LensFlare::ReleaseTextures()
{
    for (Halo& halo : halos)
        GetTextureSystem().ReleaseFileTexture(halo.texture);
    // Emptying the list here keeps a later call, such as the destructor's, from releasing the same
    // textures twice.
    halos.Clear();
}

void LensFlare::UpdateAndDraw()
{
    const SceneGameCallback& game = GetSceneGame();
    const SceneCamera* camera = game.GetCamera(0);
    const EntityList* stars = game.GetStars();
    if (!camera || !stars)
        return;
    const SceneEntityCallback& entities = GetSceneEntities();
    Entity* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Entity* star : *stars) {
        const float distance = Vector3Length(camera->position.GetOffsetTo(entities.GetBasis(*star).position));
        // The first star is taken whatever its distance; on a tie the earlier one in the list
        // stays.
        if (!nearest || distance < nearestDistance) {
            nearest = star;
            nearestDistance = distance;
        }
    }
    // There is no falling back to the second nearest star. On this return the intensity and the
    // timer stay as they are, so the next easing step covers the whole gap.
    if (!nearest || nearest == camera->focus || !IsSeenThisFrame(*nearest))
        return;
    Ease(TargetIntensity(*nearest), timer.GetElapsedSeconds());
    timer.Start();
    const Point point = entities.GetRenderRecord(*nearest, 0).screenPoint;
    Draw(point.x, point.y);
}

float LensFlare::WeightOf(const Entity& entity) const
{
    const SceneEntityCallback& entities = GetSceneEntities();
    // The first matching facet decides, so the order of these tests matters for an entity with
    // more than one. An entity with none of them counts with the full weight 1.
    if (entities.HasFacet(entity, SceneFacet::CapitalShip))
        return weights.capitalShipSizeScale;
    if (entities.HasFacet(entity, SceneFacet::PlanetModule))
        return weights.planetModuleSizeScale;
    if (entities.HasFacet(entity, SceneFacet::Frigate))
        return weights.frigateSizeScale;
    if (entities.HasFacet(entity, SceneFacet::Planet))
        return weights.planetSizeScale;
    if (entities.HasFacet(entity, SceneFacet::Fighter))
        return weights.fighterSizeScale;
    return 1.0f;
}

float LensFlare::TargetIntensity(const Entity& star) const
{
    const SceneGameCallback& game = GetSceneGame();
    const SceneEntityCallback& entities = GetSceneEntities();
    const SceneVisibility* visibility = game.GetVisibility(0);
    // Without a visibility record, or with no visible meshes in it, the result is 0 unless the
    // override is set.
    const float presence = visibility && !visibility->meshes.IsEmpty() ? 1.0f : 0.0f;

    const int32_t halfWidth = GetCore().width / 2;
    const int32_t halfHeight = GetCore().height / 2;
    const float halfDiagonal = Length2(static_cast<float>(halfWidth), static_cast<float>(halfHeight));
    const SceneRenderRecord record = entities.GetRenderRecord(star, 0);
    const float fromCentre = Length2(static_cast<float>(record.screenPoint.x - halfWidth),
                                     static_cast<float>(record.screenPoint.y - halfHeight));
    // The star's distance from the centre in half diagonals. On an 800 by 600 screen the half
    // diagonal is 500, so a star 250 pixels out gives 0.5 and one in a corner gives 1. The test
    // avoids dividing by zero when the screen has no size.
    const float h = halfDiagonal > 0.01f ? fromCentre / halfDiagonal : 0.0f;
    const float centreFactor = RemapClamped(1.0f, 0.5f, 0.0f, 1.1f, h);

    float occlusion = 1.0f;
    if (visibility && IsSeenThisFrame(star)) {
        const IntRect& covered = record.screenRect;
        for (Entity* other : visibility->meshes) {
            // The star itself must be passed over, as it would cover its own rectangle completely.
            if (other == &star || !IsSeenThisFrame(*other))
                continue;
            const IntRect rect = entities.GetRenderRecord(*other, 0).screenRect;
            const float x = Overlap(covered.left, covered.right, rect.left, rect.right);
            const float y = Overlap(covered.top, covered.bottom, rect.top, rect.bottom);
            // The covered share of the area is the product of the two axis shares. Half the width
            // and 0.4 of the height at weight 1 take away 0.2. Objects that overlap each other are
            // each subtracted in full, hence the floor at 0.
            occlusion = std::max(0.0f, occlusion - x * y * WeightOf(*other));
        }
    }
    const float forced = game.GetLensFlareOverride();
    // A positive override replaces the whole product, including the factor for visible meshes.
    return forced > 0.0f ? forced : occlusion * centreFactor * presence;
}

void LensFlare::Ease(float target, float seconds)
{
    // The step is cut off at the target: from 0.2 towards 0.5 over 0.2 seconds the step would be
    // 0.6, and the intensity stops at 0.5.
    const float step = kEasingPerSecond * seconds;
    if (intensity < target)
        intensity = std::min(intensity + step, target);
    else if (intensity > target)
        intensity = std::max(intensity - step, target);
}

void LensFlare::Draw(int32_t x, int32_t y) const
{
    const int32_t halfWidth = GetCore().width / 2;
    const int32_t halfHeight = GetCore().height / 2;
    const auto dx = static_cast<float>(x - halfWidth);
    // Screen y grows downwards, so it is flipped here and flipped back when centreY is computed.
    const auto dy = static_cast<float>(halfHeight - y);
    const float length = Length2(dx, dy);
    const float dirX = length > 0.01f ? dx / length : dx;
    const float dirY = length > 0.01f ? dy / length : dy;
    Prim2D& prim2D = GetPrim2D();
    prim2D.Start(kEffectParticleAdditive, nullptr);
    for (const Halo& halo : halos) {
        if (!halo.texture)
            continue;
        // A lengthScale of 1 lands on the star, 0 on the screen centre, and -0.5 on the side
        // opposite the star at half its distance.
        const float d = halo.lengthScale * length;
        const int32_t centreX = halfWidth + TruncateToInt(dirX * d);
        const int32_t centreY = halfHeight - TruncateToInt(dirY * d);
        const int32_t width = TruncateToInt(static_cast<float>(halo.texture->GetWidth()) * halo.imageScale);
        const int32_t height = TruncateToInt(static_cast<float>(halo.texture->GetHeight()) * halo.imageScale);
        const int32_t left = centreX - width / 2;
        const int32_t top = centreY - height / 2;
        Color colour = halo.imageColor;
        // The halo's own alpha enters squared: 0.5 at full intensity is drawn with 0.25.
        colour.alpha = halo.imageColor.alpha * halo.imageColor.alpha * intensity;
        if (prim2D.CurrentTexture() != halo.texture)
            prim2D.SetTexture(halo.texture);
        prim2D.DrawTexturedRect(colour, TextureQuad{}, IntRect{left, top, left + width, top + height}, 0.0f);
    }
    prim2D.Stop();
}

} // namespace Tarv
