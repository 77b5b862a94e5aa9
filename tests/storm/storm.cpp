// An event storm against the real game window: thousands of random X events
// (pointer motion, presses and releases of the three buttons, also held
// across motion and across the window's edge, key strokes of everything but
// Q), mixed with resizes of the window from a few pixels up to the whole
// screen and full-screen toggles. Every so often the program must show it
// still answers: after the window is resized it draws a frame of the new
// size. At the end Q must end it with status 0 and "Exiting Battleship
// game..." as its last line, and nothing a sanitizer reports may appear on
// its standard error. A sanitized game has its leak check at exit too.
//
// With --soak it plays a long session instead, paced for the game to keep up:
// the fleet set with S, the computer's view (the right button held) while the
// window is resized and toggled to full screen, shots, new games. With
// --memory-limit it then follows the game's resident memory and fails when it
// rises more than the limit above the most it used in the first minute.
//
//   storm [--events N] [--minutes M] [--soak] [--memory-limit MB] [--seed S]
//         [--out PREFIX] GAME [GAME ARGUMENTS...]

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "lines.h"

namespace {

using namespace driver;

// The size a window is given to see whether the program draws it anew.
int const PROBE_WIDTH = 400;
int const PROBE_HEIGHT = 300;
// Events between two checks that the program answers.
int const CHECK_EVERY = 1000;
// Seconds the program may take to catch up with the events sent so far.
double const ANSWER_TIME = 120.0;
// A soak's pause after each action: the game keeps up with a person's pace,
// and its queue of events stays short.
int const SOAK_PAUSE_MS = 25;
// The soak's memory is measured against the most it used in this first part.
double const WARM_UP_SECONDS = 60.0;

// The resident memory of a process in MiB (VmRSS), or -1 once it is gone.
double residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return -1;
}

// The game's resident memory over a run: the most in the first minute, the
// most after it, and the most in each minute.
class MemoryWatch {
  public:
    explicit MemoryWatch(pid_t pid) : pid(pid), start(driver::now()) {}

    void sample() {
        double const mib = residentMiB(pid);
        if (mib < 0) {
            return;
        }
        double const t = driver::now() - start;
        double& most = t < WARM_UP_SECONDS ? warmUp : after;
        most = std::max(most, mib);
        std::size_t const minute = static_cast<std::size_t>(t / 60);
        if (perMinute.size() <= minute) {
            perMinute.resize(minute + 1, 0);
        }
        perMinute[minute] = std::max(perMinute[minute], mib);
        if (first < 0) {
            first = mib;
        }
    }

    // The rise after the first minute over its most (below 0 for a fall); 0
    // before then.
    double growth() const { return after > 0 ? after - warmUp : 0; }

    std::string report() const {
        std::string text = "memory (resident, MiB): at the start " + number(first) +
                           ", most in the first minute " + number(warmUp) + ", most after it " +
                           number(after) + " (" + number(growth(), true) + "); most per minute:";
        for (double m : perMinute) {
            text += " " + number(m);
        }
        return text;
    }

  private:
    static std::string number(double v, bool sign = false) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, sign ? "%+.0f" : "%.0f", v);
        return buffer;
    }

    pid_t pid;
    double start;
    double first = -1;
    double warmUp = 0;
    double after = 0;
    std::vector<double> perMinute;
};

struct Counts {
    long events = 0;
    long motions = 0;
    long buttons = 0;
    long keys = 0;
    long resizes = 0;
    long crossings = 0; // of the window's edge with a button held
    long fullScreenKeys = 0;
    long views = 0; // presses of the right button in a soak
    long checks = 0;
};

class Storm {
  public:
    Storm(XScreen& x, GameProcess& game, WindowId window, unsigned seed, bool soak)
        : x(x), game(game), window(window), screen(x.rootSize()), random(seed), soak(soak),
          memory(game.getPid()) {}

    // Sends the given number of events, or events for the given number of
    // seconds when it is not 0; false as soon as a check fails.
    bool run(long total, double seconds) {
        double const end = driver::now() + seconds;
        while (seconds > 0 ? driver::now() < end : counts.events < total) {
            long const before = counts.events;
            if (soak) {
                soakStep();
                std::this_thread::sleep_for(std::chrono::milliseconds(SOAK_PAUSE_MS));
            } else {
                step();
            }
            memory.sample();
            if (counts.events / 100 != before / 100 && !game.running()) {
                return fail("the program ended during the storm (" + game.howEnded() + ")");
            }
            if (counts.events / CHECK_EVERY != before / CHECK_EVERY && !answers()) {
                return false;
            }
        }
        return answers();
    }

    MemoryWatch const& getMemory() const { return memory; }

    // Q, with the pointer on the window and the keyboard given to it.
    bool quit() {
        releaseAll();
        x.moveResize(window, Rect{100, 100, 800, 600});
        x.focus(window);
        x.motion(400, 400);
        x.tap(XK_q);
        std::string const fault = game.uncleanEnd("Q", ANSWER_TIME);
        return fault.empty() || fail(fault);
    }

    Counts const& getCounts() const { return counts; }

  private:
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    // An action and the roll of the dice (0 to 99) it is drawn below.
    struct Choice {
        int below;
        void (Storm::*act)();
    };

    // Rolls the dice and does the first action the roll lies below.
    template <size_t N> void roll(Choice const (&choices)[N]) {
        int const dice = uniform(0, 99);
        for (Choice const& c : choices) {
            if (dice < c.below) {
                (this->*c.act)();
                return;
            }
        }
    }

    // One random action: a motion, a button, a key stroke or a resize.
    void step() {
        static Choice const actions[] = {
            {35, &Storm::moveSomewhere},       {55, &Storm::pressOrRelease},
            {67, &Storm::clickSomewhere},      {92, &Storm::strikeKey},
            {95, &Storm::crossWithButtonHeld}, {100, &Storm::resizeWindow}};
        roll(actions);
    }

    // One action of a long session: the window resized and toggled to full
    // screen while the computer's view is held or not, the fleet set, shots,
    // now and then a new game or another key.
    void soakStep() {
        static Choice const actions[] = {
            {25, &Storm::resizeWindow},  {45, &Storm::holdOrReleaseRight},
            {60, &Storm::moveSomewhere}, {72, &Storm::clickSomewhere},
            {78, &Storm::fullScreenKey}, {86, &Storm::fleetKey},
            {87, &Storm::newGameKey},    {100, &Storm::strikeKey}};
        roll(actions);
    }

    // F, S and N of a long session.
    void fullScreenKey() {
        tapKey(XK_f);
        ++counts.fullScreenKeys;
    }
    void fleetKey() { tapKey(XK_s); }
    void newGameKey() { tapKey(XK_n); }

    // The right button pressed where the pointer is, or released if held: the
    // computer's view is drawn while it is held, once the fleet is set.
    void holdOrReleaseRight() {
        auto const at = std::find(held.begin(), held.end(), 3u);
        if (at != held.end()) {
            x.button(3, false);
            held.erase(at);
        } else {
            x.button(3, true);
            held.push_back(3);
            ++counts.views;
        }
        ++counts.buttons;
        ++counts.events;
    }

    void tapKey(Key sym) {
        x.tap(sym);
        counts.events += 2;
        ++counts.keys;
    }

    void moveSomewhere() {
        Rect const g = geometry();
        if (chance(0.85) && g.width > 0 && g.height > 0) {
            x.motion(g.x + uniform(0, g.width - 1), g.y + uniform(0, g.height - 1));
        } else {
            x.motion(uniform(0, screen.width - 1), uniform(0, screen.height - 1));
        }
        ++counts.motions;
        ++counts.events;
    }

    // A whole click of the left or middle button, mostly on the right half of
    // the window, where the board that is fired at lies: games get played out.
    void clickSomewhere() {
        Rect const g = geometry();
        if (g.width < 2 || g.height < 1) {
            moveSomewhere();
            return;
        }
        int const from = chance(0.8) ? g.width / 2 : 0;
        x.motion(g.x + uniform(from, g.width - 1), g.y + uniform(0, g.height - 1));
        unsigned const b = chance(0.8) ? 1 : 2;
        x.button(b, true);
        x.button(b, false);
        counts.events += 3;
        ++counts.motions;
        counts.buttons += 2;
    }

    // Presses a button that is up, or releases one held down; held buttons
    // stay down across the motions in between. Wheel steps now and then.
    void pressOrRelease() {
        if (!held.empty() && chance(0.6)) {
            size_t const i = static_cast<size_t>(uniform(0, static_cast<int>(held.size()) - 1));
            x.button(held[i], false);
            held.erase(held.begin() + static_cast<long>(i));
        } else if (chance(0.05)) {
            unsigned const wheel = static_cast<unsigned>(uniform(4, 5));
            x.button(wheel, true);
            x.button(wheel, false);
            ++counts.events;
            ++counts.buttons;
        } else {
            unsigned const b = static_cast<unsigned>(uniform(1, 3));
            for (unsigned h : held) {
                if (h == b) {
                    return;
                }
            }
            x.button(b, true);
            held.push_back(b);
        }
        ++counts.buttons;
        ++counts.events;
    }

    // A button pressed over the window and held while the pointer leaves it,
    // maybe comes back and leaves again; released outside, or kept held for
    // the events that follow.
    void crossWithButtonHeld() {
        Rect const g = geometry();
        unsigned const b = static_cast<unsigned>(uniform(1, 3));
        bool const alreadyHeld = std::find(held.begin(), held.end(), b) != held.end();
        int outX = 0, outY = 0;
        if (g.width < 1 || g.height < 1 || alreadyHeld || !outside(g, outX, outY)) {
            moveSomewhere();
            return;
        }
        x.motion(g.x + uniform(0, g.width - 1), g.y + uniform(0, g.height - 1));
        x.button(b, true);
        x.motion(outX, outY);
        counts.events += 3;
        ++counts.motions;
        ++counts.buttons;
        ++counts.crossings;
        if (chance(0.5)) {
            x.motion(g.x + uniform(0, g.width - 1), g.y + uniform(0, g.height - 1));
            x.motion(outX, outY);
            counts.events += 2;
            counts.motions += 2;
            counts.crossings += 2;
        }
        if (chance(0.7)) {
            x.button(b, false);
            ++counts.events;
            ++counts.buttons;
        } else {
            held.push_back(b);
        }
    }

    // A point of the screen off the window, if there is one.
    bool outside(Rect const& g, int& outX, int& outY) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            outX = uniform(0, screen.width - 1);
            outY = uniform(0, screen.height - 1);
            if (outX < g.x || outX >= g.x + g.width || outY < g.y || outY >= g.y + g.height) {
                return true;
            }
        }
        return false;
    }

    void releaseAll() {
        for (unsigned b : held) {
            x.button(b, false);
            ++counts.events;
        }
        held.clear();
    }

    // Any key but Q: N now and then, S, F, other letters in both cases,
    // digits, space, and control characters (Return, Tab, Escape, BackSpace,
    // Delete, Control with a letter).
    void strikeKey() {
        int const dice = uniform(0, 99);
        Key sym = XK_space;
        bool shift = chance(0.3);
        bool control = false;
        if (dice < 1) {
            sym = XK_n;
        } else if (dice < 14) {
            sym = XK_s;
        } else if (dice < 18) {
            sym = XK_f;
            ++counts.fullScreenKeys;
        } else if (dice < 48) {
            sym = otherLetter();
        } else if (dice < 63) {
            sym = XK_0 + static_cast<Key>(uniform(0, 9));
            shift = false;
        } else if (dice < 73) {
            sym = XK_space;
        } else if (dice < 88) {
            Key const controls[] = {XK_Return, XK_Tab, XK_Escape, XK_BackSpace, XK_Delete};
            sym = controls[uniform(0, 4)];
            shift = false;
        } else {
            sym = otherLetter();
            control = true;
            shift = false;
        }
        x.tap(sym, shift, control);
        counts.events += 2 + (shift ? 2 : 0) + (control ? 2 : 0);
        ++counts.keys;
    }

    // A letter other than Q, N, S and F, which have their own share.
    Key otherLetter() {
        while (true) {
            Key const sym = XK_a + static_cast<Key>(uniform(0, 25));
            if (sym != XK_q && sym != XK_n && sym != XK_s && sym != XK_f) {
                return sym;
            }
        }
    }

    // Tiny, middling or as big as the screen, anywhere on it.
    void resizeWindow() {
        int w = 0, h = 0;
        int const dice = uniform(0, 9);
        if (dice < 4) {
            w = uniform(1, 8);
            h = uniform(1, 8);
        } else if (dice < 7) {
            w = uniform(9, 700);
            h = uniform(9, 500);
        } else {
            w = uniform(700, screen.width);
            h = uniform(500, screen.height);
        }
        // Drawn in this order to keep the storms of the seeds as they were.
        int const top = uniform(0, screen.height - h);
        int const left = uniform(0, screen.width - w);
        x.moveResize(window, Rect{left, top, w, h});
        ++counts.resizes;
        ++counts.events;
    }

    // Whether the program still runs and answers: shrunk to two pixels and
    // grown again, the window's far corner must show a frame of the new size
    // (the corner was never drawn at that size before). Until the program has
    // caught up with the storm, a full-screen toggle still in its queue may
    // move the window after the probe; the probe is then repeated.
    bool answers() {
        ++counts.checks;
        releaseAll();
        if (!game.running()) {
            return fail("the program ended (" + game.howEnded() + ")");
        }
        double const end = driver::now() + ANSWER_TIME;
        while (driver::now() < end) {
            int const px = uniform(0, screen.width - PROBE_WIDTH);
            int const py = uniform(0, screen.height - PROBE_HEIGHT);
            x.moveResize(window, Rect{px, py, 2, 2});
            x.sync();
            x.moveResize(window, Rect{px, py, PROBE_WIDTH, PROBE_HEIGHT});
            x.sync();
            bool const drawn = driver::waitFor(5.0, [&] {
                Rect const g = geometry();
                return g.width == PROBE_WIDTH && g.height == PROBE_HEIGHT &&
                       x.pixel(window, {PROBE_WIDTH - 3, PROBE_HEIGHT - 3}) == CLEAR;
            });
            if (drawn) {
                return clean();
            }
            if (!game.running()) {
                return fail("the program ended (" + game.howEnded() + ")");
            }
        }
        return fail("the program drew no frame of the new size within " +
                    std::to_string(static_cast<int>(ANSWER_TIME)) + " s");
    }

    // No failed turn on the output, no sanitizer report on the error output.
    bool clean() {
        if (game.out().find("Second player can't play!") != std::string::npos) {
            return fail("a turn failed: \"Second player can't play!\"");
        }
        if (driver::hasSanitizerReport(game.err())) {
            return fail("a sanitizer reported an error");
        }
        return true;
    }

    bool fail(std::string const& what) {
        std::fprintf(stderr, "storm: after %ld events: %s\n", counts.events, what.c_str());
        return false;
    }

    // The window's place and size; all zero once it is gone.
    Rect geometry() const { return x.geometry(window).value_or(Rect{0, 0, 0, 0}); }

    XScreen& x;
    GameProcess& game;
    WindowId window;
    Rect const screen;
    std::mt19937 random;
    bool const soak;
    std::vector<unsigned> held;
    Counts counts;
    MemoryWatch memory;
};

void usage() {
    std::fprintf(stderr, "usage: storm [--events N] [--minutes M] [--soak] [--memory-limit MB] "
                         "[--seed S] [--out PREFIX] GAME [ARGS...]\n");
    std::exit(2);
}

} // namespace

// Starts the game, runs the storm, quits, and reports.
int main(int argc, char** argv) {
    long events = 20000;
    double minutes = 0;
    bool soak = false;
    double memoryLimit = 0;
    unsigned seed = 1;
    std::string prefix = "storm";
    int i = 1;
    while (i < argc && argv[i][0] == '-') {
        std::string const option = argv[i];
        if (option == "--soak") {
            soak = true;
            ++i;
            continue;
        }
        if (i + 1 >= argc) {
            usage();
        }
        std::string const value = argv[i + 1];
        if (option == "--events") {
            events = std::stol(value);
        } else if (option == "--minutes") {
            minutes = std::stod(value);
        } else if (option == "--memory-limit") {
            memoryLimit = std::stod(value);
        } else if (option == "--seed") {
            seed = static_cast<unsigned>(std::stoul(value));
        } else if (option == "--out") {
            prefix = value;
        } else {
            usage();
        }
        i += 2;
    }
    if (i >= argc) {
        usage();
    }
    std::vector<std::string> const command(argv + i, argv + argc);

    XScreen x;
    if (!x.problem().empty()) {
        std::fprintf(stderr, "storm: %s\n", x.problem().c_str());
        return 2;
    }
    driver::StartedGame started =
        driver::startGame(x, command, driver::gameEnvironment(true), prefix, 120);
    GameProcess& game = *started.process;
    WindowId const window = started.window;
    bool passed = started.problem.empty();
    if (!passed) {
        std::fprintf(stderr, "storm: the game window did not appear: %s\n",
                     started.problem.c_str());
    }
    Storm storm(x, game, window, seed, soak);
    double const start = driver::now();
    passed = passed && storm.run(events, minutes * 60) && storm.quit();
    double const seconds = driver::now() - start;
    MemoryWatch const& memory = storm.getMemory();
    std::printf("storm: %s\n", memory.report().c_str());
    if (memoryLimit > 0 && memory.growth() > memoryLimit) {
        passed = false;
        std::fprintf(stderr,
                     "storm: the game's memory rose %.0f MiB above the first minute's "
                     "most, more than %.0f MiB\n",
                     memory.growth(), memoryLimit);
    }

    std::string const out = game.out();
    std::string const err = game.err();
    if (driver::hasSanitizerReport(err)) {
        passed = false;
        std::fprintf(stderr, "storm: sanitizer report on the game's standard error:\n%s\n",
                     err.c_str());
    } else if (!passed && !err.empty()) {
        std::fprintf(stderr, "storm: the game's standard error:\n%s\n", err.c_str());
    }
    Counts const& c = storm.getCounts();
    int const won = countLines(out, "Player #0 won.");
    int const lost = countLines(out, "Player #1 won.");
    std::printf("storm: %ld events in %.1f s (%ld motions, %ld buttons, %ld keys of which %ld F, "
                "%ld resizes, %ld crossings with a button held, %ld views held), %ld answer "
                "checks, games won %d / lost %d, leak check at exit %s: %s\n",
                c.events, seconds, c.motions, c.buttons, c.keys, c.fullScreenKeys, c.resizes,
                c.crossings, c.views, c.checks, won, lost,
                driver::loadedLibrary("libasan.so").empty() ? "off (not a sanitized build)" : "on",
                passed ? "passed" : "FAILED");
    if (!passed) {
        std::vector<std::string> const l = splitLines(out);
        std::fprintf(stderr, "storm: last lines of the game's output:\n");
        for (size_t k = l.size() > 10 ? l.size() - 10 : 0; k < l.size(); ++k) {
            std::fprintf(stderr, "  %s\n", l[k].c_str());
        }
    }
    return passed ? 0 : 1;
}
