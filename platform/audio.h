// Audio: clips of float PCM, sources that play them, one process-wide output volume, and the
// portable mixer that renders every playing source into a buffer. The front end only copies the
// mixer's buffer to the sound device; tests call Mixer::Render directly.
//
// ---------------------------------------------------------------------------------------------
// Threads. The game thread owns the components and calls Play/Stop/Pause/PlayOneShot, sets the
// public fields and reads isPlaying(). The front end calls Mixer::Render from the device's
// callback thread. The two meet through ONE std::mutex in the Mixer:
//  - Render holds it for one buffer (mixing a device buffer of a few hundred frames takes
//    microseconds); it allocates nothing, logs nothing, and never touches a component.
//  - Play/Stop/Pause/UnPause/PlayOneShot/isPlaying/time hold it for a few loads and stores.
//  - The public fields of a source (clip, loop, volume, mute, pitch) are plain game-thread data.
//    The mixer copies them into its own playback state under the lock: at Play, and once per
//    frame after the late step (Mixer::AfterLateStep), or at once with Mixer::Sync(). So a volume
//    set in Update is heard from the frame's end on; the audio thread never reads a field.
//  - Clips are shared and read-only while they play: do not change a clip's samples after it has
//    been given to a source. The mixer keeps a clip alive until the game thread sees its voice
//    end, so no clip is freed on the audio thread.
// AudioListener::volume and ::pause are atomics: either thread may read them at any time.
// The front end takes `Mixer& m = engine.GetSystem<Mixer>()` on the game thread (GetSystem may
// create it) and hands `m` to the callback; it stops the callback before the engine, which owns
// the Mixer, is destroyed.
// ---------------------------------------------------------------------------------------------
#pragma once

#include "platform/audio/audio.h"
