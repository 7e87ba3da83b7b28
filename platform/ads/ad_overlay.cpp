#include "platform/ads/ad_overlay.h"

namespace squish {

AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {}
AdOverlay::~AdOverlay() = default;

bool AdOverlay::ShowInterstitial(std::function<void()>, std::function<void()>) { return false; }
bool AdOverlay::ShowVideo(bool, std::function<void(bool)>) { return false; }
void AdOverlay::ShowBanner() {}
void AdOverlay::HideBanner() {}
bool AdOverlay::bannerShown() const { return false; }
void AdOverlay::Step(float) {}
void AdOverlay::BuildFullScreen() {}
void AdOverlay::BuildBanner() {}
void AdOverlay::EndFullScreen() {}

}  // namespace squish
