#include "engine/services/PlatformServices.h"

#include "engine/io/Log.h"
#include "engine/services/AdMode.h"
#include "engine/services/SimulatedAdSdk.h"

namespace rm {
namespace {

class NoReviewService : public ReviewService {
  public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        // Nothing here completes the operation, so a routine polling IsDone would keep waiting.
        return std::make_shared<ReviewOperation>();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo&) override {
        return std::make_shared<ReviewOperation>();
    }
};

class NoUrlOpener : public UrlOpener {
  public:
    bool Open(std::string_view url) override {
        Log::Warning("UrlOpener: no opener installed; not opening " +
                     std::string(url.substr(0, 120)));
        return false;
    }
};

struct Services {
    std::shared_ptr<RewardedAdSdk> ads;
    std::shared_ptr<ReviewService> review;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<Haptics> haptics;
    ScreenInfo screen;
};

Services& State() {
    static Services services;
    return services;
}

template <class T, class Make>
T& Get(std::shared_ptr<T>& slot, const char* what, Make make) {
    if (!slot) {
        Log::Warning(std::string("PlatformServices: no ") + what +
                     " installed; using a stand-in that does nothing");
        slot = make();
    }
    return *slot;
}

}  // namespace

RewardedAdSdk& PlatformServices::Ads() {
    return Get(State().ads, "ad SDK", [] {
        // Never updated, so nothing ever loads; it is never shown either.
        return std::make_shared<SimulatedAdSdk>(SimulatedAdSdk::Options{AdMode::Never});
    });
}

ReviewService& PlatformServices::Review() {
    return Get(State().review, "review service",
               [] { return std::make_shared<NoReviewService>(); });
}

UrlOpener& PlatformServices::Urls() {
    return Get(State().urls, "URL opener", [] { return std::make_shared<NoUrlOpener>(); });
}

Clipboard& PlatformServices::Clip() {
    if (!State().clipboard) State().clipboard = std::make_shared<MemoryClipboard>();
    return *State().clipboard;
}

Haptics& PlatformServices::Vibration() {
    if (!State().haptics) State().haptics = std::make_shared<NoHaptics>();
    return *State().haptics;
}

void PlatformServices::SetClipboard(std::shared_ptr<Clipboard> clipboard) {
    State().clipboard = std::move(clipboard);
}

void PlatformServices::SetHaptics(std::shared_ptr<Haptics> haptics) {
    State().haptics = std::move(haptics);
}

ScreenInfo& PlatformServices::Screen() {
    return State().screen;
}

void PlatformServices::SetAds(std::shared_ptr<RewardedAdSdk> ads) {
    State().ads = std::move(ads);
}

void PlatformServices::SetReview(std::shared_ptr<ReviewService> review) {
    State().review = std::move(review);
}

void PlatformServices::SetUrls(std::shared_ptr<UrlOpener> urls) {
    State().urls = std::move(urls);
}

void PlatformServices::Reset() {
    Services& s = State();
    s.ads.reset();
    s.review.reset();
    s.urls.reset();
    s.clipboard.reset();
    s.haptics.reset();
    // Held by value and reset in place, so references from Screen() stay valid.
    s.screen = ScreenInfo{};
}

}  // namespace rm
