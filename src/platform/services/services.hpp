#pragma once
// The platform services every run of the game has, installed in one fixed
// order. The order is the order of their hooks within a frame: the web polls
// first; the store commits first at a scene load and at the end of a frame;
// the UI dispatches touches before joysticks and agents move.

namespace steelshift {

class Engine;

/// Installs the headless platform: progress store, web, physics, navigation, render world, UI, house ad
/// network, joysticks, animation, audio (recording backend), and the analytics and Android bridge
/// stand-ins. The window front end replaces the audio backend and sets the screen size; tests and headless
/// runs use it as it is. Call once, before the first scene load.
void installPlatformServices(Engine& engine);

}  // namespace steelshift
