#ifndef BATTLESHIPS_TESTS_LINES_H
#define BATTLESHIPS_TESTS_LINES_H

// The game's console read as lines: what its tests count and compare.

#include <sstream>
#include <string>
#include <vector>

// The lines of a text, without their line breaks (a last line without one included).
inline std::vector<std::string> splitLines(std::string const& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        result.push_back(line);
    }
    return result;
}

// Number of times a whole line occurs in a text.
inline int countLines(std::string const& text, std::string const& line) {
    int n = 0;
    for (std::string const& l : splitLines(text)) {
        n += l == line ? 1 : 0;
    }
    return n;
}

#endif
