#ifndef BATTLESHIPS_TESTS_DRIVER_GAME_PROCESS_H
#define BATTLESHIPS_TESTS_DRIVER_GAME_PROCESS_H

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// Seconds since an arbitrary start.
double now();
void sleepMs(int ms);
// Polls the condition every few milliseconds until it holds or the time is
// up; whether it held.
bool waitFor(double seconds, std::function<bool()> const& condition);

// How the child starts beyond its command and environment, as a hostile
// or unusual start would have it.
struct GameStart {
    // Standard output is a pipe that the test reads only when asked (out()
    // and what reads it), and can fill (fillOutputPipe), instead of a file.
    bool outputPipe = false;
    // Standard output, or standard error, closed.
    bool outputClosed = false;
    bool errorsClosed = false;
    // Signals the child starts with ignored, as nohup has SIGHUP.
    std::vector<int> ignoredSignals;
};

// One run of the game program in a child process, its standard input
// /dev/null, its standard output and error in files read back on demand. The
// child is killed (SIGKILL) if it still runs when this object dies.
class GameProcess {
  public:
    // Changes to the inherited environment: a value sets the variable, nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    // How the child starts beyond its command and environment (GameStart).
    using Start = GameStart;

    // Starts the command (the program's path, then its arguments) with the
    // environment changed as given. The output goes to <prefix>.out and
    // <prefix>.err, which stay; without a prefix, to a temporary directory of
    // its own that goes with this object.
    explicit GameProcess(std::vector<std::string> const& command,
                         Environment const& environment = {}, std::string const& prefix = "",
                         Start const& start = Start());
    ~GameProcess();
    GameProcess(GameProcess const&) = delete;
    GameProcess& operator=(GameProcess const&) = delete;

    // Everything written to standard output, and to standard error, so far.
    // With the output a pipe, reading it takes what the pipe holds out of it.
    std::string out() const;
    // With the output a pipe: fills it to the brim from this side, as if the
    // game had written what a reader that stopped reading left there, so that
    // the game's next write would have to wait. Whether it is full; the
    // filling shows in out() as that many bytes of "#".
    bool fillOutputPipe();
    std::string err() const;
    // The complete lines written to standard output so far, without their line breaks.
    std::vector<std::string> lines() const;
    // The last complete line written to standard output; empty if none.
    std::string lastLine() const;
    // How many complete lines of standard output equal the text.
    int countLines(std::string const& text) const;
    // Waits until some complete line of standard output equals one of the
    // texts; returns it, or an empty text if the process ended or the time
    // ran out first.
    std::string waitForLine(std::vector<std::string> const& texts, double seconds);

    // Whether the process has ended (reaps it if it just did).
    bool hasExited();
    // Whether the process still runs: not ended, not a zombie, not stopped.
    bool running();
    // Waits for the process to end; false if it still runs when the time is up.
    bool waitForExit(double seconds);
    // Ends the process at once.
    void stop();

    // After the end: the exit status, or -1 when a signal ended it.
    int exitStatus() const { return exitCode; }
    // After the end: the signal that ended it, or 0.
    int exitSignal() const { return signalNumber; }
    // Whether the process ended by exit with the given status.
    bool exitedWith(int code) const { return ended && signalNumber == 0 && exitCode == code; }
    // How the process ended, in words.
    std::string howEnded() const;
    // Waits up to `seconds` for the end that the action named (a key, a close
    // request) asked for, and says what was wrong with it: the process still
    // runs, or ended otherwise than with status 0, or (when `closingLine`)
    // wrote another last line than "Exiting Battleship game...". Empty when
    // it ended cleanly.
    std::string uncleanEnd(std::string const& action, double seconds, bool closingLine = true);

    pid_t getPid() const { return pid; }

  private:
    std::string directory;     // the temporary directory, if the output is in one
    int pipeOut = -1;          // with the output a pipe: its end read here
    int pipeFill = -1;         // and an end of its own to fill it, which never waits
    mutable std::string piped; // what has been read from the pipe so far
    std::string outPath;
    std::string errPath;
    pid_t pid;
    bool ended;
    int exitCode;
    int signalNumber;
};

// The path of a shared library loaded into this process whose name contains
// the text; empty if there is none.
std::string loadedLibrary(char const* part);

// Whether a text holds a report of AddressSanitizer, LeakSanitizer or
// UndefinedBehaviorSanitizer.
bool hasSanitizerReport(std::string const& text);

// The changes to the environment for a run of the game under test; none for a
// plain build. A sanitized build (the tests are built like the game) keeps
// its address and undefined-behaviour checks, and its leak check at exit as
// asked: with it, the sanitizer runtime is preloaded first and Mesa's
// software driver after it, so that the driver, which Mesa unloads while the
// process exits, is still known by name when the check runs, and its own
// blocks are suppressed by name (tests/lsan.supp). Without the driver
// preloaded, LeakSanitizer can neither name nor suppress the driver's blocks.
// The libraries named in `preload` are preloaded after those.
GameProcess::Environment gameEnvironment(bool leakCheck,
                                         std::vector<std::string> const& preload = {});

} // namespace driver

#endif
