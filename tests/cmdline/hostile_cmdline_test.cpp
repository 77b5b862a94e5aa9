// Hostile command lines: a table of argument lists (empty and blank
// arguments, numbers far past 32 bits, signs, hexadecimal, UTF-8 and
// non-printing bytes, huge fleets, extra arguments, boards from 1 x 1 to the
// largest) and the settings each must give. Every row is checked twice:
// in-process, where Settings::read must give exactly the seven settings of
// the row; and by running the real program on its own X display, which must
// start cleanly (its console lines in order, the difficulty of the row, the
// window mapped and its first frame drawn with a board of the size the
// settings and the "Field was expanded +1." lines give), and end cleanly on
// Q (status 0, "Exiting Battleship game..." last).

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "driver.h"
#include "lines.h"
#include "settings.h"

namespace {

using namespace driver;

int32_t const HARD = 1;

struct Row {
    char const* name;
    std::vector<std::string> args;
    // width, height, aircraft carriers, battleships, submarines, destroyers,
    // difficulty, as Settings::read leaves them.
    int32_t settings[Settings::COUNT];
    bool hard;
    // Whether the number of "Field was expanded +1." lines is certain: the
    // fewest the fleet needs (the fleet has one ship, or none, and fits at
    // the first try once the board can hold it at all).
    bool exact;
};

std::string const TEN_TO_40 = "1" + std::string(40, '0');
std::string const TWO_BILLION = "2000000000";

// Each row's settings follow the reading rules: blanks skipped, one sign,
// decimal digits up to the first other character, 0 without digits,
// 4294967295 past 32 bits, the 32 bits then read as a signed number; the
// board's sides clamped to 1..1000.
std::vector<Row> const ROWS = {
    {"no_arguments", {}, {14, 14, 2, 3, 4, 3, 1}, true, false},
    {"board_10_by_8", {"10", "8"}, {10, 8, 2, 3, 4, 3, 1}, true, false},
    {"zero_and_negative_side", {"0", "-5"}, {1, 1, 2, 3, 4, 3, 1}, true, false},
    {"easy", {"14", "14", "2", "3", "4", "3", "0"}, {14, 14, 2, 3, 4, 3, 0}, false, false},
    {"letter_before_digit_is_zero",
     {"14", "14", "2", "3", "4", "3", "x1"},
     {14, 14, 2, 3, 4, 3, 0},
     false,
     false},
    {"minus_one_is_hard",
     {"14", "14", "2", "3", "4", "3", "-1"},
     {14, 14, 2, 3, 4, 3, -1},
     true,
     false},
    {"difficulty_past_32_bits",
     {"14", "14", "2", "3", "4", "3", "99999999999999999999"},
     {14, 14, 2, 3, 4, 3, -1},
     true,
     false},
    {"no_ships", {"14", "14", "0", "0", "0", "0"}, {14, 14, 0, 0, 0, 0, 1}, true, true},
    {"trailing_letters", {"7abc", "7", "0", "0", "0", "1"}, {7, 7, 0, 0, 0, 1, 1}, true, true},
    {"plus_sign", {"+7", "+7", "+0", "+0", "+0", "+1", "+0"}, {7, 7, 0, 0, 0, 1, 0}, false, true},
    {"leading_blanks",
     {"   7", "\t\n\v\f\r9", " 0", " 0", " 0", " 1"},
     {7, 9, 0, 0, 0, 1, 1},
     true,
     true},
    {"letters_only",
     {"abc", "abc", "abc", "abc", "abc", "abc", "abc"},
     {1, 1, 0, 0, 0, 0, 0},
     false,
     true},
    {"eight_and_more_arguments",
     {"9", "9", "0", "0", "1", "0", "0", "5", "abc", "", "-1", "1000"},
     {9, 9, 0, 0, 1, 0, 0},
     false,
     true},
    {"empty_strings", {"", "", "", "", "", "", ""}, {1, 1, 0, 0, 0, 0, 0}, false, true},
    {"one_empty_string", {""}, {1, 14, 2, 3, 4, 3, 1}, true, false},
    {"blanks_only",
     {" ", "\t", "  ", "\n", " \t ", "\r", "\v"},
     {1, 1, 0, 0, 0, 0, 0},
     false,
     true},
    {"ten_to_the_40",
     {TEN_TO_40, TEN_TO_40, TEN_TO_40, TEN_TO_40, TEN_TO_40, TEN_TO_40, TEN_TO_40},
     {1, 1, -1, -1, -1, -1, -1},
     true,
     true},
    {"minus_two_to_the_63",
     {"-9223372036854775808", "12", "-9223372036854775808", "0", "0", "1"},
     {1, 12, -1, 0, 0, 1, 1},
     true,
     true},
    {"help_option", {"--help"}, {1, 14, 2, 3, 4, 3, 1}, true, false},
    {"hexadecimal",
     {"0x10", "0x10", "0x1", "0", "0", "0x3", "0x1"},
     {1, 1, 0, 0, 0, 0, 0},
     false,
     true},
    {"utf8_text",
     {"\xd9\xa1\xd9\xa2", "\xef\xbc\x97", "h\xc3\xa9llo", "\xe2\x80\x94", "0", "1", "\xc3\xa9"},
     {1, 1, 0, 0, 0, 1, 0},
     false,
     true},
    {"non_printing_bytes",
     {"\x01\x02",
      "\x7f"
      "8",
      "\x1b[0m", "\xff\xfe", "\x08",
      "\x01"
      "1",
      "\x07"},
     {1, 1, 0, 0, 0, 0, 0},
     false,
     true},
    {"two_billion_carriers",
     {"14", "14", TWO_BILLION, "0", "0", "0", "0"},
     {14, 14, 2000000000, 0, 0, 0, 0},
     false,
     false},
    {"two_billion_of_every_kind",
     {"20", "20", TWO_BILLION, TWO_BILLION, TWO_BILLION, TWO_BILLION, TWO_BILLION},
     {20, 20, 2000000000, 2000000000, 2000000000, 2000000000, 2000000000},
     true,
     false},
    {"hundred_of_every_kind",
     {"14", "14", "100", "100", "100", "100", "0"},
     {14, 14, 100, 100, 100, 100, 0},
     false,
     false},
    {"board_1_by_1", {"1", "1"}, {1, 1, 2, 3, 4, 3, 1}, true, false},
    {"board_1000_by_1000", {"1000", "1000"}, {1000, 1000, 2, 3, 4, 3, 1}, true, true},
    {"board_sides_past_1000",
     {"2147483647", "1001", "0", "0", "0", "1", "0"},
     {1000, 1000, 0, 0, 0, 1, 0},
     false,
     true},
    {"sign_bit_side",
     {"2147483648", "4294967295", "0", "0", "0", "1"},
     {1, 1, 0, 0, 0, 1, 1},
     true,
     true},
    {"two_to_the_32", {"4294967296", "6", "0", "0", "0", "1"}, {1, 6, 0, 0, 0, 1, 1}, true, true},
    {"minus_zero_and_double_sign",
     {"-0", "+-5", "-+5", "0", "0", "1", "-0"},
     {1, 1, 0, 0, 0, 1, 0},
     false,
     true},
    {"decimal_point_and_exponent",
     {"12.5", "1e3", "1,000", "0", "0", "2", "0"},
     {12, 1, 1, 0, 0, 2, 0},
     false,
     false},
    {"one_row", {"30", "1", "0", "0", "0", "1", "0"}, {30, 1, 0, 0, 0, 1, 0}, false, true},
    {"one_column", {"1", "30", "0", "0", "1", "0", "0"}, {1, 30, 0, 0, 1, 0, 0}, false, true},
    {"leading_zeros",
     {"0009", "00009", "0", "0", "0", "1", "00001"},
     {9, 9, 0, 0, 0, 1, 1},
     true,
     true},
};

// The fewest expansions of the board before the fleet of the settings can
// stand on it: its longest ship must fit along a side, and ships that may not
// touch each cover, with the squares right of and below them, 2 x (length + 1)
// squares of the board grown by one column and one row.
int fewestExpansions(int32_t const settings[Settings::COUNT]) {
    int const lengths[] = {5, 4, 3, 2};
    long area = 0;
    int longest = 0;
    int ships = 0;
    for (int kind = 0; kind < 4; ++kind) {
        for (int32_t i = 0; i < settings[Settings::AIRCRAFTS + kind] && ships < 100; ++i, ++ships) {
            area += 2L * (lengths[kind] + 1);
            longest = std::max(longest, lengths[kind]);
        }
    }
    long const w = settings[Settings::WIDTH];
    long const h = settings[Settings::HEIGHT];
    int k = 0;
    while ((w + k + 1) * (h + k + 1) < area || std::max(w, h) + k < longest) {
        ++k;
    }
    return k;
}

// Rows are named by their name in test reports.
void PrintTo(Row const& row, std::ostream* out) {
    *out << row.name;
}

// The argv the program would get: its name, then the row's arguments.
std::vector<char const*> argvOf(Row const& row) {
    std::vector<char const*> argv = {"battleships"};
    for (std::string const& a : row.args) {
        argv.push_back(a.c_str());
    }
    argv.push_back(nullptr);
    return argv;
}

class HostileCommandLine : public ::testing::TestWithParam<Row> {};

TEST_P(HostileCommandLine, ReadsTheSettingsOfTheRow) {
    Row const& row = GetParam();
    Settings settings;
    settings.read(argvOf(row).data());
    for (int i = 0; i < Settings::COUNT; ++i) {
        EXPECT_EQ(settings.get(i), row.settings[i]) << "setting " << i + 1;
    }
}

// The middles of the runs of pixels that are not the board's white along a
// strip (one row or one column of pixels) starting at the given window
// coordinate: the grid lines crossed.
std::vector<float> linesCrossed(Image const& strip, int start) {
    std::vector<float> lines;
    int runStart = -1;
    int const length = strip.getWidth() * strip.getHeight();
    bool const across = strip.getHeight() == 1;
    for (int i = 0; i <= length; ++i) {
        bool const line = i < length && (across ? strip.at(i, 0) : strip.at(0, i)) != BOARD;
        if (line && runStart < 0) {
            runStart = static_cast<int>(i);
        } else if (!line && runStart >= 0) {
            lines.push_back(start + (runStart + static_cast<float>(i) - 1) / 2);
            runStart = -1;
        }
    }
    return lines;
}

// Whether the lines crossed lie where the grid of `count` squares of the
// given size puts its inner lines (2 .. count), each within two pixels.
bool gridMatches(std::vector<float> const& lines, float origin, float square, int count) {
    if (static_cast<int>(lines.size()) != count - 1) {
        return false;
    }
    for (int i = 2; i <= count; ++i) {
        float const expected = origin + static_cast<float>(static_cast<int>(i * square));
        if (std::fabs(lines[i - 2] - expected) > 2.0f) {
            return false;
        }
    }
    return true;
}

// Whether the left board shows `columns` x `rows` squares: the inner grid
// lines along its last row and down its last column, past the label bands.
bool showsGrid(XScreen const& x, WindowId w, Layout const& b, int columns, int rows,
               std::string& seen) {
    int const x0 = static_cast<int>(b.left + b.squareWidth) + 3;
    int const x1 = static_cast<int>(b.left + b.fieldWidth) - 3;
    int const y0 = static_cast<int>(b.top + b.squareHeight) + 3;
    int const y1 = static_cast<int>(b.top + b.fieldHeight) - 3;
    int const lastRow = static_cast<int>(b.top + b.fieldHeight - b.squareHeight / 2);
    int const lastColumn = static_cast<int>(b.left + b.fieldWidth - b.squareWidth / 2);
    std::vector<float> const across = linesCrossed(x.capture(w, Rect{x0, lastRow, x1 - x0, 1}), x0);
    std::vector<float> const down =
        linesCrossed(x.capture(w, Rect{lastColumn, y0, 1, y1 - y0}), y0);
    seen = std::to_string(across.size()) + " lines across and " + std::to_string(down.size()) +
           " down";
    return gridMatches(across, b.left, b.squareWidth, columns) &&
           gridMatches(down, b.top, b.squareHeight, rows);
}

TEST_P(HostileCommandLine, StartsAndQuitsCleanly) {
    Row const& row = GetParam();
    XScreen x;
    ASSERT_EQ("", x.problem());
    x.motion(0, 0); // outside the window: no square is outlined under the mouse
    std::vector<std::string> command = {BS_GAME_BINARY};
    command.insert(command.end(), row.args.begin(), row.args.end());
    driver::StartedGame const started =
        driver::startGame(x, command, driver::gameEnvironment(false),
                          std::string(BS_OUTPUT_PREFIX) + "-" + row.name, 120);
    GameProcess& game = *started.process;
    WindowId const window = started.window;
    ASSERT_NE(window, 0u) << started.problem << "\n" << game.err();
    ASSERT_EQ("", started.problem);

    // The console up to the event loop, in its order.
    std::vector<std::string> const lines = splitLines(game.out());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Starting Battleship game...");
    EXPECT_EQ(lines[1],
              std::string("Computer difficulty is set to: ") + (row.hard ? "Hard" : "Easy"));
    int expansions = 0;
    while (static_cast<size_t>(2 + expansions) < lines.size() &&
           lines[2 + expansions] == "Field was expanded +1.") {
        ++expansions;
    }
    ASSERT_EQ(lines.size(), static_cast<size_t>(4 + expansions)) << game.out();
    EXPECT_EQ(lines[2 + expansions], "OpenGL initializing...");
    EXPECT_EQ(lines[3 + expansions], "Rendering game...");
    int const fewest = fewestExpansions(row.settings);
    if (row.exact) {
        EXPECT_EQ(expansions, fewest);
    } else {
        EXPECT_GE(expansions, fewest);
    }

    // The first frame: drawn at the window's final size, showing a board of
    // the settings' size grown by one square per expansion line. Boards with
    // squares too small to tell apart are only checked for being drawn.
    int const columns = row.settings[Settings::WIDTH] + expansions;
    int const rows = row.settings[Settings::HEIGHT] + expansions;
    std::string grid;
    auto geometry = [&] { return x.geometry(window).value_or(Rect{0, 0, 0, 0}); };
    Layout layout = Layout::of(geometry(), columns, rows);
    bool const countable = layout.squareWidth >= 4.0f && layout.squareHeight >= 4.0f;
    bool const drawn = driver::waitFor(30, [&] {
        Rect const g = geometry();
        layout = Layout::of(g, columns, rows);
        if (x.pixel(window, {g.width - 3, g.height - 3}) != CLEAR) {
            return false;
        }
        return !countable || showsGrid(x, window, layout, columns, rows, grid);
    });
    EXPECT_TRUE(drawn) << "expected a board of " << columns << " x " << rows << " squares; saw "
                       << grid;

    x.focus(window);
    x.tap(XK_q);
    ASSERT_TRUE(game.waitForExit(60)) << "Q did not end the program";
    EXPECT_TRUE(game.exitedWith(0)) << game.howEnded();
    EXPECT_EQ(game.lastLine(), "Exiting Battleship game...");
    EXPECT_FALSE(driver::hasSanitizerReport(game.err())) << game.err();
}

INSTANTIATE_TEST_SUITE_P(Table, HostileCommandLine, ::testing::ValuesIn(ROWS),
                         [](::testing::TestParamInfo<Row> const& info) {
                             return std::string(info.param.name);
                         });

} // namespace
