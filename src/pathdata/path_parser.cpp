// The path-data reader: tokens to absolute path items, and the item-list
// utilities shared by the operations that rebuild item lists.

#include "pathdata/path_parser.h"

#include <cmath>
#include <string>

#include "base/huge_page_hint.h"
#include "pathdata/path_tokenizer.h"
#include "pathdata/point_geometry.h"

namespace krelo::pathdata {
namespace {

// The first guess of the item count: path data rarely spends fewer than 16
// bytes on an item, so the list is usually allocated once; denser text
// makes it grow (PathReader::add doubles it). Counting exactly would take a
// second pass over the tokens, which costs a fifth of the whole read. Pages
// of the reserve that stay unused are never touched.
constexpr std::size_t kBytesPerItemGuess = 16;

// Items per batch handed to a sink: small enough to stay in the processor's
// cache until the sink has used them.
constexpr std::size_t kSinkBatch = 1024;

// One read of path data. Invariants while reading: `current` is the end point
// of the last item (or (0,0)), `start` the point of the last M (or (0,0));
// each mark is on only while the last segment was of its kind and no letter
// that turns marks off came after it; `count_` items were read, the last
// ones of them in `items_` (all of them when there is no sink).
class PathReader {
  public:
    // Without a sink the reader keeps every item; with one it hands them over
    // in batches of kSinkBatch.
    PathReader(std::string_view text, const PathItemSink* sink)
        : text_(text), cursor_(text), sink_(sink) {}

    // Reads the whole text into the items, or hands them to the sink.
    Result<void> read_all() {
        if (cursor_.at_end()) return fail("No SVG path tokens found");
        if (!cursor_.next_is_command()) return fail("Path data must begin with a command");
        reserve_items(sink_ != nullptr ? kSinkBatch : text_.size() / kBytesPerItemGuess + 16);
        char previous_letter = 0;
        while (!cursor_.at_end()) {
            const std::string_view token = cursor_.peek();
            if (!is_command_letter(token)) {
                // Only a Z leaves a number here: every other command takes
                // numbers for as long as they come.
                return fail("Expected a command after " + std::string(1, previous_letter) +
                            ", found number: " + std::string(token));
            }
            cursor_.advance();
            previous_letter = token[0];
            if (auto done = read_command(token[0]); !done) return std::unexpected(done.error());
        }
        if (count_ == 0) return fail("Path did not produce any commands");
        if (sink_ != nullptr && !items_.empty()) (*sink_)(items_);
        return {};
    }

    // The items of a read without a sink.
    std::vector<PathCommandItem> take_items() { return std::move(items_); }

  private:
    std::string_view text_;
    PathTokenStream cursor_;
    const PathItemSink* sink_;
    std::vector<PathCommandItem> items_;
    std::size_t count_ = 0;
    Point current_;
    Point start_;
    Point last_cubic_;
    Point last_quad_;
    bool cubic_mark_ = false;
    bool quad_mark_ = false;

    bool group_follows() const { return !cursor_.at_end() && !cursor_.next_is_command(); }

    // Reads one number named `name` (see read_number), taking the value the
    // token stream already read when it has one.
    Result<double> number(std::string_view name) {
        if (double value; cursor_.take_exact_number(value)) return value;
        return read_number(cursor_, name);
    }

    // Reads an x, y pair, made absolute when `relative`.
    Result<Point> read_point(bool relative) {
        auto x = number("x");
        if (!x) return std::unexpected(x.error());
        auto y = number("y");
        if (!y) return std::unexpected(y.error());
        if (relative) return Point{*x + current_.x, *y + current_.y};
        return Point{*x, *y};
    }

    // Reserves room for `count` items and asks for huge pages for the list,
    // which can reach tens of megabytes.
    void reserve_items(std::size_t count) {
        items_.reserve(count);
        hint_huge_pages(items_.data(), items_.capacity() * sizeof(PathCommandItem));
    }

    void add(char command, SegmentKind kind, Point to) {
        if (items_.size() == items_.capacity()) {
            if (sink_ != nullptr) {
                (*sink_)(items_);
                items_.clear();
            } else {
                reserve_items(items_.capacity() * 2);
            }
        }
        const Point from = command == 'M' ? to : current_;
        items_.push_back(PathCommandItem{kind, from, to, count_++, command});
        current_ = to;
    }

    void add_cubic(Point c1, Point c2, Point to) {
        add('C', CubicSegment{c1, c2}, to);
        last_cubic_ = c2;
        cubic_mark_ = true;
        quad_mark_ = false;
    }

    void add_quad(Point c, Point to) {
        add('Q', QuadSegment{c}, to);
        last_quad_ = c;
        quad_mark_ = true;
        cubic_mark_ = false;
    }

    Result<void> read_command(char letter) {
        const bool relative = letter >= 'a' && letter <= 'z';
        const char command = static_cast<char>(relative ? letter - ('a' - 'A') : letter);
        switch (command) {
            case 'M': case 'L': case 'H': case 'V': case 'A': case 'Z':
                cubic_mark_ = quad_mark_ = false;
                break;
            default:
                break;
        }
        switch (command) {
            case 'M': return read_move(relative);
            case 'L': return read_groups([&]() -> Result<void> {
                auto to = read_point(relative);
                if (!to) return std::unexpected(to.error());
                add('L', PointSegment{}, *to);
                return {};
            });
            case 'H': case 'V': return read_groups([&]() -> Result<void> {
                auto v = number(command == 'H' ? "x" : "y");
                if (!v) return std::unexpected(v.error());
                Point to = current_;
                double& axis = command == 'H' ? to.x : to.y;
                axis = relative ? *v + axis : *v;
                add('L', PointSegment{}, to);
                return {};
            });
            case 'C': return read_groups([&]() -> Result<void> {
                auto c1 = read_point(relative);
                if (!c1) return std::unexpected(c1.error());
                auto c2 = read_point(relative);
                if (!c2) return std::unexpected(c2.error());
                auto to = read_point(relative);
                if (!to) return std::unexpected(to.error());
                add_cubic(*c1, *c2, *to);
                return {};
            });
            case 'S': return read_groups([&]() -> Result<void> {
                auto c2 = read_point(relative);
                if (!c2) return std::unexpected(c2.error());
                auto to = read_point(relative);
                if (!to) return std::unexpected(to.error());
                const Point c1 = cubic_mark_ ? reflect(current_, last_cubic_) : current_;
                add_cubic(c1, *c2, *to);
                return {};
            });
            case 'Q': return read_groups([&]() -> Result<void> {
                auto c = read_point(relative);
                if (!c) return std::unexpected(c.error());
                auto to = read_point(relative);
                if (!to) return std::unexpected(to.error());
                add_quad(*c, *to);
                return {};
            });
            case 'T': return read_groups([&]() -> Result<void> {
                auto to = read_point(relative);
                if (!to) return std::unexpected(to.error());
                const Point c = quad_mark_ ? reflect(current_, last_quad_) : current_;
                add_quad(c, *to);
                return {};
            });
            case 'A': return read_groups([&]() -> Result<void> { return read_arc(relative); });
            case 'Z':
                add('Z', PointSegment{}, start_);
                return {};
            default:
                return fail("Unsupported path command: " + std::string(1, letter));
        }
    }

    // Runs `group` once per parameter group: while a token follows that is
    // not a command letter. Every group consumes at least one token or fails,
    // so the loop ends.
    template <class Group>
    Result<void> read_groups(Group group) {
        while (group_follows()) {
            if (auto done = group(); !done) return done;
        }
        return {};
    }

    Result<void> read_move(bool relative) {
        const std::string_view second = cursor_.peek_second();
        if (cursor_.at_end() || second.empty() || cursor_.next_is_command() ||
            is_command_letter(second)) {
            return fail("M command requires x y");
        }
        auto to = read_point(relative);
        if (!to) return std::unexpected(to.error());
        add('M', PointSegment{}, *to);
        start_ = *to;
        return read_groups([&]() -> Result<void> {
            auto line_to = read_point(relative);
            if (!line_to) return std::unexpected(line_to.error());
            add('L', PointSegment{}, *line_to);
            return {};
        });
    }

    Result<void> read_arc(bool relative) {
        auto rx = number("rx");
        if (!rx) return std::unexpected(rx.error());
        auto ry = number("ry");
        if (!ry) return std::unexpected(ry.error());
        auto rotation = number("x-axis-rotation");
        if (!rotation) return std::unexpected(rotation.error());
        auto large_arc = read_arc_flag(cursor_, "large-arc-flag");
        if (!large_arc) return std::unexpected(large_arc.error());
        auto sweep = read_arc_flag(cursor_, "sweep-flag");
        if (!sweep) return std::unexpected(sweep.error());
        auto to = read_point(relative);
        if (!to) return std::unexpected(to.error());
        add('A', ArcSegment{std::fabs(*rx), std::fabs(*ry), *rotation, *large_arc, *sweep}, *to);
        return {};
    }
};

}  // namespace

Result<PathData> parse_path_data(std::string_view text) {
    PathReader reader(text, nullptr);
    if (Result<void> done = reader.read_all(); !done) return std::unexpected(done.error());
    PathData path;
    path.items = reader.take_items();
    return path;
}

Result<void> read_path_data(std::string_view text, const PathItemSink& sink) {
    return PathReader(text, &sink).read_all();
}

}  // namespace krelo::pathdata
