// Checks the sound a window run wrote through SDL's disk audio driver (raw
// 32-bit float samples, one channel) against the sounds the replay tool
// logged for the same keys.
//
//   capture_check check CAPTURE RATE EXPECTED
//       EXPECTED holds one group per key: a line "group", then the key's
//       sounds as the replay tool's sound log writes them ("beep",
//       "tone FREQUENCY TICKS"). Every sound must sound where the schedule
//       puts it: a run of tones back to back, none late, no silence inside a
//       tone, silence where a tone of 32767 Hz asks for it, the pitch of
//       each tone, and no sample above the voice's amplitude.
//   capture_check sound-end CAPTURE RATE FROM MIN_SECONDS QUIET_SECONDS
//       Exit 0 and "done FIRST LAST" once a sound that starts at or after
//       sample FROM has sounded for at least MIN_SECONDS and has then been
//       followed by QUIET_SECONDS of silence; exit 1 ("waiting") before.
//   capture_check samples CAPTURE
//       The number of samples written so far.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kBeepFrequency = 800.0;
constexpr double kBeepSeconds = 0.25;

std::vector<float> readCapture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
    return samples;
}

struct Sound {
    double frequency;  // 0 for silence
    double seconds;
    std::string text;
};

std::vector<std::vector<Sound>> readExpected(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<Sound>> groups;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "group") {
            groups.emplace_back();
        } else if (kind == "beep" || kind == "tone") {
            if (groups.empty()) groups.emplace_back();
            Sound s{kBeepFrequency, kBeepSeconds, line};
            if (kind == "tone") {
                double f = 0, ticks = 0;
                words >> f >> ticks;
                s.frequency = (f >= 20.0 && f <= 20000.0) ? f : 0.0;
                s.seconds = ticks / kTicksPerSecond;
            }
            groups.back().push_back(s);
        }
    }
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const std::vector<Sound>& g) { return g.empty(); }),
                 groups.end());
    return groups;
}

// The voice's amplitude: the level nearly all sounding samples sit at.
double amplitudeOf(const std::vector<float>& x) {
    std::vector<float> loud;
    for (float v : x)
        if (std::fabs(v) > 1e-3f) loud.push_back(std::fabs(v));
    if (loud.empty()) return 0.0;
    const std::size_t k = loud.size() * 99 / 100;
    std::nth_element(loud.begin(), loud.begin() + k, loud.end());
    return loud[k];
}

// A run of tenth-of-a-tick tones is a key's sweep; whatever follows it in
// the same key's sounds (the melody at the end of a word) comes after the
// program has drawn its next screen, so silence is allowed there.
bool breakBefore(const std::vector<Sound>& group, std::size_t i) {
    if (i == 0) return true;
    const auto isSweepTone = [](const Sound& s) {
        return s.text.rfind("tone ", 0) == 0 && std::fabs(s.seconds * kTicksPerSecond - 0.1) < 1e-6;
    };
    return isSweepTone(group[i - 1]) && !isSweepTone(group[i]);
}

int checkCapture(const std::string& capturePath, double rate, const std::string& expectedPath) {
    const std::vector<float> x = readCapture(capturePath);
    const std::vector<std::vector<Sound>> groups = readExpected(expectedPath);
    const double amplitude = amplitudeOf(x);
    int faults = 0;
    std::vector<std::size_t> faultyGroups;
    std::size_t groupNumber = 0;
    const auto fault = [&](const std::string& what) {
        if (++faults <= 40) std::printf("FAULT %s\n", what.c_str());
        if (groupNumber > 0 && (faultyGroups.empty() || faultyGroups.back() != groupNumber))
            faultyGroups.push_back(groupNumber);
    };
    if (amplitude <= 0.0) {
        std::printf("FAULT the capture holds no sound (%zu samples)\n", x.size());
        return 1;
    }
    const double loud = 0.25 * amplitude;
    const double quiet = 0.05 * amplitude;
    const std::size_t n = x.size();

    // No sample beyond the amplitude, anywhere.
    std::size_t spikes = 0;
    std::vector<std::size_t> spikeAt;
    double peak = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        peak = std::max(peak, double(std::fabs(x[i])));
        if (std::fabs(x[i]) > amplitude * 1.001) {
            spikeAt.push_back(i);
            if (spikes < 5) {
                char text[160];
                std::snprintf(text, sizeof text, "sample %zu is %.4f, %.3f times the amplitude", i, x[i],
                              std::fabs(x[i]) / amplitude);
                fault(text);
            }
            ++spikes;
        }
    }

    const int margin = 16;      // samples kept off each end of a tone's span
    const int rampSamples = 7;  // the gain reaches a quarter within these
    const int decaySamples = std::max(150, int(rate * 0.003));
    std::size_t searchFrom = 0;
    std::size_t gaps = 0;
    std::size_t late = 0;
    std::size_t tones = 0;
    std::vector<std::size_t> groupEnds;  // the sample each group's span ends at
    for (const std::vector<Sound>& group : groups) {
        ++groupNumber;
        double start = 0.0;    // sample at which the current run began
        double elapsed = 0.0;  // seconds of the run so far
        std::size_t runEdgesFrom = 0;
        double runEdgePhase = 0.0;  // expected edges since runEdgesFrom
        double end = double(searchFrom);
        for (std::size_t i = 0; i < group.size(); ++i) {
            const Sound& s = group[i];
            char where[200];
            std::snprintf(where, sizeof where, "group %zu sound %zu (%s)", groupNumber, i + 1, s.text.c_str());
            if (breakBefore(group, i)) {
                // A new run starts at the first sounding sample.
                std::size_t j = std::size_t(std::max(0.0, end));
                while (j < n && std::fabs(x[j]) <= loud) ++j;
                if (j >= n) {
                    fault(std::string(where) + ": never sounds");
                    return 1;
                }
                start = double(j) - rampSamples;
                elapsed = 0.0;
                runEdgesFrom = std::size_t(std::max(0.0, start));
                runEdgePhase = 0.0;
            }
            const double s0 = start + elapsed * rate;
            elapsed += s.seconds;
            const double s1 = start + elapsed * rate;
            end = s1;
            ++tones;
            const std::size_t a = std::size_t(std::max(0.0, s0 + margin));
            const std::size_t b = std::size_t(std::max(0.0, s1 - margin));
            if (b > n) {
                fault(std::string(where) + ": the capture ends before it");
                return 1;
            }
            if (s.frequency == 0.0) {
                const std::size_t q = std::size_t(std::max(0.0, s0 + decaySamples));
                for (std::size_t k = q; k < b; ++k)
                    if (std::fabs(x[k]) > quiet) {
                        fault(std::string(where) + ": sound where the schedule has silence");
                        break;
                    }
                // The next tone starts its own count of edges.
                runEdgesFrom = std::size_t(std::max(0.0, s1));
                runEdgePhase = 0.0;
                continue;
            }
            if (b <= a) continue;
            // A gap: a stretch of silence inside the tone.
            std::size_t run = 0, longest = 0;
            for (std::size_t k = a; k < b; ++k) {
                run = std::fabs(x[k]) < loud ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest > 8) {
                char text[80];
                std::snprintf(text, sizeof text, ": a gap of %zu samples inside it", longest);
                fault(where + std::string(text));
                ++gaps;
            }
            // The edges of the square since the run began: as many as its
            // pitches and durations give, so no tone is late or off pitch.
            runEdgePhase += 2.0 * s.frequency * s.seconds;
            int state = 0;
            long edges = 0;
            const std::size_t upTo = std::min(n, std::size_t(std::max(0.0, s1)));
            for (std::size_t k = runEdgesFrom; k < upTo; ++k) {
                const int now = x[k] > loud ? 1 : (x[k] < -loud ? -1 : state);
                if (state != 0 && now != state) ++edges;
                state = now;
            }
            const double allowed = 2.5 + 0.005 * runEdgePhase;
            if (std::fabs(edges - runEdgePhase) > allowed) {
                char text[120];
                std::snprintf(text, sizeof text, ": %ld edges up to its end, the schedule gives %.1f", edges,
                              runEdgePhase);
                fault(where + std::string(text));
                ++late;
            }
        }
        searchFrom = std::size_t(std::max(0.0, end)) + decaySamples;
        groupEnds.push_back(searchFrom);
    }
    // The groups the spikes fell in.
    for (std::size_t i : spikeAt) {
        const std::size_t g =
            std::size_t(std::upper_bound(groupEnds.begin(), groupEnds.end(), i) - groupEnds.begin() + 1);
        if (g <= groupEnds.size() && std::find(faultyGroups.begin(), faultyGroups.end(), g) == faultyGroups.end())
            faultyGroups.push_back(g);
    }
    std::sort(faultyGroups.begin(), faultyGroups.end());
    groupNumber = 0;
    // Nothing sounds after the last expected sound.
    for (std::size_t k = searchFrom; k < n; ++k)
        if (std::fabs(x[k]) > loud) {
            char text[100];
            std::snprintf(text, sizeof text, "a sound at sample %zu that no key asked for", k);
            fault(text);
            break;
        }
    std::printf(
        "groups %zu sounds %zu samples %zu amplitude %.4f peak %.4f (%.4f) spikes %zu gaps %zu "
        "off-schedule %zu\n",
        groups.size(), tones, n, amplitude, peak, peak / amplitude, spikes, gaps, late);
    if (!faultyGroups.empty()) {
        std::printf("faulty groups:");
        for (std::size_t g : faultyGroups) std::printf(" %zu", g);
        std::printf("\n");
    }
    return faults == 0 ? 0 : 1;
}

int soundEnd(const std::string& capturePath, double rate, std::size_t from, double minSeconds, double quietSeconds) {
    const std::vector<float> x = readCapture(capturePath);
    const double amplitude = amplitudeOf(x);
    const double loud = 0.25 * (amplitude > 0 ? amplitude : 1.0);
    std::size_t first = from;
    while (first < x.size() && std::fabs(x[first]) <= loud) ++first;
    if (amplitude <= 0 || first >= x.size()) {
        std::printf("waiting\n");
        return 1;
    }
    std::size_t last = x.size();
    while (last > first && std::fabs(x[last - 1]) <= loud) --last;
    const bool longEnough = double(last - first) >= minSeconds * rate - rate * 0.02;
    const bool quietAfter = double(x.size() - last) >= quietSeconds * rate;
    if (longEnough && quietAfter) {
        std::printf("done %zu %zu\n", first, last);
        return 0;
    }
    std::printf("waiting\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "check" && argc == 5) return checkCapture(argv[2], std::atof(argv[3]), argv[4]);
    if (mode == "sound-end" && argc == 7)
        return soundEnd(argv[2], std::atof(argv[3]), std::strtoull(argv[4], nullptr, 10), std::atof(argv[5]),
                        std::atof(argv[6]));
    if (mode == "samples" && argc == 3) {
        std::ifstream in(argv[2], std::ios::binary | std::ios::ate);
        std::printf("%lld\n", in ? static_cast<long long>(in.tellg()) / 4 : 0LL);
        return 0;
    }
    std::fprintf(stderr,
                 "usage: capture_check check CAPTURE RATE EXPECTED\n"
                 "       capture_check sound-end CAPTURE RATE FROM MIN_SECONDS QUIET_SECONDS\n"
                 "       capture_check samples CAPTURE\n");
    return 2;
}
