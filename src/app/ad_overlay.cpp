#include "app/ad_overlay.hpp"

#include <cmath>

#include "platform/ads_network/ad_network.hpp"

namespace steelshift::app {

AdOverlaySource houseAdSource() {
    return [](Engine& engine, Vec2, std::vector<AdDraw>& out) {
        AdNetwork* ads = engine.findService<AdNetwork>();
        if (!ads) return;
        for (const ShownAd& shown : ads->visibleAds()) {
            AdDraw ad;
            ad.rect = shown.rect;
            ad.title = shown.label.empty() ? shown.unit : shown.label;
            switch (shown.kind) {
                case ShownAdKind::Banner:
                    ad.kind = AdDraw::Kind::Banner;
                    ad.background = {0.12f, 0.2f, 0.45f, 0.95f};
                    break;
                case ShownAdKind::BigBanner:
                    ad.kind = AdDraw::Kind::BigBanner;
                    ad.background = {0.35f, 0.15f, 0.45f, 0.95f};
                    ad.body = "house ad";
                    break;
                case ShownAdKind::InterstitialCard:
                    ad.kind = AdDraw::Kind::Interstitial;
                    ad.background = {0.05f, 0.05f, 0.08f, 0.97f};
                    ad.body = cat("closes in ", static_cast<int>(std::ceil(shown.secondsLeft)), " s");
                    break;
                case ShownAdKind::RewardedCard:
                    ad.kind = AdDraw::Kind::Rewarded;
                    ad.background = {0.05f, 0.2f, 0.1f, 0.97f};
                    ad.body = cat("reward in ", static_cast<int>(std::ceil(shown.secondsLeft)), " s");
                    break;
            }
            out.push_back(std::move(ad));
            if (shown.closeButton.size.x > 0.0f) {
                AdDraw close;
                close.kind = AdDraw::Kind::Interstitial;
                close.rect = shown.closeButton;
                close.background = {0.8f, 0.8f, 0.82f, 1.0f};
                close.foreground = {0.05f, 0.05f, 0.08f, 1.0f};
                close.title = "X";
                out.push_back(std::move(close));
            }
        }
    };
}

}  // namespace steelshift::app
