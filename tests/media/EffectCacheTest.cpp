// The effect cache's budget is in bytes of pixels, whatever the number of entries.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/EffectCache.h"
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

}  // namespace
}  // namespace rm
