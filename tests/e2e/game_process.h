#ifndef BATTLESHIPS_TESTS_E2E_GAME_PROCESS_H
#define BATTLESHIPS_TESTS_E2E_GAME_PROCESS_H

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One run of the game binary in a child process. Its standard output and
// standard error go to files of a private temporary directory, read back on
// demand. The child is killed (SIGKILL) if it still runs when this object dies.
class GameProcess {
  public:
    // Changes to the inherited environment: a value sets the variable, nullopt removes it.
    using Environment = std::map<std::string, std::optional<std::string>>;

    GameProcess(std::string const& binary, std::vector<std::string> const& args,
                Environment const& environment);
    ~GameProcess();
    GameProcess(GameProcess const&) = delete;
    GameProcess& operator=(GameProcess const&) = delete;

    // The complete lines written to standard output so far, without their line breaks.
    std::vector<std::string> lines() const;
    // Everything written to standard error so far.
    std::string errorOutput() const;
    // Waits until some complete line of standard output equals one of the texts; returns it,
    // or an empty string if the process ended or the time ran out first.
    std::string waitForLine(std::vector<std::string> const& texts,
                            std::chrono::milliseconds timeout);
    // How many complete lines of standard output equal the text.
    int countLines(std::string const& text) const;

    // Waits for the process to end; false if it still runs when the time is up.
    bool waitForExit(std::chrono::milliseconds timeout);
    // Whether the process has ended (reaps it if it just did).
    bool hasExited();
    // After the end: the exit status, or -1 when a signal ended it.
    int exitStatus() const { return exitCode; }
    // After the end: the signal that ended it, or 0.
    int exitSignal() const { return signalNumber; }

  private:
    std::string directory;
    pid_t pid;
    bool ended;
    int exitCode;
    int signalNumber;

    std::string read(char const* name) const;
};

#endif
