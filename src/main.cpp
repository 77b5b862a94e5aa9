#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include "battleships.h"
#include "computer.h"
#include "display.h"
#include "human.h"
#include "platform.h"
#include "settings.h"
#include "ship.h"

Battleships* g_game = nullptr;
Display* g_display = nullptr;

// The closing line. Every earlier line has been flushed, so it may go out on
// its own.
static char const CLOSING_LINE[] = "Exiting Battleship game...\n";

// Writes the closing line if the console takes it at once, and leaves it out
// if not (a full pipe that nobody reads): a program asked to end must end.
static void writeClosingLine() {
    Platform::writeAtOnce(STDOUT_FILENO, CLOSING_LINE, sizeof CLOSING_LINE - 1);
}

// Runs at process exit, whichever way it comes.
static void afterExit() {
    writeClosingLine();
    // Either may still be null when the process ends during start-up.
    delete g_game;
    delete g_display;
}

// Writes the closing line and ends the process at once with the status,
// without the exit handlers. Only what is safe in a signal handler: the line
// goes out with write, if it can without waiting, and the process ends with
// _exit; releasing the game is the system's part.
[[noreturn]] static void endAtOnce(int status) {
    writeClosingLine();
    _exit(status);
}

// Asked to end by the session, the terminal or Ctrl-C (SIGTERM, SIGHUP,
// SIGINT): end as Q does, with the closing line and status 0.
extern "C" void onEndRequest(int) {
    endAtOnce(0);
}

// Ends on the signal's request, unless the program was started with that
// signal ignored (nohup, a shell's background job): then it stays ignored.
static void endOnSignal(int signal) {
    if (std::signal(signal, onEndRequest) == SIG_IGN) {
        std::signal(signal, SIG_IGN);
    }
}

// Ends on the session's, the terminal's or Ctrl-C's request, and at once when
// the system takes the display away.
static void endOnRequest() {
    endOnSignal(SIGTERM);
    endOnSignal(SIGINT);
#if defined(SIGHUP)
    endOnSignal(SIGHUP);
#endif
    Platform::whenDisplayLost(endAtOnce);
}

// Big boards and their frames take and give back megabytes at a time (ours
// and the GL driver's): keeping freed memory in the process for the next game
// or frame spares the system handing out and clearing fresh pages each time.
static void keepFreedMemory() {
#if defined(__GLIBC__)
    int const keep = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, keep);
    mallopt(M_TRIM_THRESHOLD, keep);
#endif
}

int main(int, char** argv) {
    // Before anything opens a file or a connection.
    Platform::openStandardStreams();
    keepFreedMemory();
    std::cout << "Starting Battleship game..." << std::endl;
    srand(static_cast<unsigned>(time(nullptr)));
    atexit(afterExit);
    endOnRequest();

    Settings settings;
    settings.read(argv);

    {
        Coord const size(settings.get(Settings::WIDTH), settings.get(Settings::HEIGHT));
        Human const human;
        Computer const computer(settings.get(Settings::DIFFICULTY) != 0);
        g_game = new Battleships(size, human, computer);
    }
    Aircraft const aircraft;
    Battleship const battleship;
    Submarine const submarine;
    Destroyer const destroyer;
    Ship const* kinds[] = {&aircraft, &battleship, &submarine, &destroyer};
    int const counts[] = {settings.get(Settings::AIRCRAFTS), settings.get(Settings::BATTLESHIPS),
                          settings.get(Settings::SUBMARINES), settings.get(Settings::DESTROYERS)};
    for (int k = 0; k < 4; ++k) {
        // The game keeps at most 100 templates: stop adding once it is full.
        for (int i = 0; i < counts[k] && g_game->shipsCount < Battleships::MAX_SHIPS; ++i) {
            g_game->addShip(*kinds[k]);
        }
    }
    g_game->newGame();

    g_display = new Display(g_game);
    g_display->start();
    return 0;
}
