#include "situation.h"

Situation::Situation(Field const& picture, Ship const* ship)
    : width(picture.isOutOfRange(0, 0) ? 0 : picture.width),
      height(picture.isOutOfRange(0, 0) ? 0 : picture.height),
      size(ship == nullptr ? 0 : ship->getSize()), count(0) {
    flags.assign(static_cast<size_t>(width) * height, 0);
    if (flags.empty() || size <= 0) {
        return;
    }
    for (int y = 0; y < height; ++y) {
        int32_t const* cells = picture.cells[y];
        for (int x = 0; x < width; ++x) {
            if (cells[x] != CELL_MISS) {
                flags[index(x, y)] = OPEN;
            }
        }
    }
    // Ships of the picture close their own squares and the ring around them.
    for (int y = 0; y < height; ++y) {
        Ship* const* ships = picture.ships[y];
        for (int x = 0; x < width; ++x) {
            if (ships[x] == nullptr) {
                continue;
            }
            // The area a one-square ship there would need: the square and its ring.
            Field::Area const a = Field::shipArea(Coord(x, y), 1, false);
            for (int ny = a.y0; ny <= a.y1; ++ny) {
                for (int nx = a.x0; nx <= a.x1; ++nx) {
                    if (onBoard(nx, ny)) {
                        flags[index(nx, ny)] &= static_cast<unsigned char>(~OPEN);
                    }
                }
            }
        }
    }
    // Runs of open squares long enough for the ship, along rows then columns.
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            if (!(flags[index(x, y)] & OPEN)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && (flags[index(end, y)] & OPEN)) {
                ++end;
            }
            if (end - x >= size) {
                for (int k = x; k < end; ++k) {
                    flags[index(k, y)] |= ALONG;
                }
            }
            x = end;
        }
    }
    std::vector<int> runStart(static_cast<size_t>(width), -1);
    for (int y = 0; y <= height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool const open = y < height && (flags[index(x, y)] & OPEN);
            if (open && runStart[x] < 0) {
                runStart[x] = y;
            } else if (!open && runStart[x] >= 0) {
                if (y - runStart[x] >= size) {
                    for (int k = runStart[x]; k < y; ++k) {
                        flags[index(x, k)] |= ACROSS;
                    }
                }
                runStart[x] = -1;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        int32_t const* cells = picture.cells[y];
        for (int x = 0; x < width; ++x) {
            unsigned char& f = flags[index(x, y)];
            if (cells[x] == CELL_EMPTY && (f & (ALONG | ACROSS))) {
                f |= COUNTED;
                ++count;
            }
        }
    }
}

bool Situation::isTargetable(int x, int y) const {
    return has(x, y, COUNTED);
}

int Situation::getCount() const {
    return count;
}

int Situation::countIfMiss(Coord const& c) const {
    if (!onBoard(c.x, c.y)) {
        return count;
    }
    int loss = has(c.x, c.y, COUNTED) ? 1 : 0;
    // A closed square lies in no run: a miss there changes no placement.
    if (!has(c.x, c.y, OPEN)) {
        return count - loss;
    }
    loss += sideLoss(c, -1, 0) + sideLoss(c, 1, 0) + sideLoss(c, 0, -1) + sideLoss(c, 0, 1);
    return count - loss;
}

// A miss at c only removes placements through c. On one side of c along a
// line, the open squares next to c keep a placement in that direction only
// if at least a ship's length of them remains; otherwise each of them loses
// it, and stops being counted unless it fits the ship the other way.
int Situation::sideLoss(Coord const& c, int dx, int dy) const {
    unsigned char const crossing = dx != 0 ? ACROSS : ALONG;
    int run = 0;
    while (run < size && has(c.x + dx * (run + 1), c.y + dy * (run + 1), OPEN)) {
        ++run;
    }
    if (run >= size) {
        return 0;
    }
    int loss = 0;
    for (int k = 1; k <= run; ++k) {
        unsigned char const f = flags[index(c.x + dx * k, c.y + dy * k)];
        if ((f & COUNTED) && !(f & crossing)) {
            ++loss;
        }
    }
    return loss;
}
