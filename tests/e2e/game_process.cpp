/*
 * Runs a program as a child process whose output goes to files, and lets a test poll those files
 * and the child's state. The constructor makes the directory, forks and executes the binary. From
 * then on the parent learns of output only by rereading the files, and of the end only through
 * hasExited(), which both waiting methods call about every 10 ms. The exit status and signal are
 * therefore set only once a call of hasExited() has seen the end. The destructor uses the same
 * call to decide whether a child is left to kill.
 */
#include "game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The inherited environment with the given changes applied, as NAME=value texts.
std::vector<std::string> makeEnvironment(GameProcess::Environment const& changes) {
    // Keyed by name, so that a change replaces the inherited entry instead of adding a second one
    // for the same variable.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string const entry(*e);
        // Only the first '=' separates: "A=b=c" gives the name "A" and the value "b=c". An entry
        // without '=' is dropped.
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

} // namespace

GameProcess::GameProcess(std::string const& binary, std::vector<std::string> const& args,
                         Environment const& environment)
    : pid(-1), ended(false), exitCode(-1), signalNumber(0) {
    // mkdtemp() overwrites the X's in place, so the pattern must be writable and holds the real
    // name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "bs-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    directory = pattern;
    std::string const out = directory + "/stdout";
    std::string const err = directory + "/stderr";

    // Must live until execve(), because envp points into these strings, as argv does into binary
    // and args. The arrays are built before the fork, which leaves only system calls to the child.
    std::vector<std::string> const env = makeEnvironment(environment);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (std::string const& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string const& e : env) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    // The child leaves through _exit(), which neither runs the parent's exit handlers nor flushes
    // copied stdio buffers. The parent sees 126 if a file could not be opened and 127 if execve()
    // failed.
    if (pid == 0) {
        int const o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int const e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int const in = open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || in < 0) {
            _exit(126);
        }
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        execve(binary.c_str(), argv.data(), envp.data());
        _exit(127);
    }
}

GameProcess::~GameProcess() {
    // hasExited() also reaps a child that has ended; its pid may then be reused, so no signal must
    // be sent to it. After the kill, waitpid() leaves no zombie behind.
    if (!hasExited()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    // With an error code remove_all() does not throw on a file system error, which in a destructor
    // would terminate the tests.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

std::string GameProcess::read(char const* name) const {
    std::ifstream in(directory + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> GameProcess::lines() const {
    std::string const text = read("stdout");
    std::vector<std::string> result;
    std::size_t start = 0;
    // Text after the last line break is left out: "a\nbc" gives only "a", so a half-written line
    // is not compared.
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

std::string GameProcess::errorOutput() const {
    return read("stderr");
}

int GameProcess::countLines(std::string const& text) const {
    int n = 0;
    for (std::string const& line : lines()) {
        if (line == text) {
            ++n;
        }
    }
    return n;
}

std::string GameProcess::waitForLine(std::vector<std::string> const& texts,
                                     std::chrono::milliseconds timeout) {
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Read the state first, so output written just before the end is still seen.
        bool const gone = hasExited();
        // The whole output is searched on each pass, so a line printed before this call matches
        // too. With several matches the earliest line wins, whatever the order of the texts.
        for (std::string const& line : lines()) {
            for (std::string const& text : texts) {
                if (line == text) {
                    return line;
                }
            }
        }
        // Tested after the search, so even a zero timeout looks at the output once.
        if (gone || std::chrono::steady_clock::now() > deadline) {
            return std::string();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool GameProcess::hasExited() {
    if (ended) {
        return true;
    }
    int status = 0;
    // With WNOHANG the call returns 0 at once while the child is still running.
    if (waitpid(pid, &status, WNOHANG) != pid) {
        return false;
    }
    // A child can be reaped only once: without this flag the next waitpid() would fail and the
    // process would be reported as running.
    ended = true;
    if (WIFEXITED(status)) {
        exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        signalNumber = WTERMSIG(status);
    }
    return true;
}

bool GameProcess::waitForExit(std::chrono::milliseconds timeout) {
    auto const deadline = std::chrono::steady_clock::now() + timeout;
    while (!hasExited()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
