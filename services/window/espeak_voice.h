// The Italian voice of eSpeak NG, through its library: text in, samples
// out, on the thread that asks. The engine keeps its state in globals, so
// one utterance at a time in the whole process: the calls below take turns.
//
// Without eSpeak NG at build time (TIRLO_ESPEAK 0) the voice is never
// there and start says so.
#pragma once

#include <functional>
#include <string>

// The speaking rate and the pitch of the voice, for children of six to
// eight who hear a word they are to write. eSpeak's default rate is 175
// words a minute, an adult reading aloud; 135 makes every syllable about
// 30 % longer ("perché" takes 0.61 s where it took 0.46 s), near the pace
// of a teacher dictating to a first class. Not much slower: a word drawn
// out far beyond the pace of speech is harder, not easier, to hear as one
// word. The pitch stays at eSpeak's middle, 50: raising it moves only the
// voice's base note and not its formants, which sounds strained rather
// than friendlier, and a plain voice is the easiest to understand.
constexpr int kSpeechWordsPerMinute = 135;
constexpr int kSpeechPitch = 50;

// Whether this build has eSpeak NG at all.
bool espeakBuiltIn();

// Starts the engine with its Italian voice, once for the process; true when
// it is ready (then also on every later call), false with `problem` saying
// why not (the same answer every later call).
bool startEspeak(std::string& problem);

// The engine's sample rate; 0 before it has started.
int espeakSampleRate();

// Says `utf8` (textForEspeak's form) into samples at espeakSampleRate(),
// full scale +-1, handing each run to `take` as it is made; `take` returns
// false to end the utterance there. False when the engine has not started
// or refuses the text.
bool espeakSynthesise(const std::string& utf8, const std::function<bool(const float*, int)>& take);

// The phonemes the engine says for `utf8`, in its own ASCII names (as
// `espeak-ng -x` prints them), clauses joined by a blank.
std::string espeakPhonemes(const std::string& utf8);

// What the voice is given for an Italian text: the text itself, but for
// what eSpeak NG reads wrong. It takes "gl'" before a vowel (gl'italiani)
// for letters and spells them out ("gi elle"); joined to the vowel it reads
// the gl as in "gli", which is how the elided article is said.
std::string textForEspeak(const std::string& utf8);
