#include <cstdlib>
#include <ctime>
#include <iostream>

#include "battleships.h"
#include "computer.h"
#include "display.h"
#include "human.h"
#include "settings.h"
#include "ship.h"

Battleships* g_game = nullptr;
Display* g_display = nullptr;

// Runs at process exit, whichever way it comes.
static void afterExit() {
    std::cout << "Exiting Battleship game..." << std::endl;
    // Either may still be null when the process ends during start-up.
    delete g_game;
    delete g_display;
}

int main(int, char** argv) {
    std::cout << "Starting Battleship game..." << std::endl;
    srand(static_cast<unsigned>(time(nullptr)));
    atexit(afterExit);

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
