#ifndef BATTLESHIPS_TESTS_COUT_CAPTURE_H
#define BATTLESHIPS_TESTS_COUT_CAPTURE_H

#include <iostream>
#include <sstream>
#include <string>

// Sends everything written to std::cout into a text while it lives; also the
// way to keep the game's console lines quiet in benchmarks and batch runs.
class CoutCapture {
  public:
    CoutCapture() : old(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(old); }
    CoutCapture(CoutCapture const&) = delete;
    CoutCapture& operator=(CoutCapture const&) = delete;

    // Everything written so far.
    std::string text() const { return buffer.str(); }

  private:
    std::ostringstream buffer;
    std::streambuf* old;
};

#endif
