// End-to-end tests: the built game binary in a child process on the X display
// named by DISPLAY (a 1920x1080 Xvfb of the test's own, without a window
// manager), driven by real mouse and key events (XTEST) and checked through
// its console lines and through the pixels of its window read back from the
// X server.

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"

using namespace std::chrono_literals;
using namespace driver;

namespace {

char const* const EXPANDED = "Field was expanded +1.";
char const* const EXITING = "Exiting Battleship game...";
char const* const PERSON_WON = "Player #0 won.";
char const* const COMPUTER_WON = "Player #1 won.";
// A small board with one ship of each kind (14 squares) against the Easy computer.
std::vector<std::string> const SMALL_GAME = {"8", "8", "1", "1", "1", "1", "0"};
int const SMALL_FLEET_SQUARES = 5 + 4 + 3 + 2;

Rect const WINDOWED = {160, 70, 1599, 899};
Rect const FULL_SCREEN = {0, 0, 1920, 1080};
Rgb const GOOD_FRAME = {75, 93, 232};
Rgb const WARNING_FRAME = {232, 93, 75};

// Whether a file exists at the path.
bool fileExists(std::string const& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

// The command that starts the game binary under test (the one CMake built,
// unless BS_GAME names another) with the arguments.
std::vector<std::string> gameCommand(std::vector<std::string> const& args) {
    char const* override = std::getenv("BS_GAME");
    std::vector<std::string> command = {override != nullptr ? override : BS_GAME_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// The environment of a game run: a sanitized build keeps its leak check at
// exit (see driver::gameEnvironment). A fake time freezes the clock, and with
// it the seed the game takes from the time.
GameProcess::Environment gameEnvironmentAt(std::optional<std::string> const& fakeTime) {
    if (!fakeTime) {
        return gameEnvironment(true);
    }
    GameProcess::Environment env = gameEnvironment(true, {BS_LIBFAKETIME});
    env["FAKETIME"] = *fakeTime;
    env["FAKETIME_NO_CACHE"] = "1";
    return env;
}

// The lines, one per line, marked as the game's output.
std::string joinLines(std::vector<std::string> const& lines) {
    std::ostringstream text;
    for (std::string const& line : lines) {
        text << "  | " << line << "\n";
    }
    return text.str();
}

// The small game's own board laid out and empty, as before the first ship is set.
bool ownBoardEmpty(BoardView const& v) {
    return v.count(Board::Own, &BoardView::isEmpty) == 64;
}

// One game run with its window: start, input, screenshots read as boards.
class GameWindowTest : public ::testing::Test {
  protected:
    XScreen screen;
    std::unique_ptr<GameProcess> game;
    WindowId window = 0;
    int initialColumns = 0;
    int initialRows = 0;
    Image lastImage;

    // Checks the display and parks the pointer.
    void SetUp() override {
        ASSERT_EQ("", screen.problem());
        Rect const root = screen.rootSize();
        ASSERT_TRUE(root.width == 1920 && root.height == 1080)
            << "the tests expect a 1920x1080 screen, DISPLAY has " << describe(root);
        // Keep the pointer off the place where the window opens.
        screen.motion(1, 1);
        screen.sync();
    }

    // Quits a game still running; after a failure, keeps the last screenshot and the output.
    void TearDown() override {
        if (game && !game->hasExited() && !HasFailure()) {
            // Every run ends through Q, so a sanitized build checks its leaks too.
            quitAndCheck();
        }
        if (HasFailure() && game) {
            std::string const name =
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
            if (lastImage.getWidth() > 0) {
                lastImage.savePpm("e2e-" + name + ".ppm");
            }
            std::cerr << "game output:\n"
                      << joinLines(game->lines()) << "game errors:\n"
                      << game->err() << "\n";
        }
    }

    // Starts the game and waits for its window and its first frame. With its
    // standard output closed, the game's lines are not waited for.
    void start(std::vector<std::string> const& args,
               std::optional<std::string> const& fakeTime = std::nullopt,
               GameProcess::Start const& how = GameProcess::Start()) {
        if (fakeTime) {
            ASSERT_TRUE(fileExists(BS_LIBFAKETIME))
                << "libfaketime not found (scripts/install-deps test installs it)";
        }
        initialColumns = args.size() > 0 ? std::stoi(args[0]) : 14;
        initialRows = args.size() > 1 ? std::stoi(args[1]) : 14;
        bool const console = !how.outputClosed;
        StartedGame started =
            startGame(screen, gameCommand(args), gameEnvironmentAt(fakeTime), "", 40, console, how);
        game = std::move(started.process);
        window = started.window;
        ASSERT_EQ(console ? 1 : 0, game->countLines("Rendering game..."))
            << "the game did not reach its event loop: " << started.problem;
        ASSERT_NE(0u, window) << started.problem;
        screen.raiseAndFocus(window);
        ASSERT_TRUE(waitForView([](BoardView const& v) { return v.isEmpty(Board::Own, 0, 0); }))
            << "the first frame was not drawn";
    }

    // The board's size now: as started, grown by one square per expansion line.
    int columns() const { return initialColumns + game->countLines(EXPANDED); }
    int rows() const { return initialRows + game->countLines(EXPANDED); }

    // The window's position and size on the screen.
    Rect windowRect() const {
        std::optional<Rect> const r = screen.geometry(window);
        return r ? *r : Rect{0, 0, 0, 0};
    }

    // A screenshot of the window read with the layout of its current size. Parts of
    // the window off the screen read as black.
    BoardView view() {
        Rect const r = windowRect();
        lastImage = screen.windowShot(window);
        return BoardView(lastImage, Layout::of(r.width, r.height, columns(), rows()), columns(),
                         rows());
    }

    // Takes screenshots until one satisfies the condition; that one, or nothing.
    std::optional<BoardView> waitForView(std::function<bool(BoardView const&)> const& condition,
                                         std::chrono::milliseconds timeout = 10s) {
        auto const deadline = std::chrono::steady_clock::now() + timeout;
        do {
            BoardView const v = view();
            if (condition(v)) {
                return v;
            }
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // Waits until the window has the geometry, or only its size if sizeOnly.
    bool waitForGeometry(Rect const& wanted, bool sizeOnly = false) {
        auto const deadline = std::chrono::steady_clock::now() + 10s;
        auto matches = [&](Rect const& r) {
            return sizeOnly ? r.width == wanted.width && r.height == wanted.height : r == wanted;
        };
        while (!matches(windowRect())) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Starts the small game, brings it into a state, sends what must arrive
    // with the blow (where there is any) and deals the blow, the button held
    // for the view going up again as a person's would; whether the game then
    // ended within `seconds`.
    bool endsAfter(std::function<void()> const& bring, std::function<void()> const& together,
                   std::function<void()> const& blow, double seconds) {
        start(SMALL_GAME);
        if (HasFatalFailure()) {
            return false;
        }
        bring();
        if (HasFatalFailure()) {
            return false;
        }
        if (together) {
            together();
        }
        blow();
        screen.button(3, false);
        screen.sync();
        return game->waitForExit(seconds);
    }

    // F, then the window at the geometry, its boards laid out for it when
    // `laidOut` (the small game's own board empty).
    ::testing::AssertionResult fTo(Rect const& wanted, bool laidOut = true) {
        key(XK_f);
        if (!waitForGeometry(wanted)) {
            return ::testing::AssertionFailure()
                   << "F: the window is " << describe(windowRect()) << ", not " << describe(wanted);
        }
        if (laidOut && !waitForView(ownBoardEmpty)) {
            return ::testing::AssertionFailure()
                   << "F: the boards were not laid out for " << describe(wanted);
        }
        return ::testing::AssertionSuccess();
    }

    // Waits until the window has held the geometry for a while: a change of
    // screen mode still under way would move it again.
    bool waitForSteadyGeometry(Rect const& wanted) {
        return driver::waitForSteadyGeometry(screen, window, wanted, 10);
    }

    // The middle of a square, on the screen.
    Point squareOnScreen(Board board, int column, int row) const {
        Rect const r = windowRect();
        Point const p = Layout::of(r.width, r.height, columns(), rows()).centre(board, column, row);
        return Point{r.x + p.x, r.y + p.y};
    }

    // Input goes to the window raised and focused first, as a person's would.
    // Moves the pointer to a point of the screen.
    void moveTo(Point const& p) {
        screen.raiseAndFocus(window);
        screen.motion(p.x, p.y);
    }

    // Moves the pointer to the middle of a square.
    void moveTo(Board board, int column, int row) { moveTo(squareOnScreen(board, column, row)); }

    // Presses or releases a button where the pointer is: 1 left, 2 middle, 3 right.
    void button(unsigned number, bool down) {
        screen.raiseAndFocus(window);
        screen.button(number, down);
    }

    // Clicks a square with a button.
    void click(Board board, int column, int row, unsigned number = 1) {
        moveTo(board, column, row);
        screen.button(number, true);
        screen.button(number, false);
    }

    // Types a key into the window.
    void key(Key sym) { typeKeys(sym, 1, 0); }

    // Types a key the given number of times, a stroke every `delay` milliseconds.
    void typeKeys(Key sym, int strokes, int delay) {
        screen.raiseAndFocus(window);
        for (int i = 0; i < strokes; ++i) {
            screen.key(sym, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(delay / 2));
            screen.key(sym, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(delay - delay / 2));
        }
    }

    // Presses Q and checks the clean end.
    void quitAndCheck() {
        key(XK_q);
        ASSERT_TRUE(game->waitForExit(30)) << "the game did not end after Q";
        checkCleanExit();
    }

    // The game has ended cleanly: status 0, the closing line last, no sanitizer report.
    void checkCleanExit() {
        EXPECT_EQ(0, game->exitSignal());
        EXPECT_EQ(0, game->exitStatus());
        std::vector<std::string> const lines = game->lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(EXITING, lines.back());
        EXPECT_FALSE(hasSanitizerReport(game->err())) << game->err();
    }

    // Puts the mouse over the own board while the fleet is set, and waits for
    // the ship to set to show under it.
    void hoverOwnBoard() {
        moveTo(Board::Own, 1, 1);
        ASSERT_TRUE(waitForView([](BoardView const& v) {
            return v.isSettablePreview(Board::Own, 1, 1);
        })) << "no ship shown under the mouse";
    }

    // Sets the fleet with S, then holds the right button on the right board
    // until the computer's view shows on the left one. The button stays down.
    void holdTheView() {
        setFleetWithS();
        ASSERT_FALSE(HasFatalFailure());
        moveTo(Board::Enemy, 3, 3);
        BoardView const before = view();
        button(3, true);
        ASSERT_TRUE(waitForView([&](BoardView const& v) {
            return !v.sameBoard(before, Board::Own);
        })) << "holding the right button does not show the computer's view";
    }

    // Sets the whole fleet with S and waits for the shooting layout.
    void setFleetWithS() {
        key(XK_s);
        ASSERT_TRUE(waitForView([](BoardView const& v) {
            return v.count(Board::Enemy, &BoardView::isEmpty) == 64;
        })) << "the right board did not appear after S";
    }
};

// The console lines of a run, from start to Q, for both difficulties and for
// a board too small for its fleet.
TEST_F(GameWindowTest, ConsoleLinesFromStartToQuit) {
    struct Case {
        std::vector<std::string> args;
        char const* difficulty;
        int minExpansions; // a 5-square ship needs a 5x5 board
    };
    Case const cases[] = {
        {{}, "Hard", 0},
        {{"14", "14", "2", "3", "4", "3", "1"}, "Hard", 0},
        {SMALL_GAME, "Easy", 0},
        {{"1", "1", "1", "0", "0", "0", "0"}, "Easy", 4},
    };
    for (Case const& c : cases) {
        std::string args;
        for (std::string const& a : c.args) {
            args += a + " ";
        }
        SCOPED_TRACE("arguments: " + args);
        start(c.args);
        ASSERT_FALSE(HasFatalFailure());
        quitAndCheck();
        ASSERT_FALSE(HasFatalFailure());

        std::vector<std::string> const lines = game->lines();
        ASSERT_GE(lines.size(), 5u) << joinLines(lines);
        EXPECT_EQ("Starting Battleship game...", lines[0]);
        EXPECT_EQ(std::string("Computer difficulty is set to: ") + c.difficulty, lines[1]);
        std::size_t i = 2;
        int expansions = 0;
        while (i < lines.size() && lines[i] == EXPANDED) {
            ++expansions;
            ++i;
        }
        EXPECT_GE(expansions, c.minExpansions);
        std::vector<std::string> const rest(lines.begin() + static_cast<long>(i), lines.end());
        std::vector<std::string> const expected = {"OpenGL initializing...", "Rendering game...",
                                                   EXITING};
        EXPECT_EQ(expected, rest) << joinLines(lines);
    }
}

// The window: its title, its size and place on a 1920x1080 screen, and the
// placing layout of its first frame.
TEST_F(GameWindowTest, WindowTitleSizeAndPlacingLayout) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(std::optional<std::string>(TITLE), screen.title(window));
    Rect const r = windowRect();
    EXPECT_EQ(WINDOWED, r) << describe(r);

    BoardView const v = view();
    EXPECT_EQ(64, v.count(Board::Own, &BoardView::isEmpty));
    EXPECT_EQ(0, v.count(Board::Enemy, &BoardView::isEmpty)) << "the right board is drawn";
    // Around the boards: the window's background.
    Layout const& l = v.getLayout();
    EXPECT_TRUE(isWindowBlue(v.getImage().at(static_cast<int>(l.left) - 3, 200)));
    EXPECT_TRUE(isWindowBlue(v.getImage().at(5, 5)));
    EXPECT_TRUE(isWindowBlue(v.getImage().at(r.width - 5, r.height - 5)));
    EXPECT_FALSE(isWindowBlue(v.getImage().at(static_cast<int>(l.left) + 3, 200)));
}

// F toggles full screen and back to the windowed size and place, twice over;
// the boards follow each size.
TEST_F(GameWindowTest, FKeyTogglesFullScreen) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        // The whole screen, from its corner, also with no window manager to help.
        ASSERT_TRUE(fTo(FULL_SCREEN));
        ASSERT_TRUE(fTo(WINDOWED));
    }
}

// F twice brings back the game's own windowed size and place, also after the
// window was given another size by hand.
TEST_F(GameWindowTest, FTwiceAfterAResizeByHandGivesTheWindowedSize) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    Rect const byHand = {WINDOWED.x, WINDOWED.y, 700, 700};
    screen.moveResize(window, byHand);
    ASSERT_TRUE(waitForGeometry(byHand)) << describe(windowRect());
    ASSERT_TRUE(fTo(FULL_SCREEN, false));
    ASSERT_TRUE(fTo(WINDOWED));
}

// Two F's in one go toggle twice, like two slow ones: the window ends where it
// started, and the next F's still go to full screen and back.
TEST_F(GameWindowTest, FastDoubleFKeepsFullScreenInStep) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        // Sent to the window in one burst, so that both reach the program in one
        // batch of events.
        typeKeys(XK_f, 2, 0);
        // Both toggles are done once the window has been back at its windowed size
        // after having been full screen; give the second one time to land.
        std::this_thread::sleep_for(500ms);
        ASSERT_TRUE(waitForGeometry(WINDOWED)) << describe(windowRect());
        key(XK_f);
        ASSERT_TRUE(waitForGeometry(FULL_SCREEN)) << describe(windowRect());
        key(XK_f);
        ASSERT_TRUE(waitForGeometry(WINDOWED)) << describe(windowRect());
    }
}

// Bursts of F at any pace end in the state their count gives (odd: the whole
// screen; even: the window's own size and place), and the next F still goes
// the other way: the game's idea of full screen stays in step with the window.
TEST_F(GameWindowTest, FKeyBurstsEndInTheStateTheirCountGives) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    bool full = false;
    for (int delay : {0, 10, 25, 50}) {
        for (int count : {3, 5, 6}) {
            SCOPED_TRACE(std::to_string(count) + " F's " + std::to_string(delay) + " ms apart");
            typeKeys(XK_f, count, delay);
            full = full != (count % 2 == 1);
            ASSERT_TRUE(waitForSteadyGeometry(full ? FULL_SCREEN : WINDOWED))
                << describe(windowRect()) << (full ? ", not the whole screen" : ", not windowed");
            ASSERT_TRUE(waitForView(ownBoardEmpty))
                << "the boards were not laid out for the window's size";

            key(XK_f);
            full = !full;
            ASSERT_TRUE(waitForSteadyGeometry(full ? FULL_SCREEN : WINDOWED))
                << describe(windowRect()) << ": the F after the burst";
        }
    }
}

// S sets the whole fleet on the left board and switches to the shooting
// layout at once; a second S changes nothing.
TEST_F(GameWindowTest, SKeySetsFleetAndShowsComputerBoard) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    BoardView const before = view();
    Layout const& l = before.getLayout();
    float const headingX = l.boardLeft(Board::Enemy) + l.squareWidth / 4;
    int const x0 = static_cast<int>(headingX);
    int const y0 = static_cast<int>(l.top - 31 - 12);
    int const y1 = static_cast<int>(l.top - 31 + 3);
    EXPECT_FALSE(before.hasInk(x0, y0, x0 + 100, y1)) << "a heading over the right board";
    EXPECT_EQ(0, before.count(Board::Own, &BoardView::isShip));

    setFleetWithS();
    ASSERT_FALSE(HasFatalFailure());
    BoardView const after = view();
    std::set<std::pair<int, int>> const fleet = after.squares(Board::Own, &BoardView::isShip);
    EXPECT_EQ(SMALL_FLEET_SQUARES, static_cast<int>(fleet.size()));
    EXPECT_TRUE(after.hasInk(x0, y0, x0 + 100, y1)) << "no \"Ships to destroy:\" heading";
    EXPECT_EQ(0, after.count(Board::Enemy, &BoardView::hasCross));

    key(XK_s);
    // The outline under the mouse shows that the key has been handled.
    moveTo(Board::Enemy, 4, 4);
    ASSERT_TRUE(
        waitForView([](BoardView const& v) { return v.hasAimOutline(Board::Enemy, 4, 4); }));
    EXPECT_EQ(fleet, view().squares(Board::Own, &BoardView::isShip)) << "S moved the fleet";
}

// Left and middle clicks on the right board fire; each shot is answered by
// one shot of the computer on the left board. Clicks on a square already
// fired at and clicks on the left board fire nothing. Holding the right
// button shows the computer's view on the left board and fires nothing.
TEST_F(GameWindowTest, ClicksFireAndComputerAnswers) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    setFleetWithS();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(0, view().count(Board::Own, &BoardView::hasCross));

    struct Shot {
        int column;
        int row;
        int button;
    };
    Shot const shots[] = {{0, 0, 1}, {1, 0, 2}, {5, 6, 1}};
    std::set<std::pair<int, int>> fired;
    for (Shot const& s : shots) {
        SCOPED_TRACE("button " + std::to_string(s.button));
        click(Board::Enemy, s.column, s.row, s.button);
        fired.insert({s.column, s.row});
        std::size_t const answers = fired.size();
        std::optional<BoardView> const v = waitForView([&](BoardView const& v) {
            return v.squares(Board::Enemy, &BoardView::hasCross) == fired &&
                   v.count(Board::Own, &BoardView::hasCross) == static_cast<int>(answers);
        });
        ASSERT_TRUE(v) << "the shot or the computer's answer is not shown";
    }

    click(Board::Enemy, 0, 0);
    click(Board::Enemy, 1, 0, 2);
    click(Board::Own, 3, 3);
    moveTo(Board::Enemy, 2, 0);
    std::optional<BoardView> const marked =
        waitForView([](BoardView const& v) { return v.hasAimOutline(Board::Enemy, 2, 0); });
    ASSERT_TRUE(marked) << "no outline under the mouse";
    EXPECT_EQ(fired, marked->squares(Board::Enemy, &BoardView::hasCross));
    EXPECT_EQ(3, marked->count(Board::Own, &BoardView::hasCross)) << "a shot was answered";

    button(3, true);
    std::optional<BoardView> const held =
        waitForView([&](BoardView const& v) { return !v.sameBoard(*marked, Board::Own); });
    button(3, false);
    ASSERT_TRUE(held) << "holding the right button does not show the computer's view";
    ASSERT_TRUE(waitForView([&](BoardView const& v) { return v.sameBoard(*marked, Board::Own); }))
        << "the computer's view stays after the right button is released";
    BoardView const released = view();
    EXPECT_EQ(fired, released.squares(Board::Enemy, &BoardView::hasCross));
    EXPECT_EQ(3, released.count(Board::Own, &BoardView::hasCross));
}

// While setting the fleet, the ship under the mouse is previewed; releasing
// the right button turns it, and the turn carries over to the next ship.
// Left and middle clicks set ships where the preview shows them.
TEST_F(GameWindowTest, RightButtonTurnsShipBeingSet) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    using Squares = std::set<std::pair<int, int>>;
    Squares const horizontal = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    Squares const vertical = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}};
    auto previewIs = [](Squares const& s) {
        return [s](BoardView const& v) {
            return v.squares(Board::Own, &BoardView::isSettablePreview) == s;
        };
    };

    moveTo(Board::Own, 1, 1);
    ASSERT_TRUE(waitForView(previewIs(horizontal))) << "no horizontal preview of the carrier";
    for (Squares const& next : {vertical, horizontal, vertical}) {
        click(Board::Own, 1, 1, 3);
        ASSERT_TRUE(waitForView(previewIs(next))) << "the right button did not turn the ship";
    }

    click(Board::Own, 1, 1, 1);
    std::optional<BoardView> const set = waitForView(
        [&](BoardView const& v) { return v.squares(Board::Own, &BoardView::isShip) == vertical; });
    ASSERT_TRUE(set) << "the carrier was not set where it was previewed";
    EXPECT_EQ(0, set->count(Board::Own, &BoardView::isSettablePreview))
        << "a ship is previewed before the mouse moves";

    // The battleship comes next, still vertical; the middle button sets it.
    moveTo(Board::Own, 4, 2);
    ASSERT_TRUE(waitForView(previewIs({{4, 2}, {4, 3}, {4, 4}, {4, 5}})));
    click(Board::Own, 4, 2, 2);
    ASSERT_TRUE(waitForView([&](BoardView const& v) {
        return v.count(Board::Own, &BoardView::isShip) == 9 && v.isShip(Board::Own, 4, 2) &&
               v.isShip(Board::Own, 4, 5);
    })) << "the middle button did not set the battleship";
}

// N in the middle of a game, the mouse over the right board, brings back the
// placing layout with an empty own board; the mouse then sets ships again.
TEST_F(GameWindowTest, NKeyStartsNewGame) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    setFleetWithS();
    ASSERT_FALSE(HasFatalFailure());
    click(Board::Enemy, 6, 5);
    ASSERT_TRUE(waitForView([](BoardView const& v) {
        return v.hasCross(Board::Enemy, 6, 5) && v.count(Board::Own, &BoardView::hasCross) == 1;
    }));

    key(XK_n);
    std::optional<BoardView> const fresh = waitForView([](BoardView const& v) {
        return v.count(Board::Enemy, &BoardView::isEmpty) == 0 &&
               v.count(Board::Own, &BoardView::hasCross) == 0 &&
               v.count(Board::Own, &BoardView::isShip) == 0;
    });
    ASSERT_TRUE(fresh) << "N did not bring back the placing layout";
    // The mouse is over the right board, where nothing can be set: no ship is previewed.
    EXPECT_EQ(64, fresh->count(Board::Own, &BoardView::isEmpty))
        << "a ship is previewed on the left board while the mouse is elsewhere";

    moveTo(Board::Own, 0, 7);
    ASSERT_TRUE(waitForView([](BoardView const& v) {
        return v.squares(Board::Own, &BoardView::isSettablePreview) ==
               std::set<std::pair<int, int>>{{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}};
    })) << "no preview of the carrier in the new game";
    click(Board::Own, 0, 7);
    ASSERT_TRUE(waitForView([](BoardView const& v) {
        return v.count(Board::Own, &BoardView::isShip) == 5;
    })) << "the carrier was not set in the new game";
}

// The window manager's close request ends the game like Q does.
TEST_F(GameWindowTest, ClosingTheWindowExitsCleanly) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(screen.requestClose(window));
    ASSERT_TRUE(game->waitForExit(30)) << "the game did not end when its window was closed";
    checkCleanExit();
}

// Asked to end by the session (SIGTERM), the terminal (SIGHUP) or Ctrl-C in
// it (SIGINT), while idle or with the fleet being set, the game ends as Q
// ends it.
TEST_F(GameWindowTest, TermHangUpAndInterruptSignalsEndLikeQ) {
    for (int const signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        start(SMALL_GAME);
        ASSERT_FALSE(HasFatalFailure());
        moveTo(Board::Own, 1, 1);
        ASSERT_EQ(0, kill(game->getPid(), signal));
        ASSERT_TRUE(game->waitForExit(30)) << "the game did not end on the signal";
        checkCleanExit();
    }
}

// Started with SIGHUP, SIGINT and SIGTERM ignored (nohup, a shell's job in
// the background), the game keeps them ignored: none of them ends it, and Q
// still does, cleanly.
TEST_F(GameWindowTest, SignalsIgnoredAtTheStartStayIgnored) {
    GameProcess::Start how;
    how.ignoredSignals = {SIGHUP, SIGINT, SIGTERM};
    start(SMALL_GAME, std::nullopt, how);
    ASSERT_FALSE(HasFatalFailure());
    for (int const signal : how.ignoredSignals) {
        ASSERT_EQ(0, kill(game->getPid(), signal));
    }
    // A signal's handler would have ended the game well within this.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(game->running()) << "the game ended on an ignored signal: " << game->howEnded();
    quitAndCheck();
}

// Its standard output a pipe whose reader has stopped reading, full to the
// brim: Q, the window's closing and SIGTERM still end the game at once, with
// status 0; the closing line, which the pipe cannot take, is left out rather
// than waited for.
TEST_F(GameWindowTest, AFullOutputPipeHoldsNoEndBack) {
    struct Case {
        char const* what;
        std::function<void()> end;
    };
    Case const cases[] = {
        {"Q", [this] { key(XK_q); }},
        {"closing the window", [this] { ASSERT_TRUE(screen.requestClose(window)); }},
        {"SIGTERM", [this] { ASSERT_EQ(0, kill(game->getPid(), SIGTERM)); }},
    };
    GameProcess::Start how;
    how.outputPipe = true;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        start(SMALL_GAME, std::nullopt, how);
        ASSERT_FALSE(HasFatalFailure());
        std::string const before = game->out();
        ASSERT_TRUE(game->fillOutputPipe());
        c.end();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(game->waitForExit(10)) << "the game waits for its full console";
        EXPECT_EQ(0, game->exitSignal());
        EXPECT_EQ(0, game->exitStatus());
        EXPECT_FALSE(hasSanitizerReport(game->err())) << game->err();
        // Nothing came after the filling: no closing line cut short either.
        std::string const after = game->out().substr(before.size());
        EXPECT_EQ(std::string::npos, after.find_first_not_of('#')) << after;
    }
}

// Started with its standard output or its standard error closed, the game
// keeps its X connection off that descriptor: when xkill closes the
// connection, the game ends with status 1 as it does with both open, not by
// SIGPIPE (status 141) from a line written into the dead connection, and the
// stream that is open gets its lines.
TEST_F(GameWindowTest, ClosedStandardStreamsStayClearOfTheXConnection) {
    char const* display = std::getenv("DISPLAY");
    ASSERT_NE(nullptr, display);
    for (bool const outputClosed : {true, false}) {
        SCOPED_TRACE(outputClosed ? "standard output closed" : "standard error closed");
        GameProcess::Start how;
        how.outputClosed = outputClosed;
        how.errorsClosed = !outputClosed;
        start(SMALL_GAME, std::nullopt, how);
        ASSERT_FALSE(HasFatalFailure());
        screen.kill(window);
        screen.sync();
        ASSERT_TRUE(game->waitForExit(30)) << "the game goes on without its X connection";
        EXPECT_EQ(0, game->exitSignal()) << game->howEnded();
        EXPECT_EQ(1, game->exitStatus()) << game->howEnded();
        if (outputClosed) {
            EXPECT_EQ(std::string("battleships: lost the connection to the X display ") + display +
                          "\n",
                      game->err());
        } else {
            std::vector<std::string> const lines = game->lines();
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(EXITING, lines.back());
            EXPECT_EQ(1, game->countLines("Rendering game..."));
        }
    }
}

// Crossing the window's edge with a button held, or having the window move
// under a held button (F), leaves nothing behind: the sanitized build's leak
// check at the end stays quiet and Q still ends with status 0.
TEST_F(GameWindowTest, CrossingTheEdgeWithAButtonHeldLeaksNothing) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    Rect const r = windowRect();
    Point const outside = {r.x + r.width + 40, r.y + r.height / 2};
    for (unsigned b = 1; b <= 3; ++b) {
        SCOPED_TRACE("button " + std::to_string(b));
        // Out and back in, then out again and released there.
        moveTo(Board::Own, 2, 2);
        button(b, true);
        for (Point const& p : {outside, squareOnScreen(Board::Own, 3, 3), outside}) {
            std::this_thread::sleep_for(100ms);
            moveTo(p);
        }
        std::this_thread::sleep_for(100ms);
        button(b, false);
        // Held over the window while it goes to full screen and back.
        moveTo(Board::Own, 7, 7);
        button(b, true);
        key(XK_f);
        ASSERT_TRUE(waitForSteadyGeometry(FULL_SCREEN)) << describe(windowRect());
        key(XK_f);
        ASSERT_TRUE(waitForSteadyGeometry(WINDOWED)) << describe(windowRect());
        button(b, false);
    }
    // The game took no ship from these clicks outside its board.
    moveTo(Board::Own, 0, 0);
    EXPECT_TRUE(waitForView([](BoardView const& v) {
        return v.count(Board::Own, &BoardView::isShip) == 0 &&
               v.isSettablePreview(Board::Own, 0, 0);
    })) << "a click outside the board set a ship";
    quitAndCheck();
}

// Another program destroys the window (XDestroyWindow) while the game has a
// frame to draw or a key to act on: the requests about the window fail, and
// the game ends as when its window is closed, with status 0, its closing line
// and no X error on the console.
TEST_F(GameWindowTest, WindowDestroyedWithWorkPendingEndsCleanly) {
    struct Case {
        char const* what;
        std::function<void(XScreen const&, WindowId)> give;
    };
    Case const cases[] = {
        {"a frame", [](XScreen const& s, WindowId w) { s.expose(w); }},
        {"the F key", [](XScreen const& s, WindowId w) { s.sendKey(w, XK_f); }},
        {"a key that only redraws", [](XScreen const& s, WindowId w) { s.sendKey(w, XK_x); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        start(SMALL_GAME);
        ASSERT_FALSE(HasFatalFailure());
        // A first key has the game fetch the keyboard's map, a request of its
        // own that would wait for the server below: done beforehand.
        screen.sendKey(window, XK_x);
        std::this_thread::sleep_for(300ms);
        // With the server held, the game takes the work in hand but its
        // requests wait; the window is gone by the time they are handled.
        screen.grabServer();
        c.give(screen, window);
        std::this_thread::sleep_for(500ms);
        screen.destroy(window);
        screen.ungrabServer();
        ASSERT_TRUE(game->waitForExit(30)) << "the game goes on without its window";
        checkCleanExit();
        EXPECT_TRUE(game->err().find("X Error") == std::string::npos) << game->err();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Where the game stands when its window or its connection is taken away.
struct GameState {
    char const* name;
    // Brings the game there.
    std::function<void()> bring;
    // Sends the input that must arrive together with the loss; may be empty.
    std::function<void()> together;
};

// Another program destroys the window (XDestroyWindow) while the game waits
// for input, sets its fleet with the mouse over the board, shows the
// computer's view (the right button held, the pointer grabbed), or has an F
// arriving with the destruction: in every case the game ends as when its
// window is closed, with status 0, its closing line last and no X error.
TEST_F(GameWindowTest, WindowDestroyedEndsTheGameInEveryState) {
    GameState const states[] = {
        {"idle", [] {}, nullptr},
        {"placing, the mouse over the board", [this] { hoverOwnBoard(); }, nullptr},
        {"the view held", [this] { holdTheView(); }, nullptr},
        {"F pending", [] {}, [this] { key(XK_f); }},
    };
    for (GameState const& state : states) {
        SCOPED_TRACE(state.name);
        bool const ended = endsAfter(
            state.bring, state.together, [this] { screen.destroy(window); }, 15);
        ASSERT_FALSE(HasFatalFailure());
        if (!ended) {
            // Shown for every state; the next start ends this run.
            ADD_FAILURE() << "the game goes on without its window";
            continue;
        }
        checkCleanExit();
        EXPECT_EQ(std::string::npos, game->err().find("X Error")) << game->err();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The X server closes the game's connection (xkill: XKillClient on its
// window) while the game is idle or shows the computer's view: the game says
// on its standard error, in one line, which display it lost, writes its
// closing line and ends with status 1, as X programs do when their display
// goes away; no other text (none of Xlib's about extension events) and no
// sanitizer report, the leak check at exit included.
TEST_F(GameWindowTest, KilledXConnectionEndsWithOneLineAndStatus1) {
    GameState const states[] = {
        {"idle", [] {}, nullptr},
        {"the view held", [this] { holdTheView(); }, nullptr},
    };
    char const* display = std::getenv("DISPLAY");
    ASSERT_NE(nullptr, display);
    for (GameState const& state : states) {
        SCOPED_TRACE(state.name);
        bool const ended = endsAfter(
            state.bring, state.together, [this] { screen.kill(window); }, 30);
        ASSERT_FALSE(HasFatalFailure());
        if (!ended) {
            ADD_FAILURE() << "the game goes on without its X connection";
            continue;
        }
        EXPECT_EQ(0, game->exitSignal());
        EXPECT_EQ(1, game->exitStatus());
        std::vector<std::string> const lines = game->lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(EXITING, lines.back());
        std::string const errors = game->err();
        EXPECT_EQ(std::string("battleships: lost the connection to the X display ") + display +
                      "\n",
                  errors);
        EXPECT_EQ(std::string::npos, errors.find("ignoring invalid extension event")) << errors;
        EXPECT_FALSE(hasSanitizerReport(errors)) << errors;
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The fleet that S sets depends only on the time the game started at: the
// same time gives the same fleet, another time another fleet.
TEST_F(GameWindowTest, SeedComesFromTheClock) {
    std::vector<std::set<std::pair<int, int>>> fleets;
    for (char const* time : {"2026-01-01 00:00:00", "2026-01-01 00:00:00", "2026-01-01 00:00:01"}) {
        SCOPED_TRACE(time);
        start(SMALL_GAME, std::string(time));
        ASSERT_FALSE(HasFatalFailure());
        setFleetWithS();
        ASSERT_FALSE(HasFatalFailure());
        fleets.push_back(view().squares(Board::Own, &BoardView::isShip));
        EXPECT_EQ(SMALL_FLEET_SQUARES, static_cast<int>(fleets.back().size()));
        quitAndCheck();
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(fleets[0], fleets[1]);
    EXPECT_NE(fleets[0], fleets[2]);
}

// A whole game, clicking the right board row by row until one side has won;
// the result box shows who, and N then starts a new game that the mouse plays.
TEST_F(GameWindowTest, WholeGamePlayedToTheEnd) {
    start(SMALL_GAME, std::string("2026-01-01 00:00:00"));
    ASSERT_FALSE(HasFatalFailure());
    setFleetWithS();
    ASSERT_FALSE(HasFatalFailure());

    std::string winner;
    for (int row = 0; row < rows() && winner.empty(); ++row) {
        for (int column = 0; column < columns(); ++column) {
            click(Board::Enemy, column, row);
        }
        winner = game->waitForLine({PERSON_WON, COMPUTER_WON}, 0);
    }
    if (winner.empty()) {
        winner = game->waitForLine({PERSON_WON, COMPUTER_WON}, 10);
    }
    ASSERT_FALSE(winner.empty()) << "every square was fired at and nobody won";
    EXPECT_EQ(1, game->countLines(PERSON_WON) + game->countLines(COMPUTER_WON));

    // The frame of the box, translucent over the blue between the boards, and its white panel.
    bool const personWon = winner == PERSON_WON;
    Rgb const frame = blend(personWon ? GOOD_FRAME : WARNING_FRAME, 0.7f, CLEAR);
    auto boxShown = [&](BoardView const& v) {
        int const cx = v.getImage().getWidth() / 2;
        int const cy = v.getImage().getHeight() / 2;
        return near(v.getImage().at(cx, cy - 65), frame, 4) &&
               near(v.getImage().at(cx, cy - 25), Rgb{255, 255, 255}, 0) &&
               near(v.getImage().at(cx, cy + 55), frame, 4);
    };
    ASSERT_TRUE(waitForView(boxShown))
        << "no \"" << (personWon ? "You win!" : "You lose!") << "\" box";

    key(XK_n);
    ASSERT_TRUE(waitForView([](BoardView const& v) {
        int const cx = v.getImage().getWidth() / 2;
        int const cy = v.getImage().getHeight() / 2;
        return v.count(Board::Enemy, &BoardView::isEmpty) == 0 &&
               v.count(Board::Own, &BoardView::isEmpty) == 64 &&
               isWindowBlue(v.getImage().at(cx, cy - 65));
    })) << "N did not bring back an empty placing layout";
    moveTo(Board::Own, 2, 2);
    ASSERT_TRUE(waitForView([](BoardView const& v) {
        return v.isSettablePreview(Board::Own, 2, 2);
    })) << "the mouse does not set ships in the new game";
}

// Without an X display the game says so on standard error, with what to do,
// and ends with a failure status, not by a signal.
TEST(GameWithoutDisplay, EndsWithMessageAndFailureStatus) {
    std::string unused = ":99";
    for (int n = 99; n < 200; ++n) {
        if (!fileExists("/tmp/.X11-unix/X" + std::to_string(n))) {
            unused = ":" + std::to_string(n);
            break;
        }
    }
    for (std::optional<std::string> const& display :
         {std::optional<std::string>(), std::optional<std::string>(unused)}) {
        SCOPED_TRACE("DISPLAY " + display.value_or("unset"));
        GameProcess::Environment env = gameEnvironmentAt(std::nullopt);
        env["DISPLAY"] = display;
        GameProcess game(gameCommand(SMALL_GAME), env);
        ASSERT_TRUE(game.waitForExit(30)) << "the game waits without a display";
        EXPECT_EQ(0, game.exitSignal());
        EXPECT_NE(0, game.exitStatus());
        std::string const errors = game.err();
        EXPECT_NE(std::string::npos, errors.find("display")) << errors;
        EXPECT_NE(std::string::npos, errors.find("set DISPLAY")) << errors;
        EXPECT_NE(std::string::npos, errors.find("xvfb-run")) << errors;
        EXPECT_FALSE(hasSanitizerReport(errors)) << errors;
        std::vector<std::string> const lines = game.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("Starting Battleship game...", lines.front());
        EXPECT_EQ(0, game.countLines("Rendering game..."));
    }
}

// Given the biggest window X allows, 32767 x 32767, by another program, the
// game does not draw into it: OpenGL says it can draw no more than 16384 a
// side (Mesa's software driver), and the driver crashed (SIGSEGV) drawing the
// first frame there. The game asks the window back to what it can draw and
// goes on: at the person's next size it draws its boards, and Q ends it cleanly.
TEST_F(GameWindowTest, AWindowTooBigToDrawIsAskedBack) {
    start(SMALL_GAME);
    ASSERT_FALSE(HasFatalFailure());
    Rect const huge = {WINDOWED.x, WINDOWED.y, 32767, 32767};
    screen.moveResize(window, huge);
    screen.sync();
    bool const back = waitFor(20, [&] {
        Rect const r = windowRect();
        return !game->running() ||
               (r.width > 0 && r.width <= 16384 && r.height > 0 && r.height <= 16384);
    });
    ASSERT_TRUE(game->running()) << "the game ended: " << game->howEnded();
    ASSERT_TRUE(back) << describe(windowRect());
    // The frame at the limit takes the software driver seconds.
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(game->running()) << "the game ended: " << game->howEnded();

    Rect const chosen = {WINDOWED.x, WINDOWED.y, 700, 700};
    screen.moveResize(window, chosen);
    ASSERT_TRUE(waitForGeometry(chosen)) << describe(windowRect());
    ASSERT_TRUE(waitForView(
        [](BoardView const& v) { return v.count(Board::Own, &BoardView::isEmpty) == 64; }, 60s))
        << "the boards were not drawn for the window's new size";
}

} // namespace
