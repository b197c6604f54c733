/*
 * Reads CSS transform values, their origin and box, and the individual translate, rotate and scale
 * properties, checks them against their grammar and turns them into the flat matrix an element
 * draws with. Every value is first cut into components by read_components, which keeps a function
 * together with its comma-split arguments. Per-property readers then build a 4×4 matrix and report
 * an Outcome, where Invalid outranks Unresolved, which outranks Ok. The is_valid_* entry points
 * run the same readers with no LengthContext, so only the grammar is checked and lengths read as
 * 0. resolve_element_transform multiplies the individual properties and the transform, wraps the
 * product in the origin's translations and flattens it onto the plane's affine matrix.
 */
#include "svg/css_transform.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/white_space.h"
#include "pathdata/degree_turn.h"
#include "pathdata/transform_list.h"
#include "svg/css_tokenizer.h"

namespace krelo::svg {
namespace {

// A 4×4 matrix acting on column vectors: p' = M · p.
using Matrix4 = std::array<std::array<double, 4>, 4>;

constexpr Matrix4 kIdentity4 = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Row-by-column product. With column vectors, multiply4(l, r) applied to a point applies r first
// and l after, which is why callers append each later transform on the right.
Matrix4 multiply4(const Matrix4& l, const Matrix4& r) {
    Matrix4 out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += l[i][k] * r[k][j];
            out[i][j] = sum;
        }
    }
    return out;
}

Matrix4 translation4(double x, double y, double z) {
    Matrix4 m = kIdentity4;
    m[0][3] = x;
    m[1][3] = y;
    m[2][3] = z;
    return m;
}

Matrix4 scaling4(double x, double y, double z) {
    Matrix4 m = kIdentity4;
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

// Rotation by `degrees` about the axis (x, y, z), as CSS's rotate3d().
Matrix4 rotation4(double x, double y, double z, double degrees) {
    const double length = std::sqrt(x * x + y * y + z * z);
    Matrix4 m = kIdentity4;
    // A zero, NaN or infinite axis length leaves the identity, so rotate3d(0, 0, 0, 45deg) turns
    // nothing instead of dividing by zero.
    if (!(length > 0.0) || !std::isfinite(length)) return m;
    x /= length;
    y /= length;
    z /= length;
    const pathdata::DegreeTurn turn = pathdata::turn_of_degrees(degrees);
    const double s = turn.sin;
    const double c = turn.cos;
    const double t = 1.0 - c;
    // The rows are the axis-angle rotation for the unit axis; e.g. axis (0, 0, 1) with sine 1 and
    // cosine 0 gives rows (0, -1, 0) and (1, 0, 0), taking the point (1, 0) to (0, 1).
    m[0] = {t * x * x + c, t * x * y - s * z, t * x * z + s * y, 0};
    m[1] = {t * x * y + s * z, t * y * y + c, t * y * z - s * x, 0};
    m[2] = {t * x * z - s * y, t * y * z + s * x, t * z * z + c, 0};
    return m;
}

// Sine over cosine from turn_of_degrees; skew uses it as the shear factor, so an angle whose sine
// and cosine are equal shears by 1.
double tan_degrees(double degrees) {
    const pathdata::DegreeTurn turn = pathdata::turn_of_degrees(degrees);
    const double s = turn.sin;
    const double c = turn.cos;
    return s / c;
}

// Ok: read and, when lengths were given, computed. Invalid: against the grammar. Unresolved:
// grammatical, but some value cannot be computed here.
enum class Outcome : unsigned char { Ok, Invalid, Unresolved };

// The component values of a CSS value: blanks and comments left out, a
// function with its arguments (split at top-level commas) kept together.
struct Component {
    CssTokenKind kind;
    // The component's source text; for a function it runs from its name through its closing
    // parenthesis, or to the value's end when left open.
    std::string_view source;
    std::string name;                     // a function's or identifier's name, lower case
    std::vector<std::string_view> args;   // a function's arguments, trimmed
};

std::vector<Component> read_components(std::string_view value) {
    std::vector<Component> out;
    CssTokenizer tokenizer(value);
    CssToken token;
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        const std::size_t start = token.start;
        Component component{token.kind, value.substr(start, token.end - start), {}, {}};
        if (token.kind == CssTokenKind::Ident || token.kind == CssTokenKind::Function) {
            component.name = ascii_lower(token.value);
        }
        // A function consumes tokens until the parenthesis that closes it, tracked by a
        // CssBlockStack so nested blocks inside it do not end it early; e.g. "translate(10px,
        // calc(1px + 2px))" gives the arguments "10px" and "calc(1px + 2px)".
        if (token.kind == CssTokenKind::Function) {
            const std::size_t open_end = token.end;
            CssBlockStack blocks;
            blocks.see(token.kind);
            // Stays at the value's end when the function never closes, so "rotate(30deg" still
            // yields the argument "30deg"; otherwise it is where the closing parenthesis starts,
            // keeping it out of the arguments.
            std::size_t close_start = value.size();
            while (!blocks.empty() && tokenizer.next(token)) {
                blocks.see(token.kind);
                if (blocks.empty()) close_start = token.start;
            }
            // A function the value leaves open closes at its end, as CSS reads it.
            component.source = value.substr(start, tokenizer.offset() - start);
            // split_css_at_top_level keeps empty pieces, so "rotate()" yields one empty argument
            // and "scale(1,)" yields two.
            for (std::string_view arg : split_css_at_top_level(value.substr(open_end, close_start - open_end), ',')) {
                component.args.push_back(trim_white_space(arg));
            }
        }
        out.push_back(std::move(component));
    }
    return out;
}

// One argument read as a number ("2", or "50%" where percentages are
// allowed, as 0.5).
Outcome read_number_arg(std::string_view arg, bool percent, double& out) {
    // A plain number passes as is; a percentage only when `percent`, divided by 100; a Computed
    // reading is Unresolved; anything else, a dimension such as "2px" included, is Invalid.
    const LengthText text = read_length_text(arg);
    switch (text.kind) {
        case LengthText::Kind::Number: out = text.number; return Outcome::Ok;
        case LengthText::Kind::Percentage:
            if (!percent) return Outcome::Invalid;
            out = text.number / 100.0;
            return Outcome::Ok;
        case LengthText::Kind::Computed: return Outcome::Unresolved;
        default: return Outcome::Invalid;
    }
}

Outcome read_angle_arg(std::string_view arg, double& degrees) {
    if (const auto angle = read_angle_degrees(arg)) {
        degrees = *angle;
        return Outcome::Ok;
    }
    // read_angle_degrees decides what an angle is; on failure the text is read again only to tell
    // a Computed value (Unresolved) from an Invalid one.
    return read_length_text(arg).kind == LengthText::Kind::Computed ? Outcome::Unresolved : Outcome::Invalid;
}

// One argument read as a length (or a percentage when `percent`): with a
// unit, or a plain 0 (or any plain number when `unitless`), resolved
// against `lengths` when given.
Outcome read_length_arg(std::string_view arg, bool percent, bool unitless, LengthAxis axis,
                        const LengthContext* lengths, double& out) {
    const LengthText text = read_length_text(arg);
    switch (text.kind) {
        case LengthText::Kind::Invalid: return Outcome::Invalid;
        case LengthText::Kind::Number:
            // Without `unitless` a plain number passes only when it is 0: "translate(0)" is valid,
            // "translate(5)" is not.
            if (text.number != 0.0 && !unitless) return Outcome::Invalid;
            break;
        case LengthText::Kind::Percentage:
            if (!percent) return Outcome::Invalid;
            break;
        case LengthText::Kind::Computed: return Outcome::Unresolved;
        case LengthText::Kind::Dimension: break;
    }
    // With no LengthContext, as in the validity checks, the grammar alone decides and the value
    // reads as 0.
    if (lengths == nullptr) {
        out = 0.0;
        return Outcome::Ok;
    }
    const LengthReading reading = resolve_length(arg, axis, *lengths);
    // A grammatical length that resolve_length gives no value for counts as Unresolved, not
    // Invalid.
    if (!reading.value) return Outcome::Unresolved;
    out = *reading.value;
    return Outcome::Ok;
}

// Combines outcomes: Invalid wins over Unresolved, which wins over Ok.
void note(Outcome& total, Outcome one) {
    // Example: Ok then Unresolved gives Unresolved; a later Invalid replaces it; a later Ok
    // changes nothing.
    if (one == Outcome::Invalid || (one == Outcome::Unresolved && total == Outcome::Ok)) total = one;
}

// The matrix of one transform function, or why there is none.
Outcome function_matrix(const Component& f, const LengthContext* lengths, Matrix4& m) {
    const std::vector<std::string_view>& args = f.args;
    const std::string& name = f.name;
    const std::size_t n = args.size();
    // A function with no arguments still has one empty piece from the split, so "rotate()" is
    // refused here.
    if (n == 0 || (n == 1 && args[0].empty())) return Outcome::Invalid;
    Outcome outcome = Outcome::Ok;
    m = kIdentity4;
    // The three readers give 0 on failure and fold their outcome into `outcome`, so a bad argument
    // does not stop the matrix from being built; the returned outcome carries the failure.
    const auto length = [&](std::size_t i, bool percent, LengthAxis axis) {
        double v = 0.0;
        note(outcome, read_length_arg(args[i], percent, false, axis, lengths, v));
        return v;
    };
    const auto number = [&](std::size_t i, bool percent) {
        double v = 0.0;
        note(outcome, read_number_arg(args[i], percent, v));
        return v;
    };
    const auto angle = [&](std::size_t i) {
        double v = 0.0;
        note(outcome, read_angle_arg(args[i], v));
        return v;
    };
    if (name == "matrix" || name == "matrix3d") {
        const std::size_t count = name == "matrix" ? 6 : 16;
        if (n != count) return Outcome::Invalid;
        std::array<double, 16> v{};
        for (std::size_t i = 0; i < n; ++i) v[i] = number(i, false);
        if (name == "matrix") {
            // matrix(a, b, c, d, e, f) fills the top two rows so that x' = a·x + c·y + e and y' =
            // b·x + d·y + f; matrix3d's sixteen numbers come column by column, hence v[col * 4 +
            // row].
            m[0] = {v[0], v[2], 0, v[4]};
            m[1] = {v[1], v[3], 0, v[5]};
        } else {
            for (int col = 0; col < 4; ++col) {
                for (int row = 0; row < 4; ++row) m[row][col] = v[static_cast<std::size_t>(col * 4 + row)];
            }
        }
    } else if (name == "translate") {
        // One or two lengths, y defaulting to 0; percentages are allowed on x and y.
        if (n > 2) return Outcome::Invalid;
        const double x = length(0, true, LengthAxis::Horizontal);
        const double y = n > 1 ? length(1, true, LengthAxis::Vertical) : 0.0;
        m = translation4(x, y, 0);
    } else if (name == "translatex" || name == "translatey" || name == "translatez") {
        if (n != 1) return Outcome::Invalid;
        const bool z = name == "translatez";
        // translateZ alone refuses percentages (the `!z`), and its length is read along
        // LengthAxis::Other.
        const double v = length(0, !z, name == "translatey" ? LengthAxis::Vertical : LengthAxis::Horizontal);
        m = translation4(name == "translatex" ? v : 0, name == "translatey" ? v : 0, z ? v : 0);
    } else if (name == "translate3d") {
        if (n != 3) return Outcome::Invalid;
        m = translation4(length(0, true, LengthAxis::Horizontal), length(1, true, LengthAxis::Vertical),
                         length(2, false, LengthAxis::Other));
    } else if (name == "scale") {
        if (n > 2) return Outcome::Invalid;
        // Factors accept percentages and a single one scales both axes: "scale(150%)" gives 1.5 on
        // x and y and 1 on z.
        const double x = number(0, true);
        m = scaling4(x, n > 1 ? number(1, true) : x, 1);
    } else if (name == "scalex" || name == "scaley" || name == "scalez") {
        if (n != 1) return Outcome::Invalid;
        const double v = number(0, true);
        m = scaling4(name == "scalex" ? v : 1, name == "scaley" ? v : 1, name == "scalez" ? v : 1);
    } else if (name == "scale3d") {
        if (n != 3) return Outcome::Invalid;
        m = scaling4(number(0, true), number(1, true), number(2, true));
    } else if (name == "rotate" || name == "rotatez" || name == "rotatex" || name == "rotatey") {
        if (n != 1) return Outcome::Invalid;
        const double a = angle(0);
        // rotate() and rotateZ() turn about the z axis, the one turn that stays in the plane;
        // rotateX and rotateY leave their effect to the flattening.
        m = rotation4(name == "rotatex" ? 1 : 0, name == "rotatey" ? 1 : 0,
                      name == "rotate" || name == "rotatez" ? 1 : 0, a);
    } else if (name == "rotate3d") {
        if (n != 4) return Outcome::Invalid;
        // The axis numbers take no percentages; an all-zero axis yields the identity through
        // rotation4.
        const double x = number(0, false);
        const double y = number(1, false);
        const double z = number(2, false);
        m = rotation4(x, y, z, angle(3));
    } else if (name == "skew" || name == "skewx" || name == "skewy") {
        // skew() takes one or two angles, skewX and skewY one each.
        if (n > (name == "skew" ? 2u : 1u)) return Outcome::Invalid;
        const double a = angle(0);
        const double b = name == "skew" && n > 1 ? angle(1) : 0.0;
        // skewY(a) shears y by x (entry [1][0]); skewX(a) shears x by y (entry [0][1]) and skew(a,
        // b) also sets [1][0] from b, which defaults to 0.
        if (name == "skewy") {
            m[1][0] = tan_degrees(a);
        } else {
            m[0][1] = tan_degrees(a);
            m[1][0] = tan_degrees(b);
        }
    } else if (name == "perspective") {
        if (n != 1) return Outcome::Invalid;
        // perspective(none) keeps the identity matrix.
        if (equals_ignoring_ascii_case(args[0], "none")) return outcome;
        double d = 0.0;
        note(outcome, read_length_arg(args[0], false, false, LengthAxis::Other, lengths, d));
        // The sign is taken from read_length_text's number because d stays 0 without a
        // LengthContext; a negative distance is Invalid. Only with lengths and a clean outcome is
        // the bottom row's z entry set: a length resolving to 200 gives -0.005.
        if (outcome == Outcome::Ok && read_length_text(args[0]).number < 0.0) return Outcome::Invalid;
        // A distance below one px is drawn as one px.
        if (lengths != nullptr && outcome == Outcome::Ok) m[3][2] = -1.0 / std::max(d, 1.0);
    } else {
        return Outcome::Invalid;
    }
    return outcome;
}

// The CSS transform list `value` ("none" included) as one matrix.
Outcome transform_list_matrix(std::string_view value, const LengthContext* lengths, Matrix4& total) {
    const std::vector<Component> components = read_components(value);
    // A value holding only blanks or comments has no components and is Invalid.
    if (components.empty()) return Outcome::Invalid;
    total = kIdentity4;
    if (components.size() == 1 && components[0].kind == CssTokenKind::Ident && components[0].name == "none") {
        return Outcome::Ok;
    }
    Outcome outcome = Outcome::Ok;
    for (const Component& component : components) {
        // Every component other than a lone "none" must be a function; an identifier, number or
        // stray token anywhere in the list makes it Invalid.
        if (component.kind != CssTokenKind::Function) return Outcome::Invalid;
        // var(), env() and attr() make the list Unresolved but the loop reads on, so a later
        // invalid function still makes the whole list Invalid.
        if (component.name == "var" || component.name == "env" || component.name == "attr") {
            note(outcome, Outcome::Unresolved);
            continue;
        }
        Matrix4 m = kIdentity4;
        note(outcome, function_matrix(component, lengths, m));
        // The first Invalid ends the reading; Unresolved functions are still multiplied in and
        // reading continues.
        if (outcome == Outcome::Invalid) return outcome;
        // Appending on the right means the last listed function acts first on a point:
        // "translate(10px) scale(2)", with 10px resolving to 10, takes (1, 0) to (12, 0).
        total = multiply4(total, m);
    }
    return outcome;
}

// A position keyword's place along its axis, as a fraction of the box.
std::optional<double> keyword_fraction(std::string_view word) {
    if (word == "left" || word == "top") return 0.0;
    if (word == "center") return 0.5;
    if (word == "right" || word == "bottom") return 1.0;
    return std::nullopt;
}

// The origin `value` resolved against the view box; `origin` gets x, y, z.
Outcome origin_point(std::string_view value, bool unitless, const LengthContext* lengths,
                     std::array<double, 3>& origin) {
    const std::vector<Component> components = read_components(value);
    // One to three components; only the first two may be keywords, and the third is read as a z
    // length without percentages.
    if (components.empty() || components.size() > 3) return Outcome::Invalid;
    // Which axis each of the first two values is on: keywords say so, a
    // length is horizontal first and vertical second.
    struct Position {
        std::optional<double> fraction;  // a keyword
        std::string_view length;
        int axis = -1;  // 0 x, 1 y, -1 either
    };
    std::vector<Position> positions;
    for (std::size_t i = 0; i < components.size() && i < 2; ++i) {
        const Component& c = components[i];
        Position p;
        // A word outside the five keywords is Invalid; center keeps axis -1 so it can stand on
        // either side.
        if (c.kind == CssTokenKind::Ident) {
            p.fraction = keyword_fraction(c.name);
            if (!p.fraction) return Outcome::Invalid;
            if (c.name == "left" || c.name == "right") p.axis = 0;
            if (c.name == "top" || c.name == "bottom") p.axis = 1;
        } else {
            // A length keeps its source and is resolved later along the axis its final slot
            // decides.
            p.length = c.source;
        }
        positions.push_back(p);
    }
    if (positions.size() == 2) {
        Position& first = positions[0];
        Position& second = positions[1];
        // A length pairs only in x-then-y order; two keywords may come in
        // either order.
        const bool swap = first.axis == 1 || second.axis == 0;
        // The swap puts an x keyword first: "top left" becomes left, top and "center left" becomes
        // left, center. It needs two keywords on different axes, so "10px left", "left right" and
        // "top top" are Invalid.
        if (swap) {
            if (!first.fraction || !second.fraction || first.axis == second.axis) return Outcome::Invalid;
            std::swap(first, second);
        }
        if (first.axis == 1 || second.axis == 0) return Outcome::Invalid;
    } else if (positions[0].axis == 1) {
        // A lone vertical keyword such as "top" is the y value, so a centered x is put in front of
        // it.
        positions.insert(positions.begin(), Position{0.5, {}, 0});
    }
    // Any other lone value is the x value and y is centered: "left" gives the fractions 0 and 0.5.
    if (positions.size() == 1) positions.push_back(Position{0.5, {}, 1});
    Outcome outcome = Outcome::Ok;
    for (int axis = 0; axis < 2; ++axis) {
        const Position& p = positions[static_cast<std::size_t>(axis)];
        const LengthAxis along = axis == 0 ? LengthAxis::Horizontal : LengthAxis::Vertical;
        if (p.fraction) {
            // Without a LengthContext a keyword needs no resolving and `origin` keeps its value.
            if (lengths == nullptr) continue;
            // A keyword scales the viewport side: "right" with a viewport width of 200 gives 200;
            // a side the context lacks makes the origin Unresolved.
            const std::optional<double> side = axis == 0 ? lengths->viewport_width : lengths->viewport_height;
            if (!side) {
                note(outcome, Outcome::Unresolved);
                continue;
            }
            origin[static_cast<std::size_t>(axis)] = *p.fraction * *side;
        } else {
            // Percentages are allowed on x and y; plain numbers only with `unitless`.
            note(outcome, read_length_arg(p.length, true, unitless, along, lengths,
                                          origin[static_cast<std::size_t>(axis)]));
        }
    }
    if (components.size() == 3) {
        note(outcome, read_length_arg(components[2].source, false, unitless, LengthAxis::Other, lengths, origin[2]));
    }
    return outcome;
}

// The `translate` property: none | <lp> [<lp> <length>?]?.
Outcome translate_matrix(std::string_view value, const LengthContext* lengths, Matrix4& m) {
    const std::vector<Component> components = read_components(value);
    // x and y may be percentages, z may not; values not given stay 0, so "translate: 10px" moves
    // by (10, 0, 0) once resolved.
    if (components.empty() || components.size() > 3) return Outcome::Invalid;
    m = kIdentity4;
    // `name` is set only for identifiers and functions, so only the keyword none (or a none()
    // function) takes this exit.
    if (components.size() == 1 && components[0].name == "none") return Outcome::Ok;
    Outcome outcome = Outcome::Ok;
    std::array<double, 3> v{};
    for (std::size_t i = 0; i < components.size(); ++i) {
        const LengthAxis axis = i == 0 ? LengthAxis::Horizontal : (i == 1 ? LengthAxis::Vertical : LengthAxis::Other);
        note(outcome, read_length_arg(components[i].source, i < 2, false, axis, lengths, v[i]));
    }
    m = translation4(v[0], v[1], v[2]);
    return outcome;
}

// The `rotate` property: none | <angle> | [x | y | z | <number>{3}] && <angle>.
Outcome rotate_matrix(std::string_view value, Matrix4& m) {
    const std::vector<Component> components = read_components(value);
    if (components.empty() || components.size() > 4) return Outcome::Invalid;
    m = kIdentity4;
    if (components.size() == 1 && components[0].name == "none") return Outcome::Ok;
    std::optional<double> degrees;
    std::vector<double> numbers;
    std::optional<std::string> named_axis;
    for (const Component& c : components) {
        const LengthText text = read_length_text(c.source);
        // Any Computed component makes the whole value Unresolved at once, before the rest of its
        // grammar is checked.
        if (text.kind == LengthText::Kind::Computed) return Outcome::Unresolved;
        // A dimension must be an angle and only one angle may appear; plain numbers gather as a
        // possible axis, and one of the keywords x, y or z may name the axis instead.
        if (c.kind == CssTokenKind::Dimension) {
            const auto angle = read_angle_degrees(c.source);
            if (!angle || degrees) return Outcome::Invalid;
            degrees = angle;
        } else if (c.kind == CssTokenKind::Number) {
            numbers.push_back(text.number);
        } else if (c.kind == CssTokenKind::Ident && (c.name == "x" || c.name == "y" || c.name == "z") && !named_axis) {
            named_axis = c.name;
        } else {
            return Outcome::Invalid;
        }
    }
    // The angle is required, a keyword axis and numbers exclude each other, and numbers come in
    // threes: "x 90deg", "90deg x" and "1 1 0 45deg" pass, "1 45deg" does not.
    if (!degrees || (named_axis && !numbers.empty()) || !(numbers.empty() || numbers.size() == 3)) {
        return Outcome::Invalid;
    }
    // With no axis given the turn is about z.
    std::array<double, 3> axis = {0, 0, 1};
    if (named_axis) axis = {*named_axis == "x" ? 1.0 : 0.0, *named_axis == "y" ? 1.0 : 0.0, *named_axis == "z" ? 1.0 : 0.0};
    if (numbers.size() == 3) axis = {numbers[0], numbers[1], numbers[2]};
    m = rotation4(axis[0], axis[1], axis[2], *degrees);
    return Outcome::Ok;
}

// The `scale` property: none | [<number> | <percentage>]{1,3}.
Outcome scale_matrix(std::string_view value, Matrix4& m) {
    const std::vector<Component> components = read_components(value);
    if (components.empty() || components.size() > 3) return Outcome::Invalid;
    m = kIdentity4;
    if (components.size() == 1 && components[0].name == "none") return Outcome::Ok;
    Outcome outcome = Outcome::Ok;
    std::array<double, 3> v{1, 1, 1};
    // Missing factors stay 1 and a single one is copied to y: "scale: 2" gives (2, 2, 1), "scale:
    // 2 3" gives (2, 3, 1); only a third value scales z.
    for (std::size_t i = 0; i < components.size(); ++i) note(outcome, read_number_arg(components[i].source, true, v[i]));
    if (components.size() == 1) v[1] = v[0];
    m = scaling4(v[0], v[1], v[2]);
    return outcome;
}

// The flat map of `m`: the affine matrix it draws points of the plane
// with; none when a perspective makes it no affine map.
std::optional<pathdata::AffineMatrix> flattened(const Matrix4& m) {
    // Points of the plane have z = 0 and w = 1, so the bottom row reduces to m[3][0]·x + m[3][1]·y
    // + m[3][3], and the map is affine only when that is a nonzero constant. A lone perspective
    // passes, its entry multiplying z; perspective(100px) rotateY(30deg) gives m[3][0] = sin 30° /
    // 100 = 0.005 and is refused.
    if (m[3][0] != 0.0 || m[3][1] != 0.0 || m[3][3] == 0.0) return std::nullopt;
    const double w = m[3][3];
    // The six values follow the a, b, c, d, e, f layout used at the matrix() branch: columns 0, 1
    // and 3 of the top two rows, each divided by w.
    return pathdata::AffineMatrix{m[0][0] / w, m[1][0] / w, m[0][1] / w, m[1][1] / w, m[0][3] / w, m[1][3] / w};
}

}  // namespace

bool is_valid_css_transform(std::string_view value) {
    Matrix4 m;
    // No LengthContext is given, so Unresolved values count as valid and only Invalid fails.
    return transform_list_matrix(value, nullptr, m) != Outcome::Invalid;
}

bool is_valid_transform_origin(std::string_view value, bool unitless) {
    std::array<double, 3> origin{};
    return origin_point(value, unitless, nullptr, origin) != Outcome::Invalid;
}

bool is_valid_transform_box(std::string_view value) {
    // Exactly one identifier from the five keywords, compared through the component's lower-cased
    // name.
    const std::vector<Component> components = read_components(value);
    if (components.size() != 1) return false;
    const std::string& word = components[0].name;
    return components[0].kind == CssTokenKind::Ident &&
           (word == "content-box" || word == "border-box" || word == "fill-box" || word == "stroke-box" ||
            word == "view-box");
}

bool is_valid_individual_transform(std::string_view property, std::string_view value) {
    Matrix4 m;
    if (property == "translate") return translate_matrix(value, nullptr, m) != Outcome::Invalid;
    if (property == "rotate") return rotate_matrix(value, m) != Outcome::Invalid;
    if (property == "scale") return scale_matrix(value, m) != Outcome::Invalid;
    // A property other than the three is not checked here and passes.
    return true;
}

TransformReading resolve_element_transform(const TransformDeclarations& declared, const LengthContext& lengths) {
    TransformReading reading;
    Matrix4 total = kIdentity4;
    bool any = false;
    // Marks the reading Unresolved with the property and text that did not resolve and returns the
    // reading as it stands.
    const auto unresolved = [&reading](std::string_view property, std::string_view text) {
        reading.status = TransformReading::Status::Unresolved;
        reading.property = property;
        reading.text = text;
        return reading;
    };
    // translate · rotate · scale · transform.
    struct Individual {
        std::optional<std::string_view> text;
        std::string_view property;
    };
    // The individual properties come first in this fixed order, each multiplied on the right, so
    // among them scale acts on a point first and translate last; a text that reads Invalid adds
    // nothing.
    const Individual individual[] = {
        {declared.translate, "translate"}, {declared.rotate, "rotate"}, {declared.scale, "scale"}};
    for (const auto& [text, property] : individual) {
        if (!text) continue;
        Matrix4 m = kIdentity4;
        const Outcome outcome = property == "translate" ? translate_matrix(*text, &lengths, m)
                                : property == "rotate"  ? rotate_matrix(*text, m)
                                                        : scale_matrix(*text, m);
        if (outcome == Outcome::Unresolved) return unresolved(property, *text);
        if (outcome == Outcome::Ok) {
            total = multiply4(total, m);
            any = true;
        }
    }
    if (declared.transform) {
        if (declared.transform_is_css) {
            Matrix4 m = kIdentity4;
            const Outcome outcome = transform_list_matrix(*declared.transform, &lengths, m);
            if (outcome == Outcome::Unresolved) return unresolved("transform", *declared.transform);
            if (outcome == Outcome::Ok) {
                total = multiply4(total, m);
                any = true;
            }
        } else {
            // The attribute form goes through pathdata's transform-list parser; a failure sets
            // Unparsed with its message but keeps the individual properties already gathered.
            auto own = pathdata::parse_transform_attribute(*declared.transform);
            if (!own) {
                reading.status = TransformReading::Status::Unparsed;
                reading.message = own.error().message;
            } else {
                const pathdata::AffineMatrix& a = *own;
                Matrix4 m = kIdentity4;
                // The affine matrix fills the top two rows in the same layout the matrix()
                // function uses.
                m[0] = {a.a, a.c, 0, a.e};
                m[1] = {a.b, a.d, 0, a.f};
                if (!any) {
                    // The plain attribute alone keeps the transform reader's
                    // own numbers, unless an origin moves it.
                    reading.matrix = a;
                }
                total = multiply4(total, m);
                any = true;
            }
        }
    }
    // With nothing to turn or move, neither the box nor the origin matters.
    if (!any || total == kIdentity4) return reading;
    // True when only the SVG attribute contributed and it parsed, so the matrix stored from its
    // parser can be returned unchanged.
    const bool plain_attribute = !declared.transform_is_css && !declared.translate && !declared.rotate &&
                                 !declared.scale && reading.status == TransformReading::Status::Drawn;
    // Only the view box is computed here (compared trimmed and ignoring case); any other declared
    // box makes the transform Unresolved, checked only once there is a nontrivial transform.
    if (declared.box && !equals_ignoring_ascii_case(trim_white_space(*declared.box), "view-box")) {
        return unresolved("transform-box", *declared.box);
    }
    if (declared.origin) {
        std::array<double, 3> origin{};
        // The origin wraps the transform as translate(o) · total · translate(-o): scale(2) about
        // the origin (10, 0) takes x to 2x − 10, leaving 10 fixed. An all-zero origin changes
        // nothing and skips this.
        const Outcome outcome = origin_point(*declared.origin, declared.origin_unitless, &lengths, origin);
        if (outcome == Outcome::Unresolved) return unresolved("transform-origin", *declared.origin);
        if (outcome == Outcome::Ok && (origin[0] != 0.0 || origin[1] != 0.0 || origin[2] != 0.0)) {
            total = multiply4(translation4(origin[0], origin[1], origin[2]),
                              multiply4(total, translation4(-origin[0], -origin[1], -origin[2])));
            const auto flat = flattened(total);
            if (!flat) return unresolved("transform", declared.transform.value_or(""));
            reading.matrix = *flat;
            return reading;
        }
    }
    // Without an origin shift the plain attribute keeps the parser's own matrix; every other case
    // is flattened from the 4×4 product, and one that does not flatten is reported under
    // `transform`.
    if (plain_attribute) return reading;
    const auto flat = flattened(total);
    if (!flat) return unresolved("transform", declared.transform.value_or(""));
    reading.matrix = *flat;
    return reading;
}

}  // namespace krelo::svg
