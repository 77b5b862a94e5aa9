// The real program as a person starts it: the time from exec to its window
// being mapped and to its first frame on the screen, and the CPU time it uses
// while it sits idle. Needs an X display in DISPLAY that no other program
// uses; the program under test is started and stopped by this benchmark.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

char const* const TITLE = "Battleship game";
// The window's clear colour, 39, 78, 161: the margin around the boards.
unsigned long const CLEAR_PIXEL = (39ul << 16) | (78ul << 8) | 161ul;
auto const PATIENCE = std::chrono::seconds(60);

// Errors from a window that went away between two requests are expected.
int ignoreErrors(::Display*, XErrorEvent*) {
    return 0;
}

// The program under test: this build's, unless BS_STARTUP_PROGRAM names
// another (scripts/bench --against starts an older commit's with it).
char const* programPath() {
    char const* const other = std::getenv("BS_STARTUP_PROGRAM");
    return other != nullptr && *other != '\0' ? other : BS_PROGRAM;
}

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A started copy of the program and when its window appeared.
struct Run {
    pid_t pid = -1;
    Window window = 0;
    double mappedMs = 0;
    double frameMs = 0;
    bool ok = false;
};

class Launcher {
  public:
    Launcher() : x(XOpenDisplay(nullptr)) {
        if (x != nullptr) {
            XSetErrorHandler(ignoreErrors);
            XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
            XSync(x, False);
        }
    }
    ~Launcher() {
        if (x != nullptr) {
            XCloseDisplay(x);
        }
    }
    Launcher(Launcher const&) = delete;
    Launcher& operator=(Launcher const&) = delete;

    bool usable() const { return x != nullptr; }

    // Starts the program with the arguments and waits for its first frame.
    Run start(std::vector<std::string> const& args) {
        Run run;
        drain();
        Clock::time_point const t0 = Clock::now();
        run.pid = spawn(args);
        if (run.pid < 0) {
            return run;
        }
        Clock::time_point const deadline = t0 + PATIENCE;
        while (run.window == 0 && Clock::now() < deadline) {
            if (!XPending(x)) {
                pollfd pfd = {ConnectionNumber(x), POLLIN, 0};
                poll(&pfd, 1, 1);
                continue;
            }
            XEvent e;
            XNextEvent(x, &e);
            if (e.type == MapNotify && isTheGame(e.xmap.window)) {
                run.window = e.xmap.window;
                run.mappedMs = msBetween(t0, Clock::now());
            }
        }
        while (run.window != 0 && Clock::now() < deadline) {
            if (cornerPixel(run.window) == CLEAR_PIXEL) {
                run.frameMs = msBetween(t0, Clock::now());
                run.ok = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return run;
    }

    // Ends a started program and waits until its window is gone.
    void stop(Run const& run) {
        if (run.pid <= 0) {
            return;
        }
        kill(run.pid, SIGTERM);
        int status = 0;
        waitpid(run.pid, &status, 0);
        XSync(x, False);
        drain();
    }

  private:
    pid_t spawn(std::vector<std::string> const& args) {
        char const* const program = programPath();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program));
        for (std::string const& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        pid_t const pid = fork();
        if (pid == 0) {
            int const null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            execv(program, argv.data());
            _exit(127);
        }
        return pid;
    }

    bool isTheGame(Window w) {
        char* name = nullptr;
        bool const match = XFetchName(x, w, &name) && name != nullptr && !strcmp(name, TITLE);
        if (name != nullptr) {
            XFree(name);
        }
        return match;
    }

    unsigned long cornerPixel(Window w) {
        XImage* image = XGetImage(x, w, 2, 2, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return 0;
        }
        unsigned long const pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
        XDestroyImage(image);
        return pixel;
    }

    void drain() {
        while (XPending(x)) {
            XEvent e;
            XNextEvent(x, &e);
        }
    }

    ::Display* x;
};

Launcher& launcher() {
    static Launcher l;
    return l;
}

// exec to the first frame, with the command line of the case.
void BM_Startup(benchmark::State& state, std::vector<std::string> const& args) {
    if (!launcher().usable()) {
        state.SkipWithError("no X display");
        return;
    }
    double mapped = 0;
    for (auto _ : state) {
        Run const run = launcher().start(args);
        launcher().stop(run);
        if (!run.ok) {
            state.SkipWithError("the window never showed a frame");
            break;
        }
        state.SetIterationTime(run.frameMs / 1000.0);
        mapped += run.mappedMs;
    }
    state.counters["mapped_ms"] = benchmark::Counter(mapped, benchmark::Counter::kAvgIterations);
}

// User plus system CPU time of a process so far, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may hold blanks.
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = -1;
    long stime = -1;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) {
            utime = std::stol(field);
        } else if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// CPU time the program uses over 5 s with no input, once it has settled
// after its first frame.
void BM_IdleCpu(benchmark::State& state) {
    if (!launcher().usable()) {
        state.SkipWithError("no X display");
        return;
    }
    double const tick = 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    double usedMs = 0;
    for (auto _ : state) {
        Run const run = launcher().start({});
        if (!run.ok) {
            launcher().stop(run);
            state.SkipWithError("the window never showed a frame");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
        long const before = cpuTicks(run.pid);
        Clock::time_point const t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        long const after = cpuTicks(run.pid);
        state.SetIterationTime(msBetween(t0, Clock::now()) / 1000.0);
        launcher().stop(run);
        if (before < 0 || after < 0) {
            state.SkipWithError("cannot read the program's CPU time");
            break;
        }
        usedMs += (after - before) * tick;
    }
    state.counters["cpu_ms"] = benchmark::Counter(usedMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK_CAPTURE(BM_Startup, default, std::vector<std::string>{})
    ->Iterations(1)
    ->Repetitions(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, grow_1_1_50_50, std::vector<std::string>{"1", "1", "50", "50"})
    ->Iterations(1)
    ->Repetitions(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, board_100, std::vector<std::string>{"100", "100"})
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, board_300, std::vector<std::string>{"300", "300"})
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, big_1000_1000_17_25_33_25,
                  std::vector<std::string>{"1000", "1000", "17", "25", "33", "25"})
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCpu)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
