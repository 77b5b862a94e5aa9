/*
 * Starts the settings from their defaults and lets command-line arguments replace them in order;
 * settings beyond the last argument keep the values they had.
 */
#include "settings.h"

#include <initializer_list>

int32_t const Settings::DEFAULTS[Settings::COUNT] = {14, 14, 2, 3, 4, 3, 1};

Settings::Settings() {
    for (int i = 0; i < COUNT; ++i) {
        values[i] = DEFAULTS[i];
    }
}

void Settings::read(char const* const* argv) {
    if (argv != nullptr && argv[0] != nullptr) {
        for (int i = 0; i < COUNT && argv[i + 1] != nullptr; ++i) {
            values[i] = static_cast<int32_t>(readNumber(argv[i + 1]));
        }
    }
    // Runs even without arguments. A width of "-5" is parsed as 4294967291, becomes -5 in the cast
    // and is raised to 1.
    for (int side : {WIDTH, HEIGHT}) {
        if (values[side] < MIN_SIDE) {
            values[side] = MIN_SIDE;
        }
        if (values[side] > MAX_SIDE) {
            values[side] = MAX_SIDE;
        }
    }
}

uint32_t Settings::readNumber(char const* text) {
    if (text == nullptr) {
        return 0;
    }
    char const* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    uint64_t value = 0;
    bool saturated = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Stopping at the first excess keeps the 64-bit product from wrapping, however many digits
        // follow.
        if (!saturated) {
            value = value * 10 + static_cast<uint64_t>(*p - '0');
            if (value > UINT32_MAX) {
                saturated = true;
            }
        }
    }
    // Tested before the sign, so an oversized negative number also gives UINT32_MAX.
    if (saturated) {
        return UINT32_MAX;
    }
    uint32_t const result = static_cast<uint32_t>(value);
    return negative ? 0u - result : result;
}
