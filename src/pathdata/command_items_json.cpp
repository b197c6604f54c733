// The command-items JSON listing of path items.

#include "pathdata/command_items_json.h"

#include <optional>
#include <string>

namespace krelo::pathdata {
namespace {

void push_point(json::Array& args, Point p) {
    args.emplace_back(p.x);
    args.emplace_back(p.y);
}

// The "args" of one item, or nothing when its letter and kind do not fit the
// listing (it is then listed as "?").
std::optional<json::Array> item_args(const PathCommandItem& item) {
    json::Array args;
    switch (item.command) {
        case 'M':
        case 'L':
            push_point(args, item.to);
            return args;
        case 'C':
            if (const auto* cubic = std::get_if<CubicSegment>(&item.kind)) {
                push_point(args, cubic->c1);
                push_point(args, cubic->c2);
                push_point(args, item.to);
                return args;
            }
            return std::nullopt;
        case 'Q':
            if (const auto* quad = std::get_if<QuadSegment>(&item.kind)) {
                push_point(args, quad->c);
                push_point(args, item.to);
                return args;
            }
            return std::nullopt;
        case 'A':
            if (const auto* arc = std::get_if<ArcSegment>(&item.kind)) {
                args.emplace_back(arc->rx);
                args.emplace_back(arc->ry);
                args.emplace_back(arc->rotation);
                args.emplace_back(static_cast<double>(arc->large_arc));
                args.emplace_back(static_cast<double>(arc->sweep));
                push_point(args, item.to);
                return args;
            }
            return std::nullopt;
        case 'Z':
            return args;
        default:
            return std::nullopt;
    }
}

}  // namespace

json::Value command_items_to_json(std::span<const PathCommandItem> items) {
    json::Array list;
    list.reserve(items.size());
    for (const PathCommandItem& item : items) {
        std::optional<json::Array> args = item_args(item);
        const bool known = args.has_value();
        json::Object object;
        object.emplace("args", known ? json::Value(std::move(*args)) : json::Value(json::Array{}));
        object.emplace("command", known ? std::string(1, item.command) : std::string("?"));
        object.emplace("index", json::Value(static_cast<unsigned long long>(item.index)));
        list.emplace_back(std::move(object));
    }
    return json::Value(std::move(list));
}

}  // namespace krelo::pathdata
