// Advertising: the two ad network clients the game shows its ads through, reached as
// engine.GetSystem<AdNetworks>(). The game never talks to a network: both clients are simulated
// by default (platform/ads/simulated_*), loading after a short delay, filling, having nothing to
// show or failing as AdNetworks::settings says, and showing their ads on an overlay built from
// the interface layer. A real client can stand behind the same faces later (AdNetworks::Install).
//
// ---------------------------------------------------------------------------------------------
// Threads. The first network raises its events on a thread of its own, as a real client does:
// a handler that touches the game posts the work to the main thread (Engine::Post), capturing a
// Ref<> to its component and checking it inside the posted call. Loads are timed on the main
// thread; once a frame, at the update step after every component's Update, the due events are
// handed to the network thread and raised there while the main thread waits, so the posted calls
// run at step 7 of the same frame and a replay gives the same events in the same order.
// The second network calls its result callbacks on the main thread, at the same step.
//
// Names. The clients' operations, events and event arguments keep the names the game's ad code
// uses for them (onAdLoaded, RewardBasedVideo, ShowResult::Finished, ...).
//
// Files: ad_event.h (AdEvent, thread-safe events), first_network.h (FirstNetworkClient,
// InterstitialAd, BannerView, RewardBasedVideoAd, AdRequest), second_network.h
// (SecondNetworkClient, ShowResult), simulated_ad_settings.h, ad_overlay.h (what the player sees),
// network_thread.h, simulated_first_network.h, simulated_second_network.h, ad_networks.h.
// ---------------------------------------------------------------------------------------------
#pragma once

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/first_network.h"
#include "platform/ads/second_network.h"
#include "platform/ads/simulated_ad_settings.h"
#include "platform/ads/simulated_first_network.h"
#include "platform/ads/simulated_second_network.h"
