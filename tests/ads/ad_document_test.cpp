// Reading the ad configuration document: every attribute to its destination, the last "IDs" element
// winning, required and optional attributes, the once-per-process rule, documents with a DOCTYPE, and the
// descrambling of network ids.

#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "platform/crypto/config_cipher.hpp"

namespace steelshift {
namespace {

using PuxAdSdk::AdIDs;
using PuxAdSdk::BrevanoAds;
using testing::AdsGame;
using testing::Attributes;
using testing::configDocument;
using testing::fullAttributes;

// setDataObj does its work before it returns, so each static can be read straight after the call.
// fullAttributes puts its argument in front of the values, and each value differs in its tail, so
// an attribute stored in the wrong field shows up as a wrong text here.
TEST(AdDocument, EveryAttributeReachesItsDestination) {
    AdsGame ads;
    BrevanoAds::setDataObj(ads.game.engine(), configDocument({fullAttributes("remote")}));

    EXPECT_EQ(AdIDs::AdmobBannerID, "remote-admob-banner");
    EXPECT_EQ(AdIDs::AdmobInterID, "remote-admob-inter");
    EXPECT_EQ(AdIDs::LeadboltAppTrackerID, "remote-leadbolt");
    EXPECT_EQ(AdIDs::HeyZapPublisherKey, "remote-heyzap");
    EXPECT_EQ(AdIDs::GoogleAnalyticsID, "remote-analytics");
    EXPECT_EQ(AdIDs::UnityAdID, "remote-unity");
    EXPECT_EQ(AdIDs::StartAppID, "remote-startapp");
    EXPECT_TRUE(BrevanoAds::isBackFilledEnabled);
    EXPECT_EQ(AdIDs::FlurryID, "remote-flurry");
    EXPECT_EQ(AdIDs::AdMobAppID, "remote-admob-app");
    EXPECT_EQ(AdIDs::ShowNewVersionDialog, "0");
    EXPECT_EQ(AdIDs::ShowMiniAdIconOnGameStart, "1");
    // Settings stay text at this stage: the waiting time is kept as "4.5", and switches are
    // compared as "0" or "1", not as numbers or bools.
    EXPECT_EQ(AdIDs::LoadingWaitTimeOnGameStart, "4.5");
    EXPECT_EQ(AdIDs::ForceDownloadNewGameOnCancelButtonClick, "0");
    EXPECT_EQ(AdIDs::EnableDelayForbuttonsOnDialogs, "1");
    EXPECT_EQ(AdIDs::EnableDelayForLevelSelectionLoadingPanel, "0");
    EXPECT_EQ(AdIDs::ShowBigBannerOnGameStart, "1");
    EXPECT_EQ(AdIDs::ShowBigBannerOnMainMenu, "0");
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "remote-banner");
    EXPECT_EQ(AdIDs::_bannerAdUnit2Id, "remote-banner2");
    EXPECT_EQ(AdIDs::_BigBannerAdUnitId, "remote-big-banner");
    EXPECT_EQ(AdIDs::_interstitialOnSelectionId, "remote-selection");
    EXPECT_EQ(AdIDs::_interstitialOnGpEndId, "remote-gameplay-end");
    EXPECT_EQ(AdIDs::_interstitialOnExit, "remote-exit");
    EXPECT_EQ(AdIDs::_VideoOnRewardId, "remote-video");
    EXPECT_EQ(AdIDs::_NativeAdID, "remote-native");
    EXPECT_EQ(BrevanoAds::xmlURL, "http://127.0.0.1/remote.xml");

    EXPECT_EQ(BrevanoAds::PackageA, "com.steelshift.remotea");
    EXPECT_EQ(BrevanoAds::PackageE, "com.steelshift.remotee");
    // The getter without a number stands for the first package, and 3 and 5 for the third and
    // fifth, so the letters a, c and e must come back in that order.
    EXPECT_EQ(BrevanoAds::getaddsurlpackage(), "com.steelshift.remotea");
    EXPECT_EQ(BrevanoAds::getaddsurlpackage3(), "com.steelshift.remotec");
    EXPECT_EQ(BrevanoAds::getaddsurlpackage5(), "com.steelshift.remotee");
    // The five names are joined in letter order with '*' between them and none at the end. A
    // different separator or order would change what is later split into single packages.
    EXPECT_EQ(BrevanoAds::CrossPromoPackages,
              "com.steelshift.remotea*com.steelshift.remoteb*com.steelshift.remotec*com.steelshift.remoted*"
              "com.steelshift.remotee");

    // "1" only when exactly "1"; anything else is stored as "0". StartAppID comes from
    // InitializeAllAdNetworks.
    auto& store = ads.game.store();
    // The store keys are the attribute names unchanged, "Pannel" spelling included. Respelling one
    // side alone would leave the reader of the setting with an unset key.
    EXPECT_EQ(store.GetString("HideInAppPannelOnMainMenu"), "1");
    EXPECT_EQ(store.GetString("HideInAppPannelOnMissionSelection"), "0");
    EXPECT_EQ(store.GetString("HideInAppPannelOnLevelSelection"), "0");
    EXPECT_EQ(store.GetString("StartAppID"), "remote-startapp");
    // This flag carries the once-per-process rule. It is also set when reading stops early, so it
    // means that a document was taken, not that all of it was stored.
    EXPECT_TRUE(BrevanoAds::isDataRead);
    EXPECT_TRUE(ads.game.logged("Setting Data for Parsing."));
    EXPECT_TRUE(ads.game.logged("Successfully Read::::"));
}

// The elements of one document are read in order into the same statics, so each overwrites what
// the one before it stored. A second call to setDataObj is turned away as a whole.
TEST(AdDocument, TheLastIdsElementWinsAndLaterDocumentsAreIgnored) {
    AdsGame ads;
    // Only the second element lacks FlurryID. If the fields were cleared between elements, the
    // value from the first would be lost and the check on "first-flurry" would fail.
    Attributes second = testing::without(fullAttributes("second"), "FlurryID");
    BrevanoAds::setDataObj(ads.game.engine(), configDocument({fullAttributes("first"), second}));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "second-banner");
    EXPECT_EQ(AdIDs::AdmobBannerID, "second-admob-banner");
    EXPECT_EQ(BrevanoAds::getaddsurlpackage2(), "com.steelshift.secondb");
    // An optional attribute the last element lacks keeps the earlier element's value.
    EXPECT_EQ(AdIDs::FlurryID, "first-flurry");

    // Parsed once per process: a second document changes nothing, and neither does the copy inside the app.
    BrevanoAds::setDataObj(ads.game.engine(), configDocument({fullAttributes("third")}));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "second-banner");
    // The two entry points log different texts when they are turned away, so the log tells which
    // one was called too late: this one is setDataObj, the "info:" line below is readDataLocally.
    EXPECT_TRUE(ads.game.logged("Data Already Set..."));
    BrevanoAds::readDataLocally(ads.game.engine());
    EXPECT_TRUE(ads.game.logged("info: Data Already Set"));
    // The absence of this line shows that readDataLocally gave up before it began on its own copy,
    // rather than reading it and dropping the result.
    EXPECT_FALSE(ads.game.logged("REading Locally"));
}

// A skipped attribute leaves its destination as it was at the start. That start differs by field:
// nullopt for the optional ones, "" for plain strings, and no key at all in the store.
TEST(AdDocument, MissingOptionalAttributesAreSkipped) {
    AdsGame ads;
    Attributes a = fullAttributes("remote");
    for (const char* name : {"FlurryID", "ShowNewVersionDialog", "LoadingWaitTimeOnGameStart", "AdMobAppID",
                             "HideInAppPannelOnMainMenu", "_bannerAdUnit2Id"})
        a = testing::without(a, name);
    BrevanoAds::setDataObj(ads.game.engine(), configDocument({a}));
    EXPECT_EQ(AdIDs::FlurryID, std::nullopt);
    EXPECT_EQ(AdIDs::ShowNewVersionDialog, std::nullopt);
    EXPECT_EQ(AdIDs::LoadingWaitTimeOnGameStart, std::nullopt);
    EXPECT_EQ(AdIDs::_bannerAdUnit2Id, "");
    // find tells a key that was not written from one written as "0". The rule that anything but
    // "1" becomes "0" applies to attributes that are present, not to absent ones.
    EXPECT_EQ(ads.game.store().find("HideInAppPannelOnMainMenu"), std::nullopt);
    EXPECT_EQ(AdIDs::_NativeAdID, "remote-native");
    // This key is written by InitializeAllAdNetworks, so finding it proves that reading passed all
    // six gaps and got as far as starting the networks.
    EXPECT_EQ(ads.game.store().GetString("StartAppID"), "remote-startapp");
}

struct BackFillCase {
    const char* value;
    bool enabled;
    // googletest finds this by argument lookup when it prints a parameter. The quotes keep the
    // empty value visible in a failure message.
    friend void PrintTo(const BackFillCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }
};

class BackFill : public ::testing::TestWithParam<BackFillCase> {};

TEST_P(BackFill, CountsWhenTheValueContainsAT) {
    AdsGame ads;
    // Starting from the opposite of the expected result makes each case prove a write. For "" the
    // flag starts as true and must end as false, so an empty value switches it off instead of
    // leaving it alone.
    BrevanoAds::isBackFilledEnabled = !GetParam().enabled;
    BrevanoAds::setDataObj(
        ads.game.engine(),
        configDocument({testing::with(fullAttributes("r"), "BackFillEnabled", GetParam().value)}));
    EXPECT_EQ(BrevanoAds::isBackFilledEnabled, GetParam().enabled) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Values, BackFill,
                         // The rule is the letter, case-sensitive: "false" has none, "TRUE" only a capital.
                         ::testing::Values(BackFillCase{"true", true}, BackFillCase{"t", true},
                                           BackFillCase{"yes, totally", true}, BackFillCase{"false", false},
                                           BackFillCase{"0", false}, BackFillCase{"no", false},
                                           BackFillCase{"", false}, BackFillCase{"TRUE", false}));

// A required attribute that is missing stops the reading right there.
struct MissingCase {
    const char* attribute;
    // The checks are functions because they must look at the statics after setDataObj has run, and
    // each case looks at different fields. Together the two lists pin down the order in which
    // attributes are read.
    std::function<void()> readBefore;  // what must already be set
    std::function<void()> notAfter;    // what must still be unset
    // Printing the attribute name is enough to identify a case; the two functions have no readable
    // form.
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.attribute; }
};

class MissingRequired : public ::testing::TestWithParam<MissingCase> {};

// Reading is not undone on failure: fields filled before the gap keep their new values, and those
// after it keep their initial ones. Code that uses the ids must therefore cope with a half-filled
// set.
TEST_P(MissingRequired, StopsThereKeepsWhatCameBeforeAndNeverRetries) {
    AdsGame ads;
    // The copy inside the app has to be complete and readable. Without it the last check would
    // pass even if readDataLocally did try again.
    ads.shipResource(configDocument({fullAttributes("local")}));
    BrevanoAds::setDataObj(
        ads.game.engine(),
        configDocument({testing::without(fullAttributes("remote"), GetParam().attribute)}));

    GetParam().readBefore();
    GetParam().notAfter();
    EXPECT_TRUE(ads.game.logged(cat("no required attribute \"", GetParam().attribute, "\"")));
    // InitializeAllAdNetworks did not run, and the document counts as read: the copy inside the app is not.
    EXPECT_EQ(ads.game.store().find("StartAppID"), std::nullopt);
    EXPECT_TRUE(BrevanoAds::isDataRead);
    BrevanoAds::readDataLocally(ads.game.engine());
    // The check is for inequality because the value depends on where reading stopped: with
    // AdmobInter absent it is still "", while a later gap may leave the remote id in place. In no
    // case may the local one appear.
    EXPECT_NE(AdIDs::_bannerAdUnitId, "local-banner");
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, MissingRequired,
    ::testing::Values(
        MissingCase{"AdmobInter", [] { EXPECT_EQ(AdIDs::AdmobBannerID, "remote-admob-banner"); },
                    [] {
                        EXPECT_EQ(AdIDs::AdmobInterID, std::nullopt);
                        EXPECT_EQ(AdIDs::StartAppID, std::nullopt);
                        EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
                    }},
        MissingCase{"PackageC", [] { EXPECT_EQ(AdIDs::StartAppID, "remote-startapp"); },
                    [] {
                        // PackageA and PackageB are present in this document, yet the joined text
                        // is unset: it is built after all five have been read, not piece by piece.
                        EXPECT_EQ(BrevanoAds::CrossPromoPackages, std::nullopt);
                        EXPECT_EQ(AdIDs::FlurryID, std::nullopt);
                    }},
        MissingCase{"_interstitialOnExit",
                    [] {
                        EXPECT_EQ(AdIDs::FlurryID, "remote-flurry");
                        EXPECT_EQ(AdIDs::_interstitialOnGpEndId, "remote-gameplay-end");
                        EXPECT_TRUE(BrevanoAds::CrossPromoPackages.has_value());
                    },
                    [] {
                        EXPECT_EQ(AdIDs::_VideoOnRewardId, "");
                        // The joined text already exists at this point, but its split into
                        // arrpackages and PackageA comes after the placement ids. Stopping at
                        // _interstitialOnExit therefore leaves the single packages empty.
                        EXPECT_EQ(BrevanoAds::arrpackages[0], std::nullopt);
                        EXPECT_EQ(BrevanoAds::PackageA, "");
                    }},
        MissingCase{"xmlURL", [] { EXPECT_EQ(BrevanoAds::getaddsurlpackage5(), "com.steelshift.remotee"); },
                    [] { EXPECT_EQ(BrevanoAds::xmlURL, ""); }}),
    [](const auto& c) {
        // The leading underscore is dropped because googletest advises against underscores in test
        // names: "_interstitialOnExit" becomes "interstitialOnExit", while "xmlURL" stays as it
        // is.
        return std::string(c.param.attribute[0] == '_' ? c.param.attribute + 1 : c.param.attribute);
    });

// The document type declares one entity that points to a local file and one that would grow to
// eight copies of another. Reading must neither open the file nor build the longer text.
TEST(AdDocument, ADoctypeIsSkippedAndNothingIsExpanded) {
    AdsGame ads;
    std::string document =
        configDocument({testing::with(fullAttributes("remote"), "_bannerAdUnitId", "&xxe;&big;")});
    // A document type has to stand before the root element. The search needs the root tag exactly
    // as written here; if the fixture changed it, find would return npos and insert would throw.
    document.insert(document.find("<AdConfiguration>"),
                    "<!DOCTYPE AdConfiguration [\n"
                    "  <!ENTITY xxe SYSTEM \"file:///etc/passwd\">\n"
                    "  <!ENTITY a \"aaaaaaaaaaaaaaaa\"> <!ENTITY big \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                    "]>\n");
    BrevanoAds::setDataObj(ads.game.engine(), document);
    // The references stay in the value letter for letter, and the attributes after them are still
    // read.
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "&xxe;&big;");
    EXPECT_EQ(AdIDs::_NativeAdID, "remote-native");
}

// The text breaks off inside a start tag, after a complete attribute. That "x" is not stored,
// because the whole document must parse before any attribute is taken from it.
TEST(AdDocument, ADocumentThatDoesNotParseIsAClearLineAndSetsNothing) {
    AdsGame ads;
    BrevanoAds::setDataObj(ads.game.engine(), "<AdConfiguration><IDs _bannerAdUnitId=\"x\"");
    EXPECT_TRUE(ads.game.logged("the ad configuration document was not used: XML does not parse"));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
    EXPECT_FALSE(ads.game.logged("Successfully Read::::"));
}

struct IdCase {
    const char* scrambledId;
    const char* plain;
    friend void PrintTo(const IdCase& c, std::ostream* os) { *os << c.scrambledId; }
};

class DecryptId : public ::testing::TestWithParam<IdCase> {};

// The first character stays and the rest is swapped two by two from the second one on; a single
// character left at the end stays too. Swapping twice restores the text, so one function serves
// both directions.
TEST_P(DecryptId, SwapsTheMiddlePairByPairAndIsItsOwnInverse) {
    AdsGame ads;
    Engine& e = ads.game.engine();
    EXPECT_EQ(BrevanoAds::decryptID(e, GetParam().scrambledId), GetParam().plain);
    EXPECT_EQ(BrevanoAds::decryptID(e, GetParam().plain), GetParam().scrambledId);
    EXPECT_FALSE(ads.game.logged("Unable to Decrypt ID"));
}

// ABCDEF keeps A, turns BC into CB and DE into ED, and keeps F, giving ACBEDF. With an odd length
// nothing is left over: 12345 keeps 1, then 23 becomes 32 and 45 becomes 54, giving 13254.
INSTANTIATE_TEST_SUITE_P(Ids, DecryptId,
                         ::testing::Values(IdCase{"ABCDEF", "ACBEDF"}, IdCase{"ABCDEFG", "ACBEDGF"},
                                           IdCase{"12345", "13254"},
                                           IdCase{"c-apa-pup-b37116904589237164/185702693",
                                                  "ca-app-pub-7311964085297361/4817520963"}));

// Four characters are still too short, while the five of "12345" are accepted in the cases above.
TEST(AdDocument, ShortNetworkIdsBecomeEmptyWithALogLine) {
    AdsGame ads;
    for (const char* id : {"", "A", "ABCD"}) {
        EXPECT_EQ(BrevanoAds::decryptID(ads.game.engine(), id), "") << id;
    }
    EXPECT_TRUE(ads.game.logged("Unable to Decrypt ID. Please verify the Encrypted IDs."));
    BrevanoAds::setDataObj(ads.game.engine(),
                           configDocument({testing::with(fullAttributes("remote"), "UnityAdID", "1234")}));
    // An id that cannot be descrambled is emptied, not passed on in its scrambled form. Unlike an
    // absent required attribute, it does not cost StartAppID its value.
    EXPECT_EQ(AdIDs::UnityAdID, "");
    EXPECT_EQ(AdIDs::StartAppID, "remote-startapp");
}

TEST(AdSdk, SetConfigTakesTheRemoveAdsFlagAndTheDebugSwitch) {
    AdsGame ads;
    Engine& e = ads.game.engine();
    // The flag has to be in the store before setConfig runs, since that call reads it and derives
    // both mRemoveAllAds and HaltEverything.
    ads.game.store().SetInt("mremoveAllAds", 1);
    ads.net.setReachable(false);
    BrevanoAds::setConfig(e, true, "com.steelshift.game", "Steelshift", "1", nullptr,
                          BrevanoAds::ScreenOrientation_Portrait);
    EXPECT_TRUE(BrevanoAds::mRemoveAllAds);
    EXPECT_TRUE(BrevanoAds::HaltEverything);
    // The orientation is kept although everything is halted, so it is taken ahead of the halt,
    // unlike the package name and the title.
    EXPECT_EQ(BrevanoAds::Current_ScreenOrientation, BrevanoAds::ScreenOrientation_Portrait);
    // Halted before the package and the title are taken.
    EXPECT_EQ(BrevanoAds::packageName, "");
    EXPECT_EQ(AdIDs::AppName, std::nullopt);

    PuxAdSdk::UtilsPuxSdk::Log(e, "shown while debugging");
    // Log looks at the switch on each call, so clearing it silences the very next line.
    PuxAdSdk::UtilsPuxSdk::isDebugOn = false;
    PuxAdSdk::UtilsPuxSdk::Log(e, "never shown");
    EXPECT_TRUE(ads.game.logged("debug: shown while debugging"));
    EXPECT_FALSE(ads.game.logged("never shown"));
    // Halted: a document handed over later is not even looked at.
    BrevanoAds::setDataObj(e, configDocument({fullAttributes("remote")}));
    EXPECT_EQ(AdIDs::_bannerAdUnitId, "");
}

TEST(AdSdk, ARewardedVideoRewardsOnlyThroughTheCallback) {
    struct Reward : PuxAdSdk::IuserInIcentivizedCallback {
        int granted = 0;
        void incentivizeUsers() override { ++granted; }
    } reward;
    // The game is declared after the reward object and so is destroyed before it.
    AdsGame ads;
    BrevanoAds::VideoAdRewardedEvent(ads.game.engine(), 1);
    EXPECT_TRUE(ads.game.logged("CallbackObj is Null..User will not be rewarded."));
    BrevanoAds::callbackObj = &reward;
    BrevanoAds::VideoAdRewardedEvent(ads.game.engine(), 1);
    // callbackObj is a static raw pointer to an object on this test's stack. It must be cleared
    // before the test ends, or later tests would call through a dangling pointer.
    BrevanoAds::callbackObj = nullptr;
    // Exactly one: the event that came while no callback was set is not saved up and paid out
    // later.
    EXPECT_EQ(reward.granted, 1);
    EXPECT_TRUE(ads.game.logged("The Video was successfully shown. User shall be rewarded."));
}

TEST(AdDocument, StringCipherRoundTripsWithFreshSaltAndVector) {
    using EncryptStringSample::StringCipher;
    const std::string plain = configDocument({fullAttributes("x")});
    auto first = StringCipher::Encrypt(plain, testing::kPassPhrase);
    auto second = StringCipher::Encrypt(plain, testing::kPassPhrase);
    ASSERT_TRUE(first.ok() && second.ok());
    // Equal text and pass phrase still give different results, because each call draws its own
    // salt and vector. Comparing enciphered texts therefore says nothing about whether their
    // contents are equal.
    EXPECT_NE(first.value(), second.value());
    auto back = StringCipher::Decrypt(first.value(), testing::kPassPhrase);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), plain);
    // The wrong pass phrase meets a fixed salt and vector: with fresh ones, about one run in 256 would end in
    // padding that happens to look right.
    const std::vector<std::uint8_t> salt(32, 7), iv(32, 9);
    // encipherText takes the salt and vector from its caller, so this result is the same in every
    // run, in the format that Decrypt reads.
    auto fixed = crypto::encipherText(plain, testing::kPassPhrase, salt, iv);
    ASSERT_TRUE(fixed.ok());
    auto wrong = StringCipher::Decrypt(fixed.value(), "another-phrase16");
    ASSERT_FALSE(wrong.ok());
    // Error texts can end up in a log, so the pass phrase the document was enciphered with must
    // not appear in them.
    EXPECT_EQ(wrong.error().find(testing::kPassPhrase), std::string::npos);
}

}  // namespace
}  // namespace steelshift
