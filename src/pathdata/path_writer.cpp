// The path-data writer: items to SVG path data text.

#include "pathdata/path_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "pathdata/huge_page_hint.h"
#include "pathdata/number_format.h"

namespace krelo {
namespace {

constexpr double kCoincidence = 1e-9;

bool flag_on(const PathPassFlags& flags, std::string_view name) {
    const auto it = flags.find(name);
    return it != flags.end() && it->second;
}

// Appends one piece (a letter and its numbers) to a text. Invariant between
// calls to `number`: `has_number` tells whether the piece holds a number yet
// and `previous_has_point` whether the last one's text contains a point.
class PieceBuilder {
  public:
    // `track_reader`: whether `number` must return the read-back value (else
    // it returns the value itself, which saves a division per number).
    PieceBuilder(std::string& out, std::size_t decimals, bool minify, bool track_reader)
        : out_(out), decimals_(decimals), minify_(minify), track_reader_(track_reader) {}

    void letter(char c) {
        out_.push_back(c);
        has_number_ = false;
    }

    // Appends the number and returns the value a reader gets back from its
    // text.
    double number(double value) {
        double read_back = value;
        const std::size_t n = format_number_to(buffer_ + 1, value, decimals_, minify_,
                                               track_reader_ ? &read_back : nullptr);
        // The separator goes into the buffer in front of the number, so the
        // piece grows by one append per number.
        char* text = buffer_ + 1;
        const bool separate =
            has_number_ && (!minify_ || (text[0] != '-' && !(text[0] == '.' && previous_has_point_)));
        if (separate) buffer_[0] = ' ';
        out_.append(separate ? buffer_ : text, n + (separate ? 1 : 0));
        has_number_ = true;
        if (minify_) previous_has_point_ = std::find(text, text + n, '.') != text + n;
        return read_back;
    }

  private:
    std::string& out_;
    std::size_t decimals_;
    bool minify_;
    bool track_reader_;
    bool has_number_ = false;
    bool previous_has_point_ = false;
    char buffer_[kNumberTextCapacity + 1];  // a separator, then the number
};

// The running state of one write. `current` and `start` are the true current
// point and subpath start; `reader_current` and `reader_start` are the points
// a reader reconstructs from the text written so far. Relative numbers are
// taken from the reader's points, so rounding never accumulates.
struct WriterState {
    Point current;
    Point start;
    Point reader_current;
    Point reader_start;
    std::optional<Point> last_cubic;
    std::optional<Point> last_quad;
};

struct WriterOptions {
    std::size_t decimals = 0;
    bool minify = false;
    bool lines = false;       // useHorizontalAndVerticalLines
    bool shorthands = false;  // useShorthands
    bool track_reader = true;  // whether reader points are needed (any relative output)
};

bool is_reflection(Point control, Point about, const std::optional<Point>& previous) {
    return previous.has_value() &&
           std::fabs(control.x - (2.0 * about.x - previous->x)) <= kCoincidence &&
           std::fabs(control.y - (2.0 * about.y - previous->y)) <= kCoincidence;
}

// Appends the item's piece in absolute or relative form to `out`; returns
// false (appending nothing) for an item whose kind does not fit its command.
// `reader_end` receives the point a reader reaches after the piece.
bool write_piece(std::string& out, const PathCommandItem& item, const WriterState& state,
                 const WriterOptions& options, bool relative, Point& reader_end) {
    PieceBuilder piece(out, options.decimals, options.minify, options.track_reader);
    const Point origin = relative ? state.reader_current : Point{};
    const auto letter = [&](char upper) {
        piece.letter(relative ? static_cast<char>(upper + ('a' - 'A')) : upper);
    };
    // Writes a point; returns where the reader places it.
    const auto point = [&](Point p) {
        const double x = piece.number(p.x - origin.x);
        const double y = piece.number(p.y - origin.y);
        return Point{origin.x + x, origin.y + y};
    };
    const Point& P = state.current;
    switch (item.command) {
        case 'M':
            letter('M');
            reader_end = point(item.to);
            return true;
        case 'L':
            if (options.lines && std::fabs(item.to.y - P.y) <= kCoincidence) {
                letter('H');
                reader_end = state.reader_current;
                reader_end.x = origin.x + piece.number(item.to.x - origin.x);
            } else if (options.lines && std::fabs(item.to.x - P.x) <= kCoincidence) {
                letter('V');
                reader_end = state.reader_current;
                reader_end.y = origin.y + piece.number(item.to.y - origin.y);
            } else {
                letter('L');
                reader_end = point(item.to);
            }
            return true;
        case 'C': {
            const auto* cubic = std::get_if<CubicSegment>(&item.kind);
            if (cubic == nullptr) return false;
            if (options.shorthands && is_reflection(cubic->c1, P, state.last_cubic)) {
                letter('S');
            } else {
                letter('C');
                point(cubic->c1);
            }
            point(cubic->c2);
            reader_end = point(item.to);
            return true;
        }
        case 'Q': {
            const auto* quad = std::get_if<QuadSegment>(&item.kind);
            if (quad == nullptr) return false;
            if (options.shorthands && is_reflection(quad->c, P, state.last_quad)) {
                letter('T');
            } else {
                letter('Q');
                point(quad->c);
            }
            reader_end = point(item.to);
            return true;
        }
        case 'A': {
            const auto* arc = std::get_if<ArcSegment>(&item.kind);
            if (arc == nullptr) return false;
            letter('A');
            piece.number(arc->rx);
            piece.number(arc->ry);
            piece.number(arc->rotation);
            piece.number(static_cast<double>(arc->large_arc));
            piece.number(static_cast<double>(arc->sweep));
            reader_end = point(item.to);
            return true;
        }
        case 'Z':
            letter('Z');
            reader_end = state.reader_start;
            return true;
        default:
            return false;
    }
}

// Moves the state past an item (whether or not it was written).
void advance(WriterState& state, const PathCommandItem& item) {
    if (const auto* cubic = std::get_if<CubicSegment>(&item.kind); cubic && item.command == 'C') {
        state.last_cubic = cubic->c2;
        state.last_quad.reset();
    } else if (const auto* quad = std::get_if<QuadSegment>(&item.kind);
               quad && item.command == 'Q') {
        state.last_quad = quad->c;
        state.last_cubic.reset();
    } else {
        state.last_cubic.reset();
        state.last_quad.reset();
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

}  // namespace

std::string write_path_data(std::span<const PathCommandItem> items, std::size_t decimals,
                            bool minify, bool relative, const PathPassFlags& flags) {
    const bool choose_shorter = flag_on(flags, "useRelativeAbsolute");
    const WriterOptions options{decimals, minify, flag_on(flags, "useHorizontalAndVerticalLines"),
                                flag_on(flags, "useShorthands"), choose_shorter || relative};

    std::string out;
    out.reserve(text_size_estimate(items, decimals));
    hint_huge_pages(out.data(), out.capacity());
    std::string absolute_piece;
    std::string relative_piece;
    WriterState state;
    for (const PathCommandItem& item : items) {
        const std::size_t mark = out.size();
        if (mark > 0 && !minify) out.push_back(' ');
        const std::size_t piece_start = out.size();
        Point reader_end;
        bool written;
        if (choose_shorter) {
            absolute_piece.clear();
            relative_piece.clear();
            Point absolute_end;
            Point relative_end;
            written = write_piece(absolute_piece, item, state, options, false, absolute_end);
            write_piece(relative_piece, item, state, options, true, relative_end);
            const bool take_relative = relative_piece.size() < absolute_piece.size();
            out.append(take_relative ? relative_piece : absolute_piece);
            reader_end = take_relative ? relative_end : absolute_end;
        } else {
            written = write_piece(out, item, state, options, relative, reader_end);
        }
        if (!written || out.size() == piece_start) {
            out.resize(mark);  // an empty piece adds no separator either
        } else {
            state.reader_current = reader_end;
            if (item.command == 'M') state.reader_start = reader_end;
        }
        advance(state, item);
    }
    return out;
}

std::string write_command_tokens(char letter, std::span<const double> numbers,
                                 std::size_t decimals, bool minify) {
    std::string out;
    PieceBuilder piece(out, decimals, minify, false);
    piece.letter(letter);
    for (const double value : numbers) piece.number(value);
    return out;
}

}  // namespace krelo
