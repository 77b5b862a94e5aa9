// The memory the GL driver keeps once heavy frames are drawn: frames of the
// computer's view of a 100 x 100 board, the heaviest a long session draws
// often, in window sizes from small to the whole screen.

#include <algorithm>
#include <cstddef>

// After a header of the C library: it says whether that is glibc.
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own count (sanitizer/allocator_interface.h, which GCC
// does not install).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "canvas.h"
#include "cout_capture.h"
#include "window_fixture.h"

#if defined(__linux__)
namespace window {
namespace {
// Whether the driver's fence waits fail, as a driver's may (or run out of
// patience): for the test of it, which runs in a process of its own.
bool fenceWaitsFail = false;
// The waits asked for so far, and the fences made and not deleted.
int fenceWaits = 0;
int fencesAlive = 0;
} // namespace
} // namespace window

// The driver's fences, in front of the library's for the renderer of this
// test program: the library's own, counted, and the waits failing where a
// test has them fail.
template <class F> F library(char const* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

extern "C" GLsync glFenceSync(GLenum condition, GLbitfield flags) {
    static auto const fence = library<GLsync (*)(GLenum, GLbitfield)>("glFenceSync");
    GLsync const made = fence(condition, flags);
    window::fencesAlive += made != nullptr ? 1 : 0;
    return made;
}

extern "C" void glDeleteSync(GLsync sync) {
    static auto const remove = library<void (*)(GLsync)>("glDeleteSync");
    window::fencesAlive -= sync != nullptr ? 1 : 0;
    remove(sync);
}

extern "C" GLenum glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
    static auto const wait = library<GLenum (*)(GLsync, GLbitfield, GLuint64)>("glClientWaitSync");
    ++window::fenceWaits;
    return window::fenceWaitsFail ? GL_WAIT_FAILED : wait(sync, flags, timeout);
}
#endif

namespace window {
namespace {

// Bytes handed out by the process's allocator and not given back, the GL
// driver's included; 0 where that cannot be learnt.
std::size_t allocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    struct mallinfo2 const m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return 0;
#endif
}

double mib(std::size_t bytes) {
    return static_cast<double>(bytes) / (1 << 20);
}

class DriverMemory : public WindowTest {
  protected:
    ~DriverMemory() override {
        // Back to the window's own game for the other tests.
        display.game = &game;
        display.player = &me;
        display.field = me.ownField;
        display.rightButtonDown = false;
    }

    // A 100 x 100 game 200 shots in, shown in the window: the computer's view
    // of it is the heaviest frame a long session draws often.
    std::unique_ptr<Battleships> showMidGame() {
        CoutCapture const quiet;
        Human const human;
        Computer const computer(true);
        auto big = std::make_unique<Battleships>(Coord(100, 100), human, computer);
        addFleet(*big, Fleet{5, 10, 15, 20});
        std::srand(SEED);
        big->newGame();
        big->player0->loadShips();
        for (int i = 0; i < 200; ++i) {
            big->play(big->player0, Coord(std::rand() % 100, std::rand() % 100));
        }
        EXPECT_TRUE(big->player0->isReady());
        EXPECT_EQ(big->winner, nullptr);
        display.game = big.get();
        display.player = big->player0;
        display.field = big->player0->enemyField;
        display.cursor = Coord();
        return big;
    }
};

// Mesa's software rasteriser keeps the memory of every scene it had to start
// while earlier ones were still being rasterised, until it takes that scene
// up again: frames that ran ahead of it left up to 36 MB a scene behind, and
// with resizes and the view a long session grew by hundreds of megabytes.
// Drawn within a bounded number of vertices at a time, these frames leave
// little behind: what the allocator holds once a light frame (no view) is
// drawn is much the same before and after fifteen frames of the view at five
// window sizes.
TEST_F(DriverMemory, HeavyFramesLeaveLittleBehindInTheDriver) {
    if (allocatedBytes() == 0) {
        GTEST_SKIP() << "no way to learn the allocated memory here";
    }
    std::unique_ptr<Battleships> const big = showMidGame();

    struct Size {
        int width, height;
    };
    Size const sizes[] = {{400, 300}, {660, 150}, {200, 150}, {1599, 899}, {120, 90}};
    // A light frame: what is allocated once it is drawn.
    auto lightFrame = [&] {
        display.rightButtonDown = false;
        EXPECT_TRUE(window.resize(sizes[0].width, sizes[0].height));
        Display::onDisplay();
        glFinish();
        return allocatedBytes();
    };
    std::size_t const before = lightFrame();
    display.rightButtonDown = true;
    for (int round = 0; round < 3; ++round) {
        for (Size const& s : sizes) {
            ASSERT_TRUE(window.resize(s.width, s.height));
            Display::onDisplay();
            glFinish();
        }
    }
    std::size_t const after = lightFrame();
    double const kept = after > before ? mib(after - before) : 0.0;
    EXPECT_LT(kept, 16.0) << "allocated after a light frame: " << mib(before)
                          << " MiB before the heavy frames, " << mib(after) << " MiB after";
    RecordProperty("kept_kib", static_cast<int>(kept * 1024));
}

// Where a wait for a fence fails, the renderer has the driver draw everything
// at once and goes on without fences: the frame of the view that it happened
// in, and the next one, are the same as with fences, and no fence is left
// behind (the one just made was kept, to be waited for with a wait let go
// of: deleted by nothing, or at the end of a frame a call through nothing).
// Runs in a process of its own: the fences stay off after it.
TEST_F(DriverMemory, AFailedFenceWaitDrawsTheSameFrames) {
#if !defined(__linux__)
    GTEST_SKIP() << "the fence wait is stood in front of only on Linux";
#else
    std::unique_ptr<Battleships> const big = showMidGame();
    // Big enough a window for the view to go out in several pieces.
    ASSERT_TRUE(window.resize(1599, 899));
    display.keepPictures = false;
    display.rightButtonDown = true;
    Frame const withFences = window.draw();
    ASSERT_GT(fenceWaits, 0) << "a frame of the view waits for a fence";
    fenceWaitsFail = true;
    Frame const failing = window.draw();
    Frame const without = window.draw();
    fenceWaitsFail = false;
    display.keepPictures = true;
    EXPECT_EQ(fencesAlive, 0);
    EXPECT_TRUE(failing.data == withFences.data);
    EXPECT_TRUE(without.data == withFences.data);
#endif
}

// What the allocator holds at each hand-over, the most of them, above what
// it held when the target was made.
class RoomTarget : public Canvas::Target {
  public:
    RoomTarget() : base(allocatedBytes()) {}
    Canvas::Raster rasterPosition(float, float, Canvas::Raster const& estimate) override {
        return estimate;
    }
    void submit(std::vector<Canvas::Batch const*> const& batches,
                std::vector<Canvas::Colour> const&) override {
        std::size_t const now = allocatedBytes();
        most = std::max(most, now > base ? now - base : 0);
        handed += batches.size();
    }
    std::size_t const base;
    std::size_t most = 0;
    std::size_t handed = 0;
};

// Where the pieces overlap at every turn (the view of a big board in a small
// window) each piece is a batch of its own: the canvas gave every batch room
// for eight pieces at once and kept the room of all of them from one flush to
// the next, so that a session at 1000 x 1000 held 130 MB of it at a time.
// Now a batch of one piece takes the room of one, and a flush gives it back:
// two hand-overs of 20,000 such batches each (crosses and fills in turn on
// the same pixels, then lines and wide outlines, which go into batches of
// other kinds) hold little more than one of them needs.
TEST_F(DriverMemory, ACanvasOfOverlappingPiecesHoldsTheRoomOfOneHandOver) {
    if (allocatedBytes() == 0) {
        GTEST_SKIP() << "no way to learn the allocated memory here";
    }
    int const pieces = 20000;
    Canvas::Colour const red = {1, 0, 0, 0.5f};
    RoomTarget target;
    {
        Canvas canvas(120, 90, 0, 0, target);
        int const v[8] = {10, 10, 20, 20, 20, 10, 10, 20};
        for (int i = 0; i < pieces; ++i) {
            if (i % 2 == 0) {
                canvas.cross(v, red);
            } else {
                canvas.fill(10, 10, 20, 20, red);
            }
        }
        canvas.flush();
        for (int i = 0; i < pieces; ++i) {
            if (i % 2 == 0) {
                canvas.line(10, 10, 20, 20, red);
            } else {
                canvas.outline(10, 10, 20, 20, red, 3);
            }
        }
    }
    ASSERT_EQ(target.handed, 2u * pieces) << "each piece a batch of its own";
    double const perPiece = static_cast<double>(target.most) / pieces;
    EXPECT_LT(perPiece, 512.0) << "bytes held at a hand-over, per piece handed";
    RecordProperty("bytes_per_piece", static_cast<int>(perPiece));
}

} // namespace
} // namespace window
