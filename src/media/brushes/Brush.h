#pragma once
// A brush is a named interface image: a rectangle of a texture, possibly a
// different rectangle for each of the five widget states, possibly drawn as
// a nine-slice frame whose corners keep their size while the edges and the
// centre stretch.
//
// The file form is chosen by the data, not kept: a brush writes the
// smallest content kind that carries it (margins only when one is set,
// five state blocks only when the states differ), whatever kind it was
// read as. Each state keeps the file name it was read with and writes it
// back unchanged.
//
// Copies of a brush share its texture references without counting them:
// the owner (a brush set) gives the textures back once, through
// ReleaseTextures.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/render/TextureQuad.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarv {

class FileTexture;

enum BrushContent : int32_t {
    kBrushContentInvalid = -1,
    kBrushContentSimple = 0,
    kBrushContentMarginsAndStates = 1,
    kBrushContentMargins = 2,
    kBrushContentStates = 3,
};

enum BrushState : int32_t {
    kBrushStateDisabled = 0,
    kBrushStatePressed = 1,
    kBrushStateCursorOver = 2,
    kBrushStateFocused = 3,
    kBrushStateNormal = 4,
    kBrushStateCount = 5,
};

// The ten texture quads of a state, cut from its pixel box by the stretch
// margins.
enum BrushQuad : int32_t {
    kBrushQuadTopLeft = 0,
    kBrushQuadLeft = 1,
    kBrushQuadBottomLeft = 2,
    kBrushQuadTopRight = 3,
    kBrushQuadRight = 4,
    kBrushQuadBottomRight = 5,
    kBrushQuadTop = 6,
    kBrushQuadBottom = 7,
    kBrushQuadCentre = 8,
    kBrushQuadWhole = 9,
    kBrushQuadCount = 10,
};

// Drawing modes: framed (nine-slice), exact and tiled.
enum BrushDrawMode : int32_t {
    kBrushDrawFramed = 0,
    kBrushDrawFramedHorizontal = 1,
    kBrushDrawFramedVertical = 2,
    kBrushDrawFramedVerticalMirrorHorizontal = 3,
    kBrushDrawFramedVerticalMirrorVertical = 4,
    kBrushDrawExact = 5,
    kBrushDrawTiled = 6,
    kBrushDrawExactSizeChecked = 7,
    kBrushDrawExactMirrorHorizontal = 8,
    kBrushDrawExactMirrorVertical = 9,
};

// The caller's draw flags.
enum BrushDrawFlags : uint32_t {
    kBrushMirrorHorizontal = 1u << 0,
    kBrushMirrorVertical = 1u << 1,
};

std::u16string_view BrushContentName(int32_t content);
std::u16string_view BrushStateName(int32_t state);

// One textured rectangle of a brush draw, as the 2D renderer takes it.
struct BrushPiece {
    FileTexture* texture = nullptr;
    IntRect screen;
    TextureQuad uv;
    Color colour;
    // Set when the caller draws the brush rotated (radians).
    std::optional<float> rotation;
};

// Where a draw sends its pieces: the 2D primitive renderer in the game,
// which binds a piece's texture when it differs from the current one and
// draws nothing while no device exists. Tests record the pieces.
class BrushPieceSink {
public:
    virtual void DrawPiece(const BrushPiece& piece) = 0;
    // The middle row of a framed draw ends at most here.
    virtual int32_t BackBufferHeight() const = 0;

protected:
    ~BrushPieceSink() = default;
};

class Brush : public Archivable {
public:
    struct Margins final : ArchivedRecord<Margins> {
        int32_t left = 0;
        int32_t right = 0;
        int32_t top = 0;
        int32_t bottom = 0;

        IntRect Inset(const IntRect& rect) const;
        bool IsZero() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"left", left);
            fields(u"right", right);
            fields(u"top", top);
            fields(u"bottom", bottom);
        }
    };

    struct StateInfo final : ArchivedRecord<StateInfo> {
        static constexpr int32_t kFileNameCapacity = 260;

        FileTexture* texture = nullptr;
        // The name the texture was asked for, written back as it stands.
        FixedString<kFileNameCapacity> fileName;
        IntRect pixelBox{-1, -1, -1, -1};
        FixedArray<TextureQuad, kBrushQuadCount> uv;

        // Gives the current texture back and acquires the one of fileName
        // (none for an empty name).
        void SetTexture(std::u16string_view name);
        void ReleaseTexture();
        // The same image: texture, file name and pixel box.
        bool SameImage(const StateInfo& other) const;
        // Reading acquires the texture of the name read.
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            FixedString<kFileNameCapacity> name;
            if constexpr (!Fields::kReading)
                name = fileName;
            fields(u"fileName", name);
            if constexpr (Fields::kReading)
                SetTexture(name.View());
            fields(u"pixelBox", pixelBox);
        }
    };

    Brush() = default;
    Brush(const Brush&) = default;
    Brush& operator=(const Brush&) = default;
    virtual ~Brush() = default;

    // A field that could not be read (missing, unreadable or cut short)
    // keeps its value; the archive tells whether all were there.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // The content kind the brush is written as.
    int32_t DerivedContent() const;
    // Recomputes every state's quads from its pixel box, the stretch
    // margins and its texture's size.
    void ComputeTextureCoordinates();
    void ReleaseTextures();

    IntRect InsetByContentMargins(const IntRect& rect) const;
    IntRect OutsetByContentMargins(const IntRect& rect) const;

    // Sends the pieces of the state's image in the area to the sink. Modes
    // outside the table, and states outside 0 .. 4, draw nothing.
    void Draw(BrushPieceSink& sink, int32_t state, const IntRect& area, int32_t mode, uint32_t flags,
              const Color& colour, std::optional<float> rotation = std::nullopt) const;
    // Draws through the 2D renderer, inside the caller's batch: each piece
    // binds its texture when it differs from the current one.
    void Draw(int32_t state, const IntRect& area, int32_t mode, uint32_t flags, const Color& colour,
              std::optional<float> rotation = std::nullopt) const;

    FixedString<128> name;
    int32_t content = kBrushContentInvalid;
    FixedArray<StateInfo, kBrushStateCount> states;
    Margins stretchMargins;
    Margins contentMargins;
};
// Read and Write are made in Brush.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Brush::Margins)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Brush::StateInfo)

// The ten pixel rectangles of a box cut by stretch margins, in quad order.
FixedArray<IntRect, kBrushQuadCount> CutPixelBox(const IntRect& box, const Brush::Margins& margins);

} // namespace Tarv
