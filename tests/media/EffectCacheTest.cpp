// The effect cache's budget is in bytes of pixels, whatever the number of entries.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/EffectCache.h"
#include "engine/render/PixelEffects.h"
#include "engine/render/RenderDevice.h"

namespace rm {
namespace {

std::shared_ptr<Texture> Source(RenderDevice& device, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    auto tex = device.CreateTexture(s, true);
    SDL_FreeSurface(s);
    return tex;
}

void Copy(const SDL_Surface& src, SDL_Surface& dst) {
    SDL_BlitSurface(const_cast<SDL_Surface*>(&src), nullptr, &dst, nullptr);
}

TEST(EffectCacheTest, StaysWithinItsBytesDroppingTheLeastRecentlyUsed) {
    auto device = RenderDevice::CreateHeadless(16, 16);
    ASSERT_TRUE(device);
    EffectCache& cache = device->effects();
    constexpr size_t kFrame = 64 * 64 * 4;
    cache.SetLimit(3 * kFrame);
    auto chain = Source(*device, 64, 64);
    for (int step = 0; step < 64; ++step)  // a dissolve, start to end
        ASSERT_TRUE(cache.Get(chain, 2, step, Copy));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.bytes(), 3 * kFrame);
    const uint64_t built = cache.builds();
    cache.Get(chain, 2, 63, Copy);  // the newest: still there
    EXPECT_EQ(cache.builds(), built);
    cache.Get(chain, 2, 0, Copy);  // long gone: made again
    EXPECT_EQ(cache.builds(), built + 1);

    // One picture larger than the whole budget is still kept while it is the newest.
    auto sky = Source(*device, 128, 128);
    ASSERT_TRUE(cache.Get(sky, 1, 0, Copy));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), size_t(128 * 128 * 4));

    // The variants of a texture that is freed go at the next change.
    sky.reset();
    cache.Get(chain, 3, 0, Copy);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.bytes(), kFrame);
}

// A texture without a copy of its pixels (as on a GPU renderer) has its effects made from its
// pixel source: once for all the steps of a dissolve, with the source's very pixels. A
// source that gives another size is no source.
TEST(EffectCacheTest, ATextureWithoutPixelsIsMadeAgainFromItsSourceOnce) {
    auto device = RenderDevice::CreateHeadless(16, 16);
    ASSERT_TRUE(device);
    EffectCache& cache = device->effects();
    SDL_Surface* original = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int i = 0; i < 8 * 4 * 4; ++i)
        static_cast<uint8_t*>(original->pixels)[i] = static_cast<uint8_t>(i * 7);
    auto tex = device->CreateTexture(original, false);
    ASSERT_TRUE(tex);
    ASSERT_EQ(tex->pixels(), nullptr);
    int made = 0;
    tex->SetPixelSource([&] {
        ++made;
        return SDL_ConvertSurfaceFormat(original, SDL_PIXELFORMAT_RGBA32, 0);
    });
    int sameSource = 0;
    auto check = [&](const SDL_Surface& src, SDL_Surface& dst) {
        sameSource +=
            src.w == 8 && src.h == 4 && std::memcmp(src.pixels, original->pixels, 8 * 4 * 4) == 0;
        Copy(src, dst);
    };
    for (int step = 0; step < 64; ++step)
        ASSERT_TRUE(cache.Get(tex, 2, step, check));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(sameSource, 64);
    EXPECT_EQ(cache.remade(), 1u);
    EXPECT_EQ(cache.readBack(), 0u);

    auto wrong = device->CreateTexture(original, false);
    wrong->SetPixelSource(
        [] { return SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32); });
    EXPECT_EQ(cache.Get(wrong, 1, 0, Copy), nullptr);
    SDL_FreeSurface(original);
}

// Every step of a dissolve reads the same noise, worked out once for the source's size: the
// pixels are those of the noise worked out at each step, on a source neither square nor even.
TEST(EffectCacheTest, DissolveStepsShareOneNoiseField) {
    auto device = RenderDevice::CreateHeadless(16, 16);
    ASSERT_TRUE(device);
    constexpr int W = 37, H = 23;
    auto source = Source(*device, W, H);
    ASSERT_TRUE(source && source->pixels());
    const SDL_Surface& src = *source->pixels();
    const std::vector<float>& noise = device->effects().NoiseField(W, H);
    ASSERT_EQ(noise.size(), size_t(W * H));
    for (float threshold : {0.0f, 0.3f, 0.75f}) {
        SCOPED_TRACE(threshold);
        SDL_Surface* each = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, src.format->format);
        SDL_Surface* shared = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, src.format->format);
        ASSERT_TRUE(each && shared);
        const Color edge(1, 0.5f, 0, 1);
        PixelEffects::Dissolve(src, *each, threshold, 0.1f, edge);
        PixelEffects::Dissolve(src, *shared, threshold, 0.1f, edge, &noise);
        bool same = true;
        for (int y = 0; y < H && same; ++y)
            same =
                std::memcmp(static_cast<uint8_t*>(each->pixels) + y * each->pitch,
                            static_cast<uint8_t*>(shared->pixels) + y * shared->pitch, 4 * W) == 0;
        EXPECT_TRUE(same);
        SDL_FreeSurface(each);
        SDL_FreeSurface(shared);
    }
}

}  // namespace
}  // namespace rm
