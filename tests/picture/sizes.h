#ifndef BATTLESHIPS_TESTS_PICTURE_SIZES_H
#define BATTLESHIPS_TESTS_PICTURE_SIZES_H

#include <gtest/gtest.h>

#include <functional>

namespace sizes {

// Client areas the tests lay out: the smallest, the pixel oracle's, the
// windowed and full-screen sizes of a 1920 x 1080 screen, a huge one.
int const WINDOWS[][2] = {{1, 1},     {61, 61},    {120, 40},   {660, 150},   {660, 400},
                          {700, 700}, {1320, 800}, {1599, 899}, {1920, 1080}, {30000, 30000}};
// Boards from the smallest to the biggest the tests play.
int const BOARDS[][2] = {{1, 1},  {2, 7},     {5, 5},     {14, 14},    {14, 19},
                         {30, 8}, {100, 100}, {300, 300}, {1000, 1000}};

// Runs the check for every window and board above: w x h, columns x rows.
inline void eachWindowAndBoard(std::function<void(int, int, int, int)> const& check) {
    for (auto const& w : WINDOWS) {
        for (auto const& b : BOARDS) {
            SCOPED_TRACE(testing::Message()
                         << w[0] << " x " << w[1] << ", board " << b[0] << " x " << b[1]);
            check(w[0], w[1], b[0], b[1]);
        }
    }
}

} // namespace sizes

#endif
