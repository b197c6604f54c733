// The geometry and ordering passes, one plugin at a time with preset "none".
// Inputs use a root "g", which gets no namespace attribute, so outputs show
// only what the plugin did.
#include "optimizer/geometry_passes.h"

#include <gtest/gtest.h>

#include <string>

#include "optimizer_test_support.h"

namespace krelo::optimizer {
namespace {

using testing::none_with;
using testing::optimize_ok;
using testing::plugin;
using testing::run_cases;

// Returns a preset-"none" record holding only this entry and sets its float_precision, so a case
// can check rounding at a precision other than the default that the plain plugin() cases use.
OptimizeOptionsCore with_precision(const PluginSpecCore& entry, std::uint64_t precision) {
    OptimizeOptionsCore options = none_with({entry});
    options.float_precision = precision;
    return options;
}

// Path data is rewritten in every path at any depth, including inside defs. Data that does not
// parse, numbers beyond the double range, paths without d and non-path elements come back byte for
// byte. A path that a marker may reach keeps its data exactly as written. A marker can reach it
// through its own style, through an ancestor's marker property, or through any style sheet that
// sets a marker. Only the unmarked third path loses its zero-length L1 0.
TEST(ConvertPathData, PathsRewrittenWithTheSafeProfile) {
    // In the first case, L 20 10 from (10,10) keeps y and becomes H20, and L 20 20 keeps x and
    // becomes V20. The last point relative to (20,20) is (-9.99996, .123456). Rounded to four
    // decimals, that gives l-10 .1235, which is shorter than the absolute form.
    run_cases(plugin("convertPathData"), {
        {"relative, H and V where shorter", "<g><path d=\"M 10 10 L 20 10 L 20 20 L 10.00004 20.123456 z\"/></g>",
         "<g><path d=\"M10 10H20V20l-10 .1235Z\"/></g>"},
        {"any depth, defs too", "<g><defs><g><path d=\"M0 0 L 1 1\"/></g></defs></g>",
         "<g><defs><g><path d=\"M0 0L1 1\"/></g></defs></g>"},
        {"data that does not read stays", "<g><path d=\"M0 0 L5\"/></g>", "<g><path d=\"M0 0 L5\"/></g>"},
        {"numbers beyond the float range stay", "<g><path d=\"M0 0 L1e999 0\"/></g>", "<g><path d=\"M0 0 L1e999 0\"/></g>"},
        {"a path without d", "<g><path fill=\"red\"/></g>", "<g><path fill=\"red\"/></g>"},
        {"other elements", "<g><polygon d=\"M0 0 L 1 1\"/></g>", "<g><polygon d=\"M0 0 L 1 1\"/></g>"},
    });
    // A zero-length segment stays where a marker may be drawn at its vertex:
    // without it the marker would go too.
    run_cases(plugin("convertPathData"), {
        {"markers keep the segments of the paths they may reach",
         "<g><marker id=\"m\"/><g marker-mid=\"url(#m)\"><path d=\"M0 0 L1 0 L1 0\"/></g>"
         "<path style=\"marker-end:url(#m)\" d=\"M0 0 L1 0 L1 0\"/><path d=\"M0 0 L1 0 L1 0\"/></g>",
         "<g><marker id=\"m\"/><g marker-mid=\"url(#m)\"><path d=\"M0 0 L1 0 L1 0\"/></g>"
         "<path style=\"marker-end:url(#m)\" d=\"M0 0 L1 0 L1 0\"/><path d=\"M0 0H1\"/></g>"},
        {"a sheet may set markers", "<g><marker id=\"m\"/><style>.p{marker-end:url(#m)}</style><path d=\"M0 0 L1 0 L1 0\"/></g>",
         "<g><marker id=\"m\"/><style>.p{marker-end:url(#m)}</style><path d=\"M0 0 L1 0 L1 0\"/></g>"},
    });
    // At precision 0 every coordinate rounds to a whole number: 0.4 becomes 0 and 10.6 becomes 11.
    // Both points then lie on y 0, so the line is written H11.
    run_cases(with_precision(plugin("convertPathData"), 0), {
        {"precision 0", "<g><path d=\"M0.4 0 L 10.6 0\"/></g>", "<g><path d=\"M0 0H11\"/></g>"},
    });
}

// A group hands its transform to children that can take it, and shapes turn into paths with baked
// coordinates. A group with a text child keeps its transform untouched. In the nested case the
// inner translate applies first. So (0,0) goes to (1,1) and then, under scale(2), to (2,2), while
// (1,0) goes to (2,1) and then (4,2), written M2 2H4.
TEST(ConvertTransform, TransformsMoveIntoGeometry) {
    // Identity transforms are removed, and an a element keeps its own transform while its
    // transformed rect child becomes a path. A rotation changes no stroke width, so rotate(90)
    // bakes: (1,0) turns to (0,1), written V1. In the last case the root g's translate moves too.
    // Only the leading move shifts to 100 100, the relative segments keep their values, and z is
    // written Z.
    run_cases(plugin("convertTransform"), {
        {"a group hands its transform to a rect",
         "<g><g transform=\"translate(10,0)\"><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></g></g>",
         "<g><g><path d=\"M10 0h5V5H10Z\"/></g></g>"},
        {"a text keeps the group's transform",
         "<g><g transform=\"translate(10,0)\"><rect width=\"5\" height=\"5\"/><text>a</text></g></g>",
         "<g><g transform=\"translate(10,0)\"><rect width=\"5\" height=\"5\"/><text>a</text></g></g>"},
        {"nested groups", "<g><g transform=\"scale(2)\"><g transform=\"translate(1,1)\"><path d=\"M0 0L1 0\"/></g></g></g>",
         "<g><g><g><path d=\"M2 2H4\"/></g></g></g>"},
        {"identity transforms go", "<g><rect transform=\"translate(0,0)\" width=\"1\" height=\"1\"/><rect transform=\"rotate(0)\" width=\"1\" height=\"1\"/></g>",
         "<g><rect width=\"1\" height=\"1\"/><rect width=\"1\" height=\"1\"/></g>"},
        {"an a keeps its transform; its rect takes its own",
         "<g><a transform=\"translate(5,5)\"><rect width=\"1\" height=\"1\"/><rect transform=\"translate(1,0)\" width=\"1\" height=\"1\"/></a></g>",
         "<g><a transform=\"translate(5,5)\"><rect width=\"1\" height=\"1\"/><path d=\"M1 0H2V1H1Z\"/></a></g>"},
        {"a stroke under a rotation", "<g><path transform=\"rotate(90)\" stroke=\"red\" d=\"M0 0L1 0\"/></g>",
         "<g><path stroke=\"red\" d=\"M0 0V1\"/></g>"},
        {"baked data in its shortest form", "<g transform=\"translate(100 100)\"><path d=\"m0 0h1v1h1v1h1v1z\"/></g>",
         "<g><path d=\"M100 100h1v1h1v1h1v1Z\"/></g>"},
    });
}

// Baked path data is written in its shortest form, and only where it comes
// out no longer than the data and transform it replaces.
TEST(ConvertTransform, MovesOnlyWhereTheWrittenFormGetsNoLonger) {
    // For rotate(30), cos is about .86603 and sin is .5, so (10,0) maps to (8.6603,5) and (10,10)
    // to (3.6603,13.6603). Relative to the previous point, the second is l-5 8.6603, and (0,10)
    // maps to (-5,8.6603). That text is shorter than the old d plus its transform. The rotated
    // staircase would lose its one-letter h/v forms and grow, so it keeps its transform.
    // translate(5) has ty 0, so each copy becomes M5 0H15.
    run_cases(plugin("convertTransform"), {
        {"a circle's arcs would become curves", "<g><circle transform=\"translate(1,0)\" r=\"1\"/></g>",
         "<g><circle transform=\"translate(1,0)\" r=\"1\"/></g>"},
        {"a rotation of short lines along the axes", "<g><path transform=\"rotate(30)\" d=\"M0 0h1v1h1v1h1v1h1v1\"/></g>",
         "<g><path transform=\"rotate(30)\" d=\"M0 0h1v1h1v1h1v1h1v1\"/></g>"},
        {"a rotation that shortens", "<g><path transform=\"rotate(30)\" d=\"M0 0H10V10H0Z\"/></g>",
         "<g><path d=\"M0 0L8.6603 5l-5 8.6603L-5 8.6603Z\"/></g>"},
        {"a group whose content would grow keeps its transform; a shape inside moves its own",
         "<g><g transform=\"rotate(30)\"><path d=\"M0 0h1v1h1v1h1v1h1v1\"/>"
         "<path transform=\"translate(1 1)\" d=\"M0 0H10V10H0Z\"/></g></g>",
         "<g><g transform=\"rotate(30)\"><path d=\"M0 0h1v1h1v1h1v1h1v1\"/><path d=\"M1 1H11V11H1Z\"/></g></g>"},
        {"a group whose content shrinks as a whole hands its transform down",
         "<g><g transform=\"translate(5)\"><path d=\"M0 0H10\"/><path d=\"M0 0H10\"/></g></g>",
         "<g><g><path d=\"M5 0H15\"/><path d=\"M5 0H15\"/></g></g>"},
    });
    // Flattening moves them all the same.
    run_cases(plugin("convertTransform", R"({"bakeAlways":true})"), {
        {"a circle's arcs become curves", "<g><circle transform=\"translate(1,0)\" r=\"1\"/></g>",
         "<g><path d=\"M0 0C0 .5523.4477 1 1 1S2 .5523 2 0S1.5523-1 1-1S0-.5523 0 0Z\"/></g>"},
        {"a rotation", "<g><path transform=\"rotate(90)\" d=\"M0 0H10\"/></g>", "<g><path d=\"M0 0V10\"/></g>"},
    });
}

// An unreadable transform is no identity and stays; a transform stays where
// baking it would change the drawing.
TEST(ConvertTransform, KeepsWhatItCannotMoveFaithfully) {
    // Every case here expects its input back, except the one with stroke none. A non-uniform scale
    // would stretch a stroke unevenly. An inherited stroke under a uniform scale stays too,
    // because baking the geometry leaves the width unscaled. With stroke none, scale(2,1) bakes
    // and maps (1,1) to (2,1). Other transforms stay put: those with references through clip-path,
    // mask, filter or a gradient fill, and a group whose child is used elsewhere. So do those with
    // percentage sizes, a sheet selecting rects, an animate child, and 1e200 times 1e200, which
    // gives 1e400 and is past the double range.
    run_cases(plugin("convertTransform"), {
        {"transform that does not read", "<g><path transform=\"skew(10)\" d=\"M0 0L1 1\"/></g>",
         "<g><path transform=\"skew(10)\" d=\"M0 0L1 1\"/></g>"},
        {"path data that does not read", "<g><path transform=\"translate(1,1)\" d=\"M0 0L1\"/></g>",
         "<g><path transform=\"translate(1,1)\" d=\"M0 0L1\"/></g>"},
        {"a group over a transform that does not read",
         "<g><g transform=\"translate(1,1)\"><path transform=\"skew(10)\" d=\"M0 0L1 1\"/></g></g>",
         "<g><g transform=\"translate(1,1)\"><path transform=\"skew(10)\" d=\"M0 0L1 1\"/></g></g>"},
        {"stroke under a non-uniform scale", "<g><path transform=\"scale(2,1)\" stroke=\"red\" d=\"M0 0L1 1\"/></g>",
         "<g><path transform=\"scale(2,1)\" stroke=\"red\" d=\"M0 0L1 1\"/></g>"},
        {"stroke inherited under a uniform scale",
         "<g stroke=\"red\"><g transform=\"scale(2)\"><path d=\"M0 0L1 1\"/></g></g>",
         "<g stroke=\"red\"><g transform=\"scale(2)\"><path d=\"M0 0L1 1\"/></g></g>"},
        {"stroke none is no stroke", "<g stroke=\"red\"><path stroke=\"none\" transform=\"scale(2,1)\" d=\"M0 0L1 1\"/></g>",
         "<g stroke=\"red\"><path stroke=\"none\" d=\"M0 0L2 1\"/></g>"},
        {"clip-path", "<g><path clip-path=\"url(#c)\" transform=\"translate(1,0)\" d=\"M0 0L1 1\"/></g>",
         "<g><path clip-path=\"url(#c)\" transform=\"translate(1,0)\" d=\"M0 0L1 1\"/></g>"},
        {"mask on the group", "<g><g mask=\"url(#m)\" transform=\"translate(1,0)\"><path d=\"M0 0L1 1\"/></g></g>",
         "<g><g mask=\"url(#m)\" transform=\"translate(1,0)\"><path d=\"M0 0L1 1\"/></g></g>"},
        {"filter in a style", "<g><path style=\"filter:url(#f)\" transform=\"translate(1,0)\" d=\"M0 0L1 1\"/></g>",
         "<g><path style=\"filter:url(#f)\" transform=\"translate(1,0)\" d=\"M0 0L1 1\"/></g>"},
        {"gradient fill", "<g><g fill=\"url(#g)\"><path transform=\"translate(1,0)\" d=\"M0 0L1 1\"/></g></g>",
         "<g><g fill=\"url(#g)\"><path transform=\"translate(1,0)\" d=\"M0 0L1 1\"/></g></g>"},
        {"a used element keeps its group's transform",
         "<g><g transform=\"translate(1,0)\"><path id=\"p\" d=\"M0 0L1 1\"/></g><use href=\"#p\"/></g>",
         "<g><g transform=\"translate(1,0)\"><path id=\"p\" d=\"M0 0L1 1\"/></g><use href=\"#p\"/></g>"},
        {"a percentage size", "<g><rect transform=\"translate(1,0)\" width=\"50%\" height=\"5\"/></g>",
         "<g><rect transform=\"translate(1,0)\" width=\"50%\" height=\"5\"/></g>"},
        {"a sheet selects rects", "<g><style>rect:hover{fill:red}</style><rect transform=\"translate(1,0)\" width=\"1\" height=\"1\"/></g>",
         "<g><style>rect:hover{fill:red}</style><rect transform=\"translate(1,0)\" width=\"1\" height=\"1\"/></g>"},
        {"a product that would overflow", "<g><g transform=\"scale(1e200)\"><g transform=\"scale(1e200)\"><path d=\"M0 0L1 1\"/></g></g></g>",
         "<g><g transform=\"scale(1e200)\"><g transform=\"scale(1e200)\"><path d=\"M0 0L1 1\"/></g></g></g>"},
        {"an animation inside", "<g><path transform=\"translate(1,0)\" d=\"M0 0L1 1\"><animate/></path></g>",
         "<g><path transform=\"translate(1,0)\" d=\"M0 0L1 1\"><animate/></path></g>"},
    });
}

// The attribute reads by its own grammar: units, a percentage or an
// unclosed function make the whole list unreadable, and a renderer draws
// the element untransformed; so does a number beyond single precision, which
// no written matrix or baked path holds either.
TEST(ConvertTransform, ReadsTheAttributeAsRenderersDo) {
    // bakeAlways is set, so each refusal below comes from the list not reading and not from
    // comparing written lengths.
    const auto options = none_with({plugin("convertTransform", R"({"bakeAlways":true})")});
    // Each list breaks the grammar in its own way: a unit (deg, px, turn, %), an unclosed call,
    // text after the last function, or 1e39. That last value is above single precision's largest
    // finite value of about 3.4e38.
    for (const std::string list : {"rotate(90deg)", "translate(5px 5px)", "rotate(0.25turn)", "scale(200%)",
                                   "scale(2", "translate(1) x", "scale(1e39)"}) {
        SCOPED_TRACE(list);
        // The same rect is placed three ways: alone, under a readable group transform, and with a
        // readable transform of its own under an unreadable group.
        const std::string rect = "<rect width=\"10\" height=\"10\" transform=\"" + list + "\"/>";
        // A shape keeps it; a group hands nothing into it.
        EXPECT_EQ(optimize_ok("<g>" + rect + "</g>", options), "<g>" + rect + "</g>");
        // The group's translate(1) cannot be composed with the rect's unreadable list, so the
        // group and the rect both come back unchanged.
        const std::string grouped = "<g><g transform=\"translate(1)\">" + rect + "</g></g>";
        EXPECT_EQ(optimize_ok(grouped, options), grouped);
        // Below it, a shape's own transform is baked.
        EXPECT_EQ(optimize_ok("<g><g transform=\"" + list + "\"><path transform=\"translate(1)\" d=\"M0 0H1\"/></g></g>",
                              options),
                  "<g><g transform=\"" + list + "\"><path d=\"M1 0H2\"/></g></g>");
    }
    // 1e20 times 1e20 is 1e40, beyond single precision. The gradient fill stops baking into data,
    // and no matrix holding the product is written, so both groups stay. In the second case the
    // data would reach 1e20 times 1e30, which is 1e50, so it is not baked. Instead the scale moves
    // onto the path as a matrix with 1e30 written in full digits.
    run_cases(options, {
        {"no product beyond single precision is written",
         "<g><g transform=\"scale(1e20)\"><g transform=\"scale(1e20)\"><path fill=\"url(#a)\" d=\"M0 0H1\"/></g></g></g>",
         "<g><g transform=\"scale(1e20)\"><g transform=\"scale(1e20)\"><path fill=\"url(#a)\" d=\"M0 0H1\"/></g></g></g>"},
        {"nor baked into path data",
         "<g><g transform=\"scale(1e30)\"><path d=\"M0 0H1e20\"/></g></g>",
         "<g><g><path d=\"M0 0H1e20\" "
         "transform=\"matrix(1000000000000000000000000000000 0 0 1000000000000000000000000000000 0 0)\"/></g></g>"},
    });
}

TEST(ConvertShapeToPath, ShapesBecomePaths) {
    // Each case must give the same output under both plugin names. Absent coordinates read as 0,
    // so line x2 3 becomes M0 0L3 0. The circle at (5,5) with r 2 becomes two half arcs from (3,5)
    // to (7,5) and back. The polyline's lone trailing 2 is dropped, the polygon is closed with Z,
    // and the zero-width rect stays. Attributes and children carry over. A prefixed rect in the
    // SVG namespace becomes an unprefixed path, and the root shape converts too.
    for (const char* name : {"convertShapeToPath", "convertEllipseToCircle"}) {
        run_cases(plugin(name), {
            {"a rect without size stays, a circle becomes a path",
             "<g><rect width=\"0\" height=\"1\"/><circle cx=\"5\" cy=\"5\" r=\"2\" fill=\"red\"/></g>",
             "<g><rect width=\"0\" height=\"1\"/><path fill=\"red\" d=\"M3 5A2 2 0 1 0 7 5A2 2 0 1 0 3 5Z\"/></g>"},
            {"transform, id and class carry over",
             "<g><rect id=\"r\" class=\"c\" transform=\"scale(2)\" x=\"1\" y=\"1\" width=\"2\" height=\"2\"/></g>",
             "<g><path id=\"r\" class=\"c\" transform=\"scale(2)\" d=\"M1 1H3V3H1Z\"/></g>"},
            {"line, polyline, polygon, ellipse",
             "<g><line x2=\"3\"/><polyline points=\"0,0 1,1 2\"/><polygon points=\"0 0 1 0 1 1\"/><ellipse rx=\"2\" ry=\"1\"/></g>",
             "<g><path d=\"M0 0L3 0\"/><path d=\"M0 0L1 1\"/><path d=\"M0 0L1 0L1 1Z\"/><path d=\"M-2 0A2 1 0 1 0 2 0A2 1 0 1 0-2 0Z\"/></g>"},
            {"children stay", "<g><rect width=\"1\" height=\"1\"><title>t</title></rect></g>",
             "<g><path d=\"M0 0H1V1H0Z\"><title>t</title></path></g>"},
            {"a prefixed shape becomes an unprefixed path",
             "<g xmlns:s=\"http://www.w3.org/2000/svg\"><s:rect width=\"1\" height=\"1\"/></g>",
             "<g xmlns:s=\"http://www.w3.org/2000/svg\"><path d=\"M0 0H1V1H0Z\"/></g>"},
            {"the root shape", "<rect width=\"1\" height=\"2\"/>", "<path d=\"M0 0H1V2H0Z\"/>"},
        });
    }
}

// Percentages and font units depend on the viewport and the font: a path
// drawn from their numbers alone would have another size.
TEST(ConvertShapeToPath, LeavesShapesWhoseOutlineWouldChange) {
    // px reads as a plain number, while a percentage or an em size leaves the shape alone. Once a
    // marker element exists, a rect stays, since a path would start drawing markers, while a line
    // already draws them and converts. A sheet selector naming rect or path keeps the rect. The
    // class selector .rect names no element type, so the rect converts. Under a dash array the
    // circle stays while the rect still becomes a path.
    run_cases(plugin("convertShapeToPath"), {
        {"a percentage", "<g><rect width=\"50%\" height=\"5\"/></g>", "<g><rect width=\"50%\" height=\"5\"/></g>"},
        {"an em size", "<g><circle r=\"1em\"/></g>", "<g><circle r=\"1em\"/></g>"},
        {"px is a plain number", "<g><rect width=\"2px\" height=\"5\"/></g>", "<g><path d=\"M0 0H2V5H0Z\"/></g>"},
        {"markers would start to decorate a rect",
         "<g><marker id=\"m\"/><rect width=\"1\" height=\"1\"/><line x2=\"1\"/></g>",
         "<g><marker id=\"m\"/><rect width=\"1\" height=\"1\"/><path d=\"M0 0L1 0\"/></g>"},
        {"a sheet selects rects", "<g><style>g rect{fill:red}</style><rect width=\"1\" height=\"1\"/><line x2=\"1\"/></g>",
         "<g><style>g rect{fill:red}</style><rect width=\"1\" height=\"1\"/><path d=\"M0 0L1 0\"/></g>"},
        {"a sheet selects paths", "<g><style>path{fill:red}</style><rect width=\"1\" height=\"1\"/></g>",
         "<g><style>path{fill:red}</style><rect width=\"1\" height=\"1\"/></g>"},
        {"a sheet selects by class only", "<g><style>.rect{fill:red}</style><rect width=\"1\" height=\"1\"/></g>",
         "<g><style>.rect{fill:red}</style><path d=\"M0 0H1V1H0Z\"/></g>"},
        {"a dashed circle would start its dashes elsewhere",
         "<g stroke-dasharray=\"1\"><circle r=\"1\"/><rect width=\"1\" height=\"1\"/></g>",
         "<g stroke-dasharray=\"1\"><circle r=\"1\"/><path d=\"M0 0H1V1H0Z\"/></g>"},
    });
}

TEST(CleanupNumericValues, NumbersOfNumericAttributes) {
    // Both plugin names must give the same output for every case. Trailing zeros go, a leading
    // zero before the point goes (0.50 becomes .5), and units, % and words such as auto stay.
    // Rounding is to four decimals: 1.234567 becomes 1.2346, and -0.00001 becomes 0 without a
    // sign. d belongs to the path passes and is left as written, and font-family is no number.
    for (const char* name : {"cleanupNumericValues", "cleanupListOfValues"}) {
        run_cases(plugin(name), {
            {"trailing zeros", "<g x=\"10.500\" opacity=\"0.50\" width=\"100.0%\"/>", "<g x=\"10.5\" opacity=\".5\" width=\"100%\"/>"},
            {"lists", "<g viewBox=\"0 0 100.000 50\" points=\"1.0,2.0 3,4\" stroke-dasharray=\"5, 10.0\"/>",
             "<g viewBox=\"0 0 100 50\" points=\"1,2 3,4\" stroke-dasharray=\"5, 10\"/>"},
            {"rounded to the precision", "<g x=\"1.234567\" y=\"-0.00001\"/>", "<g x=\"1.2346\" y=\"0\"/>"},
            {"a number that does not read", "<g x=\"5e\" y=\"-\"/>", "<g x=\"5e\" y=\"-\"/>"},
            {"text around numbers", "<g font-size=\"12.0px\" width=\"auto\"/>", "<g font-size=\"12px\" width=\"auto\"/>"},
            {"d is never touched", "<path d=\"M0.50 0\"/>", "<path d=\"M0.50 0\"/>"},
            {"a font name", "<g font-family=\"Arial 1.0\"/>", "<g font-family=\"Arial 1.0\"/>"},
        });
    }
}

// Only number-valued attributes are rewritten (not ids, class names,
// data-*), numbers never join their neighbours, and non-finite values stay
// as written.
TEST(CleanupNumericValues, OnlyNumberValuedAttributesAndOnlyFiniteNumbers) {
    // Attributes that do not hold numbers stay, even version. A non-finite number stays as written
    // while its neighbours in the same list are still cleaned, so 2.0 becomes 2 next to 1e400.
    // "1.0.5" reads as 1.0 then .5 and is written "1 .5", because "1.5" would merge them. -0.00001
    // rounds to 0 and loses the minus that separated it, so a space goes in. -0.99999 rounds to
    // -1, and its minus alone separates "2-1".
    run_cases(plugin("cleanupNumericValues"), {
        {"ids, classes, data", "<g id=\"007\" class=\"1.50\" data-n=\"2.0\" version=\"1.10\"/>",
         "<g id=\"007\" class=\"1.50\" data-n=\"2.0\" version=\"1.10\"/>"},
        {"beyond the float range", "<g x=\"1e999\" viewBox=\"0 0 1e400 2.0\"/>", "<g x=\"1e999\" viewBox=\"0 0 1e400 2\"/>"},
        {"numbers stay apart", "<g points=\"1.0.5 1-0.00001 2-0.99999\"/>", "<g points=\"1 .5 1 0 2-1\"/>"},
    });
}

TEST(MergePaths, AdjacentCompatiblePathsJoin) {
    // Adjacent paths with identical attributes merge, their data joined by one space and otherwise
    // kept as written. Any node between two paths, even a comment, ends the run, and the comment
    // is reprinted with padding spaces. A path without d or a group in between joins nothing, and
    // the pass works inside nested groups as well.
    run_cases(plugin("mergePaths"), {
        {"three paths", "<g><path fill=\"red\" d=\"M0 0h1v1z\"/><path fill=\"red\" d=\"M2 0h1v1z\"/><path fill=\"red\" d=\"M4 0h1v1z\"/></g>",
         "<g><path fill=\"red\" d=\"M0 0h1v1z M2 0h1v1z M4 0h1v1z\"/></g>"},
        {"a comment between", "<g><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/><!--c--><path d=\"M4 0h1v1z\"/></g>",
         "<g><path d=\"M0 0h1v1z M2 0h1v1z\"/><!-- c --><path d=\"M4 0h1v1z\"/></g>"},
        {"attributes differ", "<g><path fill=\"red\" d=\"M0 0h1v1z\"/><path fill=\"blue\" d=\"M2 0h1v1z\"/><path d=\"M4 0h1v1z\"/></g>",
         "<g><path fill=\"red\" d=\"M0 0h1v1z\"/><path fill=\"blue\" d=\"M2 0h1v1z\"/><path d=\"M4 0h1v1z\"/></g>"},
        {"one has no d", "<g><path d=\"M0 0h1v1z\"/><path/></g>", "<g><path d=\"M0 0h1v1z\"/><path/></g>"},
        {"not into a group", "<g><g/><path d=\"M0 0h1v1z\"/></g>", "<g><g/><path d=\"M0 0h1v1z\"/></g>"},
        {"inside groups too", "<g><g><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></g></g>",
         "<g><g><path d=\"M0 0h1v1z M2 0h1v1z\"/></g></g>"},
    });
}

// A path's leading relative move is read from the origin, not from the end
// of the path before it; paths that would draw differently once joined stay
// apart.
TEST(MergePaths, JoinsOnlyWhereTheDrawingStaysTheSame) {
    // A leading "m5 5 1 1" counts from the origin, so it becomes M5 5, and its implicit pair is a
    // relative line written l1 1. "m8,0,1,1" likewise becomes M8,0l1,1 with its commas kept.
    // Merging is refused for overlapping shapes, ids, opacities, paint servers (even behind a CSS
    // escape), clip-paths, masks, filters, url markers, a marker element anywhere, inherited
    // gradients or strokes, switch children and paths with children. marker-start none does merge.
    run_cases(plugin("mergePaths"), {
        {"relative first move", "<g><path d=\"M0 0h1v1z\"/><path d=\"m5 5 1 1\"/><path d=\"m8,0,1,1l1 1\"/></g>",
         "<g><path d=\"M0 0h1v1z M5 5l1 1 M8,0l1,1l1 1\"/></g>"},
        {"overlapping drawings", "<g><path d=\"M0 0h2v2z\"/><path d=\"M1 1h2v2z\"/></g>",
         "<g><path d=\"M0 0h2v2z\"/><path d=\"M1 1h2v2z\"/></g>"},
        {"ids", "<g><path id=\"a\" d=\"M0 0h1v1z\"/><path id=\"a\" d=\"M2 0h1v1z\"/></g>",
         "<g><path id=\"a\" d=\"M0 0h1v1z\"/><path id=\"a\" d=\"M2 0h1v1z\"/></g>"},
        {"opacity", "<g><path opacity=\".5\" d=\"M0 0h1v1z\"/><path opacity=\".5\" d=\"M2 0h1v1z\"/></g>",
         "<g><path opacity=\".5\" d=\"M0 0h1v1z\"/><path opacity=\".5\" d=\"M2 0h1v1z\"/></g>"},
        {"fill-opacity in a style", "<g><path style=\"fill-opacity:.5\" d=\"M0 0h1v1z\"/><path style=\"fill-opacity:.5\" d=\"M2 0h1v1z\"/></g>",
         "<g><path style=\"fill-opacity:.5\" d=\"M0 0h1v1z\"/><path style=\"fill-opacity:.5\" d=\"M2 0h1v1z\"/></g>"},
        {"a paint server through an escaped url()",
         "<g><path fill=\"\\75rl(#g)\" d=\"M0 0h1v1z\"/><path fill=\"\\75rl(#g)\" d=\"M2 0h1v1z\"/></g>",
         "<g><path fill=\"\\75rl(#g)\" d=\"M0 0h1v1z\"/><path fill=\"\\75rl(#g)\" d=\"M2 0h1v1z\"/></g>"},
        {"clip-path", "<g><path clip-path=\"url(#c)\" d=\"M0 0h1v1z\"/><path clip-path=\"url(#c)\" d=\"M2 0h1v1z\"/></g>",
         "<g><path clip-path=\"url(#c)\" d=\"M0 0h1v1z\"/><path clip-path=\"url(#c)\" d=\"M2 0h1v1z\"/></g>"},
        {"a mask", "<g><path mask=\"url(#c)\" d=\"M0 0h1v1z\"/><path mask=\"url(#c)\" d=\"M2 0h1v1z\"/></g>",
         "<g><path mask=\"url(#c)\" d=\"M0 0h1v1z\"/><path mask=\"url(#c)\" d=\"M2 0h1v1z\"/></g>"},
        {"a filter", "<g><path filter=\"url(#c)\" d=\"M0 0h1v1z\"/><path filter=\"url(#c)\" d=\"M2 0h1v1z\"/></g>",
         "<g><path filter=\"url(#c)\" d=\"M0 0h1v1z\"/><path filter=\"url(#c)\" d=\"M2 0h1v1z\"/></g>"},
        {"own markers without a marker element", "<g><path marker-end=\"url(#m)\" d=\"M0 0h1v1z\"/><path marker-end=\"url(#m)\" d=\"M2 0h1v1z\"/><path style=\"marker:url(#m)\" d=\"M4 0h1\"/><path style=\"marker:url(#m)\" d=\"M6 0h1\"/><path marker-start=\"none\" d=\"M8 0h1\"/><path marker-start=\"none\" d=\"M10 0h1\"/></g>",
         "<g><path marker-end=\"url(#m)\" d=\"M0 0h1v1z\"/><path marker-end=\"url(#m)\" d=\"M2 0h1v1z\"/><path style=\"marker:url(#m)\" d=\"M4 0h1\"/><path style=\"marker:url(#m)\" d=\"M6 0h1\"/><path marker-start=\"none\" d=\"M8 0h1 M10 0h1\"/></g>"},
        {"markers in the document", "<g><marker id=\"m\"/><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></g>",
         "<g><marker id=\"m\"/><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></g>"},
        {"a gradient fill", "<g fill=\"url(#g)\"><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></g>",
         "<g fill=\"url(#g)\"><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></g>"},
        {"a stroke", "<g stroke=\"red\"><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></g>",
         "<g stroke=\"red\"><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></g>"},
        {"children of a switch", "<g><switch><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></switch></g>",
         "<g><switch><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"/></switch></g>"},
        {"a child element", "<g><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"><title>t</title></path></g>",
         "<g><path d=\"M0 0h1v1z\"/><path d=\"M2 0h1v1z\"><title>t</title></path></g>"},
    });
}

TEST(SortDefsChildren, ElementsOfDefsInNameAndIdOrder) {
    // The sort key is the element name, then the id, so clipPath comes before linearGradient and
    // linearGradient before radialGradient. Equal keys keep their order, so the two g elements
    // stay as they were, behind a. A comment splits the children into runs that are sorted
    // separately, and defs nested deeper are sorted too.
    run_cases(plugin("sortDefsChildren"), {
        {"name, then id", "<g><defs><radialGradient id=\"b\"/><linearGradient id=\"z\"/><linearGradient id=\"a\"/><clipPath/></defs></g>",
         "<g><defs><clipPath/><linearGradient id=\"a\"/><linearGradient id=\"z\"/><radialGradient id=\"b\"/></defs></g>"},
        {"equal keys keep their order", "<g><defs><g x=\"1\"/><g x=\"2\"/><a/></defs></g>",
         "<g><defs><a/><g x=\"1\"/><g x=\"2\"/></defs></g>"},
        {"a comment splits the runs", "<g><defs><b/><a/><!--c--><d/><c/></defs></g>",
         "<g><defs><a/><b/><!-- c --><c/><d/></defs></g>"},
        {"nested defs", "<g><g><defs><b/><a/></defs></g></g>", "<g><g><defs><a/><b/></defs></g></g>"},
    });
}

// The order of style sheets is the cascade's order, and of two elements
// with one id the first is the one references find.
TEST(SortDefsChildren, KeepsOrderThatDecidesRendering) {
    // A style element keeps its place while the elements between sheets are sorted around it, so
    // b, a becomes a, b. Two elements sharing id g keep their order even though name order would
    // put linearGradient first.
    run_cases(plugin("sortDefsChildren"), {
        {"style sheets stay", "<g><defs><style id=\"b\">a</style><b/><a/><style id=\"a\">b</style></defs></g>",
         "<g><defs><style id=\"b\">a</style><a/><b/><style id=\"a\">b</style></defs></g>"},
        {"a duplicated id", "<g><defs><radialGradient id=\"g\"/><linearGradient id=\"g\"/></defs></g>",
         "<g><defs><radialGradient id=\"g\"/><linearGradient id=\"g\"/></defs></g>"},
    });
}

}  // namespace
}  // namespace krelo::optimizer
