#include "situation.h"

Situation::Situation(Field const& picture, Ship const* ship)
    : width(picture.isOutOfRange(0, 0) ? 0 : picture.width),
      height(picture.isOutOfRange(0, 0) ? 0 : picture.height),
      size(ship == nullptr ? 0 : ship->getSize()), count(0) {
    size_t const n = static_cast<size_t>(width) * height;
    open.assign(n, 1);
    rowFirst.assign(n, 0);
    rowLast.assign(n, 0);
    colFirst.assign(n, 0);
    colLast.assign(n, 0);
    counted.assign(n, 0);
    if (n == 0) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (picture.get(x, y) == CELL_MISS) {
                open[index(x, y)] = 0;
            }
            if (picture.getShip(x, y) != nullptr) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (onBoard(x + dx, y + dy)) {
                            open[index(x + dx, y + dy)] = 0;
                        }
                    }
                }
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t const i = index(x, y);
            rowFirst[i] = (x > 0 && open[i - 1] && open[i]) ? rowFirst[i - 1] : x;
            colFirst[i] = (y > 0 && open[i - width] && open[i]) ? colFirst[i - width] : y;
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            size_t const i = index(x, y);
            rowLast[i] = (x + 1 < width && open[i + 1] && open[i]) ? rowLast[i + 1] : x;
            colLast[i] = (y + 1 < height && open[i + width] && open[i]) ? colLast[i + width] : y;
        }
    }
    if (size <= 0) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t const i = index(x, y);
            bool const along = rowLast[i] - rowFirst[i] + 1 >= size;
            bool const across = colLast[i] - colFirst[i] + 1 >= size;
            if (open[i] && picture.get(x, y) == CELL_EMPTY && (along || across)) {
                counted[i] = 1;
                ++count;
            }
        }
    }
}

bool Situation::isTargetable(int x, int y) const {
    return onBoard(x, y) && counted[index(x, y)];
}

int Situation::getCount() const {
    return count;
}

int Situation::countIfMiss(Coord const& c) const {
    if (!onBoard(c.x, c.y)) {
        return count;
    }
    size_t const i = index(c.x, c.y);
    int loss = counted[i] ? 1 : 0;
    // A closed square lies in no run: a miss there changes no placement.
    if (!open[i] || size <= 0) {
        return count - loss;
    }
    return count - loss - lineLoss(c, false) - lineLoss(c, true);
}

// Only placements through c are lost, so only squares of c's row (or column)
// within one ship length of it can lose their last placement. Such a square
// keeps being counted if the crossing direction still fits the ship, or if
// its run, cut at c, is still long enough.
int Situation::lineLoss(Coord const& c, bool vertical) const {
    int const m = size - 1;
    size_t const ci = index(c.x, c.y);
    int const p = vertical ? c.y : c.x;
    int const first = vertical ? colFirst[ci] : rowFirst[ci];
    int const last = vertical ? colLast[ci] : rowLast[ci];
    int loss = 0;
    int const from = p - m > first ? p - m : first;
    int const to = p + m < last ? p + m : last;
    for (int q = from; q <= to; ++q) {
        if (q == p) {
            continue;
        }
        size_t const i = vertical ? index(c.x, q) : index(q, c.y);
        if (!counted[i]) {
            continue;
        }
        bool const crossing = vertical ? (rowLast[i] - rowFirst[i] + 1 >= size)
                                       : (colLast[i] - colFirst[i] + 1 >= size);
        if (crossing) {
            continue;
        }
        int const runLength = q < p ? p - first : last - p;
        if (runLength < size) {
            ++loss;
        }
    }
    return loss;
}
