/*
 * Runs the game as a child process and observes it from outside. The constructor forks and sends
 * the child's output to files or a pipe; out() and err() read that back, and the line functions
 * work on what out() gives. The child's end is learned by polling hasExited(), which stores the
 * status that howEnded() later reports. The free functions supply the polling loop, the search for
 * sanitizer reports and the environment the game starts with.
 */
#include "game_process.h"

#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "lines.h"

extern char** environ;

namespace driver {

namespace {

// The inherited environment with the given changes applied, as NAME=value texts.
std::vector<std::string> makeEnvironment(GameProcess::Environment const& changes) {
    // Keyed by name, so a change replaces the inherited value instead of adding a second entry for
    // the same variable.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string const entry(*e);
        // Split at the first equals sign: A=b=c gives the name A and the value b=c.
        std::size_t const equals = entry.find('=');
        if (equals != std::string::npos) {
            variables[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
    }
    for (auto const& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> result;
    for (auto const& [name, value] : variables) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The whole content of a file, empty when it cannot be read.
std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A variable of this process's environment, empty when unset.
std::string inherited(char const* name) {
    char const* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

// Seconds on the steady clock, which setting the system time does not move. Only differences
// between two readings mean anything.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The condition is tested before the time, so it runs at least once even with 0 seconds, and once
// more after the last sleep. A slow condition can make the wait longer than `seconds`.
bool waitFor(double seconds, std::function<bool()> const& condition) {
    double const end = now() + seconds;
    while (true) {
        if (condition()) {
            return true;
        }
        if (now() > end) {
            return false;
        }
        sleepMs(10);
    }
}

GameProcess::GameProcess(std::vector<std::string> const& command, Environment const& environment,
                         std::string const& prefix, Start const& start)
    : pid(-1), ended(false), exitCode(-1), signalNumber(0) {
    if (command.empty()) {
        throw std::invalid_argument("no program to start");
    }
    if (prefix.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "bs-game-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory");
        }
        directory = pattern;
        outPath = directory + "/stdout";
        errPath = directory + "/stderr";
    } else {
        outPath = prefix + ".out";
        errPath = prefix + ".err";
    }

    // The argument and environment arrays are built before the fork, so the child has nothing to
    // allocate. They point into `command` and `env`, which must stay unchanged until execve has
    // used them.
    std::vector<std::string> const env = makeEnvironment(environment);
    std::vector<char*> argv;
    for (std::string const& a : command) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string const& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (start.outputPipe) {
        // Both ends close by themselves at execve. The game keeps only the copy that dup2 makes as
        // its standard output, since a duplicate does not inherit the close-on-exec flag.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make a pipe");
        }
        pipeOut = pipeEnds[0];
        // Without this, out() would block on an empty pipe instead of returning what has come so
        // far.
        fcntl(pipeOut, F_SETFL, O_NONBLOCK);
        // The smallest pipe the system makes, a page: quick to fill, short to show.
        fcntl(pipeOut, F_SETPIPE_SZ, 4096);
        // Opened anew, the pipe's end is a file of its own: not waiting there
        // leaves the game's end as it is.
        pipeFill = open(("/proc/self/fd/" + std::to_string(pipeEnds[1])).c_str(),
                        O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (pipeFill < 0) {
            throw std::runtime_error("cannot open the pipe's end again");
        }
    }

    pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        int const o = start.outputPipe ? pipeEnds[1]
                                       : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int const e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int const in = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || in < 0) {
            // A child that cannot set itself up leaves with _exit, so that it does not run this
            // process's exit handlers or flush its copied buffers. The parent sees status 126 for
            // a file that did not open and 127 for a program that did not start.
            _exit(126);
        }
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        // Closed only after the dup2 calls, which would otherwise open the descriptor again.
        if (start.outputClosed) {
            close(1);
        }
        if (start.errorsClosed) {
            close(2);
        }
        // An ignored signal stays ignored across execve, whereas a handler would be reset to the
        // default.
        for (int const s : start.ignoredSignals) {
            signal(s, SIG_IGN);
        }
        // No search along PATH is made: the first word of the command must be a path to the
        // program.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (start.outputPipe) {
        // The child has its own copy. pipeFill still holds a writing end here, so reads in out()
        // stop with EAGAIN, not with an end of file, even after the game is gone.
        close(pipeEnds[1]);
    }
}

GameProcess::~GameProcess() {
    // The kill depends on hasExited() being false: once the child is reaped, its number may belong
    // to another process. The blocking waitpid then collects the killed child so no zombie
    // remains.
    if (!hasExited()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // Set only when the constructor made a temporary directory. Files under a caller's prefix are
    // left in place.
    if (!directory.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    for (int const end : {pipeOut, pipeFill}) {
        if (end >= 0) {
            close(end);
        }
    }
}

std::string GameProcess::out() const {
    if (pipeOut < 0) {
        return readFile(outPath);
    }
    char buffer[4096];
    ssize_t got = 0;
    // Bytes read from a pipe are gone from it, so they are gathered in `piped` and each call gives
    // the whole output so far. Reading also makes room, which lets a game waiting on a full pipe
    // go on.
    while ((got = read(pipeOut, buffer, sizeof buffer)) > 0) {
        piped.append(buffer, static_cast<std::size_t>(got));
    }
    return piped;
}

bool GameProcess::fillOutputPipe() {
    if (pipeFill < 0) {
        return false;
    }
    std::string const filling(4096, '#');
    while (true) {
        ssize_t const put = write(pipeFill, filling.data(), filling.size());
        if (put < 0) {
            // EAGAIN is the success here: another 4096 bytes would have to wait. Any other error
            // gives false, as does a process started without the pipe.
            return errno == EAGAIN;
        }
        if (put == 0) {
            return false;
        }
    }
}

std::string GameProcess::err() const {
    return readFile(errPath);
}

std::vector<std::string> GameProcess::lines() const {
    std::string const text = out();
    // Cuts off an unfinished last line, so "Starting\nRend" gives only "Starting". With no newline
    // at all, rfind gives npos, npos + 1 wraps to 0 and the text is empty.
    return splitLines(text.substr(0, text.rfind('\n') + 1));
}

std::string GameProcess::lastLine() const {
    std::vector<std::string> const all = lines();
    return all.empty() ? "" : all.back();
}

int GameProcess::countLines(std::string const& text) const {
    std::string const output = out();
    // The leading :: is needed, as the member of the same name hides the free function.
    return ::countLines(output.substr(0, output.rfind('\n') + 1), text);
}

std::string GameProcess::waitForLine(std::vector<std::string> const& texts, double seconds) {
    double const end = now() + seconds;
    while (true) {
        // Read the state first, so output written just before the end is still seen.
        bool const gone = hasExited();
        // Lines written before the call count too. The earliest matching line of the output is
        // returned, whatever its place in `texts`.
        for (std::string const& line : lines()) {
            for (std::string const& text : texts) {
                if (line == text) {
                    return line;
                }
            }
        }
        if (gone || now() > end) {
            return std::string();
        }
        sleepMs(10);
    }
}

bool GameProcess::hasExited() {
    if (ended) {
        return true;
    }
    int status = 0;
    // The system hands out the status only once, so it is stored and later calls answer from
    // `ended`. A result of 0 means the child still runs; a failed call also counts as not ended.
    if (waitpid(pid, &status, WNOHANG) != pid) {
        return false;
    }
    ended = true;
    if (WIFEXITED(status)) {
        exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        signalNumber = WTERMSIG(status);
    }
    return true;
}

// Stricter than !hasExited(): a child that is stopped or held by a tracer has not exited, yet does
// not count as running.
bool GameProcess::running() {
    if (hasExited()) {
        return false;
    }
    std::string const stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the program's name, which may itself hold brackets or blanks, so
    // the last bracket is sought. In "42 (a)b) S 1" it is at 7 and the state S at 9.
    size_t const close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size()) {
        return false;
    }
    char const state = stat[close + 2];
    return state != 'Z' && state != 'X' && state != 'T' && state != 't';
}

bool GameProcess::waitForExit(double seconds) {
    return waitFor(seconds, [this] { return hasExited(); });
}

void GameProcess::stop() {
    if (!hasExited()) {
        kill(pid, SIGKILL);
        // Waiting through hasExited() records the signal, so howEnded() can report it afterwards.
        // SIGKILL cannot be caught, so the game writes no closing line.
        waitForExit(10);
    }
}

// Does not look at the process itself: it tells what the last hasExited() found, so a child that
// ended since then is still reported as running.
std::string GameProcess::howEnded() const {
    if (!ended) {
        return "still running";
    }
    if (signalNumber != 0) {
        return "signal " + std::to_string(signalNumber);
    }
    if (exitCode >= 0) {
        return "exit status " + std::to_string(exitCode);
    }
    return "unknown";
}

// Gives an empty text for a clean end, otherwise the first failed check as a sentence beginning
// with `action`, such as "Q ended the program with signal 11".
std::string GameProcess::uncleanEnd(std::string const& action, double seconds, bool closingLine) {
    if (!waitForExit(seconds)) {
        return action + " did not end the program";
    }
    if (!exitedWith(0)) {
        return action + " ended the program with " + howEnded();
    }
    if (closingLine && lastLine() != "Exiting Battleship game...") {
        return "the last line written is \"" + lastLine() + "\"";
    }
    return "";
}

std::string loadedLibrary(char const* part) {
    struct Search {
        char const* part;
        std::string found;
    } search{part, std::string()};
    // A lambda passed as a C callback cannot capture, so the search travels through the data
    // pointer. Returning 1 stops the walk at the first match.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr &&
                std::string(info->dlpi_name).find(s->part) != std::string::npos) {
                s->found = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    return search.found;
}

bool hasSanitizerReport(std::string const& text) {
    // Undefined-behaviour messages may carry only "runtime error:" without a sanitizer's name, so
    // both texts are sought.
    return text.find("Sanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos;
}

GameProcess::Environment gameEnvironment(bool leakCheck, std::vector<std::string> const& preload) {
    GameProcess::Environment env;
    std::vector<std::string> libraries;
    // The sanitizer runtime loaded in this test process decides whether sanitizer options are set
    // for the game. Without it, `leakCheck` has no effect.
    std::string const sanitizer = loadedLibrary("libasan.so");
    if (!sanitizer.empty()) {
        std::string const asan = inherited("ASAN_OPTIONS");
        std::string const options = asan.empty() ? "" : asan + ":";
        if (leakCheck) {
            // A preloaded library must not come before the sanitizer runtime.
            libraries.push_back(sanitizer);
            struct stat info;
            // The loader complains on standard error about a preload it cannot find, so the driver
            // is listed only if the file exists.
            if (stat(BS_MESA_DRIVER, &info) == 0) {
                libraries.push_back(BS_MESA_DRIVER);
            }
            // Put after the inherited options, because a later setting of the same option wins.
            env["ASAN_OPTIONS"] = options + "detect_leaks=1";
            std::string lsan = inherited("LSAN_OPTIONS");
            // A suppression file already chosen in the environment is kept, and ours is added only
            // when there is none.
            if (lsan.find("suppressions=") == std::string::npos) {
                lsan += std::string(lsan.empty() ? "" : ":") +
                        "suppressions=" + BS_LSAN_SUPPRESSIONS + ":print_suppressions=0";
            }
            env["LSAN_OPTIONS"] = lsan;
        } else {
            env["ASAN_OPTIONS"] = options + "detect_leaks=0";
        }
    }
    libraries.insert(libraries.end(), preload.begin(), preload.end());
    if (!libraries.empty()) {
        std::string joined;
        for (std::string const& l : libraries) {
            joined += (joined.empty() ? "" : ":") + l;
        }
        // Replaces an inherited LD_PRELOAD for the game. With nothing to preload, the inherited
        // value stays.
        env["LD_PRELOAD"] = joined;
    }
    return env;
}

} // namespace driver
