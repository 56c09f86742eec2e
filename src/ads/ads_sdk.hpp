#pragma once
// The ad SDK (namespace PuxAdSdk) and its start-up host: the one header the start-up scene, the placement
// wrapper and the cross-promotion icons include.
//
//   GameStartScript        start-up host (src/ads/game_start_script.hpp)
//   BrevanoAds             static facade: configuration flow, document parsing, id descrambling
//   AdIDs                  the configured placement ids, network ids and switches
//   NetworkHandler         the remote document's request; PUXNetworkHandlerDelegate receives it
//   UtilsPuxSdk            debug log, reachability, store wrappers; IuserInIcentivizedCallback, DataPrefs
//   StringCipher           (EncryptStringSample) the local file's encipherment
//   AdBuildSettings        the build settings it reads
// How it fits together, and the content it reads: docs/ad-config.md.

#include "ads/ad_build_settings.hpp"
#include "ads/ad_ids.hpp"
#include "ads/brevano_ads.hpp"
#include "ads/game_start_script.hpp"
#include "ads/network_handler.hpp"
#include "ads/pux_utils.hpp"
#include "ads/string_cipher.hpp"
