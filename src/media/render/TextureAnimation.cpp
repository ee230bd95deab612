/*
 * Reads a texture animation file and turns its pixel layout into one set of texture coordinates
 * per frame. Loading clears the animation, reads the fields, acquires the texture and only then
 * cuts the frames, because the cut needs the texture's size. The reference taken on the texture is
 * given back by Clear.
 */
#include "media/render/TextureAnimation.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "foundation/ErrorReport.h"
#include "media/render/TextureSystem.h"

namespace Tarv {

void TextureAnimation::Clear()
{
    // With no texture this passes null, which the texture system does not find in its list and
    // ignores.
    GetTextureSystem().ReleaseFileTexture(texture);
    texture = nullptr;
    numFrames = 0;
    numFramesPerRow = 0;
    startTopLeft = {};
    frameSize = {};
    frameStride = {};
    frames.Clear();
}

namespace {

// The frames in reading order; the texture coordinates are the frame's
// pixels over the texture's size (the whole texture while its size is not
// known).
void CutFrames(TextureAnimation& animation)
{
    const int32_t width = animation.texture ? animation.texture->GetWidth() : 0;
    const int32_t height = animation.texture ? animation.texture->GetHeight() : 0;
    Point position = animation.startTopLeft;
    int32_t column = 0;
    // A count of zero or less gives no frames. The sums below are done unsigned, so extreme values
    // from the file wrap instead of overflowing a signed integer.
    for (int32_t i = 0; i < animation.numFrames && !animation.frames.IsFull(); ++i) {
        const IntRect pixels{position.x, position.y,
                             static_cast<int32_t>(static_cast<uint32_t>(position.x) +
                                                  static_cast<uint32_t>(animation.frameSize.x)),
                             static_cast<int32_t>(static_cast<uint32_t>(position.y) +
                                                  static_cast<uint32_t>(animation.frameSize.y))};
        animation.frames.PushBack(MakeTextureQuad(pixels, width, height));
        position.x = static_cast<int32_t>(static_cast<uint32_t>(position.x) +
                                          static_cast<uint32_t>(animation.frameStride.x));
        // With 4 frames per row, start (0, 0) and stride (64, 32), frame 5 begins at (64, 32). A
        // value of 0 per row is never matched, so the frames stay in one row.
        if (++column == animation.numFramesPerRow) {
            position.x = animation.startTopLeft.x;
            position.y = static_cast<int32_t>(static_cast<uint32_t>(position.y) +
                                              static_cast<uint32_t>(animation.frameStride.y));
            column = 0;
        }
    }
}

} // namespace

void LoadTextureAnimation(TextureAnimation& animation, std::u16string_view fileName)
{
    if (fileName.empty())
        return;
    // CutFrames appends, so old frames must go first. An empty name has already returned and
    // leaves the animation as it was.
    animation.Clear();
    PathString path;
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderTextureAnimations).View(), path, fileName, true))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return;
    FixedString<256> textureName;
    archive->ReadString(u"textureFileName", textureName.Buffer().text, textureName.kCapacity);
    archive->ReadInt(u"numFrames", animation.numFrames);
    archive->ReadInt(u"numFramesPerRow", animation.numFramesPerRow);
    archive->ReadPoint(u"startTopLeft", animation.startTopLeft);
    archive->ReadPoint(u"frameSize", animation.frameSize);
    archive->ReadPoint(u"frameStride", animation.frameStride);
    files.CloseRead(archive);

    animation.texture = GetTextureSystem().AcquireTextureImmediate(true, textureName.View());
    // numFrames keeps the file's value: a count of 24 stays 24 while frames holds 20, so index by
    // what frames holds.
    if (animation.numFrames > TextureAnimation::kMaxFrames)
        ReportError(u"%s maxNumFrames exceeded %d. Extra frames ignored.", fileName, TextureAnimation::kMaxFrames);
    CutFrames(animation);
}

} // namespace Tarv
