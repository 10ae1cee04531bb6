#include "engine/ui/AdOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TapArea.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/SimulatedAdSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GlyphRunCache.h"
#include "engine/ui/Image.h"
#include "support/WorldFixture.h"

namespace rm {
namespace {

constexpr int kW = 540, kH = 960;

// The simulated SDK showing its ad through the real overlay, over a game whose whole
// screen is one world tap area, under a red camera and a green overlay canvas.
class AdOverlayTest : public test::WorldFixture {
  protected:
    void SetUp() override {
        EventSystem::Reset();
        EventSystem::Install();
        device = RenderDevice::CreateHeadless(kW, kH);
        ASSERT_TRUE(device);
        renderSys = std::make_unique<RenderSystem>(*device);
        renderSys->Install();
        Screen::SetSize(kW, kH);
        PlatformServices::Screen().SetSize(kW, kH);

        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 9.6f;
        camera->backgroundColor = Color::Hex(0xff0000);
        auto* board = GameObject::Create("board");
        auto* area = board->AddComponent<TapArea>();
        // The camera shows 19.2 units in height and 10.8 in width at this screen shape, so 20 by
        // 20 around the origin covers the whole view.
        area->size = {20, 20};
        area->onPointerDown.Add([this](PointerEventData&) { game.push_back("down"); });
        area->onPointerUp.Add([this](PointerEventData&) { game.push_back("up"); });
        area->onPointerClick.Add([this](PointerEventData&) { game.push_back("click"); });

        auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>()->sortingOrder = 30000;
        auto* panel = GameObject::CreateWith<RectTransform>("panel", canvas->transform());
        static_cast<RectTransform*>(panel->transform())->SetSizeDelta({200, 200});
        auto* image = panel->AddComponent<Image>();
        image->color = Color::Hex(0x00ff00);
        // Left on, the panel would take taps at the middle of the screen and the board would not
        // get them.
        image->raycastTarget = false;

        // The 5 is the ad's length in seconds: opened at 1.0, it is watched in full at 6.0.
        sdk = std::make_unique<SimulatedAdSdk>(SimulatedAdSdk::Options{AdMode::Simulated, 0, 5});
        overlay = std::make_shared<AdOverlay>();
        sdk->SetPresenter(overlay);
        ad = sdk->CreateRewardedAd("ca-app-pub-test/rewarded");
        ad->OnAdOpening.Add([this] { events.push_back("opening"); });
        ad->OnUserEarnedReward.Add([this](const AdReward&) { events.push_back("earned"); });
        ad->OnAdClosed.Add([this] { events.push_back("closed"); });
        ad->LoadAd(AdRequest::Default());
        Tick(0);
    }
    // The ad goes before the SDK that made it, and the render system before the device it was
    // built on. The event system, platform services and screen size are global state, so they are
    // put back for the tests that follow.
    void TearDown() override {
        ad.reset();
        sdk.reset();
        overlay.reset();
        renderSys.reset();
        GlyphRunCache::Get().Clear();
        FontLibrary::Shutdown();
        device.reset();
        EventSystem::Reset();
        PlatformServices::Reset();
        WorldFixture::TearDown();
        Screen::SetSize(1080, 1920);
    }
    // One frame as the app runs it: the SDK's tick, then the world's (input, then drawing).
    void Tick(double t) {
        sdk->Update(t);
        Frames();
    }
    // A failed assertion here only leaves this helper; the calling test goes on.
    void Open() {
        ad->Show();
        Tick(1.0);
        ASSERT_TRUE(overlay->visible());
    }
    // The tap is handled in the world's frame, after the SDK has already updated in the same Tick.
    // The SDK can therefore react to it only in the next Tick, which is why closing the ad takes a
    // second one.
    void TapScreen(Vec2 p, double t) {
        EventSystem::Get().Tap(p);
        Tick(t);
    }
    // Returns 0xRRGGBB and drops alpha. It expects four bytes per pixel with red first, and x and
    // y inside the surface, as nothing checks them. Rows are stepped by pitch, since a row may be
    // longer than its pixels.
    uint32_t PixelAt(SDL_Surface* f, int x, int y) {
        auto* p = static_cast<Uint8*>(f->pixels) + y * f->pitch + x * 4;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<RenderSystem> renderSys;
    std::unique_ptr<SimulatedAdSdk> sdk;
    std::shared_ptr<AdOverlay> overlay;
    std::shared_ptr<RewardedAd> ad;
    std::vector<std::string> events, game;
};

TEST_F(AdOverlayTest, CoversEverythingWithCountdownAndCloseButtonBelowTheNotch) {
    Open();
    double t = 1.0;
    for (int safeTop : {0, 120}) {
        SCOPED_TRACE("safe top " + std::to_string(safeTop));
        PlatformServices::Screen().SetSafeTopOverride(safeTop);
        // The time moves on as well, to 1.1 and then 1.2, so the changed inset is drawn by a fresh
        // frame.
        Tick(t += 0.1);
        SDL_Surface* f = device->ReadPixels();
        ASSERT_TRUE(f);
        // Neither the red camera nor the green canvas shows anywhere.
        int seen = 0;
        // Every fourth pixel both ways gives 135 * 240 = 32400 samples, enough to find any
        // sizeable patch of either colour.
        for (int y = 0; y < kH; y += 4)
            for (int x = 0; x < kW; x += 4) {
                uint32_t c = PixelAt(f, x, y);
                if (c == 0xff0000 || c == 0x00ff00) ++seen;
            }
        EXPECT_EQ(seen, 0);
        EXPECT_EQ(PixelAt(f, 2, 2), 0x14161eu);
        EXPECT_EQ(PixelAt(f, kW - 3, kH - 3), 0x14161eu);

        // The cross is white at the button's centre, on a grey disc, under the notch.
        AdOverlay::Layout l = AdOverlay::LayoutFor(kW, kH);
        int cx = static_cast<int>(l.closeCentre.x), cy = static_cast<int>(l.closeCentre.y);
        // Screen y grows downwards, so this is the top edge of the button, and it has to lie below
        // the inset.
        EXPECT_GT(cy - l.closeRadius, safeTop);
        EXPECT_EQ(PixelAt(f, cx, cy), 0xffffffu);
        // Straight to the side at 0.8 of the radius is still on the disc but between the arms of
        // the cross.
        EXPECT_EQ(PixelAt(f, cx + static_cast<int>(l.closeRadius * 0.8f), cy), 0x3a3f4eu);
        SDL_FreeSurface(f);
    }
    if (std::getenv("ROOSTMERE_SCREENSHOTS")) device->SavePNG("ad_overlay.png");

    // The countdown shows the whole seconds left, and its digits change as they run down.
    auto numberInk = [&] {
        AdOverlay::Layout l = AdOverlay::LayoutFor(kW, kH);
        SDL_Surface* f = device->ReadPixels();
        std::vector<uint32_t> ink;
        for (int y = static_cast<int>(l.numberCentre.y) - 40; y < l.numberCentre.y + 40; ++y)
            for (int x = kW / 2 - 40; x < kW / 2 + 40; ++x)
                ink.push_back(PixelAt(f, x, y) == 0xffffff);
        SDL_FreeSurface(f);
        return ink;
    };
    // 0.2 s have passed and 4.8 s are left: the countdown rounds up.
    EXPECT_EQ(overlay->countdown(), 5);
    auto five = numberInk();
    // Makes sure a digit was really drawn; without this, an empty area could serve as the first
    // picture in the comparison below.
    EXPECT_GT(std::count(five.begin(), five.end(), 1u), 100);
    Tick(2.5);
    EXPECT_EQ(overlay->countdown(), 4);  // 3.5 s left
    EXPECT_NE(numberInk(), five);
}

TEST_F(AdOverlayTest, CloseDuringTheCountdownEndsTheAdWithoutReward) {
    Open();
    Vec2 close = AdOverlay::CloseButtonScreenPoint();
    // A press on the cross that slides off it is no tap.
    EventSystem::Get().InjectPress(close);
    EventSystem::Get().InjectRelease({kW / 2.0f, kH / 2.0f});
    Tick(2.0);
    // The extra tick gives the SDK its chance to act, so a press wrongly taken as a tap would
    // close the ad here.
    Tick(2.1);
    EXPECT_TRUE(overlay->visible());
    TapScreen(close, 3.0);
    EXPECT_TRUE(overlay->visible()) << "the SDK acts on the press at its next tick";
    Tick(3.1);
    EXPECT_FALSE(overlay->visible());
    // Well past 6.0, when a full view would have ended, so a late reward or a second close would
    // show in the list.
    Tick(9.0);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_TRUE(game.empty());

    // Once it is gone the game gets its taps again, and draws again.
    TapScreen({100, 100}, 9.1);
    EXPECT_EQ(game, (std::vector<std::string>{"down", "up", "click"}));
    SDL_Surface* f = device->ReadPixels();
    EXPECT_EQ(PixelAt(f, 2, 2), 0xff0000u);
    SDL_FreeSurface(f);
}

TEST_F(AdOverlayTest, AFullViewEarnsAndNoTapReachesTheGameMeanwhile) {
    Open();
    // Nine taps from 1.5 to 5.5, down the middle of the screen from y = 206 to y = 754. Steps of
    // 0.5 add up exactly, so the loop cannot run one more time at 6.0.
    for (double t = 1.5; t < 6.0; t += 0.5)
        TapScreen({kW / 2.0f, static_cast<float>(kH * t / 7)}, t);  // everywhere but the cross
    Tick(6.0);
    EXPECT_FALSE(overlay->visible());
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "earned", "closed"}));
    EXPECT_TRUE(game.empty());
}

TEST_F(AdOverlayTest, KeysDoNotReachTheGameWhileTheAdShows) {
    Open();
    Keyboard::InjectKeyUp(Key::Back);
    // An injected key becomes visible to GetKeyUp only through Process, so each check needs both
    // calls first.
    Keyboard::Process();
    EXPECT_FALSE(Keyboard::GetKeyUp(Key::Back));
    TapScreen(AdOverlay::CloseButtonScreenPoint(), 2.0);
    Tick(2.1);
    ASSERT_FALSE(overlay->visible());
    Keyboard::InjectKeyUp(Key::Back);
    Keyboard::Process();
    EXPECT_TRUE(Keyboard::GetKeyUp(Key::Back));
    // The keyboard state is global and the released key would otherwise still be set for the next
    // test.
    Keyboard::Reset();
}

// A finger already down on the board when the ad opens must not click it on release, nor
// leave the board thinking the pointer is still held.
TEST_F(AdOverlayTest, APressHeldWhenTheAdOpensIsCancelled) {
    EventSystem::Get().InjectPress({200, 300});
    Tick(0.5);
    ASSERT_EQ(game, std::vector<std::string>{"down"});
    Open();
    EventSystem::Get().InjectRelease({200, 300});
    Tick(1.5);
    // The board gets its release but no click, so it can let go of the press without acting on it.
    EXPECT_EQ(game, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(EventSystem::Get().pointerHeld());
    TapScreen(AdOverlay::CloseButtonScreenPoint(), 2.0);
    Tick(2.1);
    // A complete down, up and click shows that nothing of the cancelled press is left over.
    TapScreen({200, 300}, 3.0);
    EXPECT_EQ(game, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
}

// The picture kept on the headless screen gives the very pixels a full draw gives, frame by
// frame as the bar fills and the number counts down, and is drawn again for a new notch.
TEST_F(AdOverlayTest, TheKeptPictureIsTheFullDrawPixelForPixel) {
    Open();
    auto frame = [&](AdOverlay& o) {
        renderSys->RenderFrame();  // under the cover: the red camera and the green canvas
        o.Draw(*device);
        return device->ReadPixels();
    };
    auto same = [&](SDL_Surface* a, SDL_Surface* b) {
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                differing += PixelAt(a, x, y) != PixelAt(b, x, y);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        return differing;
    };
    AdOverlay kept;
    kept.Show(5, nullptr);
    for (double left : {5.0, 4.2, 3.0, 1.6, 0.4}) {
        for (int safeTop : {0, 120}) {
            SCOPED_TRACE(std::to_string(left) + " s left, safe top " + std::to_string(safeTop));
            PlatformServices::Screen().SetSafeTopOverride(safeTop);
            kept.SetSecondsLeft(left);
            AdOverlay fresh;  // draws everything
            fresh.Show(5, nullptr);
            fresh.SetSecondsLeft(left);
            SDL_Surface* a = frame(kept);
            EXPECT_EQ(same(a, frame(fresh)), 0);
            fresh.Hide();
        }
    }
    kept.Hide();
}

}  // namespace
}  // namespace rm
