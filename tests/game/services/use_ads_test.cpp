/*
 * Checks the useAds component twice over: against FakeMobileAds, where the test raises the
 * banner's events by hand and compares the log, and against the desktop facility with its house
 * banner. In both, the component is added inside a CreationBatch and a frame is stepped before
 * anything is expected of it. Closing works in two stages: an event or setclose() sets a flag, and
 * a later frame removes the banner and clears the flag.
 */
#include "game/services/use_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "engine/services/desktop_mobile_ads.h"
#include "engine/services/house_banner_view.h"
#include "engine/ui/ui_canvas.h"
#include "service_doubles.h"
#include "support/test_world.h"

namespace {

using services_test::FakeMobileAds;

// Members are initialised in this order: the world has to exist before the fake is installed in
// it. The reference ads points into an object handed over to the world and must not be used once
// the world is gone.
struct UseAdsTest : ::testing::Test {
    std::unique_ptr<qm::World> world = qm::test::makeWorld();
    FakeMobileAds& ads = services_test::installed(*world, std::make_unique<FakeMobileAds>());
    qm::LogCapture log;

    UseAdsTest() {
        // Set before a test adds the component, which reads them when it starts; they come back in
        // the request list as "initialize app-7" and "banner unit-3 320x50 top".
        world->project().services.adsApplicationId = "app-7";
        world->project().services.bannerAdUnitId = "unit-3";
    }
    // The batch closes before the frame is stepped. On return the component has initialised the
    // ads and asked for its banner, so each test begins with two recorded requests.
    useAds& started() {
        useAds* a = nullptr;
        {
            qm::World::CreationBatch batch(*world);
            a = &world->createObject("Ads").addComponent<useAds>();
        }
        qm::test::stepFrames(*world, 1);
        return *a;
    }
    // Keeps the log's order and drops other levels, so the exact comparisons below are not upset
    // by a warning.
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines())
            if (l.level == qm::LogLevel::Info) out.push_back(l.text);
        return out;
    }
};

TEST_F(UseAdsTest, StartInitialisesRequestsATopBannerAndLogsEachEvent) {
    useAds& a = started();
    EXPECT_EQ(ads.requests, (std::vector<std::string>{"initialize app-7", "banner unit-3 320x50 top"}));
    ASSERT_NE(ads.banner, nullptr);
    EXPECT_EQ(ads.banner->loads, 1);
    // No loaded event has been raised yet: this line marks the end of the request, not the arrival
    // of an ad.
    EXPECT_EQ(infoLines(), std::vector<std::string>{"LoadbannerViewFinish"});

    log.clear();
    ads.banner->loaded();
    ads.banner->failed("No fill");
    ads.banner->opening();
    ads.banner->leaving();
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"HandleAdLoaded event received",
                                                     "HandleFailedToReceiveAd event received with message: No fill",
                                                     "HandleAdOpened event received",
                                                     "HandleAdLeavingApplication event received"}));
    qm::test::stepFrames(*world, 2);
    EXPECT_EQ(ads.bannersDestroyed, 0);  // only a close removes the banner
    EXPECT_FALSE(a.close);

    // The ad closing asks for the removal, served on the next frame.
    log.clear();
    ads.banner->closed();
    // The event only sets the flag. The banner is therefore still whole while its own handler
    // runs, and is destroyed in the frame after.
    EXPECT_TRUE(a.close);
    EXPECT_EQ(ads.bannersDestroyed, 0);
    qm::test::stepFrames(*world, 1);
    EXPECT_EQ(infoLines(), (std::vector<std::string>{"HandleAdClosed event received", "close"}));
    EXPECT_EQ(ads.bannersDestroyed, 1);
    EXPECT_EQ(a.bannerView, nullptr);
    EXPECT_FALSE(a.close);
}

TEST_F(UseAdsTest, SetcloseTwiceInOneFrameDestroysTheBannerOnce) {
    useAds& a = started();
    log.clear();
    a.setclose();
    a.setclose();
    // The first frame serves both calls, as they set the same flag; the other two show that
    // nothing is left over to repeat.
    qm::test::stepFrames(*world, 3);
    EXPECT_EQ(ads.bannersDestroyed, 1);
    EXPECT_EQ(infoLines(), std::vector<std::string>{"close"});
    // No new banner is requested in this run.
    EXPECT_EQ(ads.requests.size(), 2u);
}

TEST_F(UseAdsTest, ASecondOneRemovesItselfAndTheBannerGoesWithItsOwner) {
    useAds& first = started();
    {
        qm::World::CreationBatch batch(*world);
        world->createObject("More Ads").addComponent<useAds>();
    }
    qm::test::stepFrames(*world, 1);
    // The first component keeps the static instance. The request count staying at two means the
    // second neither initialised the ads nor asked for a banner before it went.
    EXPECT_EQ(useAds::s_instance.get(), &first);
    EXPECT_EQ(world->findObjectsOfType<useAds>().size(), 1u);
    EXPECT_EQ(ads.requests.size(), 2u);
    // No close is asked for here: destroying the object that carries the component is enough to
    // release the banner and empty the static instance.
    world->destroy(first.gameObject());
    qm::test::stepFrames(*world, 1);
    EXPECT_EQ(ads.bannersDestroyed, 1);
    EXPECT_FALSE(useAds::s_instance);
}

// The desktop facility: the house banner at the top, or a failed load when it is off.
TEST(DesktopBannerTest, TheHouseBannerShowsAtTheTopOrFailsToLoadWhenTurnedOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "house banner on" : "house banner off");
        // Each pass has a world of its own with no fake installed, and the setting is in place
        // before the component starts.
        auto world = qm::test::makeWorld();
        world->project().services.houseBanner = on;
        qm::LogCapture log;
        useAds* a = nullptr;
        {
            qm::World::CreationBatch batch(*world);
            a = &world->createObject("Ads").addComponent<useAds>();
        }
        qm::test::stepFrames(*world, 1);
        // Events arrive in a later frame than the load.
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "LoadbannerViewFinish"));
        EXPECT_FALSE(log.containsPrefix(qm::LogLevel::Info, "Handle"));
        qm::test::stepFrames(*world, 1);
        // The view exists in both passes; with the house banner off its load has failed and
        // shown() is null.
        auto* banner = dynamic_cast<qm::HouseBannerView*>(a->bannerView.get());
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(log.contains(qm::LogLevel::Info, "HandleAdLoaded event received"), on);
        EXPECT_EQ(log.contains(qm::LogLevel::Info, "HandleFailedToReceiveAd event received with message: " +
                                                       std::string(qm::HouseBannerView::kTurnedOff)),
                  !on);
        EXPECT_EQ(banner->shown() != nullptr, on);
        if (!on) continue;
        // Standard banner size, flush with the top edge, centred.
        qm::UiFrame frame;
        ASSERT_TRUE(qm::UiCanvas::frameOf(banner->shown()->transform().find("Banner")->gameObject(),
                                          {1280.0f, 720.0f}, frame));
        const qm::Rect box = frame.canvasRect();
        // The canvas is 1280 by 720 with y counted upwards, so the top edge is 720 and the middle
        // is 1280 / 2 = 640.
        EXPECT_FLOAT_EQ(box.yMax(), 720.0f);
        EXPECT_FLOAT_EQ(box.center().x, 640.0f);
        EXPECT_FLOAT_EQ(box.width, 320.0f * qm::HouseBannerView::kDensity);

        // Clicking the house banner opens nothing: it opens and closes, and useAds removes it.
        qm::GameObject* shown = banner->shown();
        shown->getComponent<qm::HouseBanner>()->click();
        // Two frames cover the whole chain after the click: the open and close events, the flag,
        // and the removal.
        qm::test::stepFrames(*world, 2);
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "HandleAdOpened event received"));
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "HandleAdClosed event received"));
        EXPECT_TRUE(log.contains(qm::LogLevel::Info, "close"));
        EXPECT_EQ(a->bannerView, nullptr);
        EXPECT_EQ(world->findByName("HouseBanner"), nullptr);
    }
}

}  // namespace
