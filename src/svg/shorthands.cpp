/*
 * Holds a compile-time table of CSS shorthands and the longhands each one sets or resets, and
 * answers questions over it: which longhands a shorthand sets, which shorthands set a longhand,
 * and whether two properties may set one another's values, so that their declarations must keep
 * their order. The table is checked sorted at compile time and indexed by buckets of first letter
 * and length. A second array holds every (longhand, shorthand) pair, indexed the same way, for the
 * reverse lookup. property_relation computes a PropertyRelation once per name, and
 * properties_related compares two of them. read_font_shorthand separately checks a font value's
 * grammar and picks out its size and family text.
 */
#include "svg/shorthands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/ascii.h"
#include "svg/css_tokenizer.h"
#include "svg/user_units.h"

namespace krelo::svg {
namespace {

using Names = std::span<const std::string_view>;

// The longhands of each shorthand, from the CSS specifications (Cascading,
// Fonts, Backgrounds and Borders, Box, Logical Properties, Masking, Grid,
// Flexbox, Multi-column, Overflow, Text, Text Decoration, Animations,
// Transitions, Motion Path, Scroll Snap, Scroll-driven Animations, Lists,
// Alignment, Fragmentation, Containment, Gap Decorations, and SVG's
// `marker`). A longhand that
// is itself a shorthand ("border-top" under "border") is listed with its own
// longhands, since the shorthand resets them all. Only what a shorthand is
// known to set or reset in the browsers is listed: the cascade removes a
// longhand declared before a shorthand that lists it, so a name listed
// wrongly would lose a live declaration (one left out costs only a dead
// declaration).
constexpr std::string_view kAnimation[] = {
    "animation-delay",           "animation-direction", "animation-duration",  "animation-fill-mode",
    "animation-iteration-count", "animation-name",      "animation-play-state", "animation-range",
    "animation-range-end",       "animation-range-start", "animation-timeline", "animation-timing-function"};
constexpr std::string_view kAnimationRange[] = {"animation-range-end", "animation-range-start"};
// background-position is listed together with its own x and y longhands, as the rule above
// requires for a nested shorthand.
constexpr std::string_view kBackground[] = {
    "background-attachment", "background-clip",       "background-color",      "background-image",
    "background-origin",     "background-position",   "background-position-x", "background-position-y",
    "background-repeat",     "background-size"};
constexpr std::string_view kBackgroundPosition[] = {"background-position-x", "background-position-y"};
// Lists the side shorthands (border-top and the rest) and the color, style, width and image
// shorthands, each with all its longhands. The radius and logical-side longhands are not among
// them.
constexpr std::string_view kBorder[] = {
    "border-bottom",       "border-bottom-color", "border-bottom-style", "border-bottom-width",
    "border-color",        "border-image",        "border-image-outset", "border-image-repeat",
    "border-image-slice",  "border-image-source", "border-image-width",  "border-left",
    "border-left-color",   "border-left-style",   "border-left-width",   "border-right",
    "border-right-color",  "border-right-style",  "border-right-width",  "border-style",
    "border-top",          "border-top-color",    "border-top-style",    "border-top-width",
    "border-width"};
// Holds the block-side shorthands and their longhands; the inline sides have a list of their own.
constexpr std::string_view kBorderBlock[] = {
    "border-block-color",       "border-block-end",         "border-block-end-color",   "border-block-end-style",
    "border-block-end-width",   "border-block-start",       "border-block-start-color", "border-block-start-style",
    "border-block-start-width", "border-block-style",       "border-block-width"};
constexpr std::string_view kBorderBlockColor[] = {"border-block-end-color", "border-block-start-color"};
constexpr std::string_view kBorderBlockEnd[] = {"border-block-end-color", "border-block-end-style",
                                                "border-block-end-width"};
constexpr std::string_view kBorderBlockStart[] = {"border-block-start-color", "border-block-start-style",
                                                  "border-block-start-width"};
constexpr std::string_view kBorderBlockStyle[] = {"border-block-end-style", "border-block-start-style"};
constexpr std::string_view kBorderBlockWidth[] = {"border-block-end-width", "border-block-start-width"};
constexpr std::string_view kBorderBottom[] = {"border-bottom-color", "border-bottom-style", "border-bottom-width"};
constexpr std::string_view kBorderColor[] = {"border-bottom-color", "border-left-color", "border-right-color",
                                             "border-top-color"};
constexpr std::string_view kBorderImage[] = {"border-image-outset", "border-image-repeat", "border-image-slice",
                                             "border-image-source", "border-image-width"};
constexpr std::string_view kBorderInline[] = {
    "border-inline-color",       "border-inline-end",         "border-inline-end-color",
    "border-inline-end-style",   "border-inline-end-width",   "border-inline-start",
    "border-inline-start-color", "border-inline-start-style", "border-inline-start-width",
    "border-inline-style",       "border-inline-width"};
constexpr std::string_view kBorderInlineColor[] = {"border-inline-end-color", "border-inline-start-color"};
constexpr std::string_view kBorderInlineEnd[] = {"border-inline-end-color", "border-inline-end-style",
                                                 "border-inline-end-width"};
constexpr std::string_view kBorderInlineStart[] = {"border-inline-start-color", "border-inline-start-style",
                                                   "border-inline-start-width"};
constexpr std::string_view kBorderInlineStyle[] = {"border-inline-end-style", "border-inline-start-style"};
constexpr std::string_view kBorderInlineWidth[] = {"border-inline-end-width", "border-inline-start-width"};
constexpr std::string_view kBorderLeft[] = {"border-left-color", "border-left-style", "border-left-width"};
constexpr std::string_view kBorderRadius[] = {"border-bottom-left-radius", "border-bottom-right-radius",
                                              "border-top-left-radius", "border-top-right-radius"};
constexpr std::string_view kBorderRight[] = {"border-right-color", "border-right-style", "border-right-width"};
constexpr std::string_view kBorderStyle[] = {"border-bottom-style", "border-left-style", "border-right-style",
                                             "border-top-style"};
constexpr std::string_view kBorderTop[] = {"border-top-color", "border-top-style", "border-top-width"};
constexpr std::string_view kBorderWidth[] = {"border-bottom-width", "border-left-width", "border-right-width",
                                             "border-top-width"};
constexpr std::string_view kColumnRule[] = {"column-rule-color", "column-rule-style", "column-rule-width"};
// Gap decorations: column and row rules, and both at once.
constexpr std::string_view kColumnRuleInset[] = {"column-rule-inset-cap-end", "column-rule-inset-cap-start",
                                                 "column-rule-inset-junction-end", "column-rule-inset-junction-start"};
constexpr std::string_view kColumnRuleInsetCap[] = {"column-rule-inset-cap-end", "column-rule-inset-cap-start"};
constexpr std::string_view kColumnRuleInsetEnd[] = {"column-rule-inset-cap-end", "column-rule-inset-junction-end"};
constexpr std::string_view kColumnRuleInsetJunction[] = {"column-rule-inset-junction-end",
                                                         "column-rule-inset-junction-start"};
constexpr std::string_view kColumnRuleInsetStart[] = {"column-rule-inset-cap-start", "column-rule-inset-junction-start"};
constexpr std::string_view kRowRule[] = {"row-rule-color", "row-rule-style", "row-rule-width"};
constexpr std::string_view kRowRuleInset[] = {"row-rule-inset-cap-end", "row-rule-inset-cap-start",
                                              "row-rule-inset-junction-end", "row-rule-inset-junction-start"};
constexpr std::string_view kRowRuleInsetCap[] = {"row-rule-inset-cap-end", "row-rule-inset-cap-start"};
constexpr std::string_view kRowRuleInsetEnd[] = {"row-rule-inset-cap-end", "row-rule-inset-junction-end"};
constexpr std::string_view kRowRuleInsetJunction[] = {"row-rule-inset-junction-end", "row-rule-inset-junction-start"};
constexpr std::string_view kRowRuleInsetStart[] = {"row-rule-inset-cap-start", "row-rule-inset-junction-start"};
// Lists the column-rule and row-rule shorthands beside their longhands. Their inset and break
// longhands are left to the other rule-* entries.
constexpr std::string_view kRule[] = {"column-rule",       "column-rule-color", "column-rule-style", "column-rule-width",
                                      "row-rule",          "row-rule-color",    "row-rule-style",    "row-rule-width"};
constexpr std::string_view kRuleBreak[] = {"column-rule-break", "row-rule-break"};
constexpr std::string_view kRuleColor[] = {"column-rule-color", "row-rule-color"};
constexpr std::string_view kRuleInset[] = {
    "column-rule-inset",         "column-rule-inset-cap-end",      "column-rule-inset-cap-start",
    "column-rule-inset-junction-end", "column-rule-inset-junction-start", "row-rule-inset",
    "row-rule-inset-cap-end",    "row-rule-inset-cap-start",       "row-rule-inset-junction-end",
    "row-rule-inset-junction-start"};
constexpr std::string_view kRuleInsetCap[] = {"column-rule-inset-cap-end", "column-rule-inset-cap-start",
                                              "row-rule-inset-cap-end", "row-rule-inset-cap-start"};
constexpr std::string_view kRuleInsetEnd[] = {"column-rule-inset-cap-end", "column-rule-inset-junction-end",
                                              "row-rule-inset-cap-end", "row-rule-inset-junction-end"};
constexpr std::string_view kRuleInsetJunction[] = {"column-rule-inset-junction-end", "column-rule-inset-junction-start",
                                                   "row-rule-inset-junction-end", "row-rule-inset-junction-start"};
constexpr std::string_view kRuleInsetStart[] = {"column-rule-inset-cap-start", "column-rule-inset-junction-start",
                                                "row-rule-inset-cap-start", "row-rule-inset-junction-start"};
constexpr std::string_view kRuleStyle[] = {"column-rule-style", "row-rule-style"};
constexpr std::string_view kRuleVisibilityItems[] = {"column-rule-visibility-items", "row-rule-visibility-items"};
constexpr std::string_view kRuleWidth[] = {"column-rule-width", "row-rule-width"};
constexpr std::string_view kColumns[] = {"column-count", "column-height", "column-width", "column-wrap"};
// Corner shapes: the four corners, by side and by logical side.
constexpr std::string_view kCornerShape[] = {"corner-bottom-left-shape", "corner-bottom-right-shape",
                                             "corner-top-left-shape", "corner-top-right-shape"};
constexpr std::string_view kCornerTopShape[] = {"corner-top-left-shape", "corner-top-right-shape"};
constexpr std::string_view kCornerBottomShape[] = {"corner-bottom-left-shape", "corner-bottom-right-shape"};
constexpr std::string_view kCornerLeftShape[] = {"corner-bottom-left-shape", "corner-top-left-shape"};
constexpr std::string_view kCornerRightShape[] = {"corner-bottom-right-shape", "corner-top-right-shape"};
// Logical corners are named block side first, then inline side: the block-start corners are
// start-end and start-start, and the inline-start ones are end-start and start-start.
constexpr std::string_view kCornerBlockStartShape[] = {"corner-start-end-shape", "corner-start-start-shape"};
constexpr std::string_view kCornerBlockEndShape[] = {"corner-end-end-shape", "corner-end-start-shape"};
constexpr std::string_view kCornerInlineStartShape[] = {"corner-end-start-shape", "corner-start-start-shape"};
constexpr std::string_view kCornerInlineEndShape[] = {"corner-end-end-shape", "corner-start-end-shape"};
constexpr std::string_view kContainIntrinsicSize[] = {"contain-intrinsic-height", "contain-intrinsic-width"};
constexpr std::string_view kContainer[] = {"container-name", "container-type"};
constexpr std::string_view kFlex[] = {"flex-basis", "flex-grow", "flex-shrink"};
constexpr std::string_view kFlexFlow[] = {"flex-direction", "flex-wrap"};
// font resets line-height, font-variant and every font-variant-* longhand, beside its own font-*
// longhands.
constexpr std::string_view kFont[] = {
    "font-family",         "font-feature-settings", "font-kerning",            "font-language-override",
    "font-optical-sizing", "font-size",             "font-size-adjust",        "font-stretch",
    "font-style",          "font-variant",          "font-variant-alternates", "font-variant-caps",
    "font-variant-east-asian", "font-variant-emoji", "font-variant-ligatures", "font-variant-numeric",
    "font-variant-position", "font-variation-settings", "font-weight",          "line-height"};
constexpr std::string_view kFontSynthesis[] = {"font-synthesis-small-caps", "font-synthesis-style",
                                               "font-synthesis-weight"};
constexpr std::string_view kFontVariant[] = {"font-variant-alternates", "font-variant-caps",
                                             "font-variant-east-asian", "font-variant-emoji",
                                             "font-variant-ligatures",  "font-variant-numeric",
                                             "font-variant-position"};
constexpr std::string_view kGap[] = {"column-gap", "row-gap"};
constexpr std::string_view kGrid[] = {"grid-auto-columns",     "grid-auto-flow",       "grid-auto-rows",
                                      "grid-template",         "grid-template-areas",  "grid-template-columns",
                                      "grid-template-rows"};
constexpr std::string_view kGridArea[] = {"grid-column",     "grid-column-end", "grid-column-start",
                                          "grid-row",        "grid-row-end",    "grid-row-start"};
constexpr std::string_view kGridColumn[] = {"grid-column-end", "grid-column-start"};
// A legacy alias for the one longhand it stands for, as are the page-break-* names and word-wrap
// below.
constexpr std::string_view kGridColumnGap[] = {"column-gap"};
constexpr std::string_view kGridRow[] = {"grid-row-end", "grid-row-start"};
constexpr std::string_view kGridRowGap[] = {"row-gap"};
constexpr std::string_view kGridTemplate[] = {"grid-template-areas", "grid-template-columns", "grid-template-rows"};
// Its longhands are the bare physical names, which kFamilyMembers files under the inset family.
constexpr std::string_view kInset[] = {"bottom", "left", "right", "top"};
constexpr std::string_view kInsetBlock[] = {"inset-block-end", "inset-block-start"};
constexpr std::string_view kInsetInline[] = {"inset-inline-end", "inset-inline-start"};
constexpr std::string_view kListStyle[] = {"list-style-image", "list-style-position", "list-style-type"};
constexpr std::string_view kMargin[] = {"margin-bottom", "margin-left", "margin-right", "margin-top"};
constexpr std::string_view kMarginBlock[] = {"margin-block-end", "margin-block-start"};
constexpr std::string_view kMarginInline[] = {"margin-inline-end", "margin-inline-start"};
constexpr std::string_view kMarker[] = {"marker-end", "marker-mid", "marker-start"};
constexpr std::string_view kMaskPosition[] = {"mask-position-x", "mask-position-y"};
// mask-position is listed with its x and y longhands, as background-position is under kBackground.
constexpr std::string_view kMask[] = {"mask-clip",     "mask-composite",  "mask-image",      "mask-mode",
                                      "mask-origin",   "mask-position",   "mask-position-x", "mask-position-y",
                                      "mask-repeat",   "mask-size"};
constexpr std::string_view kOffset[] = {"offset-anchor", "offset-distance", "offset-path", "offset-position",
                                        "offset-rotate"};
constexpr std::string_view kOutline[] = {"outline-color", "outline-style", "outline-width"};
constexpr std::string_view kOverflow[] = {"overflow-x", "overflow-y"};
constexpr std::string_view kOverscrollBehavior[] = {"overscroll-behavior-x", "overscroll-behavior-y"};
constexpr std::string_view kPadding[] = {"padding-bottom", "padding-left", "padding-right", "padding-top"};
constexpr std::string_view kPaddingBlock[] = {"padding-block-end", "padding-block-start"};
constexpr std::string_view kPaddingInline[] = {"padding-inline-end", "padding-inline-start"};
constexpr std::string_view kPageBreakAfter[] = {"break-after"};
constexpr std::string_view kPageBreakBefore[] = {"break-before"};
constexpr std::string_view kPageBreakInside[] = {"break-inside"};
constexpr std::string_view kPlaceContent[] = {"align-content", "justify-content"};
constexpr std::string_view kPlaceItems[] = {"align-items", "justify-items"};
constexpr std::string_view kPlaceSelf[] = {"align-self", "justify-self"};
constexpr std::string_view kPositionTry[] = {"position-try-fallbacks", "position-try-order"};
constexpr std::string_view kScrollMargin[] = {"scroll-margin-bottom", "scroll-margin-left", "scroll-margin-right",
                                              "scroll-margin-top"};
constexpr std::string_view kScrollMarginBlock[] = {"scroll-margin-block-end", "scroll-margin-block-start"};
constexpr std::string_view kScrollMarginInline[] = {"scroll-margin-inline-end", "scroll-margin-inline-start"};
constexpr std::string_view kScrollPadding[] = {"scroll-padding-bottom", "scroll-padding-left",
                                               "scroll-padding-right", "scroll-padding-top"};
constexpr std::string_view kScrollPaddingBlock[] = {"scroll-padding-block-end", "scroll-padding-block-start"};
constexpr std::string_view kScrollPaddingInline[] = {"scroll-padding-inline-end", "scroll-padding-inline-start"};
constexpr std::string_view kScrollTimeline[] = {"scroll-timeline-axis", "scroll-timeline-name"};
constexpr std::string_view kTextBox[] = {"text-box-edge", "text-box-trim"};
constexpr std::string_view kTextDecoration[] = {"text-decoration-color", "text-decoration-line",
                                                "text-decoration-style", "text-decoration-thickness"};
constexpr std::string_view kTextEmphasis[] = {"text-emphasis-color", "text-emphasis-style"};
constexpr std::string_view kTextWrap[] = {"text-wrap-mode", "text-wrap-style"};
constexpr std::string_view kTransition[] = {"transition-behavior", "transition-delay", "transition-duration",
                                            "transition-property", "transition-timing-function"};
constexpr std::string_view kViewTimeline[] = {"view-timeline-axis", "view-timeline-inset", "view-timeline-name"};
// white-space sets text-wrap-mode, which text-wrap also sets, so the two shorthands relate through
// that shared longhand.
constexpr std::string_view kWhiteSpace[] = {"text-wrap-mode", "white-space-collapse"};
constexpr std::string_view kWordWrap[] = {"overflow-wrap"};

// A shorthand's name and a view of its longhands' static array. The span does not own the names.
struct Shorthand {
    std::string_view name;
    Names longhands;
};

// Sorted by name.
constexpr Shorthand kShorthands[] = {
    {"animation", kAnimation},
    {"animation-range", kAnimationRange},
    {"background", kBackground},
    {"background-position", kBackgroundPosition},
    {"border", kBorder},
    {"border-block", kBorderBlock},
    {"border-block-color", kBorderBlockColor},
    {"border-block-end", kBorderBlockEnd},
    {"border-block-start", kBorderBlockStart},
    {"border-block-style", kBorderBlockStyle},
    {"border-block-width", kBorderBlockWidth},
    {"border-bottom", kBorderBottom},
    {"border-color", kBorderColor},
    {"border-image", kBorderImage},
    {"border-inline", kBorderInline},
    {"border-inline-color", kBorderInlineColor},
    {"border-inline-end", kBorderInlineEnd},
    {"border-inline-start", kBorderInlineStart},
    {"border-inline-style", kBorderInlineStyle},
    {"border-inline-width", kBorderInlineWidth},
    {"border-left", kBorderLeft},
    {"border-radius", kBorderRadius},
    {"border-right", kBorderRight},
    {"border-style", kBorderStyle},
    {"border-top", kBorderTop},
    {"border-width", kBorderWidth},
    {"column-rule", kColumnRule},
    {"column-rule-inset", kColumnRuleInset},
    {"column-rule-inset-cap", kColumnRuleInsetCap},
    {"column-rule-inset-end", kColumnRuleInsetEnd},
    {"column-rule-inset-junction", kColumnRuleInsetJunction},
    {"column-rule-inset-start", kColumnRuleInsetStart},
    {"columns", kColumns},
    {"contain-intrinsic-size", kContainIntrinsicSize},
    {"container", kContainer},
    {"corner-block-end-shape", kCornerBlockEndShape},
    {"corner-block-start-shape", kCornerBlockStartShape},
    {"corner-bottom-shape", kCornerBottomShape},
    {"corner-inline-end-shape", kCornerInlineEndShape},
    {"corner-inline-start-shape", kCornerInlineStartShape},
    {"corner-left-shape", kCornerLeftShape},
    {"corner-right-shape", kCornerRightShape},
    {"corner-shape", kCornerShape},
    {"corner-top-shape", kCornerTopShape},
    {"flex", kFlex},
    {"flex-flow", kFlexFlow},
    {"font", kFont},
    {"font-synthesis", kFontSynthesis},
    {"font-variant", kFontVariant},
    {"gap", kGap},
    {"grid", kGrid},
    {"grid-area", kGridArea},
    {"grid-column", kGridColumn},
    {"grid-column-gap", kGridColumnGap},
    {"grid-gap", kGap},
    {"grid-row", kGridRow},
    {"grid-row-gap", kGridRowGap},
    {"grid-template", kGridTemplate},
    {"inset", kInset},
    {"inset-block", kInsetBlock},
    {"inset-inline", kInsetInline},
    {"list-style", kListStyle},
    {"margin", kMargin},
    {"margin-block", kMarginBlock},
    {"margin-inline", kMarginInline},
    {"marker", kMarker},
    {"mask", kMask},
    {"mask-position", kMaskPosition},
    {"offset", kOffset},
    {"outline", kOutline},
    {"overflow", kOverflow},
    {"overscroll-behavior", kOverscrollBehavior},
    {"padding", kPadding},
    {"padding-block", kPaddingBlock},
    {"padding-inline", kPaddingInline},
    {"page-break-after", kPageBreakAfter},
    {"page-break-before", kPageBreakBefore},
    {"page-break-inside", kPageBreakInside},
    {"place-content", kPlaceContent},
    {"place-items", kPlaceItems},
    {"place-self", kPlaceSelf},
    {"position-try", kPositionTry},
    {"row-rule", kRowRule},
    {"row-rule-inset", kRowRuleInset},
    {"row-rule-inset-cap", kRowRuleInsetCap},
    {"row-rule-inset-end", kRowRuleInsetEnd},
    {"row-rule-inset-junction", kRowRuleInsetJunction},
    {"row-rule-inset-start", kRowRuleInsetStart},
    {"rule", kRule},
    {"rule-break", kRuleBreak},
    {"rule-color", kRuleColor},
    {"rule-inset", kRuleInset},
    {"rule-inset-cap", kRuleInsetCap},
    {"rule-inset-end", kRuleInsetEnd},
    {"rule-inset-junction", kRuleInsetJunction},
    {"rule-inset-start", kRuleInsetStart},
    {"rule-style", kRuleStyle},
    {"rule-visibility-items", kRuleVisibilityItems},
    {"rule-width", kRuleWidth},
    {"scroll-margin", kScrollMargin},
    {"scroll-margin-block", kScrollMarginBlock},
    {"scroll-margin-inline", kScrollMarginInline},
    {"scroll-padding", kScrollPadding},
    {"scroll-padding-block", kScrollPaddingBlock},
    {"scroll-padding-inline", kScrollPaddingInline},
    {"scroll-timeline", kScrollTimeline},
    {"text-box", kTextBox},
    {"text-decoration", kTextDecoration},
    {"text-emphasis", kTextEmphasis},
    {"text-wrap", kTextWrap},
    {"transition", kTransition},
    {"view-timeline", kViewTimeline},
    {"white-space", kWhiteSpace},
    {"word-wrap", kWordWrap},
};

// A strict < between neighbours also rules out a name listed twice.
constexpr bool shorthands_sorted() {
    for (std::size_t i = 1; i < std::size(kShorthands); ++i) {
        if (!(kShorthands[i - 1].name < kShorthands[i].name)) return false;
    }
    return true;
}
static_assert(shorthands_sorted(), "kShorthands must be sorted by name");

// Finds a name among many in a few comparisons: the positions of a list of
// names, ordered by first letter, then length, then the name, with the
// range of positions of each first letter ('a' to 'z') and length (up to
// kLongestName). Names that begin otherwise, or are longer, are in no range.
inline constexpr std::size_t kLongestName = 47;

// A half-open run [begin, end) of positions in NameIndex::order; begin == end means an empty
// bucket. The 16-bit positions limit a table to 65535 entries.
struct NameRange {
    std::uint16_t begin = 0;
    std::uint16_t end = 0;
};

// `order` lists table positions sorted by bucket and then by name. `ranges` holds one run per
// bucket: 26 letters times lengths 0 to kLongestName, so 26 * 48 = 1248 runs.
template <std::size_t N>
struct NameIndex {
    std::array<std::uint16_t, N> order{};
    std::array<NameRange, 26 * (kLongestName + 1)> ranges{};
};

// The bucket is the first letter times 48 plus the length: "fill" falls in 5 * 48 + 4 = 244. A
// name that is empty, longer than 47, or starts outside a to z (a capital, a digit, or the "-" of
// a vendor or custom name) gets 1248, one past the last run, which callers read as no bucket.
constexpr std::size_t bucket_of(std::string_view name) {
    if (name.empty() || name[0] < 'a' || name[0] > 'z' || name.size() > kLongestName) return 26 * (kLongestName + 1);
    return static_cast<std::size_t>(name[0] - 'a') * (kLongestName + 1) + name.size();
}

// Sorts positions by bucket, then name, then position, so each bucket's names are contiguous and
// equal names keep table order. The second loop marks each bucket's run: the first position seen
// sets begin (the run is still empty then, since every run starts at 0 and 0), and each later one
// moves end past it. Names outside every bucket sort last and are skipped. std::sort is constexpr
// from C++20, so the index is built at compile time.
template <std::size_t N, class NameAt>
constexpr NameIndex<N> make_name_index(NameAt name_at) {
    NameIndex<N> index;
    for (std::size_t i = 0; i < N; ++i) index.order[i] = static_cast<std::uint16_t>(i);
    std::sort(index.order.begin(), index.order.end(), [&](std::uint16_t a, std::uint16_t b) {
        const std::size_t ba = bucket_of(name_at(a));
        const std::size_t bb = bucket_of(name_at(b));
        return ba != bb ? ba < bb : (name_at(a) != name_at(b) ? name_at(a) < name_at(b) : a < b);
    });
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t bucket = bucket_of(name_at(index.order[i]));
        if (bucket >= index.ranges.size()) continue;
        NameRange& range = index.ranges[bucket];
        if (range.begin == range.end) range.begin = static_cast<std::uint16_t>(i);
        range.end = static_cast<std::uint16_t>(i + 1);
    }
    return index;
}

// Every (longhand, shorthand) pair of the table, ordered as a NameIndex
// orders names (the pairs of one longhand together, by shorthand): the
// shorthands that set a name are found among the few pairs of its bucket.
using SetBy = ShorthandSetting;

// The total length of all longhand lists, which sizes kSetBy.
constexpr std::size_t count_pairs() {
    std::size_t n = 0;
    for (const Shorthand& shorthand : kShorthands) n += shorthand.longhands.size();
    return n;
}

// Flattens the table into (longhand, shorthand position) pairs. It then sorts them by the
// longhand's bucket and, within one bucket, by ShorthandSetting's own ordering.
constexpr std::array<SetBy, count_pairs()> make_set_by() {
    std::array<SetBy, count_pairs()> pairs{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < std::size(kShorthands); ++k) {
        for (std::string_view longhand : kShorthands[k].longhands) pairs[n++] = SetBy{longhand, k};
    }
    std::sort(pairs.begin(), pairs.end(), [](const SetBy& a, const SetBy& b) {
        const std::size_t ba = bucket_of(a.longhand);
        const std::size_t bb = bucket_of(b.longhand);
        return ba != bb ? ba < bb : a < b;
    });
    return pairs;
}
constexpr std::array<SetBy, count_pairs()> kSetBy = make_set_by();
// kSetBy is in the order of its own name index: the index's ranges serve it.
constexpr auto kLonghandIndex = make_name_index<kSetBy.size()>([](std::size_t i) { return kSetBy[i].longhand; });

// Lookups use the property form of a name, which is lower case, so a table name with a capital or
// any other character could never be found; this check rules that out.
constexpr bool longhands_are_lower_case() {
    for (const SetBy& pair : kSetBy) {
        for (char c : pair.longhand) {
            if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
        }
    }
    return true;
}
static_assert(longhands_are_lower_case(), "the table's names are in property form");

// Properties that set only themselves, though other names begin with theirs
// and "-" ("fill" and "fill-opacity", "mask-type" beside "mask"): known, so
// that the prefix rule for unknown names does not relate them.
constexpr std::string_view kKnownLonghands[] = {
    "clip",     "color", "color-interpolation", "contain",     "content",  "display",
    "fill",     "filter", "mask-type",          "opacity",     "page",     "perspective",
    "position", "stroke", "transform",          "visibility",
};

// Families of side and logical longhands whose members may set one another's
// values (a logical name maps onto a physical one in some writing mode): a
// longhand of such a family counts as its family for the ordering rule.
constexpr std::string_view kSideFamilies[] = {
    "margin", "padding", "inset", "border", "scroll-margin", "scroll-padding", "contain-intrinsic",
    "overscroll-behavior", "corner",
};

// Single names filed under a family.
constexpr std::pair<std::string_view, std::string_view> kFamilyMembers[] = {
    {"top", "inset"},         {"right", "inset"},          {"bottom", "inset"},        {"left", "inset"},
    {"overflow-x", "overflow"}, {"overflow-y", "overflow"}, {"overflow-inline", "overflow"},
    {"overflow-block", "overflow"}, {"width", "size"},      {"height", "size"},         {"inline-size", "size"},
    {"block-size", "size"},   {"min-width", "min-size"},   {"min-height", "min-size"},
    {"min-inline-size", "min-size"}, {"min-block-size", "min-size"}, {"max-width", "max-size"},
    {"max-height", "max-size"}, {"max-inline-size", "max-size"}, {"max-block-size", "max-size"},
};

// True when `name` is `prefix` or begins with it and "-".
bool has_prefix(std::string_view name, std::string_view prefix) {
    // has_prefix("border-top", "border") holds but has_prefix("borderx", "border") does not: only
    // a whole dash-separated start counts.
    return name.starts_with(prefix) && (name.size() == prefix.size() || name[prefix.size()] == '-');
}

// The family a longhand (in property form) counts as for ordering.
std::string_view family_of(std::string_view longhand) {
    for (const auto& [name, family] : kFamilyMembers) {
        if (longhand == name) return family;
    }
    for (std::string_view family : kSideFamilies) {
        if (has_prefix(longhand, family)) return family;
    }
    return longhand;
}

// Indexes kShorthands by name for find_shorthand.
constexpr auto kShorthandIndex =
    make_name_index<std::size(kShorthands)>([](std::size_t i) { return kShorthands[i].name; });

// Expects the property form, since a name with capitals lands in another bucket or in none. Only
// the few names of one first letter and length are compared.
const Shorthand* find_shorthand(std::string_view form) {
    const std::size_t bucket = bucket_of(form);
    if (bucket >= kShorthandIndex.ranges.size()) return nullptr;
    const NameRange range = kShorthandIndex.ranges[bucket];
    for (std::size_t i = range.begin; i < range.end; ++i) {
        const Shorthand& shorthand = kShorthands[kShorthandIndex.order[i]];
        if (shorthand.name == form) return &shorthand;
    }
    return nullptr;
}

// Keeps `groups` free of duplicates by a linear search over a short list.
void add_group(std::vector<std::string_view>& groups, std::string_view group) {
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
}

// The known name of the tables equal to `form` (a view that outlives it);
// empty when `form` is no name of them.
std::string_view table_name(std::string_view form) {
    if (const Shorthand* shorthand = find_shorthand(form)) return shorthand->name;
    if (const auto setting = shorthands_setting(form); !setting.empty()) return setting.front().longhand;
    const auto* known = std::find(std::begin(kKnownLonghands), std::end(kKnownLonghands), form);
    return known != std::end(kKnownLonghands) ? *known : std::string_view();
}

}  // namespace

// Custom properties ("--x") are case-sensitive and kept as written. Every other name is lowered,
// so "Fill" and "fill" meet.
std::string property_form(std::string_view name) {
    if (name.starts_with("--")) return std::string(name);
    return ascii_lower(name);
}

// `lower_name` is expected in lower case. A custom name must match it exactly; any other name may
// match in any ASCII case.
bool is_property(std::string_view name, std::string_view lower_name) {
    if (name.starts_with("--")) return name == lower_name;
    return equals_ignoring_ascii_case(name, lower_name);
}

// Gives an empty span for a name that is no shorthand, so callers can loop over the result without
// a check.
std::span<const std::string_view> shorthand_longhands(std::string_view name) {
    const Shorthand* shorthand = find_shorthand(property_form(name));
    return shorthand != nullptr ? shorthand->longhands : Names{};
}

// Compares the longhand's property form against the list, so neither name's case matters: "BORDER"
// sets "Border-Top-Color".
bool shorthand_sets(std::string_view shorthand, std::string_view longhand) {
    const Names longhands = shorthand_longhands(shorthand);
    if (longhands.empty()) return false;
    const std::string form = property_form(longhand);
    return std::find(longhands.begin(), longhands.end(), form) != longhands.end();
}

// `index` is not bounds-checked and must be below shorthand_count().
std::size_t shorthand_count() { return std::size(kShorthands); }

std::string_view shorthand_name(std::size_t index) { return kShorthands[index].name; }

// The position in kShorthands, the same number kSetBy's pairs hold for their shorthand.
std::optional<std::size_t> shorthand_index(std::string_view form) {
    const Shorthand* shorthand = find_shorthand(form);
    if (shorthand == nullptr) return std::nullopt;
    return static_cast<std::size_t>(shorthand - std::begin(kShorthands));
}

// Scans the longhand's bucket in kSetBy for its first pair, then extends while the longhand stays
// equal, relying on a longhand's pairs lying together. "border-top-color" gives three pairs, for
// border, border-color and border-top. When nothing matches, first reaches the run's end and the
// span is empty. `form` must already be in property form.
std::span<const ShorthandSetting> shorthands_setting(std::string_view form) {
    const std::size_t bucket = bucket_of(form);
    if (bucket >= kLonghandIndex.ranges.size()) return {};
    const NameRange range = kLonghandIndex.ranges[bucket];
    std::size_t first = range.begin;
    while (first < range.end && kSetBy[first].longhand != form) ++first;
    std::size_t last = first;
    while (last < range.end && kSetBy[last].longhand == form) ++last;
    return {kSetBy.data() + first, last - first};
}

// Builds what properties_related compares: the property form, its kind, and the families (groups)
// it may set. A shorthand gathers its longhands' families and its own. A known longhand, or an
// unknown name filed under a family, gets that family.
PropertyRelation property_relation(std::string_view name) {
    using Kind = PropertyRelation::Kind;
    PropertyRelation relation;
    relation.form = property_form(name);
    if (relation.form.starts_with("--")) {
        relation.kind = Kind::Custom;
        return relation;
    }
    // A vendor form ("-webkit-mask") relates as the standard name does.
    if (relation.form.starts_with('-')) {
        // "-webkit-mask" loses everything up to its second dash and reads as "mask"; a name with
        // no second dash keeps its form.
        const std::size_t dash = relation.form.find('-', 1);
        if (dash != std::string::npos) relation.form.erase(0, dash + 1);
    }
    // Looked up once, so both kind branches and the family step below share it.
    const std::string_view known = table_name(relation.form);
    if (const Shorthand* shorthand = find_shorthand(relation.form)) {
        relation.kind = Kind::Shorthand;
        for (std::string_view longhand : shorthand->longhands) add_group(relation.groups, family_of(longhand));
    } else if (!known.empty()) {
        relation.kind = Kind::Longhand;
    }
    // A known name's family is looked up from its table view, so the family found is a table view
    // too.
    const std::string_view family = family_of(known.empty() ? std::string_view(relation.form) : known);
    // The family is stored only when it is a table view: a known name, or an unknown one filed
    // under a family ("width" under "size"), detected by the family not pointing into
    // relation.form. Otherwise the family is the form itself. The groups hold views, and a view
    // into relation.form would not follow the string when the relation is copied or moved, so
    // own_family stands for it.
    if (!known.empty() || family.data() != relation.form.data()) {
        add_group(relation.groups, family);  // a view into the tables
    } else {
        relation.own_family = true;
    }
    return relation;
}

// Related names may set the same value, so their declarations keep their order. Known names relate
// only through a shared family. When either name is unknown, a name that is a dash-separated
// prefix of the other ("foo" and "foo-bar") relates too, unless the shorter one is a known
// longhand: "fill" and "fill-opacity" stay unrelated.
bool properties_related(const PropertyRelation& a, const PropertyRelation& b) {
    using Kind = PropertyRelation::Kind;
    if (a.form == b.form) return true;
    // `shorter` may set `longer` by the prefix rule: it is no property
    // known to set only itself.
    const auto by_prefix = [](const PropertyRelation& longer, const PropertyRelation& shorter) {
        return shorter.kind != Kind::Longhand && has_prefix(longer.form, shorter.form);
    };
    if (a.kind == Kind::Custom || b.kind == Kind::Custom) {
        // Custom properties set only themselves; "--a" and "--a-b" keep
        // their order all the same, as unknown names do.
        return a.kind == b.kind && (by_prefix(a, b) || by_prefix(b, a));
    }
    // A relation holds a family when it lists it, or when its own form is that family and
    // own_family is set.
    const auto holds = [](const PropertyRelation& r, std::string_view group) {
        return (r.own_family && r.form == group) ||
               std::find(r.groups.begin(), r.groups.end(), group) != r.groups.end();
    };
    // Written from a's side but symmetric. A family that only b stands for is met through holds(b,
    // group) when a lists it. Two matching own families would mean equal forms, which returned
    // true above.
    const bool shares_group =
        std::any_of(a.groups.begin(), a.groups.end(), [&](std::string_view group) { return holds(b, group); }) ||
        (a.own_family && holds(b, a.form));
    // Two known names relate only by family, never by prefix.
    if (a.kind != Kind::Unknown && b.kind != Kind::Unknown) return shares_group;
    return shares_group || by_prefix(a, b) || by_prefix(b, a);
}

namespace {

// The font shorthand's keywords, by the part they give.
constexpr std::string_view kSystemFonts[] = {"caption", "icon", "menu", "message-box", "small-caption",
                                             "status-bar"};
// The keywords accepted where the size must stand; any other identifier there makes the value
// invalid.
constexpr std::string_view kFontSizeKeywords[] = {"xx-small", "x-small",  "small",     "medium", "large",  "x-large",
                                                  "xx-large", "xxx-large", "larger", "smaller", "math",
                                                  "-webkit-xxx-large"};
// The weight keywords other than "normal", which skip_pre_size_parts counts apart because it may
// stand for any part.
constexpr std::string_view kFontWeightKeywords[] = {"bold", "bolder", "lighter"};
// The width keywords; "normal" is again counted separately.
constexpr std::string_view kFontWidthKeywords[] = {
    "ultra-condensed", "extra-condensed", "condensed",      "semi-condensed",
    "semi-expanded",   "expanded",        "extra-expanded", "ultra-expanded",
};
// Names a family of one identifier cannot have.
constexpr std::string_view kWideKeywords[] = {"inherit", "initial", "unset", "revert", "revert-layer", "default"};
// Generic families that cannot begin a family name of several identifiers
// ("serif bold"), as browsers read them.
constexpr std::string_view kGenericFamilies[] = {"serif",     "sans-serif", "cursive", "fantasy",
                                                 "monospace", "system-ui",  "math",    "-webkit-body"};
// The weights a plain number may give, and the angles an oblique may take.
constexpr double kLightestWeight = 1.0;
constexpr double kBoldestWeight = 1000.0;
// The largest absolute value, in degrees and inclusive, that an oblique angle may take.
constexpr double kSteepestOblique = 90.0;

// Case-insensitive ASCII membership in a fixed array; N comes from the array's own size.
template <std::size_t N>
bool is_one_of_ci(std::string_view word, const std::string_view (&words)[N]) {
    return std::any_of(std::begin(words), std::end(words),
                       [word](std::string_view w) { return equals_ignoring_ascii_case(word, w); });
}

// One component of a font value, blanks and comments left out.
struct Part {
    // `kind` and `source` come from the token. For a math function, `source` is widened to the
    // whole function through its closing bracket, while `value` keeps the token's value.
    CssTokenKind kind;
    std::string_view source;
    std::string value;  // decoded, for identifiers and strings
};

// A family name is a string, or identifiers: one that is not a CSS-wide
// keyword or "default", or several whose first is no generic family; a
// list of them is separated by commas.
bool is_family_list(const std::vector<Part>& parts, std::size_t from) {
    if (from >= parts.size()) return false;
    std::size_t name_start = from;
    const auto name_ends = [&](std::size_t end) {
        if (end == name_start) return false;
        const Part& first = parts[name_start];
        if (first.kind == CssTokenKind::String) return end == name_start + 1;
        for (std::size_t i = name_start; i < end; ++i) {
            if (parts[i].kind != CssTokenKind::Ident) return false;
        }
        if (end == name_start + 1) return !is_one_of_ci(first.value, kWideKeywords);
        return !is_one_of_ci(first.value, kGenericFamilies);
    };
    for (std::size_t i = from; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (part.kind == CssTokenKind::Comma) {
            if (!name_ends(i)) return false;
            name_start = i + 1;
            continue;
        }
        if (part.kind != CssTokenKind::String && part.kind != CssTokenKind::Ident) return false;
    }
    return name_ends(parts.size());
}

// A length or percentage that is not negative, or a math function; a plain
// number only where `numbers` (a line height), else only 0, the one length
// CSS writes without a unit.
bool is_size_like(const Part& part, bool numbers) {
    const LengthText length = read_length_text(part.source);
    switch (length.kind) {
        case LengthText::Kind::Number:
            return numbers ? !(length.number < 0.0) : length.number == 0.0;
        case LengthText::Kind::Dimension:
        case LengthText::Kind::Percentage:
            return !(length.number < 0.0);
        case LengthText::Kind::Computed:
            return true;
        case LengthText::Kind::Invalid:
            return false;
    }
    return false;
}

bool is_font_size_part(const Part& part) {
    if (part.kind == CssTokenKind::Ident) return is_one_of_ci(part.value, kFontSizeKeywords);
    return is_size_like(part, false);
}

bool is_line_height_part(const Part& part) {
    // An identifier line height must be "normal". Numbers and lengths go to is_size_like with
    // plain numbers allowed.
    if (part.kind == CssTokenKind::Ident) return equals_ignoring_ascii_case(part.value, "normal");
    return is_size_like(part, true);
}

bool is_ident(const Part& part, std::string_view word) {
    return part.kind == CssTokenKind::Ident && equals_ignoring_ascii_case(part.value, word);
}

// A plain number that is a weight (1 to 1000).
bool is_weight_number(const Part& part) {
    // Only a Number token counts: "700" passes, while "1001", "0" and "700px" do not.
    if (part.kind != CssTokenKind::Number) return false;
    const LengthText number = read_length_text(part.source);
    return number.kind == LengthText::Kind::Number && number.number >= kLightestWeight &&
           number.number <= kBoldestWeight;
}

// An oblique's angle: a dimension with an angle unit, from -90 to 90 degrees.
bool is_oblique_angle(const Part& part) {
    // Only a Dimension token counts, converted by read_angle_degrees; when that gives none, the
    // part fails.
    if (part.kind != CssTokenKind::Dimension) return false;
    const std::optional<double> degrees = read_angle_degrees(part.source);
    return degrees && std::fabs(*degrees) <= kSteepestOblique;
}

// The parts before the size, as browsers take them: each of style
// ("italic", "oblique" with an optional angle), variant ("small-caps"),
// weight (a keyword or a number from 1 to 1000) and width at most once, in
// any order, and "normal" for any of them not given otherwise (at most four
// parts in all). The index of the first part after them, or none when they
// do not read.
std::optional<std::size_t> skip_pre_size_parts(const std::vector<Part>& parts) {
    bool style = false;
    bool variant = false;
    bool weight = false;
    bool width = false;
    int normals = 0;
    std::size_t at = 0;
    for (; at < parts.size(); ++at) {
        const Part& part = parts[at];
        if (is_ident(part, "normal")) {
            ++normals;
        } else if (!style && (is_ident(part, "italic") || is_ident(part, "oblique"))) {
            style = true;
            // An angle belongs to oblique only when it follows it directly, and then it is skipped
            // with it. Otherwise the next part is read on its own.
            if (is_ident(part, "oblique") && at + 1 < parts.size() && is_oblique_angle(parts[at + 1])) ++at;
        } else if (!variant && is_ident(part, "small-caps")) {
            variant = true;
        } else if (!weight && ((part.kind == CssTokenKind::Ident && is_one_of_ci(part.value, kFontWeightKeywords)) ||
                               is_weight_number(part))) {
            weight = true;
        } else if (!width && part.kind == CssTokenKind::Ident && is_one_of_ci(part.value, kFontWidthKeywords)) {
            width = true;
        } else {
            break;
        }
    }
    // Each slot flag adds at most 1, so only extra "normal"s can push the count past four.
    const int given = normals + int{style} + int{variant} + int{weight} + int{width};
    if (given > 4) return std::nullopt;
    return at;
}

}  // namespace

// Tokenizes the value, keeping every token except blanks and comments as a Part, with its offset
// in `starts`. It then reads the grammar in order: the pre-size parts, a size, an optional "/" and
// line height, and a family list. On success, size and family are views into `value`, so `value`
// must outlive the result. Every failure returns `font` without setting valid.
FontShorthand read_font_shorthand(std::string_view value) {
    FontShorthand font;
    std::vector<Part> parts;
    CssTokenizer tokenizer(value);
    CssToken token;
    std::vector<std::size_t> starts;  // each part's offset in `value`
    while (tokenizer.next(token)) {
        if (token.kind == CssTokenKind::Whitespace || token.kind == CssTokenKind::Comment) continue;
        if (token.kind == CssTokenKind::Function) {
            // var(), env() and attr() are substituted before the value is
            // read; any other function makes it invalid but math in the
            // size or line height, which is kept as written.
            if (is_property(token.value, "var") || is_property(token.value, "env") ||
                is_property(token.value, "attr")) {
                // The value cannot be checked before substitution, so it counts as valid with no
                // size or family.
                font.valid = true;
                return font;
            }
        }
        // `starts` stays index-aligned with `parts`, so starts[i] is where part i begins in
        // `value`.
        parts.push_back(Part{token.kind, value.substr(token.start, token.end - token.start), std::string(token.value)});
        starts.push_back(token.start);
        if (token.kind == CssTokenKind::Function) {
            // Math functions: the whole block is one part.
            CssBlockStack blocks;
            // Any other function is kept for math in the size or line height. CssBlockStack
            // follows nested blocks until the function's own block closes or the text ends, and
            // the part's source is widened to the tokenizer's offset at that point.
            blocks.see(token.kind);
            while (!blocks.empty() && tokenizer.next(token)) blocks.see(token.kind);
            parts.back().source = value.substr(starts.back(), tokenizer.offset() - starts.back());
        }
    }
    // No parts means an empty or blank value, which is invalid.
    if (parts.empty()) return font;
    // A system font keyword counts only alone; "caption 12px a" fails at the size check.
    if (parts.size() == 1 && parts[0].kind == CssTokenKind::Ident && is_one_of_ci(parts[0].value, kSystemFonts)) {
        font.valid = true;
        font.system_font = true;
        return font;
    }
    const std::optional<std::size_t> size_at = skip_pre_size_parts(parts);
    // The part after the pre-size parts must be a size, so "bold serif" fails here.
    if (!size_at || *size_at >= parts.size() || !is_font_size_part(parts[*size_at])) return font;
    std::size_t family_at = *size_at + 1;
    // A "/" after the size must be followed by a line height. "12px/1.5 serif" skips both parts,
    // while "12px/ serif" fails.
    if (family_at < parts.size() && parts[family_at].kind == CssTokenKind::Delim && parts[family_at].source == "/") {
        if (family_at + 1 >= parts.size() || !is_line_height_part(parts[family_at + 1])) return font;
        family_at += 2;
    }
    // The family list must use up every remaining part, so nothing may follow it.
    if (!is_family_list(parts, family_at)) return font;
    font.valid = true;
    font.size = parts[*size_at].source;
    // The family runs from its first part's offset to the end of the value as written, quotes and
    // inner comments kept, with trailing blanks cut by is_css_blank.
    font.family = value.substr(starts[family_at]);
    while (!font.family.empty() && is_css_blank(font.family.back())) font.family.remove_suffix(1);
    return font;
}

}  // namespace krelo::svg
