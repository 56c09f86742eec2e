#pragma once
// What frames the gameplay of a mission scene: startmission (the first-time instructions, the play button
// that hands the controls over), Missions (the briefing typed letter by letter, one click per letter),
// TimeController (the mission clock: counts down, shows mm:ss, opens the time's-up dialog), and the small
// behaviours RealTime, Start_game, activateUI and Enable.
//
// Two rules are keyed to the build index of the mission scene: the briefing text and the time limit. The
// build list puts each family's levels where these rules fit them (docs/content.md).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/engine.hpp"

namespace steelshift {

class AudioSource;
class Text;

/// The briefing of the mission scene at `buildIndex` (3 .. 12), or nullopt (the scene shows none).
std::optional<std::string_view> briefingAt(int buildIndex);
/// Mission time limits in seconds, by build index 0 .. 14.
inline constexpr std::array<int, 15> kTimeToCompleteLevels{1000, 500, 400, 300,  300,  300,  300, 300,
                                                           300,  300, 300, 1200, 1200, 1200, 1200};
/// The time limit of the scene at `buildIndex`, or nullopt past the table (such a scene has no clock).
std::optional<int> timeLimitAt(int buildIndex);
/// The clock's text for `seconds` left: "0" + minutes + ":" + seconds with a leading 0 below 10 ("04:05",
/// "020:00"); values between -1 and 0 show "00:00".
std::string clockText(float seconds);

/// The mission start: instructions the first time, then the play button hands the controls over.
class startmission : public Behaviour {
public:
    /// True until free play begins (the `mission` sequence or GameDialogs.Btn_Resume clear it); GameDialogs'
    /// Back opens the pause dialog only while it is false.
    static inline bool again = true;
    /// The mission is running (the combat movers read it).
    static inline bool isMissionStarted = false;

    std::vector<Ref<GameObject>> counter;
    Ref<GameObject> gamecontrols;
    Ref<GameObject> missionDialoge;
    Ref<GameObject> robotpanel;
    Ref<GameObject> playerhealthbar;
    Ref<GameObject> minimap;
    Ref<GameObject> Environment;  ///< carries two audio sources: the ambience and a second one
    Ref<GameObject> Barksoundobjct;
    Ref<GameObject> MainCam;
    Ref<GameObject> Robot;
    Ref<GameObject> Enemy;
    Ref<GameObject> playbtn;
    Ref<GameObject> playerFixedcam;
    Ref<GameObject> pauseButton;
    Ref<GameObject> Timebar;
    Ref<GameObject> barksound;
    Ref<GameObject> Enjoyanim;
    Ref<GameObject> Instruction_Panel;
    bool ad = false;
    Ref<AudioSource> firstaudios;
    Ref<AudioSource> secondaudios;

    /// Banners, the instructions the first time ever (with 3 keys), the mission not started yet.
    void start() override;
    /// The play button: the briefing goes, the controls and vehicles come, the camera settles on the player.
    void StartMission();
    /// A frame after StartMission: the vehicle camera in fixed mode on playerFixedcam.
    Sequence FollowOlayer();
    /// Not started by the game's code (content may): 2.5 s, then the briefing shows.
    Sequence missionstart();
    /// Not started by the game's code (content may): a frame, then the clock (where there is one) runs and
    /// free play begins.
    Sequence mission();
};

/// The typewriter of the mission briefing: one letter per `t` seconds of game time, one click per letter.
class Missions : public Behaviour {
public:
    /// Played once per typed letter.
    AudioClipRef clip;
    /// The briefing of this scene's build index (empty: none).
    std::string mission1;
    std::string mission2 = "Criminal is Breaking Out his Gang Members";
    /// Letters typed so far.
    int l = 0;
    Ref<Text> missionTextMesh;
    Ref<AudioSource> audioSource;
    /// True once the text is complete.
    bool isMissionTyping = false;

    /// Picks mission1 by build index and types it at 0.1 s a letter (scenes without a briefing type nothing).
    void start() override;
    /// Types `str` (mission1) at `showtime` seconds a letter, from where `l` stands.
    void StartMissionMessage(float showtime, const std::string& str);
    /// Types mission2 at 0.1 s a letter.
    void StartMissionMessage();
    /// One letter: waits `t`, clicks, types, and starts the next letter's sequence.
    Sequence MissionCorutine(float t, std::string str);
    Sequence MissionCorutine2(std::string str);
    void missionOne(const std::string& st);
    void missionTwo(const std::string& st);
    /// Does nothing.
    void DeActiveUIlable();

private:
    void typeFrom(const std::string& st, const std::string& source, float hideAfter);
};

/// The mission clock, on the main camera object; the limit comes from the build index.
class TimeController : public Behaviour {
public:
    /// The clock is held (every dialog sets it).
    static inline bool isGamePaused = false;
    /// The clock has run out and the time's-up dialog was opened.
    static inline bool isTimeOver = false;
    /// Ten seconds of the clock have passed (the enemies attack).
    static inline bool isAttackMode = false;

    Ref<GameObject> paused;  ///< pause panel
    Ref<Text> timeTM;        ///< the clock's label
    std::array<int, 15> timeToCompleteLevels = kTimeToCompleteLevels;
    float timeToCompleteLevel = 0.0f;  ///< seconds left
    Ref<GameObject> buttonPaused;
    Ref<GameObject> zoomScroll;
    Ref<GameObject> zoomSprite;
    Ref<GameObject> GameControls;
    Ref<GameObject> MainCam;
    Ref<GameObject> RobotCam;
    Ref<GameObject> EndCam;
    Ref<GameObject> Robotpanel;
    bool checkIt = false;
    bool TimelyAdShown = false;  ///< not used

    /// Hides the banner.
    void awake() override;
    /// The limit of this build index (a scene past the table gets no clock: it logs and stays off).
    void start() override;
    /// Counts down unless held, shows the time, and opens the time's-up dialog once it runs out.
    void update() override;
    /// The pause button.
    void Pasue();
    void Dia_Paused();
    /// To the start-up scene (build index 0).
    void Btn_Main();
    void Btn_Restart();
    /// Not started by the game: `t` seconds, then the time's-up dialog.
    Sequence Delay(float t);

private:
    int limit_ = 0;
    int shownMinutes_ = -1;  // what timeTM shows, so the label is only rewritten when it changes
    int shownSeconds_ = -1;
};

/// Unscaled time for behaviours that run while game time is frozen.
class RealTime : public Behaviour {
public:
    /// Real seconds since start, and this frame's real seconds; refreshed every frame.
    static inline double time = 0.0;
    static inline float deltaTime = 0.0f;

    void update() override;
};

/// Does nothing.
class Start_game : public Behaviour {};
/// Does nothing.
class activateUI : public Behaviour {};
/// A trigger that compares the entering object's name with the empty string and does nothing else.
class Enable : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace steelshift
