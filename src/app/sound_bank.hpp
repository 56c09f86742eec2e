#pragma once
// The game's synthesised sounds: clicks, whooshes, engines, hits and pick-ups, made once per process from
// small recipes so the build needs no sound files. Content sets them on audio sources; the window front
// end plays them through its device, headless runs record them.

#include "platform/audio/audio_clip.hpp"

namespace steelshift::app {

/// The shared clips. Each is made on first use and kept for the process.
struct SoundBank {
    /// A short bright tick for buttons.
    static const AudioClipRef& click();
    /// A breath of noise for things flying past and panels sliding in.
    static const AudioClipRef& whoosh();
    /// A low saw hum, one second long, meant to loop under a car.
    static const AudioClipRef& engine();
    /// A falling thump for punches and crashes.
    static const AudioClipRef& hit();
    /// A rising chime for coins and power-ups.
    static const AudioClipRef& pickup();
};

}  // namespace steelshift::app
