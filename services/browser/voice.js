// The page's side of the voice (voice.cpp, in a page built with
// TIRLO_WEB_VOICE=ON): a word spoken into the WebAssembly memory, copied
// out as samples the page can play. Nothing plays them yet.
var TirloVoice = (function () {
  'use strict';

  // Gives { samples: Int16Array, sampleRate } for `text` at `rate` words a
  // minute and `pitch` 0 to 99 (the engine's usual 175 and 50 when left
  // out), or null when the voice cannot speak it.
  function synth(text, rate, pitch) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    if (!pointer) return null;
    var count;
    try {
      stringToUTF8(text, pointer, size);
      count = _tirloVoiceSynth(pointer, rate === undefined ? 175 : rate, pitch === undefined ? 50 : pitch);
    } finally {
      _free(pointer);
    }
    if (count < 0) return null;
    // Read after the call: the memory may have grown while the word was
    // spoken, and HEAP16 with it.
    var start = _tirloVoiceSamples() >> 1;
    return { samples: HEAP16.slice(start, start + count), sampleRate: _tirloVoiceSampleRate() };
  }

  return { synth: synth };
})();
window.TirloVoice = TirloVoice;
