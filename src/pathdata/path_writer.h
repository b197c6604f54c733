#pragma once
// Writing path items back as SVG path data text.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "pathdata/path_model.h"

namespace krelo::pathdata {

// How arcs are rounded. Every writer of path data writes arcs faithfully;
// the plain rounding remains for comparing sizes, where only the length of
// the text counts.
//   Plain: every number of an arc to the decimals, like any other number.
//   Faithful: an arc stays drawn within one unit of the last decimal of the
//     arc given. Rounding its numbers separately can move it much further:
//     a near-half arc whose rounded radius no longer matches its rounded
//     chord bulges (renderers scale radii that are too short, and a radius
//     just longer than the half chord moves the centre far), and the centre
//     of a nearly full arc between close points follows every move of them.
//     When the plainly rounded arc is not within that unit, the writer tries
//     the end point moved with the rounded start point (the arc translated),
//     and, for an arc whose radii renderers scale up, the radii rounded
//     down; then the same with one decimal more for the arc's numbers, up to
//     kArcExtraDecimals more (and never past 20 unless the decimals are).
//     The first that stays within the unit is written, else the one drawn
//     nearest the arc given. An arc that ends on its subpath's start is
//     never translated: it ends where the reader took the start, and its
//     radii are fitted to the chord as written instead.
enum class ArcRounding : unsigned char { Plain, Faithful };

// The most decimals a faithful arc gets beyond the writer's.
inline constexpr std::size_t kArcExtraDecimals = 12;

// How write_path_data lays its text out.
struct PathTextFlags {
    bool minify = false;    // pieces joined without spaces where a reader allows
    bool relative = false;  // relative commands instead of absolute ones
};

// Writes the items as path data: one piece per item (a command letter and
// its numbers through format_number), joined by one space (plain) or nothing
// (`text.minify`). Absolute, or relative when `text.relative` is set; the flags
// "useRelativeAbsolute" (per item the strictly shorter of the two forms,
// overriding `relative`), "useHorizontalAndVerticalLines" (H/V for axis-
// parallel lines) and "useShorthands" (S/T where the first control point is
// the reflection of the previous one) take effect when present and true.
//
// Relative numbers are taken from the point a reader reconstructs from the
// text written so far, not from the exact current point, so rounding never
// accumulates: every written point reads back within half a unit of the last
// written decimal of the true point. A relative number is the rounded
// target minus that point, computed exactly in units of the last decimal
// (format_relative_number_to), not the difference rounded on its own: the
// relative and the absolute form of a point land on the same point, so a
// subpath that returns to its start in either form reaches it exactly. A
// relative number from a point written with more decimals (a faithful arc's
// end, which takes more only as far as doubles of its size carry them)
// takes as many, to land exactly all the same. Only beyond 2^52 units of
// the last decimal, or past 22 decimals, where doubles leave no exact unit
// count, is the difference from the rounded target rounded on its own.
//
// An end point within the path reader's float error of its subpath's start
// (a bound on what reading relative numbers and summing them may have moved
// both, as if every number were relative) and within half a unit of the
// last decimal is written as the start, and so, at up to 8 decimals, is one
// within the coincidence tolerance: a subpath that comes back to its start
// in the decimal arithmetic of the text read is never written one unit
// beside it (where doubles have the decimals asked for at all). A piece
// that ends on the start lands where the reader took the start in every
// form: H and V only where the reader's other coordinate is the start's,
// and an arc as ArcRounding::Faithful tells.
//
// Items are read as given (their `from` fields are not used, so they need not
// be chained); an item whose kind does not fit its command writes nothing.
// Never fails; any count of decimals works (callers refuse more than
// kMaxWriterCount).
//
// Items whose numbers are all finite give a text whose numbers are all
// finite: a relative number (a difference of two points) that overflows is
// never written, the piece is written in its absolute form instead, and a
// faithful arc is never written in a form that overflows. Items with a
// number that is not finite write it as "inf", "-inf" or "NaN", which no
// reader accepts: callers refuse such items first (require_finite_items).
std::string write_path_data(std::span<const PathCommandItem> items, std::size_t decimals, PathTextFlags text,
                            const PathPassFlags& flags, ArcRounding arcs = ArcRounding::Faithful);

// The usual call for a PathData: its items, `relative` flag and passes.
inline std::string write_path_data(const PathData& path, std::size_t decimals, bool minify,
                                   ArcRounding arcs = ArcRounding::Faithful) {
    return write_path_data(path.items, decimals, {.minify = minify, .relative = path.relative}, path.passes, arcs);
}

// The same text written in installments: items are handed over in order, in
// as many calls to `write` as convenient, and `take_text` then gives exactly
// what write_path_data gives for all of them at once (with the same
// `relative` and flags). A reader can so hand over items as it reads them,
// and a long path never needs its whole item list in memory.
class PathTextWriter {
  public:
    // `expected_size`: a guess of the text's size (room is reserved for it;
    // pages of it that stay unused are never touched).
    PathTextWriter(std::size_t decimals, bool minify, bool relative, const PathPassFlags& flags,
                   std::size_t expected_size, ArcRounding arcs = ArcRounding::Faithful);

    void write(std::span<const PathCommandItem> items);

    // The text written since the last clear_text(); all those pieces joined
    // are the whole text. A caller that passes the text on as it grows
    // reads it here and then clears it, so it never holds the whole text.
    std::string_view text() const { return text_; }
    // Forgets the text so far, keeping its room; writing goes on as if it
    // were still there.
    void clear_text() { text_.clear(); }

    // The text so far; the writer is left empty.
    std::string take_text();

    // The settings of one write.
    struct Options {
        std::size_t decimals = 0;
        bool minify = false;
        bool lines = false;           // useHorizontalAndVerticalLines
        bool shorthands = false;      // useShorthands
        bool track_reader = true;     // whether reader points are needed (any relative output)
        bool relative = false;        // the form asked for
        bool choose_shorter = false;  // useRelativeAbsolute: the shorter form per item
        bool faithful_arcs = false;   // ArcRounding::Faithful
        double unit = 1.0;            // of the last decimal: 10^-decimals
    };

    // The running state of one write. `current` and `start` are the true
    // current point and subpath start; `reader_current` and `reader_start`
    // are the points a reader reconstructs from the text written so far.
    // Relative numbers are taken from the reader's points, so rounding never
    // accumulates; a relative number lands where the absolute one does, so
    // the reader's points are the rounded targets. The marks hold the last control point while the last
    // item was a C (or a Q).
    struct State {
        Point current;
        Point start;
        Point reader_current;
        Point reader_start;
        // Bounds on how far `current` and `start` may stand from the points
        // of the text they were read from, had every number been relative
        // (reading_noise).
        Point noise;
        Point start_noise;
        Point last_cubic;
        Point last_quad;
        bool cubic_mark = false;
        bool quad_mark = false;
        bool written = false;  // a piece was written (the next one needs a separator)
    };

  private:
    Options options_;
    State state_;
    std::string text_;
};

// One piece: `letter` followed by the numbers. Plain: numbers separated by one
// space. Minify: a number is glued to the one before when it starts with "-",
// or starts with "." and the previous number's text contains "."; otherwise a
// space goes between.
std::string write_command_tokens(char letter, std::span<const double> numbers,
                                 std::size_t decimals, bool minify);

}  // namespace krelo::pathdata
