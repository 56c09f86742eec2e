// The house ad network's share of a frame, as a menu with ads on screen pays it.
//
// BM_AdNetworkIdleFrame: the network's beginFrame with three banners up and nothing pending (most frames).
// BM_AdNetworkVisibleAds: the front end's read of what to draw, three banners and an interstitial card.

#include <benchmark/benchmark.h>

#include "platform/ads_network/ad_network.hpp"
#include "platform/ui/ui.hpp"

namespace steelshift {
namespace {

// Ids as long as the real ones, so the strings are past the small-string buffer.
constexpr const char* kBanner = "b195f8dd8ded45fe847ad89ed1d016da";
constexpr const char* kBanner2 = "0ac59b0996d947309c33f59d6676399f";
constexpr const char* kBig = "252412d5e9364a05ab77d9396346d73d";
constexpr const char* kInterstitial = "24534e1901884e398f1253216226017e";

struct Menu {
    Menu() {
        engine.addService<Ui>(engine);
        ads = &engine.addService<AdNetwork>(engine);
        ads->initialize({kBanner, {kBanner, kBanner2, kBig}, {kInterstitial}, {}});
        ads->requestBanner(kBanner, AdPosition::TopLeft, MaxAdSize::Width320Height50);
        ads->requestBanner(kBanner2, AdPosition::TopRight, MaxAdSize::Width320Height50);
        ads->requestBanner(kBig, AdPosition::BottomCenter, MaxAdSize::Width300Height250);
        ads->requestInterstitial(kInterstitial);
        for (int i = 0; i < 60; ++i) engine.tick(1.0 / 60.0);
    }
    Engine engine;
    AdNetwork* ads = nullptr;
};

void BM_AdNetworkIdleFrame(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) menu.ads->beginFrame();
    benchmark::DoNotOptimize(menu.ads->visibleAds().size());
}
BENCHMARK(BM_AdNetworkIdleFrame);

void BM_AdNetworkVisibleAds(benchmark::State& state) {
    Menu menu;
    menu.ads->showInterstitial(kInterstitial);
    for (auto _ : state) benchmark::DoNotOptimize(menu.ads->visibleAds().data());
    if (menu.ads->visibleAds().size() != 4) state.SkipWithError("expected three banners and a card");
}
BENCHMARK(BM_AdNetworkVisibleAds);

}  // namespace
}  // namespace steelshift

BENCHMARK_MAIN();
