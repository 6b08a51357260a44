#include "engine/services/banner_view.h"

namespace qm {

BannerView::~BannerView() = default;

void BannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_.clear();
    failed_.clear();
    opening_.clear();
    closed_.clear();
    leaving_.clear();
    release();
}

void BannerView::raise(const Handlers& handlers) {
    // A handler may destroy the banner: call from a copy and stop once it is gone.
    const Handlers copy = handlers;
    for (const auto& h : copy) {
        if (destroyed_) return;
        if (h) h();
    }
}

void BannerView::raiseLoaded() { raise(loaded_); }

void BannerView::raiseFailedToLoad(const std::string& message) {
    const auto copy = failed_;
    for (const auto& h : copy) {
        if (destroyed_) return;
        if (h) h(message);
    }
}

void BannerView::raiseOpening() { raise(opening_); }

void BannerView::raiseClosed() { raise(closed_); }

void BannerView::raiseLeavingApplication() { raise(leaving_); }

}  // namespace qm
