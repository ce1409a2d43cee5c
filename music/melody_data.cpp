// The eight stored melodies played at the end of a word.
//
// Each pair is (note number, duration in clock ticks). Note numbers count
// piano keys: 40 is middle C, 49 the A above it, one step per semitone.
// A tick is 1/18.2 of a second. Note 0 is a rest; the pair {0, 1} is the
// short rest (two ticks of silence, not counted as a step of the melody).
// Every melody closes with {-1, -1}.
//
// Note names used below, by number:
//   30 D3   35 G3   37 A3   39 B3   40 C4   41 C#4  42 D4   44 E4   46 F#4
//   47 G4   48 G#4  49 A4   50 Bb4  51 B4   52 C5   53 C#5  54 D5   55 Eb5
//   56 E5   57 F5   58 F#5  59 G5   61 A5   62 Bb5  63 B5   64 C6   65 C#6
//   66 D6
#include "music/melody_data.h"

namespace {

const NotePair kEnd = {-1, -1};
// clang-format off

// Stored melody 1: "La Cucaracha", traditional Mexican folk song, in G major.
// Every note is a one-tick stab; the short rests and counted rests between
// them give the bouncy, plucked feel. A little bass tag (D3 G3) rounds it off.
StoredMelody cucaracha()
{
    return {"La Cucaracha (traditional Mexican folk song), G major", {
        {42, 1}, {0, 1}, {42, 1}, {0, 1}, {42, 1}, {0, 1},  // La cu-ca-
        {47, 1}, {0, 5}, {51, 1}, {0, 3},                   // -ra-cha
        {42, 1}, {0, 1}, {42, 1}, {0, 1}, {42, 1}, {0, 1},  // la cu-ca-
        {47, 1}, {0, 5}, {51, 1}, {0, 3},                   // -ra-cha
        {47, 1}, {0, 1}, {47, 1}, {0, 1}, {46, 1}, {0, 1},  // ya no pue-
        {46, 1}, {0, 1}, {44, 1}, {0, 1}, {44, 1}, {0, 1},  // -de ca-mi-
        {42, 8}, {0, 3},                                    // -nar
        {42, 1}, {0, 1}, {42, 1}, {0, 1}, {42, 1}, {0, 1},  // por-que no
        {46, 1}, {0, 5}, {49, 1}, {0, 3},                   // tie-ne
        {42, 1}, {0, 1}, {42, 1}, {0, 1}, {42, 1}, {0, 1},  // por-que le
        {46, 1}, {0, 5}, {49, 1}, {0, 3},                   // fal-ta
        {54, 2}, {56, 2}, {54, 1}, {0, 1}, {52, 1}, {0, 1}, // la pa-ti-
        {51, 1}, {0, 1}, {49, 1}, {0, 1}, {47, 8},          // -ta prin-ci-pal
        {0, 3}, {30, 2}, {0, 2}, {35, 2}, {0, 2},           // bass tag
        {30, 2}, {0, 2}, {35, 8},                           // ends on G
        kEnd}};
}

// Stored melody 2: the first waltz of "The Blue Danube" (Johann Strauss II,
// 1867), in D major. Each phrase is the rising triad followed by two pairs of
// light off-beat notes; the second half is played twice, the last time with
// an oom-pah-pah close on D.
StoredMelody blueDanube()
{
    return {"The Blue Danube, first waltz (Johann Strauss II), D major", {
        // first half
        {42, 4}, {42, 4}, {46, 4}, {49, 4}, {49, 4}, {0, 4},   // D D F# A A
        {61, 2}, {0, 2}, {61, 2}, {0, 6},                      // A A
        {58, 2}, {0, 2}, {58, 2}, {0, 6},                      // F# F#
        {42, 4}, {42, 4}, {46, 4}, {49, 4}, {49, 4}, {0, 4},   // D D F# A A
        {61, 2}, {0, 2}, {61, 2}, {0, 6},                      // A A
        {59, 2}, {0, 2}, {59, 2}, {0, 6},                      // G G
        {41, 4}, {41, 4}, {44, 4}, {51, 4}, {51, 4}, {0, 4},   // C# C# E B B
        {63, 2}, {0, 2}, {63, 2}, {0, 6},                      // B B
        {59, 2}, {0, 2}, {59, 2}, {0, 6},                      // G G
        {41, 4}, {41, 4}, {44, 4}, {51, 4}, {51, 4}, {0, 4},   // C# C# E B B
        {63, 2}, {0, 2}, {63, 2}, {0, 6},                      // B B
        {58, 2}, {0, 2}, {58, 2}, {0, 6},                      // F# F#
        // second half, first time
        {42, 4}, {42, 4}, {46, 4}, {49, 4}, {54, 4}, {0, 4},   // D D F# A D
        {66, 2}, {0, 2}, {66, 2}, {0, 6},                      // D D
        {61, 2}, {0, 2}, {61, 2}, {0, 6},                      // A A
        {42, 4}, {42, 4}, {46, 4}, {49, 4}, {54, 4}, {0, 4},   // D D F# A D
        {66, 2}, {0, 2}, {66, 2}, {0, 6},                      // D D
        {63, 2}, {0, 2}, {63, 2}, {0, 6},                      // B B
        {44, 4}, {44, 4}, {47, 4}, {51, 4}, {51, 14},          // E E G B B
        {48, 8}, {49, 8}, {58, 8}, {54, 8},                    // G# A F# D
        {46, 4}, {46, 4}, {44, 8}, {51, 4},                    // F# F# E B
        {49, 8}, {42, 16}, {0, 8},                             // A D
        // second half, last time
        {42, 4}, {42, 4}, {46, 4}, {49, 4}, {54, 4}, {0, 4},   // D D F# A D
        {66, 2}, {0, 2}, {66, 2}, {0, 6},                      // D D
        {61, 2}, {0, 2}, {61, 2}, {0, 6},                      // A A
        {42, 4}, {42, 4}, {46, 4}, {49, 4}, {54, 4}, {0, 4},   // D D F# A D
        {66, 2}, {0, 2}, {66, 2}, {0, 6},                      // D D
        {63, 2}, {0, 2}, {63, 2}, {0, 6},                      // B B
        {44, 4}, {44, 4}, {47, 4}, {51, 4}, {51, 14},          // E E G B B
        {48, 8}, {49, 8}, {58, 6}, {0, 2}, {54, 6}, {0, 2},    // G# A F# D
        {46, 4}, {46, 4}, {44, 8}, {51, 4},                    // F# F# E B
        {49, 8}, {42, 8},                                      // A D
        {0, 4}, {54, 4}, {0, 4}, {54, 4}, {0, 4},              // pah pah
        {42, 16},                                              // D
        kEnd}};
}

// Stored melody 3: a gentle rocking tune in G major, composed for this
// program. Its long-short opening is the part a learner hears most often, so
// it stays on the first notes of the scale and only opens out later.
StoredMelody rockingTune()
{
    return {"Rocking tune in G major (composed for this program)", {
        {47, 3}, {0, 2}, {49, 1}, {47, 3}, {0, 2}, {49, 1},   // G.A G.A
        {51, 3}, {0, 2}, {54, 1}, {52, 2}, {51, 2}, {49, 2},  // B.D C B A
        {51, 3}, {0, 2}, {52, 1}, {54, 3}, {0, 2}, {51, 1},   // B.C D.B
        {49, 18}, {0, 6},                                     // A
        {47, 3}, {0, 2}, {49, 1}, {47, 3}, {0, 2}, {49, 1},   // G.A G.A
        {51, 3}, {0, 2}, {54, 1}, {56, 2}, {54, 2}, {52, 2},  // B.D E D C
        {51, 2}, {52, 2}, {51, 2}, {49, 6},                   // B C B A
        {47, 18},                                             // G
        {54, 3}, {0, 2}, {56, 1}, {54, 3}, {0, 2}, {56, 1},   // D.E D.E
        {58, 3}, {0, 2}, {61, 1}, {59, 6},                    // F#.A G
        {56, 2}, {54, 2}, {52, 2}, {51, 3}, {0, 2}, {52, 1},  // E D C B.C
        {54, 18}, {0, 6},                                     // D
        {47, 3}, {0, 2}, {49, 1}, {47, 3}, {0, 2}, {49, 1},   // G.A G.A
        {51, 3}, {0, 2}, {54, 1}, {52, 2}, {51, 2}, {49, 2},  // B.D C B A
        {51, 6}, {49, 6},                                     // B A
        {47, 24},                                             // G
        kEnd}};
}

// Stored melody 4: "Pop Goes the Weasel", traditional English, in G major,
// played twice. Between the two verses comes a short run up to A5, composed
// for this program, before the tune comes round again.
StoredMelody popGoesTheWeasel()
{
    return {"Pop Goes the Weasel (traditional English), G major", {
        {47, 2}, {0, 2}, {47, 2}, {49, 2}, {0, 2}, {49, 2},  // All a-round the
        {51, 2}, {54, 2}, {51, 2}, {47, 4}, {42, 2},         // mul-ber-ry bush, the
        {47, 2}, {0, 2}, {47, 2}, {49, 2}, {0, 2}, {49, 2},  // mon-key chased the
        {51, 6}, {47, 4}, {0, 2},                            // wea-sel
        {47, 2}, {0, 2}, {47, 2}, {49, 2}, {0, 2}, {49, 2},  // The mon-key thought 'twas
        {51, 2}, {54, 2}, {51, 2}, {47, 4}, {0, 2},          // all in fun
        {56, 6}, {49, 4}, {52, 2},                           // POP goes the
        {51, 6}, {47, 6},                                    // wea-sel
        {54, 2}, {56, 2}, {58, 2}, {59, 2}, {61, 2}, {59, 2},  // run up
        {58, 6}, {54, 6},                                      // and back
        {47, 2}, {0, 2}, {47, 2}, {49, 2}, {0, 2}, {49, 2},  // Half a pound of
        {51, 2}, {54, 2}, {51, 2}, {47, 4}, {42, 2},         // tup-pen-ny rice, half a
        {47, 2}, {0, 2}, {47, 2}, {49, 2}, {0, 2}, {49, 2},  // pound of trea-
        {51, 6}, {47, 4}, {0, 2},                            // -cle
        {47, 2}, {0, 2}, {47, 2}, {49, 2}, {0, 2}, {49, 2},  // That's the way the
        {51, 2}, {54, 2}, {51, 2}, {47, 4}, {0, 2},          // mon-ey goes
        {56, 6}, {49, 4}, {52, 2},                           // POP goes the
        {51, 6}, {47, 6},                                    // wea-sel
        kEnd}};
}

// Stored melody 5: the opening theme of Mozart's Symphony No. 40 in G minor
// (first movement). The theme is played through twice as Mozart wrote it;
// the climb to C#6 and the close on G are composed for this program.
StoredMelody mozartForty()
{
    return {"Symphony No. 40, first movement theme (W. A. Mozart), G minor", {
        {55, 2}, {54, 2}, {54, 4},                      // Eb D D
        {55, 2}, {54, 2}, {54, 4},                      // Eb D D
        {55, 2}, {54, 2}, {54, 4}, {62, 6}, {0, 2},     // Eb D D Bb
        {62, 2}, {61, 2}, {59, 4},                      // Bb A G
        {59, 2}, {57, 2}, {55, 4},                      // G F Eb
        {55, 2}, {54, 2}, {52, 4}, {0, 4},              // Eb D C
        {54, 2}, {52, 2}, {52, 4},                      // D C C
        {54, 2}, {52, 2}, {52, 4},                      // D C C
        {54, 2}, {52, 2}, {52, 4}, {61, 6}, {0, 2},     // D C C A
        {61, 2}, {59, 2}, {58, 4},                      // A G F#
        {58, 2}, {55, 2}, {54, 4},                      // F# Eb D
        {54, 2}, {52, 2}, {50, 4}, {49, 4}, {0, 4},     // D C Bb A
        {55, 2}, {54, 2}, {54, 4},                      // Eb D D
        {55, 2}, {54, 2}, {54, 4},                      // Eb D D
        {55, 2}, {54, 2}, {54, 4}, {62, 6}, {0, 2},     // Eb D D Bb
        {62, 2}, {61, 2}, {59, 4},                      // Bb A G
        {59, 2}, {57, 2}, {55, 4},                      // G F Eb
        {55, 2}, {54, 2}, {52, 4},                      // Eb D C
        {52, 2}, {54, 2}, {55, 2}, {57, 2},             // climb: C D Eb F
        {59, 2}, {61, 2}, {62, 2}, {64, 2},             //        G A Bb C
        {65, 6}, {0, 2},                                // C#
        {62, 4}, {61, 4}, {59, 4}, {58, 4},             // Bb A G F#
        {59, 8}, {0, 4},                                // G
        {55, 2}, {54, 2}, {54, 4}, {52, 2}, {50, 2},    // Eb D D C Bb
        {49, 2}, {47, 2}, {46, 4}, {47, 8},             // A G F# G
        kEnd}};
}

// Stored melody 6: a polka in D major, composed for this program. A tuba-like
// bass pick-up (A3, D3) starts each half; the tune climbs in steps, answers
// itself back down to D, and ends with the pick-up and a last stab on D.
StoredMelody polka()
{
    return {"Polka in D major (composed for this program)", {
        {37, 1}, {0, 2}, {30, 1}, {0, 5},        // bass pick-up
        {42, 3}, {42, 3}, {41, 3}, {39, 3},      // D D C# B
        {44, 3}, {44, 3}, {42, 3}, {41, 3},      // E E D C#
        {46, 3}, {46, 3}, {44, 3}, {42, 3},      // F# F# E D
        {49, 9}, {0, 3},                         // A
        {51, 3}, {51, 3}, {49, 3}, {47, 3},      // B B A G
        {49, 3}, {49, 3}, {47, 3}, {46, 3},      // A A G F#
        {47, 3}, {47, 3}, {46, 3}, {44, 3},      // G G F# E
        {42, 9}, {0, 3},                         // D
        {37, 1}, {0, 2}, {30, 1}, {0, 5},        // bass pick-up
        {49, 3}, {49, 3}, {51, 3}, {53, 3},      // A A B C#
        {54, 6}, {49, 6},                        // D A
        {51, 3}, {51, 3}, {53, 3}, {54, 3},      // B B C# D
        {56, 6}, {53, 6},                        // E C#
        {54, 3}, {53, 3}, {51, 3}, {49, 3},      // D C# B A
        {47, 3}, {46, 3}, {44, 3}, {42, 3},      // G F# E D
        {41, 6}, {44, 6},                        // C# E
        {49, 9}, {0, 3},                         // A
        {42, 3}, {42, 3}, {41, 3}, {39, 3},      // D D C# B
        {44, 3}, {44, 3}, {42, 3}, {41, 3},      // E E D C#
        {46, 3}, {46, 3}, {44, 3}, {42, 3},      // F# F# E D
        {49, 9}, {0, 3},                         // A
        {51, 3}, {51, 3}, {49, 3}, {47, 3},      // B B A G
        {49, 3}, {49, 3}, {47, 3}, {46, 3},      // A A G F#
        {47, 3}, {47, 3}, {46, 3}, {44, 3},      // G G F# E
        {42, 9},                                 // D
        {0, 3}, {37, 1}, {0, 2}, {30, 1}, {0, 2},  // bass pick-up
        {42, 6},                                   // last stab on D
        kEnd}};
}

// Stored melody 7: a bugle-call march in F major, composed for this program.
// The rising fourth C-F is sounded three times like a trumpet call, and each
// half answers it with a falling scale.
StoredMelody bugleMarch()
{
    return {"Bugle-call march in F major (composed for this program)", {
        {52, 2}, {57, 2}, {0, 2}, {52, 2}, {57, 2}, {0, 2}, {52, 2}, {57, 6},  // C F, C F, C F
        {61, 2}, {59, 2}, {57, 2}, {56, 2}, {59, 8},                           // A G F E G
        {52, 2}, {57, 2}, {0, 2}, {52, 2}, {57, 2}, {0, 2}, {52, 2}, {61, 6},  // C F, C F, C A
        {64, 2}, {62, 2}, {61, 2}, {59, 2}, {57, 8},                           // C Bb A G F
        {57, 2}, {61, 2}, {0, 2}, {57, 2}, {61, 2}, {0, 2}, {57, 2}, {64, 6},  // F A, F A, F C
        {66, 2}, {64, 2}, {62, 2}, {61, 2}, {59, 8},                           // D C Bb A G
        {64, 2}, {62, 2}, {0, 2}, {61, 2}, {59, 2}, {0, 2}, {57, 2}, {56, 6},  // C Bb, A G, F E
        {54, 2}, {52, 2}, {50, 2}, {49, 2}, {52, 8},                           // D C Bb A C
        {52, 2}, {57, 2}, {0, 2}, {52, 2}, {57, 2}, {0, 2}, {52, 2}, {57, 6},  // C F, C F, C F
        {61, 2}, {59, 2}, {57, 2}, {56, 2}, {59, 8},                           // A G F E G
        {52, 2}, {57, 2}, {0, 2}, {52, 2}, {57, 2}, {0, 2}, {52, 2}, {61, 6},  // C F, C F, C A
        {59, 4}, {56, 4}, {57, 8},                                             // G E F
        kEnd}};
}

// Stored melody 8: a slow lullaby in G major, composed for this program.
StoredMelody lullaby()
{
    return {"Lullaby in G major (composed for this program)", {
        {49, 8}, {49, 8}, {51, 12}, {0, 4},   // A A B
        {49, 8}, {49, 8}, {51, 12}, {0, 4},   // A A B
        {52, 8}, {51, 8}, {49, 8}, {47, 8},   // C B A G
        {51, 8}, {49, 8}, {46, 16},           // B A F#
        {47, 8}, {47, 8}, {44, 12}, {0, 4},   // G G E
        {47, 8}, {47, 8}, {44, 12}, {0, 4},   // G G E
        {42, 8}, {39, 8}, {42, 8}, {44, 8},   // D B D E
        {46, 8}, {47, 8}, {49, 16},           // F# G A
        {49, 8}, {49, 8}, {51, 12}, {0, 4},   // A A B
        {52, 8}, {51, 8}, {49, 4}, {47, 4}, {46, 8},  // C B A G F#
        {47, 16},                             // G
        kEnd}};
}

}  // namespace

// clang-format on
const std::vector<StoredMelody>& storedMelodies() {
    // clang-format off
    static const std::vector<StoredMelody> melodies = {
        cucaracha(),        // 1
        blueDanube(),       // 2
        rockingTune(),      // 3
        popGoesTheWeasel(), // 4
        mozartForty(),      // 5
        polka(),            // 6
        bugleMarch(),       // 7
        lullaby(),          // 8
    };
    // clang-format on
    return melodies;
}
