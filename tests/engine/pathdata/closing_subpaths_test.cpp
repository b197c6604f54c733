// Subpaths that come back to their start: read, optimized, transformed and
// written in every form, at every precision, they still end on their start
// as a reader of the written text reaches it in exact decimal arithmetic.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pathdata/path_operations.h"
#include "pathdata/path_optimizer.h"
#include "pathdata/path_parser.h"
#include "pathdata/path_tokenizer.h"
#include "pathdata/path_writer.h"

namespace krelo::pathdata {
namespace {

// ---- Reading written path data in exact decimal arithmetic ----------------

// Numbers as integer counts of 10^-30 (room for a thousand with every digit
// the writer can give); the writer writes no exponents.
__extension__ typedef __int128 Exact;
constexpr int kExactPlaces = 30;

std::optional<Exact> exact_number(std::string_view text) {
    Exact value = 0;
    int places = -1;  // fraction digits read, -1 before the point
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && places < 0) {
            places = 0;
        } else if (c >= '0' && c <= '9' && places < kExactPlaces) {
            value = value * 10 + (c - '0');
            if (places >= 0) ++places;
        } else {
            return std::nullopt;
        }
    }
    for (int i = std::max(places, 0); i < kExactPlaces; ++i) value *= 10;
    return negative ? -value : value;
}

struct ExactPoint {
    Exact x = 0;
    Exact y = 0;
    bool operator==(const ExactPoint&) const = default;
};

// A subpath as a reader of the text draws it.
struct ReadSubpath {
    ExactPoint start;
    ExactPoint last;
};

// The subpaths of `text` that draw something, read exactly; none when the
// text does not read.
std::optional<std::vector<ReadSubpath>> read_exactly(std::string_view text) {
    const std::vector<std::string_view> tokens = tokenize_path_text(text);
    std::vector<ReadSubpath> subpaths;
    ExactPoint current;
    ExactPoint start;
    bool drawn = false;
    std::size_t at = 0;
    const auto number = [&]() -> std::optional<Exact> {
        if (at >= tokens.size() || is_command_letter(tokens[at])) return std::nullopt;
        return exact_number(tokens[at++]);
    };
    const auto finish = [&] {
        if (drawn) subpaths.push_back({start, current});
        drawn = false;
    };
    while (at < tokens.size()) {
        if (!is_command_letter(tokens[at])) return std::nullopt;
        const char letter = tokens[at++][0];
        const bool relative = letter >= 'a';
        const char command = static_cast<char>(relative ? letter - ('a' - 'A') : letter);
        if (command == 'Z') {
            finish();
            current = start;
            continue;
        }
        // Numbers before the end point: control points, or arc radii,
        // rotation and flags.
        const std::size_t skipped = command == 'C' ? 4 : command == 'S' || command == 'Q' ? 2 : command == 'A' ? 5 : 0;
        bool first = true;
        do {
            for (std::size_t i = 0; i < skipped; ++i) {
                if (!number()) return std::nullopt;
            }
            const ExactPoint base = relative ? current : ExactPoint{};
            ExactPoint next = current;
            if (command == 'H' || command == 'V') {
                const auto v = number();
                if (!v) return std::nullopt;
                (command == 'H' ? next.x : next.y) = (command == 'H' ? base.x : base.y) + *v;
            } else {
                const auto x = number();
                const auto y = number();
                if (!x || !y) return std::nullopt;
                next = {base.x + *x, base.y + *y};
            }
            if (command == 'M' && first) {
                finish();
                start = next;
            } else {
                drawn = true;
            }
            current = next;
            first = false;
        } while (at < tokens.size() && !is_command_letter(tokens[at]));
    }
    finish();
    return subpaths;
}

// An exact number as text, for messages.
std::string exact_text(Exact value) {
    std::string digits;
    Exact magnitude = value < 0 ? -value : value;
    for (int i = 0; i <= kExactPlaces || magnitude > 0; ++i) {
        if (i == kExactPlaces) digits.insert(digits.begin(), '.');
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    if (value < 0) digits.insert(digits.begin(), '-');
    return digits;
}

// Fails unless every subpath of `text` ends on its start, read exactly, and
// there are `count` of them.
void expect_closed(const std::string& text, std::size_t count, const std::string& context) {
    const auto subpaths = read_exactly(text);
    ASSERT_TRUE(subpaths) << text << "\n" << context;
    ASSERT_EQ(subpaths->size(), count) << text << "\n" << context;
    for (const ReadSubpath& subpath : *subpaths) {
        EXPECT_TRUE(subpath.last == subpath.start)
            << "ends at " << exact_text(subpath.last.x) << " " << exact_text(subpath.last.y) << ", starts at "
            << exact_text(subpath.start.x) << " " << exact_text(subpath.start.y) << "\n"
            << text << "\n"
            << context;
    }
}

// ---- Writer settings ---------------------------------------------------------

PathPassFlags flags_on(std::initializer_list<const char*> names) {
    PathPassFlags flags;
    for (const char* name : names) flags[name] = true;
    return flags;
}

struct Setting {
    const char* name;
    bool relative;
    PathPassFlags flags;
};

const std::vector<Setting>& settings() {
    static const std::vector<Setting> all = {
        {"absolute", false, {}},
        {"relative", true, {}},
        {"absolute, H/V and S/T", false, flags_on({"useHorizontalAndVerticalLines", "useShorthands"})},
        {"relative, H/V and S/T", true, flags_on({"useHorizontalAndVerticalLines", "useShorthands"})},
        {"shorter of the two", false,
         flags_on({"useRelativeAbsolute", "useHorizontalAndVerticalLines", "useShorthands"})},
    };
    return all;
}

// The text the optimizer's path pass writes: read, optimized with the "safe"
// profile, written minified.
std::string optimized(std::string_view d, std::size_t decimals) {
    auto path = parse_path_data(d);
    EXPECT_TRUE(path) << d;
    if (!path) return {};
    EXPECT_TRUE(optimize_path(*path, "safe"));
    return write_path_data(*path, decimals, true);
}

// Fault: the reader's float sums left an exactly closing subpath's end a few
// units of the last bit beside its start, on the other side of a rounding
// tie (the rectangle came back to 11.9999 under a start at 12); a line back
// to the start written as H kept the reader's y; a closing arc was moved
// with the rounded start point (the circle ended at 7.2186 beside 7.2187) or
// written plainly where its radius, longer than half the chord as written,
// moved its centre off. Each now ends on its start.
TEST(ClosingSubpaths, TheOptimizersPathPassClosesThem) {
    struct Case {
        std::string d;
        std::string text;  // default precision, minified, "safe" profile
    };
    const std::vector<Case> cases = {
        {"m7.2186588 10.767438a.8907181 .89087773 0 0 1-1.7814362 0 .8907181 .89087773 0 1 1 1.7814362 0z",
         "M7.2187 10.7674a.8907.8909 0 0 1-1.7815 0a.8907.8908 0 1 1 1.7815 0Z"},
        {"M23 11.99995v9.25h3v-9.25h-3z", "M23 12v9.2499h3v-9.25L23 12Z"},
        // A flat ellipse of two half arcs whose written chord is shorter
        // than the given one: its radii are shrunk to the chord as written.
        {"M 431.08812,225.05336 A 85.055374,3.1697657 0 1 1 260.97737,225.05336 "
         "A 85.055374,3.1697657 0 1 1 431.08812,225.05336 z",
         "M431.0881 225.0534a85.0553 3.1697 0 1 1-170.1107 0a85.05535 3.16976 0 1 1 170.1107 0Z"},
        // Arcs a hair longer than half ellipses (their centres off the
        // chord by 0.0073): the closing one has its radii scaled so that the
        // chord as written cuts the same arc off the ellipse.
        {"M 136.25727 63.704041 A 68.590004 64.745277 0 1 1 -0.92273712,63.704041 "
         "A 68.590004 64.745277 0 1 1 136.25727 63.704041 z",
         "M136.2573 63.704a68.590004 64.745277 0 1 1-137.1800071 0a68.59000399 64.74527699 0 1 1 137.1800071 0Z"},
        // Quarters of flat ellipses whose chords as written are shorter or
        // longer than their radii: each radius stretched with the chord's
        // part along it, so the quarter stays a quarter.
        {"M13.3867 40.73654 L17.5687 40.5 L17.5687 40.7086 A4.182 0.02795 0 0 0 13.3867 40.73654 Z",
         "M13.3867 40.7365l4.182-.2365v.2086a4.182.02791 0 0 0-4.182.0279Z"},
        {"M32.679 355.67515 L41.679 356 L41.679 354.3947 A9 1.28045 0 0 0 32.679 355.67515 Z",
         "M32.679 355.6751l9 .3249v-1.6053a8.9998 1.2804 0 0 0-9 1.2804Z"},
    };
    for (const Case& c : cases) {
        const std::string text = optimized(c.d, 4);
        EXPECT_EQ(text, c.text) << c.d;
        expect_closed(text, 1, c.d);
    }
}

// The reader's error grows with the magnitude of the numbers and with the
// count of sums; beyond 8 decimals, where rounding no longer hides a
// difference of 1e-9, it alone decides.
TEST(ClosingSubpaths, ReadersErrorAtEveryPrecision) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"M0 0.00000000005l1 1l-1-1z", 10},
        {"M0 0.0000000000005l100 100l-100-100z", 12},
        {"M1e8 0.00005l0.1 0.7l-0.3 0.2l0.2-0.9", 4},
        {"M100000.00005 0h0.1h0.2h0.3h-0.6z", 4},
    };
    for (const auto& [d, decimals] : cases) {
        for (const Setting& setting : settings()) {
            auto path = parse_path_data(d);
            ASSERT_TRUE(path) << d;
            const std::string text =
                write_path_data(path->items, decimals, {.minify = true, .relative = setting.relative}, setting.flags);
            expect_closed(text, 1, d + " (" + setting.name + ")");
        }
    }
    // An end truly beside the start, by more than that error, stays beside
    // it; and so does one more than half a unit beside it after a far
    // excursion, where the error allowed for (every number taken as
    // relative) grows large.
    EXPECT_EQ(write_path_data(parse_path_data("M0.1 0.2l0.3 0l-0.3 0.000000000001")->items, 12, {.minify = true}, {}),
              "M.1.2L.4.2L.1.200000000001");
    EXPECT_EQ(write_path_data(parse_path_data("M0 0L1e13 0L0.0006 0")->items, 3, {.minify = true}, {}),
              "M0 0L10000000000000 0L.001 0");
}

// A useless step back to the start (shorter than the coincidence
// tolerance) is dropped, and the segment before it takes its end: at 10
// decimals the subpath still ends on its start.
TEST(ClosingSubpaths, ADroppedLastStepLeavesTheEndOnTheStart) {
    EXPECT_EQ(optimized("M0 0 L5 5 L0.0000000001 0 L0 0 Z", 10), "M0 0L5 5L0 0Z");
    EXPECT_EQ(optimized("M0 0 L5 5 C0 0 0 0 0.0000000001 0 L0 0", 12), "M0 0L5 5C0 0 0 0 0 0");
}

// ---- Generated subpaths ------------------------------------------------------

// A decimal number as text: `units` counts of 10^-places.
std::string decimal_text(long long units, int places) {
    const auto count = static_cast<std::size_t>(places);
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (digits.size() <= count) digits = std::string(count + 1 - digits.size(), '0') + digits;
    if (count > 0) digits.insert(digits.size() - count, 1, '.');
    if (units < 0) digits.insert(0, 1, '-');
    return digits;
}

// Random subpaths that come back exactly to their start, in every command
// form, absolute and relative, on a grid one decimal finer than the
// precision they are written with, most coordinates on its rounding ties.
class ClosingPathMaker {
  public:
    ClosingPathMaker(std::uint32_t seed, int decimals) : rng_(seed), places_(decimals + 1) {}

    // A path of `count` subpaths.
    std::string path(std::size_t count) {
        std::string text;
        after_ = {0, 0};
        for (std::size_t i = 0; i < count; ++i) subpath(text);
        return text;
    }

  private:
    struct GridPoint {
        long long x;
        long long y;
    };

    // A coordinate within +-200, in units of the grid (within 2^52 units
    // at the finest one); on a tie (ending in 5) four times in five.
    long long coordinate() {
        long long tens_span = 20;
        for (int i = 0; i < places_; ++i) tens_span *= 10;
        const long long tens = std::uniform_int_distribution<long long>(-tens_span, tens_span)(rng_);
        const bool tie = std::uniform_int_distribution<int>(0, 4)(rng_) != 0;
        return tens * 10 + (tie ? 5 : std::uniform_int_distribution<int>(0, 9)(rng_));
    }

    void number(std::string& text, long long units) {
        text += ' ';
        text += decimal_text(units, places_);
    }

    // Writes `p`, relative to `from` when `relative`.
    void point(std::string& text, GridPoint p, GridPoint from, bool relative) {
        number(text, relative ? p.x - from.x : p.x);
        number(text, relative ? p.y - from.y : p.y);
    }

    // A segment from `from` to `to` in a random form.
    void segment(std::string& text, GridPoint from, GridPoint to) {
        const bool relative = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
        const auto letter = [&](char upper) { text += relative ? static_cast<char>(upper + ('a' - 'A')) : upper; };
        const GridPoint control{coordinate(), coordinate()};
        const GridPoint other{coordinate(), coordinate()};
        switch (std::uniform_int_distribution<int>(0, 6)(rng_)) {
            case 0:
                if (to.y == from.y) {
                    letter('H');
                    number(text, relative ? to.x - from.x : to.x);
                    return;
                }
                if (to.x == from.x) {
                    letter('V');
                    number(text, relative ? to.y - from.y : to.y);
                    return;
                }
                letter('L');
                break;
            case 1:
                letter('C');
                point(text, control, from, relative);
                point(text, other, from, relative);
                break;
            case 2:
                letter('S');
                point(text, control, from, relative);
                break;
            case 3:
                letter('Q');
                point(text, control, from, relative);
                break;
            case 4:
                letter('T');
                break;
            default: {
                // An arc: radii from half the chord's larger part (a half
                // ellipse where the chord lies along an axis) up to four
                // times that.
                letter('A');
                const long long half = (std::max(std::llabs(to.x - from.x), std::llabs(to.y - from.y)) + 1) / 2;
                std::uniform_int_distribution<long long> radius(half, 4 * half);
                const bool exact_half = std::uniform_int_distribution<int>(0, 2)(rng_) == 0;
                number(text, exact_half ? half : radius(rng_));
                number(text, exact_half ? half : radius(rng_));
                text += std::uniform_int_distribution<int>(0, 1)(rng_) == 1 ? " 30 " : " 0 ";
                text += std::uniform_int_distribution<int>(0, 1)(rng_) == 1 ? "1 " : "0 ";
                text += std::uniform_int_distribution<int>(0, 1)(rng_) == 1 ? "1" : "0";
                break;
            }
        }
        point(text, to, from, relative);
    }

    void subpath(std::string& text) {
        const GridPoint start{coordinate(), coordinate()};
        const bool relative_move = std::uniform_int_distribution<int>(0, 1)(rng_) == 1;
        text += relative_move ? "m" : "M";
        point(text, start, after_, relative_move);
        GridPoint current = start;
        const int steps = std::uniform_int_distribution<int>(1, 6)(rng_);
        for (int i = 0; i < steps; ++i) {
            GridPoint next{coordinate(), coordinate()};
            // Now and then a point level with the start or under it, so that
            // the line back is horizontal or vertical.
            switch (std::uniform_int_distribution<int>(0, 5)(rng_)) {
                case 0: next.y = start.y; break;
                case 1: next.x = start.x; break;
                case 2: next.y = current.y; break;
                default: break;
            }
            segment(text, current, next);
            current = next;
        }
        segment(text, current, start);
        // Closed with Z, or only by coming back.
        if (std::uniform_int_distribution<int>(0, 2)(rng_) != 0) {
            text += std::uniform_int_distribution<int>(0, 1)(rng_) == 1 ? "z" : "Z";
        }
        after_ = start;
    }

    std::mt19937 rng_;
    int places_;
    GridPoint after_{0, 0};  // where the next relative move starts from
};

// Every generated subpath ends on its start as written: by each writer
// setting, plain and minified, after the "safe" profile, and through a
// rotation, at precisions from 0 to 12 decimals.
TEST(ClosingSubpaths, GeneratedSubpathsStayClosedInEveryForm) {
    const AffineMatrix rotation{0.6, 0.8, -0.8, 0.6, 3.25, -7.5};
    for (const int decimals : {0, 1, 2, 3, 4, 6, 8, 10, 12}) {
        ClosingPathMaker maker(static_cast<std::uint32_t>(1000 + decimals), decimals);
        for (int round = 0; round < 60; ++round) {
            const std::size_t count = 3;
            const std::string d = maker.path(count);
            auto path = parse_path_data(d);
            ASSERT_TRUE(path) << d;
            const auto places = static_cast<std::size_t>(decimals);
            for (const Setting& setting : settings()) {
                for (const bool minify : {false, true}) {
                    const std::string context = d + " (" + setting.name + ", " + std::to_string(decimals) + ")";
                    expect_closed(write_path_data(path->items, places, {.minify = minify, .relative = setting.relative},
                                                  setting.flags),
                                  count, context);
                }
            }
            expect_closed(optimized(d, places), count, d + " (optimized)");
            PathData turned = *path;
            ASSERT_TRUE(transform_path_data(turned, rotation));
            expect_closed(write_path_data(turned.items, places, {.minify = true}, settings().back().flags), count,
                          d + " (rotated)");
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace krelo::pathdata
