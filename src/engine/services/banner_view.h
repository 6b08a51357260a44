#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qm {

enum class AdPosition { Top, Bottom };

// In density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize banner() { return {320, 50}; }
};

// An ad request; the game asks with no options.
struct AdRequest {};

// A banner of the mobile-ads facility. Handlers subscribed to its events are called in a
// frame after the event, never during loadAd. Once destroyed it shows nothing, loads
// nothing and calls no handler again.
class BannerView {
public:
    virtual ~BannerView();
    BannerView() = default;
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void onLoaded(std::function<void()> handler) { loaded_.push_back(std::move(handler)); }
    void onFailedToLoad(std::function<void(const std::string& message)> handler) {
        failed_.push_back(std::move(handler));
    }
    void onOpening(std::function<void()> handler) { opening_.push_back(std::move(handler)); }
    void onClosed(std::function<void()> handler) { closed_.push_back(std::move(handler)); }
    void onLeavingApplication(std::function<void()> handler) { leaving_.push_back(std::move(handler)); }

    virtual void loadAd(const AdRequest& request) = 0;
    void destroy();
    bool destroyed() const { return destroyed_; }

protected:
    // Removes whatever the banner shows; called once, by destroy().
    virtual void release() = 0;

    void raiseLoaded();
    void raiseFailedToLoad(const std::string& message);
    void raiseOpening();
    void raiseClosed();
    void raiseLeavingApplication();

private:
    using Handlers = std::vector<std::function<void()>>;
    void raise(const Handlers& handlers);

    Handlers loaded_;
    std::vector<std::function<void(const std::string&)>> failed_;
    Handlers opening_;
    Handlers closed_;
    Handlers leaving_;
    bool destroyed_ = false;
};

}  // namespace qm
