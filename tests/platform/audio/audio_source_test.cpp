// Audio sources in a running engine with the headless recorder: what each
// source played is counted and traced; inactive objects and disabled
// sources stay silent.

#include <gtest/gtest.h>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "support/test_game.hpp"

namespace steelshift {
namespace {

// Runs audio sources inside a test engine and compares three views of what they did: the
// recorder's history of started sounds, the trace, and the mixer's count of voices still sounding.
// Sounds start at the play calls, and running the game moves the voices on. The recorder's counts
// stay when a sound ends or is silenced, while the voice count drops, so the tests can tell what
// was played from what is still heard.
AudioClipRef tone(const char* name, float seconds) {
    SoundRecipe recipe;
    recipe.duration = seconds;
    return AudioClip::synthesise(name, recipe);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // audio is a reference, so the service has to be added here in the initialiser list.
    AudioSourceTest() : audio(game.engine().addService<Audio>(game.engine())) {}

    // Dereferences without a check: the service must be running on the recording backend.
    RecordingBackend& recorder() { return *audio.recorder(); }

    // Must stay declared before audio, because members are initialised in this order and audio
    // comes from this game's engine.
    testing::TestGame game;
    Audio& audio;
    AudioClipRef kick = tone("KickSound", 0.2f);
    AudioClipRef alarm = tone("Alarm", 0.5f);
};

TEST_F(AudioSourceTest, OneShotsAndLoopingClipsAreBothRecordedAndTraced) {
    GameObject& player = game.world().create("char_shadow");
    AudioSource& voice = player.addComponent<AudioSource>();
    GameObject& environment = game.world().create("Environment");
    AudioSource& siren = environment.addComponent<AudioSource>(alarm, true);

    voice.playOneShot(kick);
    voice.playOneShot(kick);
    siren.play();
    game.runFrames(1);

    EXPECT_EQ(recorder().count("char_shadow", "KickSound"), 2);
    EXPECT_EQ(recorder().count("Environment", "Alarm"), 1);
    EXPECT_EQ(recorder().count("Environment"), 1);
    EXPECT_EQ(recorder().total(), 3);
    // Records keep the order of the calls: the two kicks are 0 and 1, the siren is 2.
    ASSERT_EQ(recorder().records().size(), 3u);
    EXPECT_TRUE(recorder().records()[0].oneShot);
    EXPECT_TRUE(recorder().records()[2].loop);

    const auto sounds = game.traced("sound");
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].text("object"), "char_shadow");
    EXPECT_EQ(sounds[0].text("clip"), "KickSound");
    EXPECT_EQ(sounds[0].text("op"), "oneshot");
    EXPECT_EQ(sounds[2].text("op"), "play");
    EXPECT_EQ(sounds[2].json().find("\"loop\":true") != std::string::npos, true) << sounds[2].json();

    // Played in real time: the looping alarm goes on past its length, the 0.2 s kicks are over, the one-shots
    // never counted as the source's own clip.
    EXPECT_FALSE(voice.isPlaying());
    // After this second both kicks (0.2 s) and one pass of the alarm (0.5 s) are over, so the one
    // voice left is the loop.
    game.runFor(1.0);
    EXPECT_TRUE(siren.isPlaying());
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
}

TEST_F(AudioSourceTest, ANonLoopingClipEndsOnTimeEvenWhileGameTimeIsFrozen) {
    AudioSource& source = game.world().create("MainCamera").addComponent<AudioSource>(tone("lvlfail", 0.5f));
    game.time().setScale(0.0f);  // the failure dialog freezes the game and still plays its jingle
    source.play();
    // 0.4 s is short of the 0.5 s clip and the next 0.2 s takes it past the end, so the voice must
    // follow real time and not the scaled clock.
    game.runFor(0.4);
    EXPECT_TRUE(source.isPlaying());
    game.runFor(0.2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, InactiveObjectsAndDisabledSourcesPlayNothing) {
    GameObject& parent = game.world().create("Lift1UP");
    GameObject& child = game.world().create("Platform", &parent.transform());
    AudioSource& lift = child.addComponent<AudioSource>(alarm);
    AudioSource& other = game.world().create("punch1").addComponent<AudioSource>(kick);

    parent.setActive(false);  // inactive through its parent
    lift.play();
    lift.playOneShot(kick);
    other.setEnabled(false);
    other.play();
    game.runFrames(1);
    // All three refused calls leave no record and no trace, only a log line with the reason.
    EXPECT_EQ(recorder().total(), 0);
    EXPECT_TRUE(game.traced("sound").empty());
    EXPECT_FALSE(lift.isPlaying());
    EXPECT_TRUE(game.logged("its object is inactive"));
    EXPECT_TRUE(game.logged("it is disabled"));

    // Back on, they play; switching off silences what plays, one-shots included.
    parent.setActive(true);
    other.setEnabled(true);
    lift.setLoop(true);
    lift.play();
    lift.playOneShot(kick);
    other.play();
    // The looping alarm, its one-shot and the punch. Switching the parent off must end the first
    // two together, and disabling the other source ends the third.
    EXPECT_EQ(audio.mixer().voiceCount(), 3u);
    parent.setActive(false);
    EXPECT_FALSE(lift.isPlaying());
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
    other.setEnabled(false);
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);
    // Silencing does not take records back, and the refused calls from before add nothing: the
    // alarm and one kick make 2.
    EXPECT_EQ(recorder().count("Platform"), 2);
    EXPECT_EQ(recorder().count("punch1", "KickSound"), 1);
}

TEST_F(AudioSourceTest, PlayRestartsStopSilencesAndPlayOnAwakeStartsAmbience) {
    AudioSource& source = game.world().create("Environment").addComponent<AudioSource>(alarm, true);
    source.play();
    game.runFor(0.3);
    source.play();  // restart: still one voice
    EXPECT_EQ(audio.mixer().voiceCount(), 1u);
    // The restart replaces the voice but is recorded as a second play.
    EXPECT_EQ(recorder().count("Environment", "Alarm"), 2);
    source.playOneShot(kick);
    // stop() ends the one-shot too, not just the source's own clip.
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);

    GameObject& ambience = game.world().create("barksound");
    // Switched off before the source is added, so playOnAwake can still be set before the source
    // wakes.
    ambience.setActive(false);
    AudioSource& bark = ambience.addComponent<AudioSource>(kick, true);
    bark.playOnAwake = true;
    EXPECT_EQ(recorder().count("barksound"), 0);
    ambience.setActive(true);
    EXPECT_TRUE(bark.isPlaying());
    game.world().destroy(ambience);
    // The frame lets the destruction take effect before the voices are counted.
    game.runFrames(1);
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);  // a destroyed source leaves nothing sounding
    EXPECT_EQ(recorder().count("barksound", "KickSound"), 1);
}

TEST(AudioWithoutService, SourcesSayWhyTheyAreSilent) {
    // A plain test without the fixture, which would install the Audio service whose absence
    // matters here.
    testing::TestGame game({}, {}, testing::Platform::none);
    AudioSource& source = game.world().create("horn").addComponent<AudioSource>(tone("Pahn", 0.1f));
    source.play();
    game.runFrames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(game.logged("no Audio service is installed"));
}

}  // namespace
}  // namespace steelshift
