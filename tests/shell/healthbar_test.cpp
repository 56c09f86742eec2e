// The progress dial and its two named copies: empty before the first frame, one full circle in `time`
// seconds, full it stays; a dial switched on later starts from empty.

#include "shell/healthbar.hpp"

#include <gtest/gtest.h>

#include "shell/startup.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

template <class Dial>
class ProgressDial : public ::testing::Test {};
using Dials = ::testing::Types<Healthbar, Healthbar_NativeAd, Healthbar_NativeAd_AG>;
TYPED_TEST_SUITE(ProgressDial, Dials);

TYPED_TEST(ProgressDial, FillsOnceRoundInItsTimeAndStaysFull) {
    testing::TestGame game;
    Ref<Image> image;
    game.build([&](World& w) {
        GameObject& dial = w.create("Circlebar");
        image = dial.addComponent<Image>();
        image->setFillAmount(0.6f);  // left over from an earlier use
        auto& filler = dial.addComponent<TypeParam>();
        filler.circularSilder = image;
        filler.time = 2.0f;
    });
    game.runFrames(1, 0.1);
    EXPECT_NEAR(image->fillAmount(), 0.05f, 1e-5f);  // emptied, then one frame of growth
    game.runFrames(19, 0.1);
    EXPECT_NEAR(image->fillAmount(), 1.0f, 1e-4f);
    game.runFrames(10, 0.1);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
}

TYPED_TEST(ProgressDial, ADialEnabledLaterStartsFromEmptyThen) {
    testing::TestGame game;
    Ref<Image> image;
    Ref<TypeParam> filler;
    game.build([&](World& w) {
        GameObject& dial = w.create("Circlebar");
        image = dial.addComponent<Image>();
        image->setFillAmount(0.3f);
        filler = dial.addComponent<TypeParam>();
        filler->circularSilder = image;
        filler->time = 1.0f;
        filler->setEnabled(false);
    });
    game.runFrames(5, 0.1);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);  // disabled: it waits
    filler->setEnabled(true);
    game.runFrames(2, 0.1);
    EXPECT_NEAR(image->fillAmount(), 0.2f, 1e-5f);
}

// The dial fills by game time: slowed with the time scale, held while time is frozen (a dialog's pause),
// whatever real time passes.
struct DialScaleCase {
    float scale;
    float fill;  // after 10 frames of 0.1 s real time, a 2 s dial
};

class ProgressDialTimeScale : public ::testing::TestWithParam<DialScaleCase> {};

TEST_P(ProgressDialTimeScale, FillsByGameTime) {
    const DialScaleCase c = GetParam();
    testing::TestGame game;
    Ref<Image> image;
    game.build([&](World& w) {
        GameObject& dial = w.create("Circlebar");
        image = dial.addComponent<Image>();
        auto& filler = dial.addComponent<Healthbar>();
        filler.circularSilder = image;
        filler.time = 2.0f;
    });
    game.time().setScale(c.scale);
    game.runFrames(10, 0.1);
    EXPECT_NEAR(image->fillAmount(), c.fill, 1e-5f) << "scale " << c.scale;
}

INSTANTIATE_TEST_SUITE_P(Scales, ProgressDialTimeScale,
                         ::testing::Values(DialScaleCase{1.0f, 0.5f}, DialScaleCase{0.5f, 0.25f},
                                           DialScaleCase{0.0f, 0.0f}));

TEST(ProgressDial, EachCopyIsFoundOnlyByItsOwnName) {
    testing::TestGame game;
    Ref<GameObject> dial;
    game.build([&](World& w) {
        dial = w.create("Healthbar");
        dial->addComponent<Healthbar_NativeAd>();
    });
    EXPECT_NE(dial->getComponent<Healthbar_NativeAd>(), nullptr);
    EXPECT_EQ(dial->getComponent<Healthbar>(), nullptr);
    EXPECT_EQ(dial->getComponent<Healthbar_NativeAd_AG>(), nullptr);
}

TEST(ProgressDial, WithoutAnImageItDoesNothingAndSaysSo) {
    testing::TestGame game;
    game.build([&](World& w) { w.create("Circlebar").addComponent<Healthbar>(); });
    game.runFrames(3);
    EXPECT_TRUE(game.logged("Circlebar: the dial has no circularSilder image"));
}

}  // namespace
}  // namespace steelshift
