// The computer's strength beside the textbook strategies. On the default
// board and on the classic 10 x 10 one, the same seeded fleets are sunk by
// the computer at Easy and at Hard (in games against a scripted person who
// fires at random) and by each strategy of strategies.h alone.
//   strength [games [first seed]] [--distribution FILE]
// games defaults to 10000 per player, the first seed to 1. For each board it
// prints the shots each player needs to sink the whole fleet (mean, median,
// 90th percentile, worst), the computer's games against the random person
// (its wins and a signature of every shot it made), and how often a person
// firing like each player would win against Easy and against Hard. FILE
// receives the default board's distributions for the plot (scripts/strength).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "computer.h"
#include "match.h"
#include "strategies.h"

namespace {

// One player's figures over the series.
struct Row {
    std::string name;
    match::Summary summary;
};

// A board and fleet of the comparison, with its heading.
struct Board {
    char const* title;
    match::Setup setup;
};

// "1 destroyer", "3 destroyers".
std::string ships(int count, char const* kind) {
    return std::to_string(count) + " " + kind + (count == 1 ? "" : "s");
}

// Seconds since the given moment.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The strategy's shots over the series: the fleet of each seeded game (the
// one the computer sinks in the same game) sunk by the strategy alone.
match::Summary measureStrategy(Strategy const& strategy, Player const& computer, unsigned first,
                               int games, match::Setup const& setup) {
    std::vector<int> shots;
    for (int i = 0; i < games; ++i) {
        std::unique_ptr<Battleships> const game =
            match::prepare(computer, first + static_cast<unsigned>(i), setup);
        shots.push_back(sinkFleet(strategy, game->player0));
    }
    match::Summary summary;
    match::addShots(summary, shots);
    return summary;
}

// The share of games in which a person needing `person` shots wins against
// an opponent needing `opponent` shots: the person fires first, so a tie is
// the person's. Both are sorted, from independent games.
double personWins(std::vector<int> const& person, std::vector<int> const& opponent) {
    if (person.empty() || opponent.empty()) {
        return 0;
    }
    double wins = 0;
    size_t below = 0; // opponent games that ended before the person's shot count
    for (int const n : person) {
        while (below < opponent.size() && opponent[below] < n) {
            ++below;
        }
        wins += static_cast<double>(opponent.size() - below) / static_cast<double>(opponent.size());
    }
    return wins / static_cast<double>(person.size());
}

// Writes the plot's data, tab-separated under a line of the players' names:
// for each shot count, each player's percentage of games that took exactly
// that many shots, then each player's percentage that took at most that many.
void writeDistribution(char const* path, std::vector<Row> const& rows) {
    std::ofstream out(path);
    int most = 0;
    for (Row const& row : rows) {
        most = std::max(most, row.summary.worstShots);
    }
    out << "shots";
    for (int part = 0; part < 2; ++part) {
        for (Row const& row : rows) {
            out << "\t" << row.name;
        }
    }
    out << "\n";
    for (int n = 1; n <= most; ++n) {
        out << n;
        for (bool const cumulative : {false, true}) {
            for (Row const& row : rows) {
                std::vector<int> const& shots = row.summary.shots;
                auto const upTo = std::upper_bound(shots.begin(), shots.end(), n);
                auto const from =
                    cumulative ? shots.begin() : std::lower_bound(shots.begin(), upTo, n);
                double const share = shots.empty() ? 0
                                                   : 100.0 * static_cast<double>(upTo - from) /
                                                         static_cast<double>(shots.size());
                out << "\t" << share;
            }
        }
        out << "\n";
    }
}

// Plays every player on the board and prints its tables; returns the rows.
std::vector<Row> compare(Board const& board, unsigned first, int games) {
    match::Setup const& setup = board.setup;
    std::printf("## %s: %d x %d, %s, %s, %s, %s\n\n", board.title, setup.board.x, setup.board.y,
                ships(setup.fleet.carriers, "aircraft carrier").c_str(),
                ships(setup.fleet.battleships, "battleship").c_str(),
                ships(setup.fleet.submarines, "submarine").c_str(),
                ships(setup.fleet.destroyers, "destroyer").c_str());
    std::unique_ptr<Computer> const easy = match::makeComputer(false);
    std::unique_ptr<Computer> const hard = match::makeComputer(true);
    RandomShots const random;
    HuntTarget const hunt(false);
    HuntTarget const parity(true);
    ProbabilityDensity const density;

    std::vector<Row> rows;
    for (Strategy const* strategy :
         std::vector<Strategy const*>{&random, &hunt, &parity, &density}) {
        auto const start = std::chrono::steady_clock::now();
        rows.push_back(
            {strategy->getName(), measureStrategy(*strategy, *easy, first, games, setup)});
        std::fprintf(stderr, "%s, %s: %d games in %.1f s\n", board.title, strategy->getName(),
                     games, secondsSince(start));
    }
    for (Computer const* computer : {easy.get(), hard.get()}) {
        auto const start = std::chrono::steady_clock::now();
        rows.push_back(
            {computer->hard ? "Hard" : "Easy", match::measure(*computer, first, games, setup)});
        std::fprintf(stderr, "%s, %s: %d games in %.1f s\n", board.title, rows.back().name.c_str(),
                     games, secondsSince(start));
    }

    std::printf("| player | shots to sink the fleet: mean | median | 90th percentile | worst |\n");
    std::printf("|---|---|---|---|---|\n");
    for (Row const& row : rows) {
        match::Summary const& s = row.summary;
        std::printf("| %s | %.2f | %d | %d | %d |\n", row.name.c_str(), s.meanShots, s.medianShots,
                    s.p90Shots, s.worstShots);
    }
    std::printf("\n| the computer against a person firing at random | computer wins | boards grown "
                "| signature |\n");
    std::printf("|---|---|---|---|\n");
    for (size_t i = rows.size() - 2; i < rows.size(); ++i) {
        match::Summary const& s = rows[i].summary;
        std::printf("| %s | %d of %d (%.1f%%) | %d | %016llx |\n", rows[i].name.c_str(),
                    s.computerWins, s.games, s.games > 0 ? 100.0 * s.computerWins / s.games : 0.0,
                    s.expansions, static_cast<unsigned long long>(s.signature));
    }
    std::printf("\n| a person firing like | wins against Easy | wins against Hard |\n");
    std::printf("|---|---|---|\n");
    std::vector<int> const& easyShots = rows[rows.size() - 2].summary.shots;
    std::vector<int> const& hardShots = rows.back().summary.shots;
    for (Row const& row : rows) {
        std::printf("| %s | %.1f%% | %.1f%% |\n", row.name.c_str(),
                    100.0 * personWins(row.summary.shots, easyShots),
                    100.0 * personWins(row.summary.shots, hardShots));
    }
    std::printf("\n");
    std::fflush(stdout);
    return rows;
}

} // namespace

// Compares the players on both boards.
int main(int argc, char** argv) {
    char const* distribution = nullptr;
    std::vector<char const*> numbers;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--distribution") == 0 && i + 1 < argc) {
            distribution = argv[++i];
        } else {
            numbers.push_back(argv[i]);
        }
    }
    int const games = numbers.size() > 0 ? std::atoi(numbers[0]) : 10000;
    unsigned const first =
        numbers.size() > 1 ? static_cast<unsigned>(std::strtoul(numbers[1], nullptr, 10)) : 1;
    if (games < 1) {
        std::fprintf(stderr, "usage: strength [games [first seed]] [--distribution FILE]\n");
        return 2;
    }

    std::printf("# Shots to sink the whole fleet\n\n");
    std::printf("%d games per player, seeds %u to %u: each seed's fleet is the same for every "
                "player.\n\n",
                games, first, first + static_cast<unsigned>(games) - 1);
    match::Setup classic;
    classic.board = Coord(10, 10);
    classic.fleet = Fleet{1, 1, 2, 1};
    std::vector<Row> const rows = compare({"Default board", match::Setup()}, first, games);
    compare({"Classic board", classic}, first, games);
    if (distribution != nullptr) {
        writeDistribution(distribution, rows);
    }
    return 0;
}
