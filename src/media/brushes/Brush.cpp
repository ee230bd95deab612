/*
 * Moves brushes between archives and memory and cuts their pixel boxes into texture quads. Read
 * lets go of the old textures, chooses the blocks to read from the content kind, and computes the
 * quads last; Write derives the kind afresh from the margins and states. A StateInfo has no
 * destructor that gives its texture back, so every SetTexture must be matched by a ReleaseTexture.
 */
#include "media/brushes/Brush.h"

#include "archive/Archive.h"
#include "archive/EnumNameField.h"
#include "foundation/math/FloatMath.h"
#include "media/render/TextureSystem.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(Brush::Margins)
TARV_ARCHIVED_RECORD_MADE_HERE(Brush::StateInfo)

namespace {

// The positions are the values of BrushContent and BrushState, so both tables must keep the order
// of those enums. The state names also label the state blocks in the archive.
constexpr std::u16string_view kContentNames[] = {u"Simple", u"MarginsAndStates", u"Margins", u"States"};
constexpr std::u16string_view kStateNames[] = {u"Disabled", u"Pressed", u"CursorOver", u"Focused", u"Normal"};

} // namespace

std::u16string_view BrushContentName(int32_t content)
{
    return EnumNameOf(kContentNames, content);
}

std::u16string_view BrushStateName(int32_t state)
{
    return EnumNameOf(kStateNames, state);
}

// --- Margins ---------------------------------------------------------------

IntRect Brush::Margins::Inset(const IntRect& rect) const
{
    // The margins are not checked against the rectangle, so large ones can cross its edges. Left 4
    // and right 6 turn a span of 0..100 into 4..94.
    return {WrappingAdd(rect.left, left), WrappingAdd(rect.top, top), WrappingSubtract(rect.right, right),
            WrappingSubtract(rect.bottom, bottom)};
}

// --- StateInfo ---------------------------------------------------------------

void Brush::StateInfo::SetTexture(std::u16string_view name)
{
    // The old texture may be deleted here, so name must not view memory that it owns.
    ReleaseTexture();
    fileName = name;
    if (!fileName.IsEmpty())
        texture = GetTextureSystem().AcquireFileTexture(fileName.View(), TextureLoadOptions{});
}

void Brush::StateInfo::ReleaseTexture()
{
    GetTextureSystem().ReleaseFileTexture(texture);
    // Cleared so that a second release does nothing. The file name and pixel box stay, and the
    // state can still be written.
    texture = nullptr;
}

bool Brush::StateInfo::SameImage(const StateInfo& other) const
{
    // File names are compared as well because two different names can share one texture, and each
    // state has to write back its own.
    return texture == other.texture && fileName == other.fileName && pixelBox == other.pixelBox;
}

// --- Brush -------------------------------------------------------------------

void Brush::Read(Archive& archive)
{
    ReleaseTextures();
    archive.ReadString(u"name", name.text, FixedString<128>::kCapacity);
    ReadEnumField(archive, u"content", kContentNames, content);
    const bool hasMargins = content == kBrushContentMarginsAndStates || content == kBrushContentMargins;
    const bool hasStates = content == kBrushContentMarginsAndStates || content == kBrushContentStates;
    if (hasMargins) {
        archive.ReadObject(u"stretchMargins", stretchMargins);
        archive.ReadObject(u"contentMargins", contentMargins);
    }
    if (hasStates) {
        for (int32_t i = 0; i < kBrushStateCount; ++i)
            archive.ReadObject(kStateNames[i], states[i]);
    } else {
        // One image at the brush's level serves every state.
        StateInfo shared;
        shared.Read(archive);
        for (StateInfo& state : states) {
            // Each state takes a reference of its own. With a non-empty name that makes six
            // including the one held by shared, which is given back below to leave five.
            state.SetTexture(shared.fileName.View());
            state.pixelBox = shared.pixelBox;
        }
        shared.ReleaseTexture();
    }
    // The quads are not archived and depend on the boxes, margins and textures, so they are
    // computed once all of these are in place.
    ComputeTextureCoordinates();
}

int32_t Brush::DerivedContent() const
{
    // A brush read as "States" whose five states are equal and whose margins are all zero comes
    // out as "Simple".
    const bool hasMargins = !stretchMargins.IsZero() || !contentMargins.IsZero();
    bool statesDiffer = false;
    for (const StateInfo& state : states)
        statesDiffer = statesDiffer || !state.SameImage(states[0]);
    if (hasMargins)
        return statesDiffer ? kBrushContentMarginsAndStates : kBrushContentMargins;
    return statesDiffer ? kBrushContentStates : kBrushContentSimple;
}

void Brush::Write(Archive& archive)
{
    archive.WriteString(u"name", name.c_str(), FixedString<128>::kCapacity);
    // The derived kind is used for this write only; content keeps the value that was read.
    const int32_t written = DerivedContent();
    WriteEnumField(archive, u"content", kContentNames, written);
    if (written == kBrushContentMarginsAndStates || written == kBrushContentMargins) {
        archive.WriteObject(u"stretchMargins", stretchMargins);
        archive.WriteObject(u"contentMargins", contentMargins);
    }
    if (written == kBrushContentMarginsAndStates || written == kBrushContentStates) {
        for (int32_t i = 0; i < kBrushStateCount; ++i)
            archive.WriteObject(kStateNames[i], states[i]);
    } else {
        // The states are all the same here, so the first stands for them. Its fields go straight
        // into the brush's level, where Read expects them for these kinds.
        states[0].Write(archive);
    }
}

// A box {0, 0, 64, 32} with margins of 8 has inner edges 8, 8, 56 and 24: the top-left piece is
// {0, 0, 8, 8} and the centre {8, 8, 56, 24}. Nothing is clamped, so margins wider than the box
// give crossed pieces.
FixedArray<IntRect, kBrushQuadCount> CutPixelBox(const IntRect& box, const Brush::Margins& margins)
{
    const int32_t l = box.left;
    const int32_t t = box.top;
    const int32_t r = box.right;
    const int32_t b = box.bottom;
    const int32_t innerLeft = WrappingAdd(l, margins.left);
    const int32_t innerTop = WrappingAdd(t, margins.top);
    const int32_t innerRight = WrappingSubtract(r, margins.right);
    const int32_t innerBottom = WrappingSubtract(b, margins.bottom);
    FixedArray<IntRect, kBrushQuadCount> pieces;
    pieces[kBrushQuadTopLeft] = {l, t, innerLeft, innerTop};
    pieces[kBrushQuadLeft] = {l, innerTop, innerLeft, innerBottom};
    pieces[kBrushQuadBottomLeft] = {l, innerBottom, innerLeft, b};
    pieces[kBrushQuadTopRight] = {innerRight, t, r, innerTop};
    pieces[kBrushQuadRight] = {innerRight, innerTop, r, innerBottom};
    pieces[kBrushQuadBottomRight] = {innerRight, innerBottom, r, b};
    pieces[kBrushQuadTop] = {innerLeft, t, innerRight, innerTop};
    pieces[kBrushQuadBottom] = {innerLeft, innerBottom, innerRight, b};
    pieces[kBrushQuadCentre] = {innerLeft, innerTop, innerRight, innerBottom};
    pieces[kBrushQuadWhole] = box;
    return pieces;
}

void Brush::ComputeTextureCoordinates()
{
    for (StateInfo& state : states) {
        // A state without a texture passes a size of 0 x 0.
        const int32_t width = state.texture ? state.texture->GetWidth() : 0;
        const int32_t height = state.texture ? state.texture->GetHeight() : 0;
        const FixedArray<IntRect, kBrushQuadCount> pieces = CutPixelBox(state.pixelBox, stretchMargins);
        for (int32_t i = 0; i < kBrushQuadCount; ++i)
            state.uv[i] = MakeTextureQuad(pieces[i], width, height);
    }
}

void Brush::ReleaseTextures()
{
    for (StateInfo& state : states)
        state.ReleaseTexture();
}

IntRect Brush::InsetByContentMargins(const IntRect& rect) const
{
    return contentMargins.Inset(rect);
}

IntRect Brush::OutsetByContentMargins(const IntRect& rect) const
{
    // The exact reverse of Inset: wrapping arithmetic lets the two undo each other for any
    // margins.
    return {WrappingSubtract(rect.left, contentMargins.left), WrappingSubtract(rect.top, contentMargins.top),
            WrappingAdd(rect.right, contentMargins.right), WrappingAdd(rect.bottom, contentMargins.bottom)};
}

} // namespace Tarv
