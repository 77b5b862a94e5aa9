#ifndef BATTLESHIPS_RECT_H
#define BATTLESHIPS_RECT_H

#include <algorithm>

// A rectangle of window pixels, origin at the top-left corner, y downwards:
// [x0, x1) x [y0, y1). Empty when it holds no pixel.
struct Rect {
    int x0, y0, x1, y1;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    bool operator==(Rect const& o) const {
        return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
    // Whether every pixel of r lies in this one; an empty r lies anywhere.
    bool holds(Rect const& r) const {
        return r.empty() || (x0 <= r.x0 && y0 <= r.y0 && r.x1 <= x1 && r.y1 <= y1);
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect united(Rect const& r) const {
        if (r.empty()) {
            return *this;
        }
        if (empty()) {
            return r;
        }
        return {std::min(x0, r.x0), std::min(y0, r.y0), std::max(x1, r.x1), std::max(y1, r.y1)};
    }
    // The pixels of this rectangle that lie in r; {0, 0, 0, 0} when none do.
    Rect cut(Rect const& r) const {
        Rect const c = {std::max(x0, r.x0), std::max(y0, r.y0), std::min(x1, r.x1),
                        std::min(y1, r.y1)};
        return c.empty() ? Rect{0, 0, 0, 0} : c;
    }
};

#endif
