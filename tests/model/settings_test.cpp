/*
 * Checks how command-line text becomes game settings, in two layers. A table first feeds single
 * strings to Settings::readNumber and compares the unsigned results. A parameterized test then
 * gives whole argument lists to Settings::read on a fresh object and compares the settings by
 * index. The second layer adds what single strings cannot show: defaults for absent arguments,
 * limits on the two sides, and unsigned results turning into signed settings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "settings.h"

namespace {

struct NumberCase {
    char const* text;
    // Unsigned, so a minus sign shows up as wrapping modulo 2^32: "-5" gives 4294967296 - 5 =
    // 4294967291.
    uint32_t expected;
};

// Shows an argument with its control characters spelled out.
std::string visible(char const* text) {
    std::string out = "\"";
    for (char const* p = text; *p != '\0'; ++p) {
        // Without this cast, a byte such as 0xef could be negative where char is signed, and %02x
        // would print it as ffffffef, cut short by the buffer.
        unsigned char const c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c >= 0x7f) {
            char buffer[8];
            snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    // The quotes keep empty and blank arguments visible in a failure message.
    return out + "\"";
}

TEST(SettingsReadNumber, Table) {
    // Overflow wins over the sign: "-4294967295" still fits and negates to 1, but "-4294967296"
    // does not fit and gives the maximum, not a negated maximum. The 20-digit row is 2^64 + 1,
    // which a wrapping 64-bit sum would turn into 1.
    NumberCase const cases[] = {
        // Plain numbers and the command lines' own examples.
        {"14", 14},
        {"10", 10},
        {"8", 8},
        {"0", 0},
        {"1", 1},
        {"x1", 0},
        {"-1", 4294967295u},
        {"99999999999", 4294967295u},
        {"7abc", 7},
        {"12abc", 12},
        {"+7", 7},
        {"  7", 7},
        {"abc", 0},
        {"-5", 4294967291u},
        // No digits at all.
        {"", 0},
        {"   ", 0},
        {" \t\n", 0},
        {"+", 0},
        {"-", 0},
        {"+x", 0},
        {"-0", 0},
        {"+-3", 0},
        {"- 3", 0},
        // Base 10 only; the first non-digit ends the number.
        {"0x10", 0},
        {"1e3", 1},
        {"1,000", 1},
        {"1.5", 1},
        {"3 4", 3},
        {"\xef\xbc\x97", 0}, // fullwidth seven
        {"\xd9\xa7", 0},     // Arabic-Indic seven
        {"1\xd9\xa7", 1},    // an ASCII digit followed by one that is not
        {"\xc2\xa0"
         "7",
         0}, // a no-break space is not white space
        // Every kind of leading white space.
        {"\t7", 7},
        {"\n7", 7},
        {"\v7", 7},
        {"\f7", 7},
        {"\r7", 7},
        {" \t\n\v\f\r-7", 4294967289u},
        // Signs and the 32-bit limits.
        {"-3", 4294967293u},
        {"-4294967295", 1},
        {"-2147483648", 2147483648u},
        {"2147483647", 2147483647u},
        {"2147483648", 2147483648u},
        {"4294967295", 4294967295u},
        {"4294967296", 4294967295u},
        {"-4294967296", 4294967295u},
        {"18446744073709551617", 4294967295u}, // wraps a 64-bit accumulator
        {"123456789012345678901234567890", 4294967295u},
        {"000000000000000000000000000042", 42},
        {"+0000000004294967295", 4294967295u},
    };
    for (NumberCase const& k : cases) {
        EXPECT_EQ(Settings::readNumber(k.text), k.expected) << visible(k.text);
    }
}

struct ReadCase {
    // Becomes the test's name through the lambda at the end of the suite, so it must be unique and
    // hold only letters and digits.
    char const* label;
    std::vector<char const*> argv; // ends at the first null entry for the reader
    // Entry i belongs to argument i + 1, since the program name comes first. Values left out of a
    // row would become 0, not the default, so each row spells out its defaults.
    std::array<int32_t, Settings::COUNT> expected;
};

class SettingsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SettingsRead, CommandLine) {
    // A copy, because the parameter is const and the list still needs its terminator.
    ReadCase k = GetParam();
    // Ends the list for read, which gets no length. It must come before data(), since growing the
    // vector can move its storage.
    k.argv.push_back(nullptr);
    Settings settings;
    settings.read(k.argv.data());
    for (int i = 0; i < Settings::COUNT; ++i) {
        EXPECT_EQ(settings.get(i), k.expected[i]) << "setting " << i;
    }
}

// Sides are limited to 1 through 1000 after the value becomes signed: 4294967295 turns into -1 and
// then 1, while 2147483647 stays positive and drops to 1000. An empty argument counts as 0 and so
// gives 1, not the default 14. Fleet counts keep their value, even -2 or 5000.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SettingsRead,
    testing::Values(
        ReadCase{"None", {"bs"}, {14, 14, 2, 3, 4, 3, 1}},
        ReadCase{"WidthAndHeight", {"bs", "10", "8"}, {10, 8, 2, 3, 4, 3, 1}},
        ReadCase{"SidesClampedUp", {"bs", "0", "-5"}, {1, 1, 2, 3, 4, 3, 1}},
        ReadCase{"Easy", {"bs", "14", "14", "2", "3", "4", "3", "0"}, {14, 14, 2, 3, 4, 3, 0}},
        ReadCase{"NotANumberIsEasy",
                 {"bs", "14", "14", "2", "3", "4", "3", "x1"},
                 {14, 14, 2, 3, 4, 3, 0}},
        ReadCase{"MinusOneIsHard",
                 {"bs", "14", "14", "2", "3", "4", "3", "-1"},
                 {14, 14, 2, 3, 4, 3, -1}},
        ReadCase{"OverflowIsHard",
                 {"bs", "14", "14", "2", "3", "4", "3", "99999999999"},
                 {14, 14, 2, 3, 4, 3, -1}},
        ReadCase{"NoShips", {"bs", "14", "14", "0", "0", "0", "0"}, {14, 14, 0, 0, 0, 0, 1}},
        ReadCase{"TrailingLetters", {"bs", "7abc"}, {7, 14, 2, 3, 4, 3, 1}},
        ReadCase{"PlusSign", {"bs", "+7"}, {7, 14, 2, 3, 4, 3, 1}},
        ReadCase{"LeadingBlanks", {"bs", "   7"}, {7, 14, 2, 3, 4, 3, 1}},
        ReadCase{"LettersGiveOne", {"bs", "abc"}, {1, 14, 2, 3, 4, 3, 1}},
        ReadCase{"EmptyArgument", {"bs", "", "9"}, {1, 9, 2, 3, 4, 3, 1}},
        ReadCase{"EighthIgnored",
                 {"bs", "10", "9", "1", "2", "3", "4", "0", "55"},
                 {10, 9, 1, 2, 3, 4, 0}},
        ReadCase{"NinthIgnored",
                 {"bs", "10", "9", "1", "2", "3", "4", "5", "6", "7"},
                 {10, 9, 1, 2, 3, 4, 5}},
        ReadCase{"SidesClampedDown", {"bs", "1001", "5000"}, {1000, 1000, 2, 3, 4, 3, 1}},
        ReadCase{"LargestSides", {"bs", "1000", "999"}, {1000, 999, 2, 3, 4, 3, 1}},
        ReadCase{"HugeWidthIsNegative", {"bs", "4294967295", "2147483648"}, {1, 1, 2, 3, 4, 3, 1}},
        ReadCase{"LargestPositiveWidth", {"bs", "2147483647", "3"}, {1000, 3, 2, 3, 4, 3, 1}},
        ReadCase{"FleetCountsNotClamped",
                 {"bs", "14", "14", "-2", "5000", "4294967295"},
                 {14, 14, -2, 5000, -1, 3, 1}},
        ReadCase{"NullEntryStops", {"bs", "10", nullptr, "99", "99"}, {10, 14, 2, 3, 4, 3, 1}},
        ReadCase{"NoProgramName", {nullptr, "10", "10"}, {14, 14, 2, 3, 4, 3, 1}}),
    [](testing::TestParamInfo<ReadCase> const& info) { return std::string(info.param.label); });

} // namespace
