// The calls of page_records.cpp into the page (records.js).
mergeInto(LibraryManager.library, {
  tirlo_records_keep: function (pupil, session, text) {
    TirloRecords.keep(UTF8ToString(pupil), UTF8ToString(session), UTF8ToString(text));
  },

  tirlo_records_start: function () { TirloRecords.start(); },

  // A copy of what the page gives with its question, which the program frees.
  tirlo_records_given__deps: ['malloc'],
  tirlo_records_given: function () {
    var text = TirloRecords.given();
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    if (copy) stringToUTF8(text, copy, size);
    return copy;
  },

  // The entries read as the page started, copied for the program to free;
  // none (0) when the store could not be read.
  tirlo_records_history__deps: ['malloc'],
  tirlo_records_history: function () {
    var text = TirloRecords.history();
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    if (copy) stringToUTF8(text, copy, size);
    return copy;
  },

  // The answer's text as the program made it: the decoder of UTF8ToString
  // would drop the byte-order mark the Italian CSV table begins with.
  tirlo_records_answered: function (ok, text) {
    var end = text;
    while (HEAPU8[end]) ++end;
    TirloRecords.answered(!!ok, new TextDecoder('utf-8', { ignoreBOM: true }).decode(HEAPU8.subarray(text, end)));
  }
});
