// The centerline driver: the order of its checks and failures, the fit it
// reports, bad input, and the quality of centerlines of stroked shapes of
// known width.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "centerline/centerline.h"

namespace {

using krelo::centerline::Point;
using namespace krelo::centerline;

// Parses the JSON or records a test failure. On failure it returns the default record so the case
// still runs and reports its own mismatch.
CenterlineOptionsCore options_from(const std::string& json) {
    auto options = parse_centerline_options_json(json);
    EXPECT_TRUE(options) << json;
    return options ? *options : CenterlineOptionsCore{};
}

// Reduces a run to its error message, or "<ok>" for any result, so one table can list expected
// failures and successes side by side.
std::string message_of(const std::string& d, const std::string& json = "{}") {
    auto r = centerline_from_path_data(d, options_from(json));
    return r ? "<ok>" : r.error().message;
}

constexpr const char* kSquare = "M0 0 L100 0 L100 10 L0 10 Z";

TEST(CenterlineDriver, ChecksAndFailuresInOrder) {
    struct Case {
        std::string d;
        std::string options;
        std::string message;
    };
    // Most cases leave every earlier check passing so that one chosen check trips. Where two
    // inputs are bad, the table shows which wins: mode before fill rule, and the first path
    // command before the scale. The markup characters and the tab pass the XML check, so that case
    // falls through to the empty path. The last case shows that 65535 is the largest accepted
    // decimals.
    const std::vector<Case> cases = {
        {kSquare, "{\"mode\":\"Longest\"}", "--mode must be longest or all"},
        {"", "{\"mode\":\"x\",\"fill_rule\":\"nonzero\"}", "--mode must be longest or all"},
        {"", "{\"fill_rule\":\"nonzero\"}", "Only evenodd fill rule is supported"},
        {"", "{\"decimals\":65536}", "--decimals must be at most 65535"},
        {"", "{\"linecap\":\"round\\u0001\"}", "--linecap holds a character that XML cannot hold"},
        {"", "{\"linejoin\":\"\\uffff\"}", "--linejoin holds a character that XML cannot hold"},
        {"", "{\"linecap\":\"\\\"><x\",\"linejoin\":\"\\t\"}", "No SVG path tokens found"},
        {"", "{}", "No SVG path tokens found"},
        {"5 5 L1 1", "{\"scale\":-1}", "Path data must begin with a command"},
        {kSquare, "{\"scale\":-1}", "--scale must be greater than zero"},
        {kSquare, "{\"scale\":0}", "--scale must be greater than zero"},
        {"M0 0 L10 0 L10 10 L0 10", "{}", "Rasterization produced an empty mask"},
        // A 1 x 1 square at scale 2 fills a 2 x 2 block, which thins away.
        {"M0 0 L1 0 L1 1 L0 1 Z", "{}", "Skeletonization produced an empty centerline"},
        {kSquare, "{\"stroke_width\":\"wide\"}", "--stroke-width must be a number or 'auto'"},
        {kSquare, "{\"stroke_width\":\"-2\"}", "--stroke-width must be greater than zero"},
        // A 3 x 3 block thins to one cell: no path to write.
        {"M0 0 L1.5 0 L1.5 1.5 L0 1.5 Z", "{}", "No centerline paths survived simplification"},
        {"M0 0 L1.5 0 L1.5 1.5 L0 1.5 Z", "{\"mode\":\"all\"}", "No centerline paths survived simplification"},
        {kSquare, "{\"decimals\":65535}", "<ok>"},
    };
    for (const auto& c : cases) EXPECT_EQ(message_of(c.d, c.options), c.message) << c.d << " " << c.options;
}

TEST(CenterlineDriver, ResultOfABar) {
    auto r = centerline_from_path_data("M0 0 L100 0 L100 40 L0 40 Z", CenterlineOptionsCore{});
    ASSERT_TRUE(r);
    // The fit record is compared whole, field by field, against fixed numbers for a 100 by 40
    // rectangle at the default options.
    EXPECT_EQ(r->fit, (CenterlineFit{0, 0, 2, 16, 234, 114, 200, 80}));
    // A 100 x 10 bar: straight along its middle, width 10.
    auto bar = centerline_from_path_data(kSquare, CenterlineOptionsCore{});
    ASSERT_TRUE(bar);
    // The centerline lies at y 4.75, a quarter unit (half a cell at scale 2) above the bar's
    // middle, and stops 5.25 short of each end. The automatic width equals the bar's height.
    EXPECT_EQ(bar->d, "M94.75 4.75 L5.25 4.75");
    EXPECT_EQ(bar->stroke_width, 10.0);
    // A given width is taken as it is, in user units.
    auto given = centerline_from_path_data(kSquare, options_from("{\"stroke_width\":\"2.5\",\"scale\":4}"));
    ASSERT_TRUE(given);
    EXPECT_EQ(given->stroke_width, 2.5);
}

TEST(CenterlineDriver, ModesMinimumLengthAndBridging) {
    // Two bars 6 units apart along one line.
    const std::string two = "M0 0 L40 0 L40 4 L0 4 Z M46 0 L100 0 L100 4 L46 4 Z";
    // Counts subpaths by their M commands. The numbers in the data never contain an M.
    const auto count_moves = [](const std::string& d) { return std::count(d.begin(), d.end(), 'M'); };
    auto longest = centerline_from_path_data(two, CenterlineOptionsCore{});
    ASSERT_TRUE(longest);
    // In longest mode only one of the two chains is kept.
    EXPECT_EQ(count_moves(longest->d), 1);
    auto all = centerline_from_path_data(two, options_from("{\"mode\":\"all\",\"min_length\":0}"));
    ASSERT_TRUE(all);
    EXPECT_EQ(count_moves(all->d), 2);
    // The skeleton's ends lie 10.5 units apart; bridged, the pieces make one
    // chain.
    EXPECT_EQ(all->d, "M48.25 1.75 L97.75 1.75 M2.25 1.75 L37.75 1.75");
    // 10.4 is below the 10.5 between the ends at x 37.75 and 48.25, so the chains stay apart.
    auto near = centerline_from_path_data(two, options_from("{\"mode\":\"all\",\"min_length\":0,\"bridge_gap\":10.4}"));
    ASSERT_TRUE(near);
    EXPECT_EQ(near->d, all->d);
    // Exactly 10.5 joins them, so a gap equal to bridge_gap is bridged. The joined line runs from
    // the first chain's start to the second's end.
    auto bridged = centerline_from_path_data(two, options_from("{\"mode\":\"all\",\"min_length\":0,\"bridge_gap\":10.5}"));
    ASSERT_TRUE(bridged);
    EXPECT_EQ(bridged->d, "M2.25 1.75 L97.75 1.75");
    // The minimum drops the shorter piece in mode all.
    auto long_only = centerline_from_path_data(two, options_from("{\"mode\":\"all\",\"min_length\":40}"));
    ASSERT_TRUE(long_only);
    // The chains are 35.5 and 49.5 long, so a minimum of 40 keeps only the longer one.
    EXPECT_EQ(count_moves(long_only->d), 1);
}

TEST(CenterlineDriver, BadInputEndsQuicklyInBoundedMemory) {
    struct Case {
        std::string d;
        std::string options;
        std::string message;  // "<ok>" for a result
    };
    // Huge, overflowing and infinite coordinates, scales and sample counts must each end in a
    // result or a message. With the default max_size even a 1e300 triangle rasterizes. With
    // max_size 0 the span is reported as the largest 64-bit count and refused against the
    // 67108864-cell limit.
    const std::vector<Case> cases = {
        {"M0 0 L1e300 0 L1e300 1e300 Z", "{}", "<ok>"},
        {"M-1e308 0 L1e308 0 L0 1e308 Z", "{}", "Rasterization produced an empty mask"},
        {"M0 0 L1e999 0 L0 10 Z", "{}", "Rasterization produced an empty mask"},
        {"M0 0 L1e999 0 L0 10 Z", "{\"max_size\":0}",
         "Raster too large: the outlines span 18446744073709551615 by 20 cells (limit 67108864 cells); lower "
         "--scale or --max-size"},
        {"M1e999 0 l-1e999 0 L5 5 L0 5 Z", "{}", "Rasterization produced an empty mask"},
        {"M0 0 C0 100 100 100 100 0 Z", "{\"curve_samples\":18446744073709551615}", "<ok>"},
        {"M0 0 L100 0 A10 10 0 0 1 100 20 L0 20 A10 10 0 0 1 0 0 Z", "{\"curve_samples\":18446744073709551615}",
         "<ok>"},
        // The tiniest outline at the largest scale: a square 1600 cells
        // across, which thins to a single cell.
        {"M0 0 L1 0 L1 1 L0 1 Z", "{\"scale\":1.7976931348623157e308}", "No centerline paths survived simplification"},
        {"M0 0 L1 0 L1 1 L0 1 Z", "{\"scale\":1.7976931348623157e308,\"max_size\":0}",
         "Raster too large: the outlines span 18446744073709551615 by 18446744073709551615 cells (limit 67108864 "
         "cells); lower --scale or --max-size"},
    };
    for (const auto& c : cases) {
        // The steady clock measures elapsed time unaffected by changes to the system clock. Each
        // case must finish within 20 seconds.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(message_of(c.d, c.options), c.message) << c.d << " " << c.options;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.d;
    }
}

// ---- quality on stroked shapes of known width ------------------------------

// The outline of the stroke of width 2r along p-q: with round caps (a
// capsule) or with butt caps (a rectangle).
std::string stroke_outline(Point p, Point q, double r, bool round) {
    // The normal of p-q scaled to r gives the offset (nx, ny). The path runs along one side from p
    // to q, crosses to the other side with an arc of radius r or a straight line, returns, and
    // closes the same way. Example: p (0, 0), q (100, 0), r 5 gives offset (0, 5). The outline
    // goes (0, 5) to (100, 5), then to (100, -5), back to (0, -5), and closes at (0, 5).
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    const double nx = -(q.y - p.y) / length * r, ny = (q.x - p.x) / length * r;
    std::ostringstream d;
    // Seventeen significant digits let every double be read back exactly by the path parser.
    d.precision(17);
    d << "M" << p.x + nx << " " << p.y + ny << " L" << q.x + nx << " " << q.y + ny;
    d << (round ? " A" + std::to_string(r) + " " + std::to_string(r) + " 0 0 0" : std::string(" L"));
    d << " " << q.x - nx << " " << q.y - ny << " L" << p.x - nx << " " << p.y - ny;
    d << (round ? " A" + std::to_string(r) + " " + std::to_string(r) + " 0 0 0" : std::string(" L"));
    d << " " << p.x + nx << " " << p.y + ny << " Z";
    return d.str();
}

// The points of straight path data "M x y L x y ...".
std::vector<Point> points_of(const std::string& d) {
    std::vector<Point> out;
    std::istringstream in(d);
    // Each word is a command letter glued to x, followed by y as a separate word. That is the form
    // of the straight polyline output these tests request.
    for (std::string word; in >> word;) {
        Point p;
        p.x = std::stod(word.substr(1));
        in >> p.y;
        out.push_back(p);
    }
    return out;
}

// Position along p-q (from p) and distance from the segment.
std::pair<double, double> along_and_off(Point a, Point p, Point q) {
    const double ex = q.x - p.x, ey = q.y - p.y, length = std::hypot(ex, ey);
    // t is the projection of a onto p-q in distance units, not a fraction. u clamps t/length to
    // 0..1, so the second value is the distance to the segment and uses the nearer end beyond
    // either end. Example: p (0, 0), q (100, 0), a (120, 3) gives t 120, u 1 and a distance of
    // hypot(20, 3), about 20.2.
    const double t = ((a.x - p.x) * ex + (a.y - p.y) * ey) / length;
    const double u = std::clamp(t / length, 0.0, 1.0);
    return {t, std::hypot(a.x - p.x - u * ex, a.y - p.y - u * ey)};
}

TEST(CenterlineQuality, StrokesOfKnownWidth) {
    struct Stroke {
        Point p, q;
        double r;
    };
    const std::vector<Stroke> strokes = {
        {{0, 0}, {100, 0}, 5},      {{0, 0}, {70, 70}, 4},     {{10, 20}, {30, 90}, 3},
        {{0, 0}, {200, 50}, 10},    {{0, 0}, {50, -80}, 2.5},  {{0, 0}, {300, 0}, 40},
        {{0, 0}, {90, 30}, 6},      {{5, 5}, {120, 100}, 8},   {{0, 0}, {0, 150}, 12},
        {{0, 0}, {130, -20}, 7.3},  {{3, 1}, {61, 97}, 5.5},
    };
    for (const Stroke& s : strokes) {
        for (bool round : {true, false}) {
            for (double scale : {1.0, 2.0, 3.0, 4.0}) {
                SCOPED_TRACE(stroke_outline(s.p, s.q, s.r, round) + " at scale " + std::to_string(scale));
                // Polyline output gives the M and L words points_of expects. max_size 0 lifts the
                // raster cap at the higher scales, and simplify 0 leaves the vertices
                // unsimplified.
                CenterlineOptionsCore options;
                options.scale = scale;
                options.max_size = 0;
                options.simplify = 0;
                options.polyline = true;
                auto result = centerline_from_path_data(stroke_outline(s.p, s.q, s.r, round), options);
                ASSERT_TRUE(result) << result.error().message;
                const double cell = 1.0 / scale;
                // The width may be off by one cell plus 8% of the true width. For r 5 at scale 2
                // that is 0.5 + 0.8 = 1.3.
                EXPECT_LE(std::fabs(result->stroke_width - 2 * s.r), cell + 0.08 * 2 * s.r);
                // Away from the ends, where the skeleton may fork towards
                // corners, every point lies within one cell of the axis, and
                // the centerline runs the whole way.
                const std::vector<Point> line = points_of(result->d);
                const double length = std::hypot(s.q.x - s.p.x, s.q.y - s.p.y);
                // A margin of r plus one cell excludes both caps from the checks.
                const double margin = s.r + cell;
                for (const Point& a : line) {
                    const auto [t, off] = along_and_off(a, s.p, s.q);
                    if (t >= margin && t <= length - margin) {
                        EXPECT_LE(off, cell) << a.x << " " << a.y;
                    }
                }
                // 51 evenly spaced axis points between the margins each need an output vertex
                // within r. So a centerline that stops short, or leaves a long stretch without
                // vertices, fails.
                for (int k = 0; k <= 50; ++k) {
                    const double t = margin + (length - 2 * margin) * k / 50;
                    const Point axis{s.p.x + (s.q.x - s.p.x) * t / length, s.p.y + (s.q.y - s.p.y) * t / length};
                    double nearest = INFINITY;
                    for (const Point& a : line) nearest = std::min(nearest, std::hypot(a.x - axis.x, a.y - axis.y));
                    EXPECT_LE(nearest, s.r) << "axis point " << axis.x << " " << axis.y;
                }
            }
        }
    }
}

// ---- whole strokes: rings, corners and curves -------------------------------

// The points of centerline path data ("M x y", "L x y", "C x1 y1 x2 y2 x y",
// "Z"), each curve and line sampled finely; one list per subpath.
std::vector<std::vector<Point>> sampled_subpaths(const std::string& d) {
    // Words are read one by one, and a command letter may be glued to its first number, which
    // next() takes before reading further words. Lines are cut into 20 steps, cubics are evaluated
    // at 40 values of t in Bernstein form, and Z returns to the subpath's first point. The data
    // must start with M, because every other command extends out.back(). Words starting with any
    // other character are skipped.
    std::vector<std::vector<Point>> out;
    std::istringstream in(d);
    const auto number = [&](std::string word) { return std::stod(word); };
    std::string word;
    const auto line_to = [&](Point to) {
        const Point from = out.back().back();
        for (int k = 1; k <= 20; ++k) out.back().push_back({from.x + (to.x - from.x) * k / 20, from.y + (to.y - from.y) * k / 20});
    };
    while (in >> word) {
        const char command = word[0];
        std::string rest = word.substr(1);
        const auto next = [&] {
            // std::exchange empties rest so the glued number is used only once.
            if (!rest.empty()) return number(std::exchange(rest, ""));
            std::string w;
            in >> w;
            return number(w);
        };
        if (command == 'M') {
            const double x = next(), y = next();
            out.push_back({{x, y}});
        } else if (command == 'L') {
            const double x = next(), y = next();
            line_to({x, y});
        } else if (command == 'C') {
            double v[6];
            for (double& value : v) value = next();
            const Point p0 = out.back().back();
            for (int k = 1; k <= 40; ++k) {
                const double t = k / 40.0, m = 1 - t;
                out.back().push_back({m * m * m * p0.x + 3 * m * m * t * v[0] + 3 * m * t * t * v[2] + t * t * t * v[4],
                                      m * m * m * p0.y + 3 * m * m * t * v[1] + 3 * m * t * t * v[3] + t * t * t * v[5]});
            }
        } else if (command == 'Z') {
            line_to(out.back().front());
        }
    }
    return out;
}

double distance_to_polyline(Point a, const std::vector<Point>& line) {
    double nearest = INFINITY;
    // Starts at infinity, so a line of fewer than two points is infinitely far from every point.
    for (std::size_t i = 1; i < line.size(); ++i) nearest = std::min(nearest, along_and_off(a, line[i - 1], line[i]).second);
    return nearest;
}

// The outline of a stroke of width `width` along a finely sampled axis.
std::string outline_along(const std::vector<Point>& axis, double width) {
    std::vector<Point> left, right;
    for (std::size_t i = 0; i < axis.size(); ++i) {
        // The direction at each point comes from its two neighbours, or from the point itself and
        // its one neighbour at either end. The normal is scaled to half the width, and
        // neighbouring axis points must differ so that length is not zero.
        const Point a = axis[i == 0 ? 0 : i - 1], b = axis[std::min(i + 1, axis.size() - 1)];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double nx = -(b.y - a.y) / length * width / 2, ny = (b.x - a.x) / length * width / 2;
        left.push_back({axis[i].x + nx, axis[i].y + ny});
        right.push_back({axis[i].x - nx, axis[i].y - ny});
    }
    std::ostringstream d;
    d.precision(17);
    // One side is written forward and the other backward, then closed, giving a single loop around
    // the stroke.
    d << "M" << left[0].x << " " << left[0].y;
    for (std::size_t i = 1; i < left.size(); ++i) d << " L" << left[i].x << " " << left[i].y;
    for (std::size_t i = right.size(); i-- > 0;) d << " L" << right[i].x << " " << right[i].y;
    d << " Z";
    return d.str();
}

TEST(CenterlineQuality, RingIsOneClosedChain) {
    // A ring of radius 80 and width 10 around (100, 100).
    const std::string ring = "M185 100 A85 85 0 1 1 15 100 A85 85 0 1 1 185 100 Z M175 100 A75 75 0 1 1 25 100 "
                             "A75 75 0 1 1 175 100 Z";
    for (const char* mode : {"longest", "all"}) {
        SCOPED_TRACE(mode);
        auto result = centerline_from_path_data(ring, options_from(std::string("{\"mode\":\"") + mode + "\"}"));
        ASSERT_TRUE(result) << result.error().message;
        EXPECT_EQ(std::count(result->d.begin(), result->d.end(), 'M'), 1) << result->d;
        EXPECT_TRUE(result->d.ends_with(" Z")) << result->d;
        const auto subpaths = sampled_subpaths(result->d);
        ASSERT_EQ(subpaths.size(), 1u);
        // The outer radius 85 and inner radius 75 under evenodd leave a band 10 wide, centred on
        // radius 80. Every sampled point must lie within half that width of the middle circle.
        for (const Point& p : subpaths[0]) EXPECT_LE(std::fabs(std::hypot(p.x - 100, p.y - 100) - 80), 5) << p.x << " " << p.y;
        // The share of the circle, by degree, that the centerline passes
        // within half the width of.
        int covered = 0;
        for (int degree = 0; degree < 360; ++degree) {
            const Point axis{100 + 80 * std::cos(degree * M_PI / 180), 100 + 80 * std::sin(degree * M_PI / 180)};
            if (distance_to_polyline(axis, subpaths[0]) <= 5) ++covered;
        }
        // More than 342 of the 360 degrees must have a centerline point within 5 of the middle
        // circle.
        EXPECT_GT(covered, 0.95 * 360);
    }
}

TEST(CenterlineQuality, SmoothCurvesStayInsideTheStroke) {
    // Strokes of width 10: a right angle with legs of 200, an S of two half
    // circles of radius 60, and a sine wave of amplitude 40 and period 200.
    const double width = 10;
    std::vector<Point> ell;
    for (int i = 0; i <= 200; ++i) ell.push_back({static_cast<double>(i), 0});
    for (int i = 1; i <= 200; ++i) ell.push_back({200, static_cast<double>(i)});
    // The outline's legs are 10 wide: one around y 0 from x 0 to 205, the other around x 200 from
    // y -5 to 200, matching the ell axis points.
    const std::string ell_outline = "M0 -5 L205 -5 L205 200 L195 200 L195 5 L0 5 Z";
    std::vector<Point> s_curve;
    // A half circle centred at (60, 0) runs from (0, 0) to (120, 0) through y -60. A second,
    // centred at (180, 0), continues to (240, 0) through y 60.
    for (int i = 0; i <= 180; ++i) s_curve.push_back({60 - 60 * std::cos(i * M_PI / 180), -60 * std::sin(i * M_PI / 180)});
    for (int i = 1; i <= 180; ++i) s_curve.push_back({180 - 60 * std::cos(i * M_PI / 180), 60 * std::sin(i * M_PI / 180)});
    std::vector<Point> sine;
    // x runs from 0 to 400 in steps of 0.5, covering two periods.
    for (int i = 0; i <= 800; ++i) sine.push_back({i / 2.0, 40 * std::sin(2 * M_PI * (i / 2.0) / 200)});
    struct Stroke {
        std::string name;
        std::string outline;
        std::vector<Point> axis;
    };
    const std::vector<Stroke> strokes = {
        {"right angle", ell_outline, ell},
        {"S", outline_along(s_curve, width), s_curve},
        {"sine", outline_along(sine, width), sine},
    };
    for (const Stroke& stroke : strokes) {
        for (const char* mode : {"longest", "all"}) {
            SCOPED_TRACE(stroke.name + " " + mode);
            auto result = centerline_from_path_data(stroke.outline, options_from(std::string("{\"mode\":\"") + mode + "\"}"));
            ASSERT_TRUE(result) << result.error().message;
            const auto subpaths = sampled_subpaths(result->d);
            // In both modes each stroke must come back as one chain, with no sampled point farther
            // than half the width from its axis.
            EXPECT_EQ(subpaths.size(), 1u) << result->d;
            double farthest = 0;
            for (const auto& subpath : subpaths) {
                for (const Point& p : subpath) farthest = std::max(farthest, distance_to_polyline(p, stroke.axis));
            }
            EXPECT_LE(farthest, width / 2) << result->d;
        }
    }
}

TEST(CenterlineQuality, CurvesStayInsideTheStrokeAtFineTolerances) {
    // With a tolerance below half the stroke width, no curve may swing out of
    // the stroke, also where a short piece of chain meets a long one (the
    // spur at the end of a slanted bar, the turns of a U).
    std::vector<Point> bar_axis = {{20, 20}, {193.20508, 120}};
    // The L's legs are 4 wide around x 14 and y 104, meeting at (14, 104), as in its outline x 12
    // to 16 and y 102 to 106.
    std::vector<Point> ell_axis = {{14, 10}, {14, 104}, {100, 104}};
    std::vector<Point> u_axis;
    // The U has straight legs at x 12 and x 88 from y 10 to 100. They are joined by a half circle
    // of radius 38 around (50, 100) that reaches y 138.
    for (int i = 0; i <= 90; ++i) u_axis.push_back({12, 10.0 + i});
    for (int i = 1; i < 180; ++i) u_axis.push_back({50 - 38 * std::cos(i * M_PI / 180), 100 + 38 * std::sin(i * M_PI / 180)});
    for (int i = 0; i <= 90; ++i) u_axis.push_back({88, 100.0 - i});
    std::vector<Point> circle_axis;
    // A circle of radius 48 around (60, 60), whose last point repeats the first.
    for (int i = 0; i <= 360; ++i) circle_axis.push_back({60 + 48 * std::cos(i * M_PI / 180), 60 + 48 * std::sin(i * M_PI / 180)});
    struct Stroke {
        std::string name;
        std::string outline;
        std::vector<Point> axis;
        double width;
    };
    const std::vector<Stroke> strokes = {
        {"slanted bar", "M18 23.4641 L191.20508 123.4641 L195.20508 116.5359 L22 16.5359 Z", bar_axis, 8},
        {"L", "M12 10 L16 10 L16 102 L100 102 L100 106 L12 106 Z", ell_axis, 4},
        {"U", outline_along(u_axis, 4), u_axis, 4},
        {"ring", outline_along(circle_axis, 4), circle_axis, 4},
    };
    for (const Stroke& stroke : strokes) {
        // Every tolerance is below half the width: 2 for the strokes of width 4, 4 for the bar.
        for (double simplify : {0.5, 1.0, 1.5}) {
            SCOPED_TRACE(stroke.name + " at simplify " + std::to_string(simplify));
            CenterlineOptionsCore options;
            options.simplify = simplify;
            auto result = centerline_from_path_data(stroke.outline, options);
            ASSERT_TRUE(result) << result.error().message;
            double farthest = 0;
            for (const auto& subpath : sampled_subpaths(result->d)) {
                for (const Point& p : subpath) farthest = std::max(farthest, distance_to_polyline(p, stroke.axis));
            }
            EXPECT_LE(farthest, stroke.width / 2) << result->d;
        }
    }
}

}  // namespace
