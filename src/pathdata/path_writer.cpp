// The path-data writer: items to SVG path data text.

#include "pathdata/path_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "pathdata/affine_matrix.h"
#include "pathdata/arc_geometry.h"
#include "base/huge_page_hint.h"
#include "pathdata/number_format.h"
#include "pathdata/path_items.h"
#include "pathdata/point_coincidence.h"
#include "pathdata/point_geometry.h"

namespace krelo::pathdata {
namespace {

// Writes one piece (a letter and its numbers) straight into a text's spare
// room, through a raw cursor. The byte in front of each number is its
// separator: the piece's letter for the first number, else a space, or
// nothing where minify glues the number to the one before. So the letter is
// held back until the first number (or finish()) places it, and a number is
// formatted one byte after the cursor, leaving room for its separator.
// Invariants: [start, cursor_) holds the piece so far, apart from the held
// letter `letter_` (0 once placed); `previous_size_` is the length of the
// last number's text, which ends at the cursor (0 before the first);
// `finite_` is false once a number was not finite. The caller provides room
// for a letter and every number (1 + number_text_room(decimals) each).
class PieceBuilder {
  public:
    // `track_reader`: whether `number` must return the read-back value (else
    // it returns the value itself, which saves a division per number).
    // `finest_decimals`: the most places a relative number may take to land
    // exactly from a reader's point written finer than `decimals`.
    PieceBuilder(char* start, std::size_t decimals, bool minify, bool track_reader, std::size_t finest_decimals = 0)
        : cursor_(start),
          decimals_(decimals),
          finest_decimals_(std::max(decimals, finest_decimals)),
          minify_(minify),
          track_reader_(track_reader) {}

    void letter(char c) { letter_ = c; }

    // Writes the number and returns the value a reader gets back from its
    // text; with `decimals` (at most those of the builder) instead of the
    // builder's.
    double number(double value) { return number(value, decimals_); }
    double number(double value, std::size_t decimals) {
        finite_ = finite_ && std::isfinite(value);
        double read_back = value;
        char* const text = cursor_ + 1;
        place(text, format_number_to(text, value, decimals, minify_, track_reader_ ? &read_back : nullptr));
        return read_back;
    }

    // Writes the relative number that takes a reader from the coordinate
    // `origin` to `target` (format_relative_number_to) and returns the
    // coordinate the reader lands on; with `decimals` as for number().
    double relative_number(double target, double origin) { return relative_number(target, origin, decimals_); }
    double relative_number(double target, double origin, std::size_t decimals) {
        double landing = target;
        char* const text = cursor_ + 1;
        place(text, format_relative_number_to(text, target, origin, decimals, finest_decimals_, minify_, &landing));
        // The text is not finite exactly when the point it lands on is not.
        finite_ = finite_ && std::isfinite(landing);
        return landing;
    }

    char* cursor() const { return cursor_; }
    // Whether every number written so far was finite.
    bool finite() const { return finite_; }
    // Continues the piece at `cursor` (the same text moved, or a new round).
    void move_to(char* cursor) { cursor_ = cursor; }

    // Places a letter still held (a piece without numbers) and returns the
    // end of the piece.
    char* finish() {
        if (letter_ != 0) *cursor_++ = letter_;
        letter_ = 0;
        return cursor_;
    }

  private:
    // Puts the separator in front of a number's text of `n` chars, formatted
    // one byte after the cursor, and moves the cursor past it.
    void place(char* text, std::size_t n) {
        if (letter_ != 0) {
            *cursor_ = letter_;
            letter_ = 0;
            cursor_ = text + n;
        } else if (!minify_ || (text[0] != '-' && !(text[0] == '.' && previous_has_point()))) {
            *cursor_ = ' ';
            cursor_ = text + n;
        } else {
            std::memmove(cursor_, text, n);
            cursor_ += n;
        }
        previous_size_ = n;
    }

    // Whether the last number's text holds a point; asked only before a
    // number that starts with one, so most numbers skip the search.
    bool previous_has_point() const {
        return std::memchr(cursor_ - previous_size_, '.', previous_size_) != nullptr;
    }

    char* cursor_;
    std::size_t decimals_;
    std::size_t finest_decimals_;
    bool minify_;
    bool track_reader_;
    char letter_ = 0;
    std::size_t previous_size_ = 0;
    bool finite_ = true;
};

// Room one piece may need: a letter and seven numbers, each with its
// separator (a faithful arc's numbers may have more decimals).
std::size_t piece_room(std::size_t decimals, bool faithful_arcs) {
    return 1 + 7 * (1 + number_text_room(faithful_arcs ? decimals + kArcExtraDecimals : decimals));
}

using WriterState = PathTextWriter::State;
using WriterOptions = PathTextWriter::Options;

// True when `control` is the reflection of the marked control point
// `previous` about `about`; never without a mark.
bool is_reflection(Point control, Point about, bool marked, Point previous) {
    return marked && points_coincide(control, reflect(about, previous));
}

// The largest decimals a faithful arc is written with.
std::size_t last_arc_decimals(std::size_t decimals) {
    constexpr std::size_t kFullDigits = 20;  // past these, doubles have no more digits to give
    return std::max(decimals, std::min(decimals + kArcExtraDecimals, kFullDigits));
}

// The most places a relative number takes: a reader's point written finer
// than the decimals (a faithful arc's end) is left exactly, with as many.
std::size_t finest_decimals(const WriterOptions& options) {
    return options.faithful_arcs ? last_arc_decimals(options.decimals) : options.decimals;
}

// `value` (not negative) rounded toward zero at `decimals`; the value itself
// where that does not compute.
double round_down(double value, std::size_t decimals) {
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    const double down = std::floor(value * scale) / scale;
    return std::isfinite(down) ? down : value;
}

// A piece as written: its end (nullptr when the item writes none), the
// point a reader reaches after it, and whether every number in it is finite.
struct WrittenPiece {
    char* end = nullptr;
    Point reader_end;
    bool finite = true;
};

// The arc item as given (from the true current point), sampled (and put in
// centre form) when first needed and then once for all forms tried: an arc
// written with its very numbers needs no samples at all, nor does one whose
// centre form shows it close enough.
class GivenArc {
  public:
    explicit GivenArc(const DrawnArc& arc) : arc_(arc) {}
    // True when `drawn` has the very numbers of the arc given: it draws the
    // same arc.
    bool same_as(const DrawnArc& drawn) const {
        return drawn.start == arc_.start && drawn.end == arc_.end && drawn.rx == std::fabs(arc_.rx) &&
               drawn.ry == std::fabs(arc_.ry) && drawn.rotation == arc_.rotation;
    }
    // True when `drawn` provably stays within `tolerance` of the arc given
    // by their centre forms (center_forms_distance_bound), so it needs no
    // samples either; false when either arc has no centre form.
    bool surely_within(const DrawnArc& drawn, double tolerance) {
        if (!center_) center_ = centre_of(arc_);
        if (!*center_) return false;
        const auto drawn_center = centre_of(drawn);
        return drawn_center && center_forms_distance_bound(**center_, *drawn_center) <= tolerance;
    }
    const ArcSamples& samples() {
        if (!samples_) samples_ = sample_arc(arc_);
        return *samples_;
    }

  private:
    static Result<ArcCenter> centre_of(const DrawnArc& arc) {
        return arc_to_center(arc.start.x, arc.start.y, arc.rx, arc.ry, arc.rotation, arc.large_arc, arc.sweep,
                             arc.end.x, arc.end.y);
    }

    DrawnArc arc_;
    std::optional<ArcSamples> samples_;
    std::optional<Result<ArcCenter>> center_;
};

// Half the chord from `a` to `b` in the frame of an ellipse rotated by `phi`
// (radians): the point the arc formulas call (x1', y1').
Point half_chord_in_frame(Point a, Point b, double phi) {
    const double hx = (a.x - b.x) / 2.0;
    const double hy = (a.y - b.y) / 2.0;
    return {std::cos(phi) * hx + std::sin(phi) * hy, std::cos(phi) * hy - std::sin(phi) * hx};
}

// The renderer's test of radii (not zero) against a half chord in their
// frame: at 1 or more they cannot reach, and are scaled up by its square
// root so that they just do.
double radii_reach(Point half_chord, double rx, double ry) {
    return half_chord.x * half_chord.x / (rx * rx) + half_chord.y * half_chord.y / (ry * ry);
}

// One way of writing an arc: its radii (rounded down at the decimals, or
// to the nearest) and whether its end point moves with the rounded start.
struct ArcForm {
    double rx;
    double ry;
    bool radii_down;
    bool translated;
};

// The forms an arc is tried in, in order (four at most).
class ArcForms {
  public:
    void add(const ArcForm& form) { forms_[count_++] = form; }
    std::span<const ArcForm> all() const { return {forms_.data(), count_}; }

  private:
    std::array<ArcForm, 4> forms_{};
    std::size_t count_ = 0;
};

// Adds the forms of an arc that must end on its subpath's start beyond the
// plain one and the radii rounded down. Its ends are the points the reader
// took, each moved by the rounding, so radii are fitted to the chord between
// them (`written`, half the chord in the ellipse's frame) so as to draw the
// arc given (`given`) nearly as it was: the radii the renderer draws it
// with, in their ratio, scaled so that the written chord cuts the same arc
// off the ellipse; and, where the chord has a fair part along both axes of
// the ellipse, each radius scaled with the chord's part along it (the arc
// given stretched onto the written chord, which keeps a quarter of a flat
// ellipse a quarter). A half ellipse (or one within a fraction of the unit
// of being one) has its radii rounded down, so that renderers scale them up
// to the chord again.
void add_fitted_closing_forms(ArcForms& forms, Point given, Point written, double rx, double ry, double tolerance) {
    const double reach = radii_reach(given, rx, ry);
    const double grow = std::sqrt(std::max(1.0, reach));
    const double drawn_rx = rx * grow;
    const double drawn_ry = ry * grow;
    const double given_reach = reach / (grow * grow);
    const double written_reach = radii_reach(written, drawn_rx, drawn_ry);
    if (!(given_reach > 0.0) || !std::isfinite(written_reach)) return;
    const bool half = reach >= 1.0 || std::max(drawn_rx, drawn_ry) * std::sqrt(1.0 - given_reach) <= tolerance / 4.0;
    const double scale = std::sqrt(written_reach / given_reach);
    forms.add({drawn_rx * scale, drawn_ry * scale, half, false});
    constexpr double kLeastPart = 0.05;
    if (std::fabs(given.x) >= kLeastPart * drawn_rx && std::fabs(given.y) >= kLeastPart * drawn_ry) {
        forms.add({drawn_rx * std::fabs(written.x / given.x), drawn_ry * std::fabs(written.y / given.y), half, false});
    }
}

// Writes the numbers of an arc piece so that the arc drawn stays within one
// unit of the last decimal of the arc given (ArcRounding::Faithful). `P` is
// the true start point, `given` the arc given (from `P`), `start` the
// point a reader starts from, `relative` whether the end point is written
// relative to it.
//
// Forms are tried in order, with the writer's decimals and then with one
// more for the arc's numbers at a time, up to kArcExtraDecimals more; the
// first within the unit is written. An arc is tried plain; then with its
// end point moved with the rounded start point (the arc translated); then,
// for an arc whose radii renderers scale up (a half ellipse), translated
// with the radii rounded down, which renderers scale up all the same.
//
// `closing_end`, for an arc that ends on its subpath's start, is the point
// the reader took the start as. Every form then ends there, so the subpath
// closes as it did (an end written with more decimals still meets the
// start): the arc is tried plain, with the radii rounded down (a half
// ellipse), and with radii fitted to the chord the reader draws it over
// (add_fitted_closing_forms).
//
// A form with a number that is not finite (the moved end point or a relative
// number may overflow where the arc's own numbers do not) is never written
// for an arc whose numbers are finite: when no form is within the unit, the
// finite one drawn nearest the arc given is (the first of equals), and the
// plain form when there is none.
WrittenPiece write_faithful_arc(char* out, char letter, const ArcSegment& arc, const PathCommandItem& item, Point P,
                                GivenArc& given, Point start, bool relative, std::optional<Point> closing_end,
                                const WriterOptions& options) {
    const double tolerance = std::pow(10.0, -static_cast<double>(options.decimals));
    const double rx = std::fabs(arc.rx);
    const double ry = std::fabs(arc.ry);
    const double phi = arc.rotation * kDegreesToRadians;
    const Point given_half_chord = half_chord_in_frame(P, item.to, phi);
    // Renderers scale radii up that cannot reach the end point; any shorter
    // radii (with the same ratio, near enough) then draw the same arc.
    const bool scaled_up = rx > 0.0 && ry > 0.0 && radii_reach(given_half_chord, rx, ry) >= 1.0;
    ArcForms forms;
    forms.add({rx, ry, false, false});
    if (closing_end) {
        if (scaled_up) forms.add({rx, ry, true, false});
        if (rx > 0.0 && ry > 0.0) {
            add_fitted_closing_forms(forms, given_half_chord, half_chord_in_frame(start, *closing_end, phi), rx, ry,
                                     tolerance);
        }
    } else {
        forms.add({rx, ry, false, true});
        if (scaled_up) forms.add({rx, ry, true, true});
    }
    const Point plain_end = closing_end ? *closing_end : item.to;
    const Point translated{start.x + (item.to.x - P.x), start.y + (item.to.y - P.y)};
    const auto write = [&](std::size_t decimals, const ArcForm& form) {
        PieceBuilder piece(out, decimals, options.minify, true, finest_decimals(options));
        piece.letter(letter);
        DrawnArc drawn{start, {}, 0, 0, 0, arc.large_arc, arc.sweep};
        drawn.rx = piece.number(form.radii_down ? round_down(form.rx, decimals) : form.rx);
        drawn.ry = piece.number(form.radii_down ? round_down(form.ry, decimals) : form.ry);
        drawn.rotation = piece.number(arc.rotation);
        piece.number(static_cast<double>(arc.large_arc));
        piece.number(static_cast<double>(arc.sweep));
        const Point target = form.translated ? translated : plain_end;
        // The start point as written (closing_end) keeps the writer's
        // decimals. Another end takes the arc's decimals only as far as
        // doubles of its size have such decimals: past that its digits
        // would be those of its double, and a relative number from it could
        // no longer land exactly where the absolute form does.
        const double size = std::max({std::fabs(target.x), std::fabs(target.y), std::fabs(start.x), std::fabs(start.y)});
        const std::size_t end_decimals = closing_end ? options.decimals : exact_decimals(size, options.decimals, decimals);
        drawn.end = relative ? Point{piece.relative_number(target.x, start.x, end_decimals),
                                     piece.relative_number(target.y, start.y, end_decimals)}
                             : Point{piece.number(target.x, end_decimals), piece.number(target.y, end_decimals)};
        char* const end = piece.finish();
        return std::pair{WrittenPiece{end, drawn.end, piece.finite()}, drawn};
    };
    // The finite form drawn nearest the arc given, should none be within
    // the unit.
    std::optional<std::pair<std::size_t, ArcForm>> nearest;
    double nearest_distance = 0.0;
    const std::size_t last = last_arc_decimals(options.decimals);
    for (std::size_t decimals = options.decimals; decimals <= last; ++decimals) {
        for (const ArcForm& form : forms.all()) {
            const auto [written, drawn] = write(decimals, form);
            if (!written.finite) continue;
            // The bound is asked to stay within half the unit, a margin
            // that keeps the form taken the one sampling would take.
            if (given.same_as(drawn) || given.surely_within(drawn, tolerance / 2.0)) return written;
            const double distance = arc_drawing_distance(sample_arc(drawn), given.samples());
            if (distance <= tolerance) return written;
            if (!nearest || distance < nearest_distance || std::isnan(nearest_distance)) {
                nearest = {decimals, form};
                nearest_distance = distance;
            }
        }
    }
    if (nearest) return write(nearest->first, nearest->second).first;
    return write(options.decimals, forms.all().front()).first;
}

// Writes the item's piece in absolute or relative form at `out` (with
// piece_room bytes of room); the end is nullptr (having written nothing that
// counts) for an item whose kind does not fit its command. `given_arc` is the
// arc item as given, for faithful arcs (else null).
WrittenPiece write_piece(char* out, const PathCommandItem& item, const WriterState& state,
                         const WriterOptions& options, bool relative, GivenArc* given_arc) {
    PieceBuilder piece(out, options.decimals, options.minify, options.track_reader, finest_decimals(options));
    const Point origin = relative ? state.reader_current : Point{};
    const auto letter = [&](char upper) {
        piece.letter(relative ? static_cast<char>(upper + ('a' - 'A')) : upper);
    };
    // Writes one coordinate, relative to the reader's; returns where the
    // reader places it, which is where its absolute form places it.
    const auto coordinate = [&](double value, double from) {
        return relative ? piece.relative_number(value, from) : piece.number(value);
    };
    // Writes a point; returns where the reader places it.
    const auto point = [&](Point p) {
        const double x = coordinate(p.x, origin.x);
        const double y = coordinate(p.y, origin.y);
        return Point{x, y};
    };
    const Point& P = state.current;
    // Whether the item ends on its subpath's start: then the reader must end
    // on the point it took the start as.
    const bool closes = item.command != 'M' && item.command != 'Z' && item.to == state.start;
    Point reader_end;
    const auto done = [&] { return WrittenPiece{piece.finish(), reader_end, piece.finite()}; };
    switch (item.command) {
        case 'M':
            letter('M');
            reader_end = point(item.to);
            return done();
        case 'L':
            // H and V keep the reader's other coordinate, which for a line
            // back to the start must be the start's too.
            if (options.lines && std::fabs(item.to.y - P.y) <= kCoincidenceTolerance &&
                (!closes || state.reader_current.y == state.reader_start.y)) {
                letter('H');
                reader_end = state.reader_current;
                reader_end.x = coordinate(item.to.x, origin.x);
            } else if (options.lines && std::fabs(item.to.x - P.x) <= kCoincidenceTolerance &&
                       (!closes || state.reader_current.x == state.reader_start.x)) {
                letter('V');
                reader_end = state.reader_current;
                reader_end.y = coordinate(item.to.y, origin.y);
            } else {
                letter('L');
                reader_end = point(item.to);
            }
            return done();
        case 'C': {
            const auto* cubic = segment_of<CubicSegment>(item);
            if (cubic == nullptr) return {};
            if (options.shorthands && is_reflection(cubic->c1, P, state.cubic_mark, state.last_cubic)) {
                letter('S');
            } else {
                letter('C');
                point(cubic->c1);
            }
            point(cubic->c2);
            reader_end = point(item.to);
            return done();
        }
        case 'Q': {
            const auto* quad = segment_of<QuadSegment>(item);
            if (quad == nullptr) return {};
            if (options.shorthands && is_reflection(quad->c, P, state.quad_mark, state.last_quad)) {
                letter('T');
            } else {
                letter('Q');
                point(quad->c);
            }
            reader_end = point(item.to);
            return done();
        }
        case 'A': {
            const auto* arc = segment_of<ArcSegment>(item);
            if (arc == nullptr) return {};
            if (options.faithful_arcs && given_arc != nullptr) {
                return write_faithful_arc(out, relative ? 'a' : 'A', *arc, item, P, *given_arc, state.reader_current,
                                          relative, closes ? std::optional(state.reader_start) : std::nullopt,
                                          options);
            }
            letter('A');
            piece.number(arc->rx);
            piece.number(arc->ry);
            piece.number(arc->rotation);
            piece.number(static_cast<double>(arc->large_arc));
            piece.number(static_cast<double>(arc->sweep));
            reader_end = point(item.to);
            return done();
        }
        case 'Z':
            letter('Z');
            reader_end = state.reader_start;
            return done();
        default:
            return {};
    }
}

// A bound on how far the path reader's `to`, reached from the current point,
// may stand from the exact decimal point of the text it was read from, as
// if by a relative number (which bounds an absolute number's error too):
// the current point's own bound, plus what reading the number and rounding
// the sum may move it (each within twice the unit roundoff of doubles of
// their size, and half the smallest step below the normal range).
Point reading_noise(const WriterState& state, Point to) {
    constexpr double kStepError = 0x1p-52;
    // The number is at most |at| + |from|; scaled first, so that no bound
    // of finite points overflows.
    const auto step = [](double from, double at) {
        return 2 * kStepError * std::fabs(at) + kStepError * std::fabs(from) +
               2 * std::numeric_limits<double>::denorm_min();
    };
    return {state.noise.x + step(state.current.x, to.x), state.noise.y + step(state.current.y, to.y)};
}

// Whether two points, each within its noise bound of a decimal point, may be
// the same decimal point; never where a bound is not finite. Only points
// within half a unit of the last decimal are taken for the same: the bound
// assumes every number relative, and after a far excursion it grows large,
// but only decimals that doubles of the points' size still carry (where
// the error stays below half a unit) are written exactly anyway, and points
// a unit apart stay apart.
bool within_noise(Point a, Point a_noise, Point b, Point b_noise, double unit) {
    const Point bound{a_noise.x + b_noise.x, a_noise.y + b_noise.y};
    const double most = unit / 2.0;
    return std::isfinite(bound.x + bound.y) && std::fabs(a.x - b.x) <= std::min(bound.x, most) &&
           std::fabs(a.y - b.y) <= std::min(bound.y, most);
}

// Moves the state past an item (whether or not it was written).
void advance(WriterState& state, const PathCommandItem& item) {
    state.cubic_mark = state.quad_mark = false;
    if (const auto* cubic = segment_of<CubicSegment>(item)) {
        state.last_cubic = cubic->c2;
        state.cubic_mark = true;
    } else if (const auto* quad = segment_of<QuadSegment>(item)) {
        state.last_quad = quad->c;
        state.quad_mark = true;
    }
    if (item.command == 'M') {
        state.start = state.current = item.to;
    } else if (item.command == 'Z') {
        state.current = state.start;
    } else {
        state.current = item.to;
    }
}

// A generous estimate of the written size, so the text is allocated once in
// the usual case (pages of the reserve that stay unused are never touched).
std::size_t text_size_estimate(std::span<const PathCommandItem> items, std::size_t decimals) {
    const std::size_t per_number = std::min<std::size_t>(decimals, 16) + 7;
    std::size_t numbers = 0;
    for (const PathCommandItem& item : items) {
        switch (item.command) {
            case 'C': numbers += 6; break;
            case 'Q': numbers += 4; break;
            case 'A': numbers += 7; break;
            case 'Z': break;
            default: numbers += 2; break;
        }
    }
    return items.size() * 2 + numbers * per_number;
}

// Writes one item at `out` (with item_room bytes of room): a separator when
// a piece was written before (plain output), then the piece, or the shorter
// of its two forms when `options` asks for that. Returns the end of what it
// wrote; an item that writes no piece writes no separator either. Moves
// `state` past the item.
char* write_item(char* out, const PathCommandItem& original, WriterState& state, const WriterOptions& options) {
    // An end point that may be the subpath's start is written as the start
    // itself: a path read from relative numbers that return to its start
    // exactly (in the decimal arithmetic of its text) returns there only
    // within the floats' error, and where the two sit either side of a tie
    // their roundings would part by a unit, leaving a sliver that the
    // closing Z draws backwards. So at any precision an end within the
    // reader's error of the start (both bounded by reading_noise) is the
    // start; up to 8 decimals, where the coincidence tolerance is below half
    // a unit of the last decimal, so is one within that tolerance (the
    // error of other arithmetic, a transform's say). With more decimals,
    // points that close apart are apart in the text too.
    constexpr std::size_t kLastSnappingDecimals = 8;
    const Point noise = original.command == 'Z' ? state.start_noise : reading_noise(state, original.to);
    PathCommandItem snapped;
    const bool draws = original.command != 'M' && original.command != 'Z';
    const bool snap = draws && original.to != state.start &&
                      ((options.decimals <= kLastSnappingDecimals && points_coincide(original.to, state.start)) ||
                       within_noise(original.to, noise, state.start, state.start_noise, options.unit));
    if (snap) {
        snapped = original;
        snapped.to = state.start;
    }
    const PathCommandItem& item = snap ? snapped : original;
    char* const piece = state.written && !options.minify ? out + 1 : out;
    // A faithful arc's given form serves all of its forms.
    std::optional<GivenArc> given_arc;
    if (options.faithful_arcs) {
        if (const auto* arc = segment_of<ArcSegment>(item)) {
            given_arc.emplace(
                DrawnArc{state.current, item.to, arc->rx, arc->ry, arc->rotation, arc->large_arc, arc->sweep});
        }
    }
    GivenArc* const given = given_arc ? &*given_arc : nullptr;
    // A relative number is a difference of two points, which can overflow
    // where the points themselves do not: a relative form with a number that
    // is not finite is never taken over a finite absolute one.
    WrittenPiece written;
    if (options.choose_shorter) {
        // Both forms are written one after the other; the relative one moves
        // down over the absolute one when it is strictly shorter.
        written = write_piece(piece, item, state, options, false, given);
        if (written.end != nullptr) {
            const WrittenPiece relative = write_piece(written.end, item, state, options, true, given);
            const std::size_t relative_size = static_cast<std::size_t>(relative.end - written.end);
            if (relative_size < static_cast<std::size_t>(written.end - piece) && (relative.finite || !written.finite)) {
                std::memmove(piece, written.end, relative_size);
                written = WrittenPiece{piece + relative_size, relative.reader_end, relative.finite};
            }
        }
    } else {
        written = write_piece(piece, item, state, options, options.relative, given);
        if (options.relative && written.end != nullptr && !written.finite) {
            // The absolute form is written after it and moves down over it.
            const WrittenPiece absolute = write_piece(written.end, item, state, options, false, given);
            if (absolute.finite) {
                const std::size_t size = static_cast<std::size_t>(absolute.end - written.end);
                std::memmove(piece, written.end, size);
                written = WrittenPiece{piece + size, absolute.reader_end, true};
            }
        }
    }
    if (written.end != nullptr) {
        if (piece != out) *out = ' ';
        state.written = true;
        state.reader_current = written.reader_end;
        if (item.command == 'M') state.reader_start = written.reader_end;
    }
    advance(state, item);
    state.noise = noise;
    if (item.command == 'M') state.start_noise = noise;
    return written.end != nullptr ? written.end : out;
}

}  // namespace

PathTextWriter::PathTextWriter(std::size_t decimals, bool minify, bool relative,
                               const PathPassFlags& flags, std::size_t expected_size, ArcRounding arcs) {
    const bool choose_shorter = is_pass_on(flags, kUseRelativeAbsolute);
    const bool faithful_arcs = arcs == ArcRounding::Faithful;
    options_ = Options{decimals,
                       minify,
                       is_pass_on(flags, kUseHorizontalAndVerticalLines),
                       is_pass_on(flags, kUseShorthands),
                       choose_shorter || relative || faithful_arcs,
                       relative,
                       choose_shorter,
                       faithful_arcs,
                       std::pow(10.0, -static_cast<double>(decimals))};
    text_.reserve(expected_size);
    hint_huge_pages(text_.data(), text_.capacity());
}

void PathTextWriter::write(std::span<const PathCommandItem> items) {
    // A separator and, for the shorter-form choice, both forms of a piece.
    const std::size_t item_room = 1 + 2 * piece_room(options_.decimals, options_.faithful_arcs);
    std::size_t length = text_.size();
    std::size_t next = 0;
    // Items are written straight into the text's spare room, as many per
    // round as surely fit; a round that finds too little room grows the text
    // (geometrically) first.
    while (next < items.size()) {
        const std::size_t capacity = text_.capacity();
        text_.resize_and_overwrite(std::max(capacity, length + item_room), [&](char* text, std::size_t room) {
            char* cursor = text + length;
            const char* const last_start = text + room - item_room;
            for (; next < items.size() && cursor <= last_start; ++next) {
                cursor = write_item(cursor, items[next], state_, options_);
            }
            length = static_cast<std::size_t>(cursor - text);
            return length;
        });
        if (text_.capacity() != capacity) hint_huge_pages(text_.data(), text_.capacity());
    }
}

std::string PathTextWriter::take_text() {
    // Small texts do not keep the spare room of a round.
    if (text_.size() < 65536 && text_.capacity() > 2 * text_.size() + 256) text_.shrink_to_fit();
    return std::move(text_);
}

std::string write_path_data(std::span<const PathCommandItem> items, std::size_t decimals, PathTextFlags text,
                            const PathPassFlags& flags, ArcRounding arcs) {
    PathTextWriter writer(decimals, text.minify, text.relative, flags, text_size_estimate(items, decimals), arcs);
    writer.write(items);
    return writer.take_text();
}

std::string write_command_tokens(char letter, std::span<const double> numbers,
                                 std::size_t decimals, bool minify) {
    // One round per number, each with room for the number and its separator
    // and for the letter should it still be held.
    const std::size_t room = 2 + number_text_room(decimals);
    PieceBuilder piece(nullptr, decimals, minify, false);
    piece.letter(letter);
    std::string out;
    std::size_t length = 0;
    for (std::size_t i = 0; i <= numbers.size(); ++i) {
        out.resize_and_overwrite(length + room, [&](char* text, std::size_t) {
            piece.move_to(text + length);
            if (i < numbers.size()) {
                piece.number(numbers[i]);
                length = static_cast<std::size_t>(piece.cursor() - text);
            } else {
                length = static_cast<std::size_t>(piece.finish() - text);
            }
            return length;
        });
    }
    return out;
}

}  // namespace krelo::pathdata
