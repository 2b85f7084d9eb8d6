/*
 * Loads or creates a picture by one of several routes and wraps it in a PictureSprite through
 * Showing. The routes differ in how they fail: most give null when nothing loads, while the keyed
 * loader still returns a sprite. Callers of the others have to test the result before adding it to
 * a screen.
 */
#include "framework/factory/sprite_factory.h"

#include "engine/pictures/text_picture.h"
#include "engine/video/movie_picture.h"
#include "framework/scene/picture_factory.h"

namespace {

RefPtr<PictureSprite> Showing(POINT pos, RefPtr<Picture> picture) {
    auto sprite = MakeRef<PictureSprite>(pos);
    sprite->SetPicture(std::move(picture));
    return sprite;
}

}  // namespace

RefPtr<PictureSprite> MakePictureSprite(POINT pos, const char* name) {
    RefPtr<BitmapPicture> picture = LoadPicture(name, 0);
    if (!picture) return nullptr;
    return Showing(pos, picture);
}

RefPtr<PictureSprite> MakeKeyedPictureSprite(POINT pos, const char* name, int kind) {
    RefPtr<BitmapPicture> picture = LoadKeyedPicture(name, kind, POINT{0, 0});
    // A failed load passes a null picture on, so the caller still gets a sprite it can place and
    // name.
    return Showing(pos, picture ? RefPtr<Picture>(picture) : RefPtr<Picture>());
}

RefPtr<PictureSprite> MakeOpenedPictureSprite(int kind, POINT pos, const char* name) {
    RefPtr<SurfacePicture> picture = OpenPicture(kind, name, kClipReadAheadMs);
    if (!picture) return nullptr;
    return Showing(pos, picture);
}

RefPtr<PictureSprite> MakeOpenedKeyedSprite(int kind, POINT pos, const char* name, int clipParameter) {
    RefPtr<SurfacePicture> picture = OpenKeyedPicture(kind, name, POINT{0, 0}, clipParameter);
    if (!picture) return nullptr;
    return Showing(pos, picture);
}

RefPtr<PictureSprite> MakeTextSprite(POINT pos, HFONT font, const char* text, COLORREF colour) {
    return Showing(pos, MakeRef<TextPicture>(font, text, colour, 0u, SIZE{0, 0}));
}

RefPtr<PictureSprite> MakeMovieSprite(POINT pos, const char* name, bool loop, int readAheadMs) {
    auto movie = MakeRef<MoviePicture>(name, loop, readAheadMs, -1);
    movie->SetName(name);
    // Start comes before Prepare because the thread it starts is the one Prepare releases.
    movie->Start();
    // Its thread waits for this: the read-ahead and the soundtrack start here.
    movie->Prepare();
    return Showing(pos, movie);
}
