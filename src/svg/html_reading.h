#pragma once
// How the HTML parser of a page that inlines a written document reads each
// of its start tags: the namespace it gives the element, whether it puts
// the element where an XML reader puts it, and how it reads what the
// element holds. One model serves the writer's HTML-page mode (WriterFlags,
// svg_document.h) and the sanitizer, which keeps only what a page reads
// where the XML reader does.
//
// The model follows the parser's tree construction for markup made of
// well-nested elements and text alone: every element read as HTML written
// with an end tag (but the void ones, which have no content), every other
// one self-closed or with an end tag, and no comment, CDATA section or
// processing instruction. While every start tag so far was put in place,
// the element that the XML reader made a child's parent is the parser's
// current node when that child's start tag comes, and everything of the
// parser's state that decides where the tag lands follows from the
// parent's state alone (PageContext): an end tag then closes just its own
// element, and nothing is left open. The page reads the document where it
// reads the content of its body, with nothing of its own left open there.
//
// The rules, by what holds the start tag:
//   - HTML content (an HTML element, or one of the points below where SVG
//     and MathML hand over to HTML): svg starts an SVG element, math a
//     MathML one, every other name an HTML element, under the rules of the
//     parser's insertion mode ("in body", or the table modes inside a
//     table, which move or drop most of what stands in a table and not in
//     a cell or caption);
//   - SVG content: every name an SVG element, except the breakout names,
//     at which the parser leaves SVG content (the element and all after it
//     read as HTML); foreignObject, desc and title hold HTML content;
//   - MathML content: every name a MathML element, except the breakout
//     names; mi, mo, mn, ms and mtext hold HTML content but for mglyph and
//     malignmark, which stay MathML; annotation-xml holds HTML content when
//     its encoding is text/html or application/xhtml+xml (any ASCII case),
//     and otherwise MathML content in which svg starts an SVG element.
// Names are read as the page's tokenizer reads them, with ASCII letters in
// lower case (page_tag_name: in SVG content it then restores the capitals
// of a fixed table of SVG names, clipPath, foreignObject and their like; a
// name that does not begin with an ASCII letter is no start tag to it but
// text, starts_a_tag). A name written with a prefix is read whole ("rdf:rdf"): it is
// none of the names above, nor any other that a rule singles out, so the
// page reads it as an unknown element of the content it stands in (an
// element of SVG or MathML content in that namespace, holding the same
// content; in HTML content one that is not void and that a table's
// insertion mode moves away, as any name no rule singles out).
//
// Where the rules of the parser's editions differ (an older one's special
// elements, "rb" in "rb"), an element read either way counts as moved.
//
// Beyond the element's place, the parser reads some text otherwise: it
// drops a line feed right after the start tag of a pre, listing or
// textarea (PageReading::drops_leading_line_feed), and it nests no element
// deeper than kMaxPageTreeDepth.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "svg/xml_tree.h"

namespace krelo::svg {

inline constexpr std::string_view kMathMlNamespaceUri = "http://www.w3.org/1998/Math/MathML";

// The deepest level at which a page's parser puts an element that it keeps
// open for what follows (one that is not void nor self-closed in SVG or
// MathML content), its own html element at level 1: the start tag of one
// read deeper puts it in the element at level 512 instead, after the
// elements there. One it closes at once may stand one level deeper.
inline constexpr std::size_t kMaxPageTreeDepth = 513;

// The namespace the page's parser gives an element.
enum class PageNamespace : unsigned char { Html, Svg, MathMl };

// The namespace URI of an element of `space`, as an XML reader writes it.
std::string_view namespace_uri_of(PageNamespace space);

// What the page reads inside an element it reads as HTML.
enum class HtmlContent : unsigned char {
    Markup,           // elements and text
    Void,             // nothing: the parser closes the element right after its start tag
    RawText,          // text alone up to its end tag, markup and references as written (style, script, xmp,
                      // iframe, noembed, noframes, noscript)
    EscapableRawText, // text alone up to its end tag, references decoded (title, textarea)
    Endless,          // text alone to the end of the page: no end tag closes it (plaintext)
};

// The insertion mode in which the parser reads a start tag in HTML content.
enum class InsertionMode : unsigned char { Body, Table, TableBody, Row, Cell, Caption, ColumnGroup };

// The state of the page's parser where it reads the start tags of an
// element's children (see above). Made by page_body_context or by a reading
// of the parent element (PageReading::inside).
struct PageContext {
    // How the children's start tags are read.
    enum class Content : unsigned char {
        Html,        // by the HTML rules of `mode`
        Svg,         // as SVG elements
        MathMl,      // as MathML elements
        MathText,    // mi, mo, mn, ms, mtext: mglyph and malignmark as MathML, any other by the HTML rules
        Annotation,  // annotation-xml without an HTML encoding: svg by the HTML rules, any other as MathML
    };
    Content content = Content::Html;
    InsertionMode mode = InsertionMode::Body;
    // The parent as an HTML element: its entry in the table of names the
    // rules single out (html_reading.cpp), plus one; zero for any other
    // parent.
    std::uint8_t parent = 0;
    // Elements open in the scopes the parser searches when it reads some
    // start tags (each up to its scope's boundaries): a p, a button, a nobr
    // and a ruby element; an li, or a dd or dt, before any special element
    // but address, div and p; an a since the last marker of the active
    // formatting elements; any form.
    bool p_in_button_scope = false;
    bool button_in_scope = false;
    bool nobr_in_scope = false;
    bool ruby_in_scope = false;
    bool li_open = false;
    bool dd_or_dt_open = false;
    bool a_open = false;
    bool form_open = false;
};

// Where a page reads the start tag of an inlined document's root: in the
// content of its body, "in body".
PageContext page_body_context();

// An element that the parser inserts itself, with no start tag written.
enum class ImpliedParent : unsigned char {
    None,
    TableBody,    // a tbody around a tr read directly in a table
    ColumnGroup,  // a colgroup around a col read directly in a table
};

// How the page reads one element's start tag.
struct PageReading {
    PageNamespace space = PageNamespace::Html;
    // What the element holds for the page (Markup for SVG and MathML).
    HtmlContent content = HtmlContent::Markup;
    // True when the parser puts the element where the XML reader does: as
    // a new child of the element the XML reader made its parent, one that
    // holds what follows up to its end tag. False when it ignores the
    // start tag, merges it into an element of the page, moves the element
    // elsewhere, closes open elements to make room for it, or reads what
    // follows in another way (a template's fragment, a select's options).
    bool in_place = true;
    // Where in_place is false only because the parser first inserts an
    // element of its own as the element's parent: which one. It holds the
    // element, and what follows it as the parser's rules say, in place.
    ImpliedParent implied = ImpliedParent::None;
    // True for a pre, listing or textarea read as HTML: the parser drops a
    // line feed (also one written as a reference) right after its start
    // tag, where the XML reader keeps it.
    bool drops_leading_line_feed = false;
    // The state in which the element's children are read, as if the
    // element stood in place.
    PageContext inside;
};

// How the page reads the start tag of `element`, whose parent's children
// are read in `context`.
PageReading read_start_tag(const PageContext& context, const XmlElement& element);

// The states in which a page reads the start tags of a walk over the tree
// of `root` (walk_tree with an enter and a leave visitor), each element
// read as if every one before it stood in place: `read` gives how it reads
// an element whose parent is the last one opened and not closed (the root
// where it reads its body's content; a root of the SVG namespace, or of
// none, that is not an svg, such as a g handed over alone, as the SVG
// content it stands for), `open` enters an element so read, `close` leaves
// the last one opened.
class PageReadingStack {
  public:
    explicit PageReadingStack(const XmlElement& root);
    PageReading read(const XmlElement& element) const;
    void open(const PageReading& reading) { contexts_.push_back(reading.inside); }
    void close() { contexts_.pop_back(); }
    // The state in which the children of the last element opened are read.
    const PageContext& inside() const { return contexts_.back(); }

  private:
    std::vector<PageContext> contexts_;
};

// The name that the page gives an element of `space` whose start tag it
// reads with the name `written` (a prefixed name whole, "x:y"): its ASCII
// letters in lower case, and in SVG then one of the names of its fixed
// table of SVG names with capitals (clipPath, feDropShadow, foreignObject,
// linearGradient, textPath, ...) where the lower-case name is one of them.
// A page reads MathML and HTML names in lower case alone.
std::string page_tag_name(std::string_view written, PageNamespace space);

// True when the page reads "<" followed by the name `written` as a start
// tag: when it begins with an ASCII letter. The page reads any other as
// text, and the matching end tag as a comment, so the element is not
// there and what it holds stands in its parent.
bool starts_a_tag(std::string_view written);

// True when an annotation-xml element whose encoding attribute is `value`
// is an HTML integration point: text/html or application/xhtml+xml, in any
// ASCII case.
bool is_html_encoding(std::string_view value);

// True when the parser puts a text child of an element whose children are
// read in `inside` in place: anywhere but directly in a table, its body or
// row, or a column group, where text other than ASCII white space is moved
// before the table.
bool text_stays_in_place(const PageContext& inside, std::string_view text);

// True when `element` is named (any ASCII case, no prefix) like one of
// HTML's raw-text or escapable raw-text elements: style, script, xmp,
// iframe, noembed, noframes, noscript, plaintext, textarea, title. Read as
// HTML, such a start tag swallows what follows up to its end tag, so the
// HTML-page mode writes one for it wherever it stands.
bool has_html_raw_text_name(const XmlElement& element);

}  // namespace krelo::svg
