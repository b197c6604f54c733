// The command-items JSON listing of path items.

#include "pathdata/command_items_json.h"

#include <charconv>
#include <initializer_list>

#include "json/json_writer.h"
#include "pathdata/path_items.h"

namespace krelo::pathdata {
namespace {

// Appends the numbers of "args" (without the brackets).
void append_args(std::string& out, std::initializer_list<double> numbers) {
    bool first = true;
    for (const double number : numbers) {
        if (!first) out.push_back(',');
        first = false;
        json::append_number(out, number);
    }
}

// Appends the "args" numbers of one item and returns its listed letter: its
// own, or '?' when its letter and kind do not fit the listing (then no
// numbers).
char append_item_args(std::string& out, const PathCommandItem& item) {
    const Point to = item.to;
    return visit_item(item, Overloaded{
        [&](MoveTo, const PathCommandItem&) {
            append_args(out, {to.x, to.y});
            return 'M';
        },
        [&](LineTo, const PathCommandItem&) {
            append_args(out, {to.x, to.y});
            return 'L';
        },
        [](ClosePath, const PathCommandItem&) { return 'Z'; },
        [&](const CubicSegment& cubic, const PathCommandItem&) {
            append_args(out, {cubic.c1.x, cubic.c1.y, cubic.c2.x, cubic.c2.y, to.x, to.y});
            return 'C';
        },
        [&](const QuadSegment& quad, const PathCommandItem&) {
            append_args(out, {quad.c.x, quad.c.y, to.x, to.y});
            return 'Q';
        },
        [&](const ArcSegment& arc, const PathCommandItem&) {
            append_args(out, {arc.rx, arc.ry, arc.rotation, static_cast<double>(arc.large_arc),
                              static_cast<double>(arc.sweep), to.x, to.y});
            return 'A';
        },
        [](UnknownItem, const PathCommandItem&) { return '?'; },
    });
}

void append_index(std::string& out, std::size_t index) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, index);
    (void)ec;  // 24 places hold every 64-bit value
    out.append(digits, end);
}

}  // namespace

void CommandItemsJsonWriter::write(std::span<const PathCommandItem> items) {
    for (const PathCommandItem& item : items) {
        if (!first_) text_.push_back(',');
        first_ = false;
        text_ += R"({"args":[)";
        const char letter = append_item_args(text_, item);
        text_ += R"(],"command":")";
        text_.push_back(letter);
        text_ += R"(","index":)";
        append_index(text_, item.index);
        text_.push_back('}');
    }
}

std::string command_items_json(std::span<const PathCommandItem> items) {
    CommandItemsJsonWriter writer;
    writer.write(items);
    writer.finish();
    return writer.take_text();
}

}  // namespace krelo::pathdata
