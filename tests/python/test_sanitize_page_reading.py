"""Sanitized documents read alike by a page's HTML parser and by an XML reader.

A sanitized drawing is meant to be inlined in HTML pages too. Every
sanitized output here is read three times: as a page reads inline markup
(the body content of an HTML page) by two HTML parsers, html5lib's tree
builder (with HTML elements in the XHTML namespace) and Chromium's own
(DOMParser, "text/html", chromium_page_reading.py), and as XML
(xml.dom.minidom). The trees must be equal: the same elements, names and
namespaces, the same parents and the same text in the same places; the
page's html and body keep no attribute, its head stays empty, and the body
holds the drawing and then the page's own paragraph after it, nothing else.

An element is the same in both readings when:
  - it is an element of SVG, MathML or XHTML: the page's element has its
    namespace and its local name, letter for letter (a page reads a name in
    lower case and gives back the capitals of a fixed table of SVG names
    alone, so <Rect> is a rect to it and <meshGradient> a meshgradient; one
    written with a prefix it reads as a name with a colon, another element);
  - it is an element of any other namespace written with a prefix P and
    local name L: the page's element is named "P:L" with its ASCII letters
    in lower case, in the namespace of the content it stands in (the
    content of its parent as the page reads it: XHTML below an XHTML
    element and below SVG's foreignObject, desc and title, MathML's mi, mo,
    mn, ms and mtext, and an annotation-xml whose first attribute named
    encoding (in any case) is text/html or application/xhtml+xml in any
    case; SVG below any other SVG element; MathML below any other MathML
    element; the content of the element itself below such an element of
    another namespace), with the same parent and the same children. The
    page reads such a name as an unknown element, which draws, runs and
    loads nothing by its name;
  - it is an element of another namespace written without a prefix: never
    (the page reads it by its local name, as an element of its own
    namespaces; the sanitizer writes such an element under a prefix bound to
    its namespace, so none is left in its output).
Beyond the trees, an element of another namespace that the page reads as
an HTML element keeps the hidden and popover attributes its source had
(their mere presence hides it there, empty or blank): the generated ones
that have them carry an id that names them ("ph12": hidden, "po7":
popover, "pho3": both).

Inputs: every document of the browser table (browser_vectors.py) and a
generated corpus of documents that nest SVG, MathML and HTML names (the
integration points, MathML's token elements, mglyph, malignmark and
annotation-xml with every kind of encoding, table parts and tables without
their tbody or colgroup, the names that break out of foreign content, raw
text, template, select, html and body, pre, listing and textarea with line
feeds after their start tag) in all three namespaces, with or without a
prefix, in any letter case, the SVG names with capitals, names that begin
with no ASCII letter, the same names under the prefix of another namespace
in every content (SVG, MathML, HTML, a table and its parts, the
integration points), with empty and blank hidden and popover attributes,
and elements nested near and past the depth at which a page stops nesting
them; each is sanitized with the default options and with all four flags.

What is left out, on purpose:
  - two faults of html5lib's own, worked around in PageParser below, and
    the SVG name feDropShadow, which html5lib does not give back its
    capitals (Chromium does);
  - the depth at which Chromium stops nesting elements (513 levels below
    the page), of which html5lib knows nothing: the sanitizer refuses a
    drawing nested deeper than 500 levels, which Chromium's reading checks.
html5lib follows an older edition of the parsing rules than Chromium's.
Where the two editions part, the sanitizer keeps only what both read
alike, so no exclusion is needed for them: an element read either way
counts as moved (in the older edition "rb" does not close "rb", dialog and
search close no p, and figcaption, hgroup, main, search and summary end no
search for an open li); a template read as HTML, whose content Chromium keeps in a
fragment apart from the tree and html5lib as its children, is removed; and
a noscript, which a page reads as raw text (scripting on) and html5lib and
DOMParser (scripting off) as markup, keeps its text alone, with no "<" or
"&". The browser table, run in Chromium by test_sanitize_in_browser.py,
checks a real page's reading of these.
"""

import multiprocessing
import random
import re
import sys
from xml.dom import minidom

import pytest

import _krelo
import oracles
from browser_vectors import VECTORS, document_of, fill_in

html5lib = oracles.module("html5lib", "python3-html5lib")
oracles.program("chromium", "chromium")
from chromium_page_reading import ChromiumPageReader  # noqa: E402

# Readings of drawings nested 500 levels deep are trees of that depth,
# read, compared, pickled and decoded by recursion.
sys.setrecursionlimit(max(sys.getrecursionlimit(), 10_000))

SVG = "http://www.w3.org/2000/svg"
XHTML = "http://www.w3.org/1999/xhtml"
MATHML = "http://www.w3.org/1998/Math/MathML"

SETTINGS = {
    "default": {},
    "all four flags": {"remove_external_refs": True, "allow_data_images": False, "remove_styles": True,
                       "remove_raster_images": True},
}

PAGE_BEFORE, PAGE_AFTER = "<!DOCTYPE html><html><head></head><body>", '<p id="after"></p></body></html>'

# The deepest a sanitized drawing nests (its root at level 1), and the
# message of a refusal past it.
NESTING_BOUND = 500
TOO_DEEP = (f"Elements are nested deeper than {NESTING_BOUND} levels, deeper than a page that inlines the drawing "
            "reads them in place")

ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def ascii_lower(text):
    return text.translate(ASCII_LOWER)


# ---- the readings ---------------------------------------------------------------------------
# Each reading is a tree of (namespace, name, attributes, children): the
# attributes a dict (the XML reading's empty), the children such tuples and
# texts, adjacent texts joined and empty ones dropped.

HTML_CONTENT_POINTS = {SVG: ("foreignObject", "desc", "title"), MATHML: ("mi", "mo", "mn", "ms", "mtext")}
HTML_ENCODINGS = ("text/html", "application/xhtml+xml")


def content_namespace(space, name, node):
    """The namespace of the content that an element holds for the page: one
    named `name` that the page reads in `space`."""
    if space == XHTML or name in HTML_CONTENT_POINTS.get(space, ()):
        return XHTML
    if space == MATHML and name == "annotation-xml":
        encodings = [value for key, value in node.attributes.items() if ascii_lower(key) == "encoding"]
        if encodings and ascii_lower(encodings[0]) in HTML_ENCODINGS:
            return XHTML
    return space


def xml_reading(text):
    """The document as an XML reader reads it, with each element of another
    namespace written with a prefix as the element it stands for in a page
    (see the header)."""
    def element(node, content):
        if node.namespaceURI in (SVG, XHTML, MATHML):
            space, name = node.namespaceURI, node.localName
        elif node.prefix:
            space, name = content, ascii_lower(node.tagName)
        else:
            space, name = node.namespaceURI, node.localName
        inside = content_namespace(space, name, node)
        children = []
        for child in node.childNodes:
            if child.nodeType == child.ELEMENT_NODE:
                children.append(element(child, inside))
            elif child.nodeType in (child.TEXT_NODE, child.CDATA_SECTION_NODE):
                children.append(child.data)
        return (space, name, {}, merge_text(children))
    return element(minidom.parseString(text.encode()).documentElement, XHTML)


def merge_text(children):
    """`children` with adjacent texts joined and empty ones dropped."""
    merged = []
    for child in children:
        if isinstance(child, str):
            if not child:
                continue
            if merged and isinstance(merged[-1], str):
                merged[-1] += child
                continue
        merged.append(child)
    return merged


def split_tag(tag):
    if tag.startswith("{"):
        namespace, name = tag[1:].split("}", 1)
        return namespace, name
    return None, tag


# The SVG names whose capitals html5lib does not give back (Chromium does):
# its name -> the name a page gives.
HTML5LIB_UNADJUSTED = {"fedropshadow": "feDropShadow"}


def html5lib_tree(node):
    namespace, name = split_tag(node.tag)
    if namespace == SVG:
        name = HTML5LIB_UNADJUSTED.get(name, name)
    children = [node.text or ""]
    for child in node:
        if isinstance(child.tag, str):
            children.append(html5lib_tree(child))
        children.append(child.tail or "")
    return (namespace, name, dict(node.attrib), merge_text(children))


def chromium_tree(node):
    namespace, name, attributes, children = node
    return (namespace, name, dict(attributes),
            merge_text([child if isinstance(child, str) else chromium_tree(child) for child in children]))


class PageParser(html5lib.HTMLParser):
    """html5lib's tree builder, but for two faults of html5lib's:
      - when it resets the insertion mode (at the end of a table, say) it
        takes an SVG or MathML element named html, head, select or colgroup
        on the stack of open elements for a sign that it parses a fragment,
        and fails an assertion, where the algorithm passes over every
        element that is not HTML. The stack it looks at here holds its HTML
        elements alone, which is what its own loop reads once past that
        check;
      - in a table's caption or cell it reads white space by rules of its
        own rather than by those of "in body", which the algorithm follows
        there, and so keeps the line feed right after the start tag of a
        pre, listing or textarea that "in body" (and Chromium) drops. Its
        caption and cell modes hand white space to its "in body" here."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        in_body = self.phases["inBody"]
        for name in ("inCaption", "inCell"):
            self.phases[name] = BlanksInBody(self.phases[name], in_body)

    def resetInsertionMode(self):
        stack = self.tree.openElements
        saved = stack[:]
        stack[:] = [node for node in saved if node is saved[0] or node.namespace == self.tree.defaultNamespace]
        try:
            super().resetInsertionMode()
        finally:
            stack[:] = saved


class BlanksInBody:
    """One of html5lib's insertion modes, but for white space, which its
    "in body" mode reads."""

    def __init__(self, mode, in_body):
        self._mode, self._in_body = mode, in_body

    def __getattr__(self, name):
        return getattr(self._mode, name)

    def processSpaceCharacters(self, token):
        return self._in_body.processSpaceCharacters(token)


_parser = None


def html5lib_page(text):
    """The page that inlines `text`, as html5lib reads it."""
    global _parser
    if _parser is None:
        _parser = PageParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=True)
    return html5lib_tree(_parser.parse(PAGE_BEFORE + text + PAGE_AFTER))


def page_drawing(page):
    """(drawing, faults): the drawing in a page's reading, and what the page
    itself suffered."""
    faults = []
    _, _, attributes, children = page
    if attributes:
        faults.append(f"html got attributes {attributes}")
    parts = {name: node for node in children if not isinstance(node, str) for _, name, _, _ in [node]}
    head, body = parts.get("head"), parts.get("body")
    if body is None:
        return None, faults + ["the page has no body"]
    if body[2]:
        faults.append(f"body got attributes {body[2]}")
    if head is not None and head[3]:
        faults.append("the head got content")
    content = body[3]
    if (len(content) != 2 or isinstance(content[0], str) or isinstance(content[1], str)
            or content[1][:2] != (XHTML, "p") or content[1][3]):
        faults.append("the body holds more or less than the drawing and the paragraph after it")
        return None, faults
    return content[0], faults


def first_difference(xml, html, path="/"):
    """Where two readings part, as a text; None when they are equal."""
    if isinstance(xml, str) or isinstance(html, str):
        return None if xml == html else f"{path}: text {xml!r} read as {html!r}"
    (xml_space, xml_name, _, xml_children), (html_space, html_name, _, html_children) = xml, html
    where = f"{path}{xml_name}"
    if (xml_space, xml_name) != (html_space, html_name):
        return f"{where}: {{{xml_space}}}{xml_name} read as {{{html_space}}}{html_name}"
    for index, (a, b) in enumerate(zip(xml_children, html_children)):
        found = first_difference(a, b, f"{where}[{index}]/")
        if found:
            return found
    if len(xml_children) != len(html_children):
        return f"{where}: {len(xml_children)} children read as {len(html_children)}"
    return None


PRESENCE_ID = re.compile(r"^p([ho]+)\d+$")
PRESENCE_NAMES = {"h": "hidden", "o": "popover"}


def lost_presence(node):
    """The first HTML element of a page's reading whose id says it had
    hidden or popover (see the header) and that lacks one of them, as a
    text; None when there is none."""
    if isinstance(node, str):
        return None
    space, name, attributes, children = node
    names = {ascii_lower(key) for key in attributes}
    marked = PRESENCE_ID.match(attributes.get("id", ""))
    if space == XHTML and marked:
        missing = [PRESENCE_NAMES[letter] for letter in marked.group(1) if PRESENCE_NAMES[letter] not in names]
        if missing:
            return f"{name} id={attributes['id']} lost {', '.join(missing)}"
    return next(filter(None, map(lost_presence, children)), None)


def reading_fault(xml, page):
    """What a page reads differently from an XML reader; None when the two
    read alike."""
    drawing, faults = page_drawing(page)
    if drawing is not None:
        faults += filter(None, [first_difference(xml, drawing), lost_presence(drawing)])
    return "; ".join(faults) or None


def sanitized_outputs(documents):
    """{sanitized text: (label, setting, source)} of `documents`, (label,
    source) pairs, each sanitized under every setting (the first source of
    each text), and [(label, setting, message)] for those refused."""
    outputs, refused = {}, []
    for label, source in documents:
        for setting, options in SETTINGS.items():
            try:
                sanitized = _krelo.sanitize_svg(source, **options)
            except ValueError as error:
                refused.append((label, setting, str(error)))
                continue
            outputs.setdefault(sanitized, (label, setting, source))
    return outputs, refused


def html5lib_faults(outputs):
    """[(label, setting, fault, source, sanitized)] for the outputs that
    html5lib reads otherwise than the XML reader, and {sanitized: its XML
    reading}."""
    faults, readings = [], {}
    for sanitized, (label, setting, source) in outputs.items():
        readings[sanitized] = xml = xml_reading(sanitized)
        fault = reading_fault(xml, html5lib_page(sanitized))
        if fault:
            faults.append((label, setting, "html5lib: " + fault, source, sanitized))
    return faults, readings


def chromium_faults(chromium, outputs, readings):
    """As html5lib_faults, for Chromium's reading."""
    texts = list(readings)
    faults = []
    for sanitized, page in zip(texts, chromium.read(texts, PAGE_BEFORE, PAGE_AFTER)):
        fault = reading_fault(readings[sanitized], chromium_tree(page))
        if fault:
            label, setting, source = outputs[sanitized]
            faults.append((label, setting, "Chromium: " + fault, source, sanitized))
    return faults


def report(faults, limit=12):
    lines = [f"{len(faults)} sanitized documents read differently by a page:"]
    for label, setting, fault, source, sanitized in faults[:limit]:
        lines += [f"- {label} ({setting}): {fault}", f"    source:    {shorten(source)}",
                  f"    sanitized: {shorten(sanitized)}"]
    return "\n".join(lines)


def shorten(text, most=1500):
    return text if len(text) <= most else f"{text[:most // 2]} ... {text[-most // 2:]}"


@pytest.fixture(scope="module")
def chromium():
    with ChromiumPageReader() as reader:
        yield reader


# ---- the browser table ----------------------------------------------------------------------

def test_browser_table_reads_alike(chromium):
    documents = [(f"{group}: {name}", fill_in(document_of(markup), f"v{index:03d}", "http://127.0.0.1:9"))
                 for index, (group, name, _, markup) in enumerate(VECTORS)]
    outputs, refused = sanitized_outputs(documents)
    faults, readings = html5lib_faults(outputs)
    faults += chromium_faults(chromium, outputs, readings)
    assert not faults, report(faults)
    assert len(outputs) > 100
    assert all(message in ("Root element is not <svg>", TOO_DEEP) for _, _, message in refused), refused


# ---- nesting --------------------------------------------------------------------------------

def nested_groups(levels):
    """A drawing nested `levels` deep, its root at level 1: groups around a
    group hidden by display, which holds a text (an element that holds
    content: the page's parser keeps it open, and so nests it no deeper than
    513 levels, where it would put an element it closes at once, a
    self-closed rect, one level deeper)."""
    groups = levels - 3
    return (f'<svg xmlns="{SVG}">' + "<g>" * groups + '<g display="none"><text>t</text></g>' + "</g>" * groups +
            "</svg>")


def test_nesting_bound_holds_in_chromium(chromium):
    """A drawing nested as deep as the bound reads alike in Chromium with
    eleven elements of the page's own around it, besides its html and body;
    one level deeper it would not, and the sanitizer refuses it."""
    wrapper = 11
    before, after = PAGE_BEFORE + "<div>" * wrapper, "</div>" * wrapper + PAGE_AFTER
    kept = [_krelo.sanitize_svg(nested_groups(levels)) for levels in (NESTING_BOUND - 1, NESTING_BOUND)]
    too_deep = nested_groups(NESTING_BOUND + 1)
    pages = chromium.read(kept + [too_deep], before, after)
    for text, page in zip(kept + [too_deep], pages):
        _, _, _, body = chromium_tree(page)[3][1]
        wrapped = body[0]
        for _ in range(wrapper):
            wrapped = wrapped[3][0]
        difference = first_difference(xml_reading(text), wrapped)
        if text is too_deep:
            assert difference, "Chromium nests a drawing past the bound: the test reads no difference"
        else:
            assert not difference, difference
    with pytest.raises(ValueError) as refused:
        _krelo.sanitize_svg(too_deep)
    assert str(refused.value) == TOO_DEEP


# ---- generated documents --------------------------------------------------------------------

RDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
XLINK = "http://www.w3.org/1999/xlink"
NAMESPACES = {"s": SVG, "h": XHTML, "m": MATHML, "x": "urn:x", "rdf": RDF, "xlink": XLINK, "_": "urn:o"}

SVG_NAMES = ["svg", "g", "rect", "foreignObject", "desc", "title", "text", "a", "image", "use", "switch", "style",
             "symbol", "template", "html", "body", "select", "math", "table", "foreignobject", "meshGradient",
             "hatchPath", "flowRoot", "_x", "\u00e9"] + ["(capitals)"] * 4
# The SVG names to which a page gives back their capitals, drawn for
# "(capitals)" above, as written or in lower case.
SVG_NAMES_WITH_CAPITALS = [
    "altGlyph", "altGlyphDef", "altGlyphItem", "animateColor", "animateMotion", "animateTransform", "clipPath",
    "feBlend", "feColorMatrix", "feComponentTransfer", "feComposite", "feConvolveMatrix", "feDiffuseLighting",
    "feDisplacementMap", "feDistantLight", "feDropShadow", "feFlood", "feFuncA", "feFuncB", "feFuncG", "feFuncR",
    "feGaussianBlur", "feImage", "feMerge", "feMergeNode", "feMorphology", "feOffset", "fePointLight",
    "feSpecularLighting", "feSpotLight", "feTile", "feTurbulence", "foreignObject", "glyphRef", "linearGradient",
    "radialGradient", "textPath",
]
MATH_NAMES = ["math", "mi", "mo", "mn", "ms", "mtext", "mglyph", "malignmark", "annotation-xml", "mrow",
              "semantics", "annotation", "svg", "_x"]
HTML_NAMES = [
    "div", "style", "style", "p", "span", "b", "i", "a", "table", "tbody", "thead", "tfoot", "tr", "td", "th",
    "caption", "colgroup", "col", "li", "ul", "ol", "dl", "dd", "dt", "h1", "h2", "h6", "button", "form", "nobr", "ruby", "rb", "rt", "rp",
    "rtc", "option", "optgroup", "select", "template", "html", "head", "body", "frameset", "frame", "base", "meta",
    "plaintext", "xmp", "style", "textarea", "title", "iframe", "noembed", "noframes", "noscript", "script", "br",
    "img", "hr", "input", "image", "isindex", "font", "dialog", "details", "summary", "search", "main", "hgroup",
    "figcaption", "menu", "pre", "listing", "keygen", "param", "source", "marquee", "object", "applet", "em", "sub",
    "center", "label", "area", "embed", "link", "wbr", "svg", "math", "foreignObject", "desc", "mi", "mtext",
    "annotation-xml", "mglyph", "address", "section", "fieldset", "small", "code", "var", "pre", "listing",
    "textarea", "_x", "\u00e9",
]
ENCODINGS = ["text/html", "TEXT/HTML", "application/xhtml+xml", "Application/XHTML+XML", " text/html",
             "text/html\u00a0", "image/svg+xml", "", " ", "MathML-Content", "text/htm"]
TEXTS = ["t", "a<b", "x&y", "]]>", "</style>", "a{b:c}", "p>q", "\n\nline", "\u00a0", "&amp;", "</title>x",
         "@import url(\"x<y\");", "a{content:'<&'}", "a{&:hover{b:c}}", "/*<*/a{}", "url(x&y)", "<!--",
         "a\\<b{}", "]]]>", "{}", " ", "\n"]
# Text right after the start tag of a pre, listing or textarea, as written
# (references and all): line feeds that a page drops, or not.
LEADING_TEXTS = ["\n", "\n\n", "&#10;", "&#xA;x", "\r\n", "&#13;&#10;", "&#13;", "\nx", "\n&#10;y", " \nz"]
LEADING_LINE_FEED = ("pre", "listing", "textarea")


# Where a name is read: the pools of names to draw from there, and the
# namespace each pool's names belong to.
POOLS = {
    "svg": (SVG_NAMES, SVG),
    "html": (HTML_NAMES, XHTML),
    "math": (MATH_NAMES, MATHML),
    # What the parts of a table hold: mostly the parts that belong there,
    # a table also its rows and columns without their tbody or colgroup.
    "table": (["tbody"] * 3 + ["tr"] * 3 + ["col"] * 2 + ["caption", "colgroup", "thead", "tfoot", "td", "style",
                                                          "input", "svg", "table", "form", "div", "template"], XHTML),
    "table body": (["tr"] * 5 + ["td", "th", "tbody", "style", "input", "math", "p", "col"], XHTML),
    "row": (["td", "th"] * 4 + ["tr", "style", "input", "caption", "span"], XHTML),
    "column group": (["col"] * 3 + ["colgroup", "div", "template", "style"], XHTML),
    "cell": (["table", "tr", "td", "svg", "math", "div", "p", "style", "li", "a", "b", "caption", "pre",
              "textarea"], XHTML),
}
TABLE_CONTENTS = {"table": "table", "tbody": "table body", "thead": "table body", "tfoot": "table body",
                  "tr": "row", "colgroup": "column group", "td": "cell", "th": "cell", "caption": "cell"}
PREFIXES = {SVG: "s", XHTML: "h", MATHML: "m"}
HTML_POINTS = ("foreignobject", "desc", "title")


def contents(pool, lower):
    """The pool a child of an element named `lower` in `pool` is mostly drawn from."""
    if pool == "svg":
        return "html" if lower in HTML_POINTS else "math" if lower == "math" else "svg"
    if pool == "math":
        if lower in ("mi", "mo", "mn", "ms", "mtext", "annotation-xml"):
            return "html"
        return "svg" if lower == "svg" else "math"
    return TABLE_CONTENTS.get(lower, "svg" if lower == "svg" else "math" if lower == "math" else "html")


def random_case(rng, name):
    roll = rng.random()
    if roll < 0.1:
        return name.upper()
    if roll < 0.18:
        return "".join(c.upper() if rng.random() < 0.5 else c for c in name)
    return name


def random_attributes(rng, lower):
    attributes = []
    if lower == "annotation-xml":
        for key in rng.sample(["encoding", "ENCODING", "Encoding"], rng.choice((0, 1, 1, 1, 2))):
            attributes.append((key, rng.choice(ENCODINGS)))
    elif lower == "font" and rng.random() < 0.6:
        attributes.append((rng.choice(["color", "COLOR", "face", "size", "x:size"]), "1"))
    elif lower == "input":
        attributes.append((rng.choice(["type", "TYPE"]), rng.choice(["hidden", "HIDDEN", " hidden", "text"])))
    elif lower == "meta" and rng.random() < 0.5:
        attributes.append(("charset", "utf-8"))
    if rng.random() < 0.1:
        attributes.append(("hidden", "hidden"))
    return attributes


# Attributes whose mere presence hides an HTML element, empty or blank.
PRESENCE_ATTRIBUTES = [("hidden", ""), ("HIDDEN", ""), ("hidden", " "), ("hidden", "\n"), ("popover", ""),
                       ("popover", " "), ("Popover", "")]


def presence_attributes(rng):
    """One or two of PRESENCE_ATTRIBUTES, and an id that names them (see
    the header)."""
    chosen = rng.sample(PRESENCE_ATTRIBUTES, rng.choice((1, 1, 2)))
    if len({ascii_lower(key) for key, _ in chosen}) < len(chosen):
        chosen = chosen[:1]
    letters = "".join(ascii_lower(key)[0] for key, _ in chosen if ascii_lower(key) == "hidden")
    letters += "".join("o" for key, _ in chosen if ascii_lower(key) == "popover")
    return chosen + [("id", f"p{letters}{rng.randrange(1_000_000)}")]


# Prefixes of other namespaces: bound on the root, or (None) on the element.
OTHER_PREFIXES = ["x", "x", "rdf", "_", None]
OTHER_ATTRIBUTES = [("style", "fill:red"), ("xlink:href", "#a"), ("xml:lang", "en"), ("rdf:about", ""),
                    ("STYLE", "fill:blue"), ("x:encoding", "text/html")]


def random_element(rng, depth, pool, inherited):
    """An element drawn mostly from `pool`, in the namespace of the pool it
    was drawn from (most of the time) or, written with a prefix, in another
    one, below an element whose default namespace is `inherited`."""
    content = pool
    roll = rng.random()
    if roll < 0.1:
        pool = rng.choice(list(POOLS))
    elif pool == "html" and roll < 0.2:
        pool = "table"
    names, namespace = POOLS[pool]
    lower = rng.choice(names)
    if lower == "(capitals)":
        lower = rng.choice(SVG_NAMES_WITH_CAPITALS)
        lower = ascii_lower(lower) if rng.random() < 0.3 else lower
    if rng.random() < 0.08:
        namespace = rng.choice([SVG, XHTML, MATHML, "", "urn:x"])
    name, declarations, default = random_case(rng, lower), "", inherited
    attributes = random_attributes(rng, lower)
    children_pool = None
    if rng.random() < 0.08:
        # Another namespace under a prefix: an unknown element of the content
        # it stands in, whose children stand in that content too.
        prefix = rng.choice(OTHER_PREFIXES)
        if prefix is None:
            prefix, declarations = "y", ' xmlns:y="urn:y"'
        name = f"{prefix}:{name}"
        attributes += rng.sample(OTHER_ATTRIBUTES, rng.choice((0, 0, 1, 2)))
        if rng.random() < 0.6:
            attributes += presence_attributes(rng)
        children_pool = content if content in ("svg", "math") else "html"
    elif namespace != inherited:
        if namespace in PREFIXES and rng.random() < 0.15:
            name = f"{PREFIXES[namespace]}:{name}"
        else:
            declarations, default = f' xmlns="{namespace}"', namespace
    if default not in (SVG, XHTML, MATHML) and ":" not in name and rng.random() < 0.6:
        attributes += presence_attributes(rng)
    attributes = "".join(f' {key}="{escape(value, attribute=True)}"' for key, value in dict(attributes).items())
    children = []
    if ascii_lower(lower) in LEADING_LINE_FEED and rng.random() < 0.6:
        children.append(rng.choice(LEADING_TEXTS))
    text_share = 0.8 if lower == "style" else 0.2
    for _ in range(rng.choice((0, 1, 1, 2, 2, 3)) if depth < 7 else 0):
        roll = rng.random()
        if roll < text_share:
            children.append(escape(rng.choice(TEXTS)))
        elif roll < text_share + 0.03:
            children.append(f"<![CDATA[{rng.choice(TEXTS).replace(']]>', '')}]]>")
        elif roll < text_share + 0.05:
            children.append("<!--c-->")
        else:
            children.append(random_element(rng, depth + 1, children_pool or contents(pool, lower.lower()), default))
    if not children and rng.random() < 0.6:
        return f"<{name}{declarations}{attributes}/>"
    return f"<{name}{declarations}{attributes}>{''.join(children)}</{name}>"


def escape(text, attribute=False):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
    return text.replace("\n", "&#10;").replace("\t", "&#9;") if attribute else text


# Nesting levels of the deep documents (the root at level 1): around the
# bound and around the depth at which a page stops nesting elements.
DEEP_LEVELS = [NESTING_BOUND - 5, NESTING_BOUND - 1, NESTING_BOUND, NESTING_BOUND + 1, NESTING_BOUND + 2, 510,
               511, 512, 513, 514, 520]
DEEP_SHARE = 0.004


def deep_document(rng):
    """(a drawing nested as deep as one of DEEP_LEVELS, its levels): SVG
    groups, or XHTML blocks in a foreignObject, around a small random
    element."""
    levels = rng.choice(DEEP_LEVELS)
    leaf = random_element(random.Random(rng.random()), 7, "svg", SVG)
    if rng.random() < 0.5:
        groups = levels - 2
        body = ("<g>" * (groups - 1) + '<g display="none"><rect width="9" height="9"/>' + leaf + "</g>" +
                "</g>" * (groups - 1))
    else:
        blocks = levels - 3
        body = (f'<foreignObject><div xmlns="{XHTML}">' + "<div>" * (blocks - 1) + "<b>t</b>" + "</div>" * (blocks - 1)
                + "</div></foreignObject>")
    bindings = " ".join(f'xmlns:{prefix}="{uri}"' for prefix, uri in NAMESPACES.items())
    return f'<svg xmlns="{SVG}" {bindings}>{body}</svg>', levels


def random_document(rng):
    """A drawing whose content starts in SVG, or half the time in the HTML
    of a foreignObject (in a table, a MathML formula or a plain block); a
    few nest near and past the bound (deep_document)."""
    if rng.random() < DEEP_SHARE:
        return deep_document(rng)[0]
    bindings = " ".join(f'xmlns:{prefix}="{uri}"' for prefix, uri in NAMESPACES.items())
    root = "s:svg" if rng.random() < 0.05 else "svg"
    start = rng.choice(("svg", "svg", "svg", "html", "table", "math"))
    namespace = SVG if start == "svg" else XHTML
    body = "".join(random_element(rng, 1, start, namespace) for _ in range(rng.choice((1, 2, 3))))
    if start == "table":
        body = f"<table>{body}</table>"
    if start != "svg":
        body = f'<foreignObject><div xmlns="{XHTML}">{body}</div></foreignObject>'
    return f'<{root} xmlns="{SVG}" {bindings}>{body}</{root}>'


GENERATED = 100_000
WORKERS = 4
CHUNK = 2_000


def check_generated(start):
    """For generated documents start .. start + CHUNK, each made from its own
    seed: what html5lib reads otherwise, the XML readings of the distinct
    sanitized texts with their first source, and the refusals."""
    documents = [(f"generated #{number}", random_document(random.Random(number)))
                 for number in range(start, min(start + CHUNK, GENERATED))]
    outputs, refused = sanitized_outputs(documents)
    faults, readings = html5lib_faults(outputs)
    return faults, outputs, readings, refused


def test_generated_documents_read_alike(chromium):
    starts = range(0, GENERATED, CHUNK)
    faults, refused, distinct = [], [], 0
    with multiprocessing.get_context("fork").Pool(WORKERS) as pool:
        for chunk_faults, outputs, readings, chunk_refused in pool.imap_unordered(check_generated, starts):
            faults += chunk_faults + chromium_faults(chromium, outputs, readings)
            refused += chunk_refused
            distinct += len(readings)
    assert not faults, report(faults)
    wrong = [(label, setting, message) for label, setting, message in refused if message != TOO_DEEP]
    assert not wrong, wrong
    print(f"{GENERATED} generated documents, {distinct} distinct sanitized texts read alike by html5lib, Chromium "
          f"and an XML reader; {len(refused)} refused as nested too deep")


def test_deep_documents_are_refused_past_the_bound():
    """The deep documents of the generated kind: kept up to the bound,
    refused past it."""
    rng = random.Random(7)
    for _ in range(40):
        document, levels = deep_document(rng)
        for options in SETTINGS.values():
            if levels <= NESTING_BOUND:
                _krelo.sanitize_svg(document, **options)
            else:
                with pytest.raises(ValueError, match="nested deeper than 500 levels"):
                    _krelo.sanitize_svg(document, **options)
