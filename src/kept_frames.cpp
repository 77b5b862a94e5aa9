#include "kept_frames.h"

#include <algorithm>

#include "field.h"

std::size_t const KeptFrames::MOST_REGIONS = 32;

KeptFrames::Scene KeptFrames::Scene::of(Frame const& f) {
    Scene s;
    s.layout = f.layout;
    s.own = f.own->changeStamp();
    s.enemy = f.enemy->changeStamp();
    s.computer = f.computerPicture->changeStamp();
    s.ownBoard = f.own->birthStamp();
    s.enemyBoard = f.enemy->birthStamp();
    s.ready = f.ready;
    s.view = f.viewShows();
    s.computerReady = f.computerReady;
    s.winner = f.winner;
    s.error = f.error;
    s.ownList = f.ownList;
    s.enemyList = f.enemyList;
    return s;
}

bool KeptFrames::Scene::operator==(Scene const& o) const {
    return layout == o.layout && own == o.own && enemy == o.enemy && computer == o.computer &&
           ownBoard == o.ownBoard && enemyBoard == o.enemyBoard && ready == o.ready &&
           view == o.view && computerReady == o.computerReady && winner == o.winner &&
           error == o.error && ownList == o.ownList && enemyList == o.enemyList;
}

Rect KeptFrames::within(int w, int h, Rect const& a) {
    return a.cut({0, 0, std::max(w, 0), std::max(h, 0)});
}

bool KeptFrames::changedRegions(Scene const& was, Scene const& now, Frame const& frame,
                                std::vector<Rect>& out) {
    // The computer's view changes all over with every shot at the person.
    if (was.layout != now.layout || was.ownBoard != now.ownBoard ||
        was.enemyBoard != now.enemyBoard || was.ready != now.ready || was.view || now.view ||
        was.computerReady != now.computerReady || was.winner != now.winner ||
        was.error != now.error) {
        return false;
    }
    std::size_t const first = out.size();
    // Each changed area of a board, grown by what its squares' pieces reach.
    auto squares = [&](Field const& f, std::uint64_t since, bool right) {
        std::vector<Field::Area> areas;
        if (!f.changesSince(since, areas)) {
            return false;
        }
        for (Field::Area const& a : areas) {
            out.push_back(frame.squaresRect(right, a.x0, a.y0, a.x1 + 1, a.y1 + 1));
        }
        return true;
    };
    if (!squares(*frame.own, was.own, false) || !squares(*frame.enemy, was.enemy, true)) {
        out.resize(first);
        return false;
    }
    if (was.ownList != now.ownList || was.enemyList != now.enemyList) {
        out.push_back(frame.listRect(false));
        if (frame.layout.isStacked) {
            out.push_back(frame.listRect(true));
        }
    }
    return true;
}

KeptFrames::Plan KeptFrames::plan(Frame const& frame, Facts const& facts) const {
    Plan p;
    Rect const window = {0, 0, frame.width(), frame.height()};
    p.keepsBack = facts.settled && facts.showKeepsBack;
    if (!facts.settled) {
        // Drawn at a new size of the window, the frame may go into buffers of
        // the old one, which the driver replaces only at the swap: it is kept
        // nowhere, and unless it is the first frame, the next one, drawn into
        // the new buffers, shows what this one may not.
        p.slot = -1;
        p.regions.push_back(window);
        p.followUp = lastWidth >= 0 && (lastWidth != window.x1 || lastHeight != window.y1);
        return p;
    }
    bool const backHolds = backHoldsShown && !facts.backLost;
    std::vector<Rect> regions;
    int const from = startFrom(frame, facts, backHolds, regions);
    bool const fromBack = backHolds && shownSlot == from;
    // The frame shown last is about to be drawn over: its picture goes into
    // the texture first, where it will be wanted.
    if (!fromBack && shownSlot >= 0 && backHolds && !slots[shownSlot].current && !facts.small) {
        p.saveShown = shownSlot;
        p.saveArea = slots[shownSlot].drawnOn;
    }
    if (from < 0) {
        // The picture kept longest unused gives way.
        p.slot = slots[0].used <= slots[1].used ? 0 : 1;
        p.valid = facts.keep;
        p.regions.push_back(window);
        p.keepFrame = p.valid && !facts.small && !p.keepsBack;
        return p;
    }
    p.slot = from;
    p.full = false;
    if (!fromBack) {
        p.drawBack = drawnBack(frame, from, backHolds, regions);
    }
    regions.push_back(slots[from].overlay);
    regions.push_back(frame.overlayRect());
    for (Rect const& r : regions) {
        if (!r.empty()) {
            p.regions.push_back(r);
        }
    }
    p.keepRegions = slots[from].current;
    return p;
}

int KeptFrames::startFrom(Frame const& frame, Facts const& facts, bool backHolds,
                          std::vector<Rect>& regions) const {
    // The picture of the same scene, else the last one shown where only
    // squares and lists have changed since.
    Scene const now = Scene::of(frame);
    int same = -1;
    for (int k = 0; k < 2; ++k) {
        if (facts.keep && slots[k].valid && slots[k].scene == now) {
            same = k;
        }
    }
    int const last = slots[0].used >= slots[1].used ? 0 : 1;
    if (same < 0 && facts.keep && slots[last].valid &&
        changedRegions(slots[last].scene, now, frame, regions) && regions.size() <= MOST_REGIONS) {
        same = last;
    }
    // Unless the back buffer holds it, it is drawn back from its texture,
    // where it is there and the board is not small.
    bool const fromBack = backHolds && shownSlot == same;
    if (same >= 0 && !fromBack && (facts.small || !slots[same].current)) {
        regions.clear();
        return -1;
    }
    return same;
}

Rect KeptFrames::drawnBack(Frame const& frame, int from, bool backHolds,
                           std::vector<Rect>& regions) const {
    // Where the back buffer holds the same scene but for the computer's view,
    // the two frames differ only where the view is drawn and where either
    // one's overlay is: only the view's area is drawn back.
    Slot const& kept = slots[from];
    if (backHolds && shownSlot >= 0 && slots[shownSlot].scene.view != kept.scene.view) {
        Scene other = slots[shownSlot].scene;
        other.view = kept.scene.view;
        if (other == kept.scene) {
            regions.push_back(slots[shownSlot].overlay);
            return frame.viewArea();
        }
    }
    return {0, 0, frame.width(), frame.height()};
}

Rect KeptFrames::keepAgain(Plan const& p, Rect const& drawnOn) const {
    if (p.full || p.slot < 0) {
        return {0, 0, 0, 0};
    }
    Slot const& s = slots[p.slot];
    Rect const all = s.drawnOn.united(drawnOn);
    if (!s.current || all.empty() || s.area.holds(all)) {
        return {0, 0, 0, 0};
    }
    return all;
}

void KeptFrames::shown(Plan const& p, Frame const& frame, Outcome const& o) {
    int const w = frame.width();
    int const h = frame.height();
    ++frames;
    if (p.saveShown >= 0) {
        Slot& saved = slots[p.saveShown];
        saved.current = o.saved;
        saved.area = o.saved ? within(w, h, p.saveArea) : Rect{0, 0, 0, 0};
    }
    lastWidth = w;
    lastHeight = h;
    backHoldsShown = o.backHolds;
    if (p.slot < 0) {
        shownSlot = -1;
        return;
    }
    Slot& s = slots[p.slot];
    if (p.full) {
        s.valid = p.valid;
        s.current = p.keepFrame && o.kept;
        s.drawnOn = o.drawnOn;
        s.area = s.current ? within(w, h, s.drawnOn) : Rect{0, 0, 0, 0};
    } else {
        Rect const again = keepAgain(p, o.drawnOn);
        s.drawnOn = s.drawnOn.united(o.drawnOn);
        if (!again.empty()) {
            s.current = o.kept;
            s.area = o.kept ? within(w, h, again) : Rect{0, 0, 0, 0};
        }
    }
    s.scene = Scene::of(frame);
    s.overlay = frame.overlayRect();
    s.used = frames;
    shownSlot = s.valid ? p.slot : -1;
}

void KeptFrames::windowResized() {
    backHoldsShown = false;
}

void KeptFrames::forget() {
    for (Slot& s : slots) {
        s.valid = false;
        s.current = false;
        s.area = {0, 0, 0, 0};
    }
    shownSlot = -1;
    backHoldsShown = false;
    // The drawing buffer is new: as after a change of size, a frame is kept
    // once one has been shown.
    lastWidth = -1;
    lastHeight = -1;
}
