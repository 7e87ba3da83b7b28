// Runs before the page's program: Web Audio for the engine's mixer (frontend/web/web_audio.h).
// Module.squishInstallAudio(bufferFrames) listens for the player's first gesture, which browsers
// require before any sound; it makes the audio context then (and resumes it on later gestures if
// the browser suspended it), with a processing node that pulls the mixer for each buffer.
Module.squishInstallAudio = function (bufferFrames) {
  var start = function () {
    var audio = Module.squishAudio;
    if (audio) {
      if (audio.context.state !== 'running') audio.context.resume();
      return;
    }
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    var context = new AudioContextType({ latencyHint: 'interactive' });
    var node = context.createScriptProcessor(bufferFrames, 0, 2);
    node.onaudioprocess = function (event) {
      var out = event.outputBuffer;
      var frames = out.length;
      var left = out.getChannelData(0);
      var right = out.getChannelData(1);
      var at = Module._squish_web_audio_render(frames, context.sampleRate) >> 2;
      if (at === 0) {
        left.fill(0);
        right.fill(0);
        return;
      }
      var loudest = 0;
      for (var i = 0; i < frames; i++) {
        var l = HEAPF32[at + 2 * i];
        var r = HEAPF32[at + 2 * i + 1];
        left[i] = l;
        right[i] = r;
        loudest = Math.max(loudest, Math.abs(l), Math.abs(r));
      }
      // For the page's tests: how often the mixer was pulled, and the loudest sample so far.
      Module.squishAudioPulls = (Module.squishAudioPulls | 0) + 1;
      Module.squishAudioLoudest = Math.max(Module.squishAudioLoudest || 0, loudest);
    };
    node.connect(context.destination);
    Module.squishAudio = { context: context, node: node };
    context.resume();
  };
  ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (name) {
    window.addEventListener(name, start, true);
  });
};

// Whether the processing node is being pulled now (the context runs).
Module.squishAudioRunning = function () {
  return Module.squishAudio && Module.squishAudio.context.state === 'running' ? 1 : 0;
};
