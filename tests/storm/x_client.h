#ifndef BATTLESHIPS_TESTS_X_CLIENT_H
#define BATTLESHIPS_TESTS_X_CLIENT_H

// Drives the real game program from outside, as a person would: starts it as
// a child process with its output in files, finds its window on the X display
// named by DISPLAY, and sends it real input through the XTEST extension
// (pointer motion, button presses, key presses go through the X server
// exactly like a device's). Used by the event storm, the memory session and
// the hostile command-line table.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace xclient {

// The title of the game's window.
char const* const TITLE = "Battleship game";

// Colours of the game's frame as read back, 0xRRGGBB: the window's clear
// colour (what the corner of every frame shows), and a board's square that
// has not been fired at.
long const CLEAR = 0x274EA1;
long const BOARD = 0xFCFCFC;

// Seconds since an arbitrary start.
inline double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls the condition every few milliseconds until it holds or the time is up.
inline bool waitFor(double seconds, std::function<bool()> const& condition) {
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

// The whole content of a file, empty when it cannot be read.
inline std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a text, without their line breaks.
inline std::vector<std::string> lines(std::string const& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

// Number of lines of the text equal to the given one.
inline int countLines(std::string const& text, std::string const& line) {
    int n = 0;
    for (std::string const& l : lines(text)) {
        n += l == line ? 1 : 0;
    }
    return n;
}

// Whether the text holds a report of AddressSanitizer, LeakSanitizer or
// UndefinedBehaviorSanitizer.
inline bool hasSanitizerReport(std::string const& text) {
    for (char const* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "SUMMARY: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer"}) {
        if (text.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The game program running as a child, its standard output and error in files.
class Game {
  public:
    // Starts the command (program and arguments, run as given) with its
    // output in <prefix>.out and <prefix>.err, and the variables of the
    // environment ("NAME=value") set or changed for it.
    Game(std::vector<std::string> const& command, std::string const& prefix,
         std::vector<std::string> const& environment = {})
        : outPath(prefix + ".out"), errPath(prefix + ".err") {
        std::vector<char*> argv;
        for (std::string const& a : command) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            int const out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int const err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int const in = open("/dev/null", O_RDONLY);
            dup2(out, 1);
            dup2(err, 2);
            dup2(in, 0);
            for (std::string const& variable : environment) {
                size_t const equals = variable.find('=');
                if (equals != std::string::npos) {
                    setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(),
                           1);
                }
            }
            execv(argv[0], argv.data());
            std::perror("execv");
            _exit(127);
        }
    }

    ~Game() {
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    Game(Game const&) = delete;
    Game& operator=(Game const&) = delete;

    // Whether the process still runs (not ended, not a zombie, not stopped).
    bool running() {
        if (ended) {
            return false;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            exitStatus = status;
            return false;
        }
        std::string const stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        size_t const close = stat.rfind(')');
        if (close == std::string::npos || close + 2 >= stat.size()) {
            return false;
        }
        char const state = stat[close + 2];
        return state != 'Z' && state != 'X' && state != 'T' && state != 't';
    }

    // Waits for the process to end; false if it still runs after the time.
    bool waitExit(double seconds) {
        return waitFor(seconds, [this] { return !running() && ended; });
    }

    // Ends the process at once.
    void stop() {
        if (running()) {
            kill(pid, SIGKILL);
            waitExit(10);
        }
    }

    // Whether the process ended by exit with the given status.
    bool exitedWith(int code) const {
        return ended && WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == code;
    }

    // How the process ended, in words.
    std::string howEnded() const {
        if (!ended) {
            return "still running";
        }
        if (WIFEXITED(exitStatus)) {
            return "exit status " + std::to_string(WEXITSTATUS(exitStatus));
        }
        if (WIFSIGNALED(exitStatus)) {
            return "signal " + std::to_string(WTERMSIG(exitStatus));
        }
        return "unknown";
    }

    std::string out() const { return readFile(outPath); }
    std::string err() const { return readFile(errPath); }

    // The last line written to standard output.
    std::string lastLine() const {
        std::vector<std::string> const l = lines(out());
        return l.empty() ? "" : l.back();
    }

    pid_t pid = -1;
    std::string const outPath;
    std::string const errPath;

  private:
    bool ended = false;
    int exitStatus = 0;
};

// A window's place on the screen.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where the game lays its two boards out in a window of the given size, for a
// board of the given columns and rows, worked out from the layout rules: each
// board 10/22 of the width with three equal gaps, or, in a low window, 30
// pixels above and below.
struct Layout {
    float left = 0;  // the left board's outer left edge
    float right = 0; // the right board's outer left edge
    float top = 0;
    float fieldWidth = 0;
    float fieldHeight = 0;
    float squareWidth = 0;
    float squareHeight = 0;

    Layout(Geometry const& g, int columns, int rows) {
        float const c = static_cast<float>(columns + 1);
        float const r = static_cast<float>(rows + 1);
        float const width = static_cast<float>(g.width);
        float const height = static_cast<float>(g.height);
        fieldWidth = width * 10 / 22;
        fieldHeight = fieldWidth / c * r;
        left = (width - 2 * fieldWidth) / 3;
        float const spacing = left;
        top = (height - fieldHeight) / 2;
        if (top < 30.0f) {
            top = 30.0f;
            fieldHeight = height - 2 * top;
            fieldWidth = fieldHeight / r * c;
            left = (width - (2 * fieldWidth + spacing)) / 2;
        }
        right = left + fieldWidth + spacing;
        squareWidth = fieldWidth / c;
        squareHeight = fieldHeight / r;
    }

    // The centre of square (column, row) of the left or the right board.
    int x(bool rightBoard, int column) const {
        return static_cast<int>((rightBoard ? right : left) + (column + 1.5f) * squareWidth);
    }
    int y(int row) const { return static_cast<int>(top + (row + 1.5f) * squareHeight); }
};

// Requests about a window that has just gone (the game ended) fail harmlessly.
inline int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A connection to the X display, with the input it can send.
class X {
  public:
    X() : display(XOpenDisplay(nullptr)) {
        XSetErrorHandler(ignoreXError);
        if (display == nullptr) {
            std::fprintf(stderr, "cannot open the X display %s\n", std::getenv("DISPLAY"));
            std::exit(2);
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
            std::fprintf(stderr, "the X server has no XTEST extension\n");
            std::exit(2);
        }
        root = DefaultRootWindow(display);
        screenWidth = DisplayWidth(display, DefaultScreen(display));
        screenHeight = DisplayHeight(display, DefaultScreen(display));
    }

    ~X() { XCloseDisplay(display); }
    X(X const&) = delete;
    X& operator=(X const&) = delete;

    // The viewable top-level window with the game's title, or 0.
    Window findGame() {
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) {
            return 0;
        }
        for (unsigned i = 0; i < count && found == 0; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                if (std::strcmp(name, TITLE) == 0 &&
                    XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                XFree(name);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    // Waits for the game's window to be shown; 0 if it is not within the time.
    Window waitForGame(double seconds) {
        Window w = 0;
        waitFor(seconds, [&] { return (w = findGame()) != 0; });
        return w;
    }

    // The window's place and size in root coordinates.
    Geometry geometry(Window w) {
        Geometry g;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, w, &attributes) == 0) {
            return g;
        }
        Window child = 0;
        XTranslateCoordinates(display, w, root, 0, 0, &g.x, &g.y, &child);
        g.width = attributes.width;
        g.height = attributes.height;
        return g;
    }

    void moveResize(Window w, int x, int y, int width, int height) {
        XMoveResizeWindow(display, w, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
        XFlush(display);
    }

    void resize(Window w, int width, int height) {
        XResizeWindow(display, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(display);
    }

    // Sends keys to the window whatever the pointer's position.
    void focus(Window w) {
        XSetInputFocus(display, w, RevertToPointerRoot, CurrentTime);
        XFlush(display);
    }

    // Input through the X server: positions in root coordinates.
    void motion(int x, int y) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        XFlush(display);
    }

    void button(unsigned number, bool down) {
        XTestFakeButtonEvent(display, number, down ? True : False, CurrentTime);
        XFlush(display);
    }

    void key(KeySym sym, bool down) {
        KeyCode const code = XKeysymToKeycode(display, sym);
        if (code != 0) {
            XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
            XFlush(display);
        }
    }

    // A whole key stroke, with Shift or Control held around it when asked.
    void tap(KeySym sym, bool shift = false, bool control = false) {
        if (shift) {
            key(XK_Shift_L, true);
        }
        if (control) {
            key(XK_Control_L, true);
        }
        key(sym, true);
        key(sym, false);
        if (control) {
            key(XK_Control_L, false);
        }
        if (shift) {
            key(XK_Shift_L, false);
        }
    }

    // A click of a button at a position of the window.
    void click(Window w, int x, int y, unsigned number = 1) {
        Geometry const g = geometry(w);
        motion(g.x + x, g.y + y);
        button(number, true);
        button(number, false);
    }

    // Asks the window to close, as its title bar's close button would
    // through a window manager.
    void requestClose(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, w, False, NoEventMask, &event);
        XSync(display, False);
    }

    // Waits until the server has handled every request sent so far.
    void sync() { XSync(display, False); }

    // The colour of one pixel of the window, as 0xRRGGBB; -1 if it cannot be read.
    long pixel(Window w, int x, int y) {
        XImage* image = XGetImage(display, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return -1;
        }
        long const value = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return value;
    }

    // The colours of a rectangle of the window, row by row, as 0xRRGGBB;
    // empty if it cannot be read.
    std::vector<long> pixels(Window w, int x, int y, int width, int height) {
        std::vector<long> result;
        if (width <= 0 || height <= 0) {
            return result;
        }
        XImage* image = XGetImage(display, w, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (image == nullptr) {
            return result;
        }
        for (int j = 0; j < height; ++j) {
            for (int i = 0; i < width; ++i) {
                result.push_back(static_cast<long>(XGetPixel(image, i, j) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
        return result;
    }

    Display* display;
    Window root;
    int screenWidth;
    int screenHeight;
};

} // namespace xclient

#endif
