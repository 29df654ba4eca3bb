// What the texture cache keeps: pixels only until the renderer has them, textures only
// while a scene uses them (or the loading screen preloaded them), and a failed image only
// as the memory of its failure, so it is neither decoded again nor allowed to be huge.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/platform/Headless.h"
#include "engine/storage/FileUtils.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

void writePng(const fs::path& path, int w, int h, uint32_t rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, rgba >> 24, rgba >> 16, rgba >> 8, rgba));
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// A real small PNG whose header then claims another size (its checksum made to match), as
// a damaged or hostile file would.
void writePngClaiming(const fs::path& path, uint32_t w, uint32_t h) {
    writePng(path, 4, 4, 0xff0000ff);
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (24 - 8 * i));
    };
    put32(16, w);
    put32(20, h);
    put32(29, uint32_t(crc32(0, &bytes[12], 17)));  // over "IHDR" and its 13 data bytes
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

long peakResidentKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class TextureMemory : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("plumtally-texmem-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        FileUtils::getInstance()->setSearchPaths({dir_.string()});
        cache()->removeAllTextures();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(nullptr);
        cache()->removeAllTextures();
        fs::remove_all(dir_);
    }
    static TextureCache* cache() { return TextureCache::getInstance(); }
    fs::path dir_;
};

TEST_F(TextureMemory, PixelsAreLetGoOnceTheRendererHasThemAndComeBackForANewRenderer) {
    writePng(dir_ / "a.png", 8, 8, 0x00ff00ff);
    Texture2D* t = cache()->addImage("a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 8);  // its pixels may still be on their way from a decoder
    {
        HeadlessBackend first(16, 16, 0);
        ASSERT_NE(t->getSDLTexture(first.renderer()), nullptr);
        EXPECT_EQ(t->getSurface(), nullptr);
    }
    // The renderer took its copy with it: nothing is left to draw from or destroy after it.
    EXPECT_FALSE(t->hasRendererCopy());
    HeadlessBackend second(16, 16, 0);
    ASSERT_NE(t->getSDLTexture(second.renderer()), nullptr);
    second.renderer()->clear(Color4B(0, 0, 0, 255));
    second.renderer()->drawTexture(t, Rect(0, 0, 8, 8), AffineTransform::IDENTITY, Color3B::WHITE, 255, false, false);
    const uint8_t* px = static_cast<const uint8_t*>(second.surface()->pixels) + 12 * second.surface()->pitch + 4 * 4;
    EXPECT_EQ(px[1], 255) << "the texture drawn on the second renderer is the image";
    EXPECT_EQ(px[0], 0);
}

// A screen is built (while the one before fades out) before its pictures are drawn: a
// synchronous load knows the picture's size at once and its pixels are decoded by the
// decoder threads, so building the screen decodes nothing on the main thread; a draw
// before they are back still shows the picture, and a file whose header reads but whose
// pixels do not is an empty texture, not decoded again at every draw.
TEST_F(TextureMemory, SynchronousLoadsDecodeAheadOnTheDecodersAndAreThereWhenDrawn) {
    writePng(dir_ / "ahead.png", 6, 4, 0x00ff00ff);
    writePng(dir_ / "early.png", 6, 4, 0x0000ffff);
    writePng(dir_ / "broken.png", 6, 4, 0xff0000ff);
    {
        // The header stays; the compressed pixels do not.
        std::vector<char> bytes;
        std::ifstream in(dir_ / "broken.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        for (size_t i = 40; i + 12 < bytes.size(); ++i) bytes[i] = char(0x5A);
        std::ofstream(dir_ / "broken.png", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    HeadlessBackend backend(16, 16, 0);
    Director* d = Director::getInstance();
    d->setRenderer(backend.renderer());
    const unsigned long syncBefore = cache()->getSyncDecodeCount();
    Sprite* ahead = Sprite::create("ahead.png");
    ASSERT_NE(ahead, nullptr);
    ahead->retain();  // in no scene: the frame's autorelease pool would free it
    EXPECT_EQ(ahead->getContentSize().width, 6);
    EXPECT_EQ(ahead->getContentSize().height, 4);
    cache()->waitForAsyncIdle();
    d->mainLoop(0.025f);  // the decoders' reports arrive
    EXPECT_EQ(cache()->getSyncDecodeCount(), syncBefore) << "the main thread decoded a picture";
    const bool decoded = ahead->getTexture()->getSurface() != nullptr, opaque = ahead->getTexture()->isOpaque();
    ahead->release();
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(opaque);

    // Drawn at once, before any report: the picture is there all the same.
    Texture2D* early = cache()->addImage("early.png");
    ASSERT_NE(early, nullptr);
    backend.renderer()->clear(Color4B(0, 0, 0, 255));
    backend.renderer()->drawTexture(early, Rect(0, 0, 6, 4), AffineTransform::IDENTITY, Color3B::WHITE, 255, false,
                                    false);
    const uint8_t* px = static_cast<const uint8_t*>(backend.surface()->pixels) + 14 * backend.surface()->pitch + 2 * 4;
    EXPECT_EQ(px[2], 255) << "blue";
    EXPECT_EQ(px[0], 0);

    Texture2D* broken = cache()->addImage("broken.png");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->getSDLTexture(backend.renderer()), nullptr);
    const unsigned long decodes = cache()->getDecodeCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(broken->getSDLTexture(backend.renderer()), nullptr);
    EXPECT_EQ(cache()->getDecodeCount(), decodes) << "a broken picture is decoded once";
    cache()->waitForAsyncIdle();
}

TEST_F(TextureMemory, ASceneChangeDropsWhatOnlyTheOldSceneUsed) {
    for (const char* f : {"old.png", "kept.png", "new.png", "fetched.png", "preloaded.png", "prefetched.png"})
        writePng(dir_ / f, 4, 4, 0xffffffff);
    HeadlessBackend backend(32, 32, 0);
    Director* d = Director::getInstance();
    d->setRenderer(backend.renderer());
    bool preloaded = false;
    cache()->prefetchImage("prefetched.png");  // decoded ahead, but not for later scenes
    cache()->addImageAsync("preloaded.png", [&](Texture2D* t) { preloaded = t != nullptr; });
    cache()->waitForAsyncIdle();

    Scene* first = Scene::create();
    first->addChild(Sprite::create("old.png"));
    first->addChild(Sprite::create("kept.png"));
    d->runWithScene(first);
    d->mainLoop(0.025f);
    ASSERT_TRUE(preloaded);
    ASSERT_NE(cache()->getTextureForKey("prefetched.png"), nullptr);
    Texture2D* held = cache()->getTextureForKey("kept.png");
    held->retain();  // still held by someone after the change

    d->mainLoop(0.025f);
    // The incoming scene is built in the frame that asks for it; what it fetched then
    // stays even if nothing holds it yet.
    Scene* second = Scene::create();
    second->addChild(Sprite::create("new.png"));
    ASSERT_NE(cache()->addImage("fetched.png"), nullptr);
    d->replaceScene(second);
    d->mainLoop(0.025f);
    d->mainLoop(0.025f);

    EXPECT_EQ(cache()->getTextureForKey("old.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("kept.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("new.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("fetched.png"), nullptr);
    EXPECT_NE(cache()->getTextureForKey("preloaded.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("prefetched.png"), nullptr);
    held->release();
}

TEST_F(TextureMemory, APreloadedPictureNoSceneShowsLetsItsPixelsGoUntilAScreenAsksForIt) {
    writePng(dir_ / "shared.png", 8, 8, 0x00ff00ff);
    writePng(dir_ / "other.png", 4, 4, 0xffffffff);
    HeadlessBackend backend(16, 16, 0);
    Director* d = Director::getInstance();
    d->setRenderer(backend.renderer());
    cache()->addImageAsync("shared.png", nullptr);
    cache()->waitForAsyncIdle();
    Scene* first = Scene::create();
    first->addChild(Sprite::create("other.png"));
    d->runWithScene(first);
    d->mainLoop(0.025f);
    Texture2D* shared = cache()->getTextureForKey("shared.png");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(shared->getSurface(), nullptr);

    d->mainLoop(0.025f);
    Scene* second = Scene::create();
    second->addChild(Sprite::create("other.png"));
    d->replaceScene(second);
    d->mainLoop(0.025f);
    d->mainLoop(0.025f);
    EXPECT_EQ(shared->getSurface(), nullptr) << "no scene shows it";
    ASSERT_EQ(cache()->getTextureCount(), 2u) << "still in the cache by name";

    // Asked for again, it is decoded on a decoder thread and drawn as before.
    const unsigned long decodes = cache()->getDecodeCount(), syncDecodes = cache()->getSyncDecodeCount();
    d->mainLoop(0.025f);
    Scene* third = Scene::create();
    Sprite* sprite = Sprite::create("shared.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), shared);
    EXPECT_EQ(sprite->getContentSize().width, 8);
    sprite->setAnchorPoint(Vec2(0, 0));
    third->addChild(sprite);
    d->replaceScene(third);
    cache()->waitForAsyncIdle();
    d->mainLoop(0.025f);
    d->mainLoop(0.025f);
    EXPECT_EQ(cache()->getDecodeCount(), decodes + 1);
    EXPECT_EQ(cache()->getSyncDecodeCount(), syncDecodes);
    const uint8_t* px = static_cast<const uint8_t*>(backend.surface()->pixels) + 12 * backend.surface()->pitch + 4 * 4;
    EXPECT_EQ(px[1], 255) << "the picture came back";
    EXPECT_EQ(px[0], 0);
}

TEST_F(TextureMemory, AHugeImageIsRefusedFromItsHeaderWithoutTheMemory) {
    writePngClaiming(dir_ / "huge.png", 60000, 60000);
    const long before = peakResidentKb();
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache()->addImage("huge.png"), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(peakResidentKb() - before, 200 * 1024) << "KB more at the peak";
    EXPECT_NE(said.find("huge.png\" is 60000 x 60000 pixels"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // One side over the limit is enough; a side at the limit still loads.
    writePngClaiming(dir_ / "tall.png", 4, kMaxImageSide + 1);
    EXPECT_EQ(cache()->addImage("tall.png"), nullptr);
    writePng(dir_ / "wide.png", kMaxImageSide, 4, 0xffffffff);
    EXPECT_NE(cache()->addImage("wide.png"), nullptr);
}

TEST_F(TextureMemory, AFailedImageIsNotDecodedAgainUntilItsFileChanges) {
    std::ofstream(dir_ / "wall.png") << "not a picture";
    testing::internal::CaptureStderr();
    const unsigned long before = cache()->getDecodeCount();
    for (int wall = 0; wall < 50; ++wall) {
        Sprite* s = Sprite::create("wall.png");
        ASSERT_NE(s, nullptr);  // an empty sprite, as for any missing picture
        EXPECT_EQ(s->getTexture(), nullptr);
    }
    bool reported = false, reportedEmpty = false;
    cache()->addImageAsync("wall.png", [&](Texture2D* t) { reported = true, reportedEmpty = t == nullptr; });
    cache()->waitForAsyncIdle();
    Director::getInstance()->getScheduler()->runFunctionsInMainThread();
    EXPECT_TRUE(reported && reportedEmpty);
    EXPECT_EQ(cache()->getDecodeCount() - before, 1u);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // A picture written later under the same name (a saved drawing) loads.
    fs::remove(dir_ / "wall.png");
    writePng(dir_ / "wall.png", 4, 4, 0xffffffff);
    EXPECT_NE(cache()->addImage("wall.png"), nullptr);
    EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
    writePng(dir_ / "missing.png", 4, 4, 0xffffffff);
    EXPECT_NE(cache()->addImage("missing.png"), nullptr);
}

}  // namespace
