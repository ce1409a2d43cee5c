// The soak: many runs of random key sequences through the headless backend,
// each run in a child process of its own, so that the program starts afresh
// every time and a crash ends one run, not the soak. A run that fails is cut
// down to the shortest replay script that still fails the same way, by
// playing candidate scripts in further children.
//
//   frvga-soak [--seconds S] [--keys N] [--seed N] [--run-keys N] [--jobs N]
//              [--reduce-seconds S] [--failure-file PATH] [--picture PATH]
//   frvga-soak --run-seed N [--run-keys N]      one run again, as reported
//   frvga-soak --script FILE [--seed N] [--clock S]   a script under the checks
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "core/display_profile.h"
#include "tools/soak/soak_driver.h"

namespace {

// Parses the command line and then either plays one script or keeps up to --jobs random runs going
// in forked children until a time or key limit is reached. Parent and child share one Slot, a
// shared mapping that the child fills with its recorded lines, statistics and failure kind, and
// that the parent reads once it has reaped the child. On the first failure soak() stops the other
// children and hands the slot to reportFailure(), which replays the record, cuts it down, writes
// it out and exits with 1. A run seed fixes a run's settings only together with the same
// --run-keys value, so the two belong together when a run is repeated.
struct Options {
    // Negative means no time limit; main() puts 20 here when neither --seconds, --keys nor
    // --run-seed gives the soak an end.
    double seconds = -1;
    // Zero means no key limit. Otherwise it is compared with the keys of finished runs, so the
    // total can end up above it.
    std::uint64_t keys = 0;
    std::uint64_t seed = 1;
    std::uint64_t runKeys = 5000;
    int jobs = 1;
    double reduceSeconds = 120;
    std::string failureFile;
    std::string picture = TIRLO_PICTURE_FILE;
    bool haveRunSeed = false;
    std::uint64_t runSeed = 0;
    std::string script;
    // Used when playing a script file; a random run takes its program seed from settingsOf()
    // instead.
    std::uint64_t programSeed = 0;
    double clock = 36000;
    bool progress = false;
};

// Filled by main() before the first fork, so children inherit a finished copy and nothing has to
// be passed to them by argument.
Options options;
const char* programName = "soak";

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: %s [--seconds S] [--keys N] [--seed N] [--run-keys N] [--jobs N]\n"
                 "          [--reduce-seconds S] [--failure-file PATH] [--picture PATH] [--progress]\n"
                 "       %s --run-seed N [--run-keys N] [--picture PATH]\n"
                 "       %s --script FILE [--seed N] [--clock S] [--picture PATH]\n",
                 programName, programName, programName);
    // Exit code 2 marks a bad command line or an unreadable script, apart from 1 for a failure
    // that was found.
    std::exit(2);
}

// --- what a child reports through shared memory ------------------------------------

constexpr std::size_t kArenaBytes = 64u << 20;  // the lines of one run; pages are only used as written

// One child's mailbox. It lives in shared memory, so what the child writes before a crash or a
// kill is still there for the parent. The parent must reap the child before reading it and call
// clear() before using it again.
struct Slot {
    // Set by the parent after fork(). In soak() zero marks a free slot.
    pid_t pid = 0;
    std::uint64_t runSeed = 0;
    std::uint64_t run = 0;
    // Written by the child.
    char kind[64] = {};
    // Set by the onEnd callback. It lets soak() tell a run that finished from a process that
    // merely exited with code 0.
    bool ended = false;
    SoakStats stats;
    std::size_t lineBytes = 0;
    bool truncated = false;
    // A plain pointer works on both sides because fork() keeps the mapping at the same address in
    // the child.
    char* lines = nullptr;  // kArenaBytes right after the slot

    static Slot* make() {
        // MAP_SHARED is what carries the child's writes back; with a private mapping the parent
        // would see just its own untouched copy.
        void* p = mmap(nullptr, sizeof(Slot) + kArenaBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            std::perror("mmap");
            std::exit(2);
        }
        Slot* slot = new (p) Slot;
        slot->lines = static_cast<char*>(p) + sizeof(Slot);
        return slot;
    }
    // Resets what the child writes and leaves pid, run and runSeed to the parent. The old line
    // bytes stay in the arena, but with lineBytes at 0 they are out of reach.
    void clear() {
        kind[0] = '\0';
        ended = false;
        stats = SoakStats{};
        lineBytes = 0;
        truncated = false;
    }
    void append(const std::string& line) {
        // The extra 1 is for the newline. A line that does not fit is dropped whole, so the record
        // holds no half lines, and the flag makes reportFailure() mention it.
        if (lineBytes + line.size() + 1 > kArenaBytes) {
            truncated = true;
            return;
        }
        std::memcpy(lines + lineBytes, line.data(), line.size());
        lineBytes += line.size();
        lines[lineBytes++] = '\n';
    }
    // Splits the arena at the newlines. A last piece without its newline, left by a child that
    // died inside append(), is not returned.
    std::vector<std::string> recorded() const {
        std::vector<std::string> out;
        std::string cur;
        for (std::size_t i = 0; i < lineBytes; ++i) {
            if (lines[i] == '\n') {
                out.push_back(cur);
                cur.clear();
            } else {
                cur += lines[i];
            }
        }
        return out;
    }
};

// How a child ended: "pass", the kind of a broken invariant, or how the
// process died (a sanitizer report ends it with exit code 1).
std::string outcome(int status, const Slot& slot) {
    // The returned text is also the identity of a failure: cutDown() keeps a candidate only when
    // this string is equal to the first one, so changing the wording per run, say by adding a pid,
    // would stop all reduction.
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0) return "pass";
        // The kind is believed only together with the invariant exit code. A child that noted a
        // kind but then exited some other way is reported by its exit code.
        if (code == kInvariantExit && slot.kind[0]) return slot.kind;
        return "exit code " + std::to_string(code);
    }
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "stopped";
}

struct RunSettings {
    std::uint64_t keyBudget;
    double startClock;
    std::uint64_t programSeed;
};

// Everything about a run follows from its seed: most runs are up to
// --run-keys long, a few very short (the title screens and an early F10),
// a few twenty times longer; most start at the default clock, some at any
// time of day.
RunSettings settingsOf(std::uint64_t runSeed) {
    // The XOR gives the settings a random stream of their own. childRun() seeds the run's choices
    // with runSeed itself, and without the XOR both would draw the same numbers.
    SeededChoices c(runSeed ^ 0xA5A5A5A5DEADBEEFULL);
    RunSettings s;
    // The order of the draws is part of what a seed means: adding, removing or swapping one
    // changes the later settings for every reported run seed.
    const std::uint32_t kind = c.below(20);
    const std::uint64_t most = std::max<std::uint64_t>(options.runKeys, 1);
    // With the default of 5000, kind 1 gives 1 to 100000 keys and kinds 2 and up give 1 to 5000.
    s.keyBudget = kind == 0 ? 1 + c.below(30) : kind == 1 ? 1 + c.next() % (20 * most) : 1 + c.next() % most;
    // Whole seconds of the day, so the "%.0f" in the failure header prints the clock without loss.
    s.startClock = c.below(8) == 0 ? c.below(86400) : 36000;
    s.programSeed = c.next();
    return s;
}

std::uint64_t seedOfRun(std::uint64_t seed, std::uint64_t run) {
    // The factor keeps neighbouring soak seeds apart. With a plain sum, seed 1 run 1 and seed 2
    // run 0 would be the same run.
    SeededChoices c(seed * 0x100000001B3ULL + run);
    return c.next();
}

void quietChild() {
    // Called in the child after the fork, so the parent's own output is untouched. If /dev/null
    // cannot be opened, the child simply stays audible.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
}

// A child's run tells its parent through its shared slot how it failed and
// how it ended.
void reportInto(SoakRun& run, Slot* slot) {
    run.onFailure = [slot](const std::string& kind, const std::string&) {
        // A kind longer than 63 characters is cut. Replays are cut in the same way, so comparing
        // outcomes still works.
        std::snprintf(slot->kind, sizeof slot->kind, "%s", kind.c_str());
    };
    run.onEnd = [slot](const SoakStats& stats) {
        slot->stats = stats;
        slot->ended = true;
    };
}

// --- a random run in a child ----------------------------------------------------------

[[noreturn]] void childRun(Slot* slot, std::uint64_t runSeed, double stopAt) {
    // Has the kernel kill the child when its parent dies, so that stopping the soak leaves no runs
    // behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    static SeededChoices choices(runSeed);
    const RunSettings s = settingsOf(runSeed);
    SoakRun run;
    run.choices = &choices;
    run.keyBudget = s.keyBudget;
    run.stopAt = stopAt;
    run.startClock = s.startClock;
    run.programSeed = s.programSeed;
    run.picture = options.picture;
    // Lines go to shared memory as they are recorded, which is why a script survives even when the
    // run ends in a crash.
    run.record = [slot](const std::string& line) { slot->append(line); };
    reportInto(run, slot);
    runSoak(run);
}

// --- a script in a child ----------------------------------------------------------------

std::vector<std::string> readScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", programName, path.c_str());
        std::exit(2);
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // Scripts with CR LF line ends would otherwise keep the CR as part of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A '#' counts as a comment only in the first column. This skips the header that
        // reportFailure() writes, so its file can be given to --script as it is.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

[[noreturn]] void childScript(Slot* slot, const std::vector<std::string>& lines, double startClock,
                              std::uint64_t programSeed, bool quiet) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (quiet) quietChild();
    SoakRun run;
    // The run gets a pointer, not a copy. The vector lives in the child's copy of the parent's
    // memory and stays valid because this function does not return.
    run.script = &lines;
    run.startClock = startClock;
    run.programSeed = programSeed;
    run.picture = options.picture;
    reportInto(run, slot);
    runSoak(run);
}

// Plays one script in a child with its output shown, and tells how it ended.
std::string playScriptAloud(const std::vector<std::string>& lines, double startClock, std::uint64_t programSeed) {
    Slot* slot = Slot::make();
    slot->clear();
    // Empties the stdio buffers before the fork; text still waiting in them would be copied into
    // the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) childScript(slot, lines, startClock, programSeed, false);
    int status = 0;
    waitpid(pid, &status, 0);
    return outcome(status, *slot);
}

// Plays candidate scripts, as many at a time as there are processors (or
// --jobs, when that is more), and tells how each ended.
std::vector<std::string> playScripts(const std::vector<std::vector<std::string>>& scripts, double startClock,
                                     std::uint64_t programSeed) {
    // Kept between calls, since cutDown() comes here many times and each slot maps 64 MB of
    // address space. They are separate from the slots in soak(), so replays do not overwrite the
    // record of the failed run.
    static std::vector<Slot*> slots;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const std::size_t width = static_cast<std::size_t>(std::max<long>(options.jobs, cores > 0 ? cores : 1));
    while (slots.size() < width) slots.push_back(Slot::make());
    std::vector<std::string> results(scripts.size());
    // Works in batches, and a batch ends when its slowest child does. With a width of 8, 20
    // scripts are played as 8, 8 and 4.
    for (std::size_t first = 0; first < scripts.size(); first += width) {
        const std::size_t last = std::min(scripts.size(), first + width);
        for (std::size_t i = first; i < last; ++i) {
            Slot* slot = slots[i - first];
            slot->clear();
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) childScript(slot, scripts[i], startClock, programSeed, true);
            slot->pid = pid;
        }
        for (std::size_t i = first; i < last; ++i) {
            Slot* slot = slots[i - first];
            int status = 0;
            // Waits for each child by pid, so results[i] belongs to scripts[i] whatever order the
            // children finish in.
            waitpid(slot->pid, &status, 0);
            results[i] = outcome(status, *slot);
        }
    }
    return results;
}

// Delta debugging over lines: drop ever smaller chunks while the script
// still fails the same way.
std::vector<std::string> cutDown(std::vector<std::string> lines, const std::string& failure, double startClock,
                                 std::uint64_t programSeed, double until) {
    // The caller must have seen that the lines fail with this failure. From then on they are
    // replaced only by a shorter script that failed alike, so stopping at any moment leaves a
    // valid reproducer.
    std::size_t chunks = 2;
    // The time is looked at between rounds; a round that has begun is played to its end.
    while (lines.size() >= 2 && steadySeconds() < until) {
        const std::size_t size = (lines.size() + chunks - 1) / chunks;
        std::vector<std::vector<std::string>> candidates;
        for (std::size_t start = 0; start < lines.size(); start += size) {
            std::vector<std::string> c(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
            c.insert(c.end(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), start + size)),
                     lines.end());
            candidates.push_back(std::move(c));
        }
        const std::vector<std::string> results = playScripts(candidates, startClock, programSeed);
        bool cut = false;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (results[i] != failure) continue;
            // Takes the first candidate that still fails, not the shortest, so the result does not
            // depend on which child finished first.
            lines = candidates[i];
            // One chunk is gone, so one fewer keeps the chunk size about the same: 10 lines in 4
            // chunks become 7 in 3, again of size 3.
            chunks = std::max<std::size_t>(chunks - 1, 2);
            cut = true;
            break;
        }
        if (cut) continue;
        // At this point the chunks were single lines and none could be spared, so finer cutting is
        // impossible.
        if (chunks >= lines.size()) break;
        chunks = std::min(lines.size(), chunks * 2);
    }
    // Then single key names out of lines that press several.
    for (std::size_t i = 0; i < lines.size() && steadySeconds() < until; ++i) {
        if (lines[i].rfind("key ", 0) != 0) continue;
        // Drops the first name again and again while the failure stays: "key a b c" becomes "key b
        // c", then "key c". The last name is kept, since fewer than two ends the loop.
        for (;;) {
            std::istringstream in(lines[i].substr(4));
            std::vector<std::string> names;
            for (std::string name; in >> name;) names.push_back(name);
            if (names.size() < 2) break;
            std::vector<std::string> shorter = lines;
            shorter[i] = "key";
            for (std::size_t k = 1; k < names.size(); ++k) shorter[i] += " " + names[k];
            if (playScripts({shorter}, startClock, programSeed)[0] != failure) break;
            lines = shorter;
        }
    }
    return lines;
}

[[noreturn]] void reportFailure(const Slot& slot, const std::string& failure) {
    // Worked out again from the seed instead of being sent by the child; options.runKeys must
    // still be what it was when the run started.
    const RunSettings s = settingsOf(slot.runSeed);
    std::vector<std::string> lines = slot.recorded();
    std::fprintf(stderr,
                 "\n%s: run %llu failed: %s\n"
                 "  run seed %llu; to run it again: %s --run-seed %llu --run-keys %llu\n"
                 "  %zu script lines recorded%s; cutting down (at most %.0f s)...\n",
                 programName, static_cast<unsigned long long>(slot.run), failure.c_str(),
                 static_cast<unsigned long long>(slot.runSeed), programName,
                 static_cast<unsigned long long>(slot.runSeed), static_cast<unsigned long long>(options.runKeys),
                 lines.size(), slot.truncated ? " (the record is cut short)" : "", options.reduceSeconds);
    // The recorded run may have failed in a way a script replay does not
    // repeat (it never should); then the whole record is the reproducer.
    if (playScripts({lines}, s.startClock, s.programSeed)[0] == failure)
        lines = cutDown(lines, failure, s.startClock, s.programSeed, steadySeconds() + options.reduceSeconds);
    else
        std::fprintf(stderr, "  (the recorded script does not fail the same way on its own)\n");

    std::string script;
    char header[512];
    std::snprintf(header, sizeof header,
                  "# %s, %s build: %s\n"
                  "# fr%s-replay --seed %llu --clock %.0f THIS_FILE\n"
                  "# %s --script THIS_FILE --seed %llu --clock %.0f\n",
                  programName, kProfile.name, failure.c_str(), TIRLO_CGA ? "cga" : "vga",
                  static_cast<unsigned long long>(s.programSeed), s.startClock, programName,
                  static_cast<unsigned long long>(s.programSeed), s.startClock);
    script = header;
    for (const std::string& l : lines) script += l + "\n";
    std::fprintf(stderr, "\nshortest failing replay script (%zu lines):\n%s\n", lines.size(), script.c_str());
    const std::string file = options.failureFile.empty()
                                 ? std::string("soak-failure-") + (TIRLO_CGA ? "cga" : "vga") + ".replay"
                                 : options.failureFile;
    std::ofstream(file) << script;
    std::fprintf(stderr, "written to %s; its report:\n", file.c_str());
    // The candidates were played in silence, so the final script is played once more with its
    // output shown, for the child's own messages.
    playScriptAloud(lines, s.startClock, s.programSeed);
    std::exit(1);
}

std::string thousands(std::uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: in 1234567 before the 2
        // (six left) and before the 5 (three left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

int soak() {
    const double start = steadySeconds();
    const double deadline = options.seconds >= 0 ? start + options.seconds : -1;
    std::vector<Slot*> slots(static_cast<std::size_t>(std::max(1, options.jobs)));
    for (Slot*& s : slots) s = Slot::make();
    std::uint64_t nextRun = 0, runs = 0;
    SoakStats total;
    std::uint64_t mostCalls = 0, spinning = 0;
    int mostWords = 0;
    int running = 0;
    double lastProgress = start;
    // Decides only whether a new run may start. Runs already going are still waited for, and the
    // loop ends when none is left.
    const auto launchMore = [&] {
        if (deadline >= 0 && steadySeconds() >= deadline) return false;
        if (options.keys > 0 && total.keys >= options.keys) return false;
        return true;
    };
    for (;;) {
        for (Slot* slot : slots) {
            if (slot->pid != 0 || !launchMore()) continue;
            slot->clear();
            slot->run = nextRun++;
            slot->runSeed = options.haveRunSeed ? options.runSeed : seedOfRun(options.seed, slot->run);
            std::fflush(nullptr);
            const pid_t pid = fork();
            // A run repeated by seed gets -1 in place of the deadline, so the clock cannot cut it
            // off before the point where it failed.
            if (pid == 0) childRun(slot, slot->runSeed, options.haveRunSeed ? -1 : deadline);
            slot->pid = pid;
            ++running;
            if (options.haveRunSeed) break;
        }
        if (running == 0) break;
        int status = 0;
        // Takes whichever child ends first, so a long run does not keep the other slots idle.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        for (Slot* slot : slots) {
            if (slot->pid != pid) continue;
            // Cleared before the failure check: this pid is already reaped, and the kill loop
            // below must not signal it.
            slot->pid = 0;
            --running;
            ++runs;
            const std::string result = outcome(status, *slot);
            // Exit code 0 alone is not enough. A program that quits without reaching onEnd also
            // counts as a failure.
            if (result != "pass" || !slot->ended) {
                for (Slot* other : slots)
                    if (other->pid != 0) kill(other->pid, SIGKILL);
                // Reaps the killed children before the replays start, so they neither compete for
                // the processors nor remain as zombies.
                while (wait(nullptr) > 0) {}
                reportFailure(*slot, result == "pass" ? "ended without a report" : result);
            }
            total.keys += slot->stats.keys;
            total.actions += slot->stats.actions;
            total.inputPoints += slot->stats.inputPoints;
            total.serviceCalls += slot->stats.serviceCalls;
            mostCalls = std::max(mostCalls, slot->stats.mostCallsBetweenInputs);
            mostWords = std::max(mostWords, slot->stats.wordsDone);
            spinning += slot->stats.endedSpinning ? 1 : 0;
        }
        // One run is all that was asked for; going round again would start the same seed anew.
        if (options.haveRunSeed) break;
        // Checked only when a run has ended, so lines come at least 30 seconds apart and later if
        // runs are long.
        if (options.progress && steadySeconds() - lastProgress > 30) {
            lastProgress = steadySeconds();
            std::fprintf(stderr, "%s: %.0f s, %s runs, %s keys\n", programName, lastProgress - start,
                         thousands(runs).c_str(), thousands(total.keys).c_str());
        }
    }
    std::printf(
        "%s: %s runs, %s keys, %s script lines, %s input points, %s service calls in %.1f s; "
        "most service calls between two input points %s; most words in one run %d; "
        "%s runs ended early on a range set past the list; passed\n",
        programName, thousands(runs).c_str(), thousands(total.keys).c_str(), thousands(total.actions).c_str(),
        thousands(total.inputPoints).c_str(), thousands(total.serviceCalls).c_str(), steadySeconds() - start,
        thousands(mostCalls).c_str(), mostWords, thousands(spinning).c_str());
    return 0;
}

int playScriptFile() {
    const std::string result = playScriptAloud(readScript(options.script), options.clock, options.programSeed);
    std::printf("%s: %s: %s\n", programName, options.script.c_str(), result.c_str());
    return result == "pass" ? 0 : 1;
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // Accepts the text only if it was read to the end: "20" passes, while "20s" and an empty
    // argument do not.
    return *text != '\0' && *end == '\0';
}

bool whole(const char* text, std::uint64_t& out) {
    char* end = nullptr;
    // Base 10 is fixed, so "010" is ten and "0x10" is refused at the x.
    out = std::strtoull(text, &end, 10);
    return *text != '\0' && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    // Keeps what follows the last slash; this name appears in messages and in the commands printed
    // for repeating a failure.
    programName = argc > 0 ? std::strrchr(argv[0], '/') ? std::strrchr(argv[0], '/') + 1 : argv[0] : "soak";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        std::uint64_t n = 0;
        double d = 0;
        // The one option without a value, so it is tested before the check that another argument
        // follows.
        if (a == "--progress") {
            options.progress = true;
        } else if (!more) {
            usage();
        } else if (a == "--seconds" && number(argv[++i], d) && d >= 0) {
            options.seconds = d;
        } else if (a == "--keys" && whole(argv[i + 1], n)) {
            ++i;
            options.keys = n;
        } else if (a == "--seed" && whole(argv[i + 1], n)) {
            ++i;
            // One option serves two modes: the soak derives its run seeds from it, and --script
            // passes it to the program as its seed.
            options.seed = options.programSeed = n;
        } else if (a == "--run-keys" && whole(argv[i + 1], n) && n > 0) {
            ++i;
            options.runKeys = n;
        } else if (a == "--jobs" && whole(argv[i + 1], n) && n > 0 && n <= 256) {
            ++i;
            // The limit of 256 also bounds the address space: 256 slots of 64 MB map 16 GB, of
            // which only written pages take memory.
            options.jobs = static_cast<int>(n);
        } else if (a == "--reduce-seconds" && number(argv[i + 1], d) && d >= 0) {
            ++i;
            options.reduceSeconds = d;
        } else if (a == "--failure-file") {
            options.failureFile = argv[++i];
        } else if (a == "--picture") {
            options.picture = argv[++i];
        } else if (a == "--run-seed" && whole(argv[i + 1], n)) {
            ++i;
            options.haveRunSeed = true;
            options.runSeed = n;
        } else if (a == "--script") {
            options.script = argv[++i];
        } else if (a == "--clock" && number(argv[i + 1], d) && d >= 0 && d < 86400) {
            ++i;
            options.clock = d;
        } else {
            usage();
        }
    }
    // A script takes precedence over the options for random runs.
    if (!options.script.empty()) return playScriptFile();
    if (options.seconds < 0 && options.keys == 0 && !options.haveRunSeed) options.seconds = 20;
    return soak();
}
