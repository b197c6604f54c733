"""Sanitized documents read alike by a page's HTML parser and by an XML reader.

A sanitized drawing is meant to be inlined in HTML pages too. Every
sanitized output here is read twice: as a page reads inline markup (the
body content of an HTML page, read by html5lib's tree builder, with HTML
elements in the XHTML namespace) and as XML (xml.dom.minidom). The two
trees must be equal: the same elements, names (in any ASCII case: a page
lower-cases them, then gives SVG names their capitals) and namespaces, the
same parents and the same text in the same places; the page's html and body
keep no attribute, its head stays empty, and the body holds the drawing and
then the page's own paragraph after it, nothing else.

An element is the same in both readings when:
  - it is an element of SVG, MathML or XHTML: the page's element has its
    namespace and its local name (so one written with a prefix, which a
    page reads as a name with a colon, counts as another element);
  - it is an element of any other namespace written with a prefix P and
    local name L: the page's element is named "P:L" in lower case, in the
    namespace of the content it stands in (the content of its parent as the
    page reads it: XHTML below an XHTML element and below SVG's
    foreignObject, desc and title, MathML's mi, mo, mn, ms and mtext, and an
    annotation-xml whose first attribute named encoding (in any case) is
    text/html or application/xhtml+xml in any case; SVG below any other SVG
    element; MathML below any other MathML element; the content of the
    element itself below such an element of another namespace), with the
    same parent and the same children. The page reads such a name as an
    unknown element, which draws, runs and loads nothing by its name;
  - it is an element of another namespace written without a prefix: never
    (the page reads it by its local name, as an element of its own
    namespaces; the sanitizer writes such an element under a prefix bound to
    its namespace, so none is left in its output).

Inputs: every document of the browser table (browser_vectors.py) and a
generated corpus of documents that nest SVG, MathML and HTML names (the
integration points, MathML's token elements, mglyph, malignmark and
annotation-xml with every kind of encoding, table parts, the names that
break out of foreign content, raw text, template, select, html and body)
in all three namespaces, with or without a prefix, and in any letter case,
and the same names under the prefix of another namespace in every content
(SVG, MathML, HTML, a table and its parts, the integration points); each is
sanitized with the default options and with all four flags.

What is left out of the comparison, on purpose:
  - the first line feed right after the start tag of a pre, listing or
    textarea, which a page drops (text only: no element moves), so it is
    dropped from the XML reading too;
  - two faults of html5lib's own, worked around in PageParser below.
html5lib follows an older edition of the parsing rules than Chromium's.
Where the two editions part, the sanitizer keeps only what both read
alike, so no exclusion is needed for them: an element read either way
counts as moved (in the older edition "rb" does not close "rb", dialog and
search close no p, and figcaption, hgroup, main, search and summary end no
search for an open li); a template read as HTML, whose content Chromium keeps in a
fragment apart from the tree and html5lib as its children, is removed; and
a noscript, which Chromium reads as raw text (scripting on) and html5lib as
markup, keeps its text alone, with no "<" or "&". The browser table, run in
Chromium by test_sanitize_in_browser.py, checks Chromium's reading of these.
"""

import multiprocessing
import random
from xml.dom import minidom

import _krelo
import oracles
from browser_vectors import VECTORS, document_of, fill_in

html5lib = oracles.module("html5lib", "python3-html5lib")

SVG = "http://www.w3.org/2000/svg"
XHTML = "http://www.w3.org/1999/xhtml"
MATHML = "http://www.w3.org/1998/Math/MathML"

SETTINGS = {
    "default": {},
    "all four flags": {"remove_external_refs": True, "allow_data_images": False, "remove_styles": True,
                       "remove_raster_images": True},
}

PAGE = '<!DOCTYPE html><html><head></head><body>{}<p id="after"></p></body></html>'

# Elements whose first line feed a page drops (text only).
LEADING_LINE_FEED = ("pre", "listing", "textarea")


# ---- the two readings ---------------------------------------------------------------------

HTML_CONTENT_POINTS = {SVG: ("foreignobject", "desc", "title"), MATHML: ("mi", "mo", "mn", "ms", "mtext")}
HTML_ENCODINGS = ("text/html", "application/xhtml+xml")


def content_namespace(space, name, node):
    """The namespace of the content that an element holds for the page: one
    named `name` (lower case) that the page reads in `space`."""
    if space == XHTML or name in HTML_CONTENT_POINTS.get(space, ()):
        return XHTML
    if space == MATHML and name == "annotation-xml":
        encodings = [value for key, value in node.attributes.items() if key.lower() == "encoding"]
        if encodings and encodings[0].lower() in HTML_ENCODINGS:
            return XHTML
    return space


def xml_reading(text):
    """The document as an XML reader reads it: (namespace, name, [children]),
    children being such tuples and text strings, with each element of
    another namespace written with a prefix as the element it stands for in
    a page (see the header)."""
    def element(node, content):
        if node.namespaceURI in (SVG, XHTML, MATHML):
            space, name = node.namespaceURI, node.localName.lower()
        elif node.prefix:
            space, name = content, node.tagName.lower()
        else:
            space, name = node.namespaceURI, node.localName.lower()
        inside = content_namespace(space, name, node)
        children = []
        for child in node.childNodes:
            if child.nodeType == child.ELEMENT_NODE:
                children.append(element(child, inside))
            elif child.nodeType in (child.TEXT_NODE, child.CDATA_SECTION_NODE):
                children.append(child.data)
        if space == XHTML and name in LEADING_LINE_FEED and children and isinstance(children[0], str):
            children[0] = children[0][1:] if children[0].startswith("\n") else children[0]
        return (space, name, merge_text(children))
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


def html_element(node):
    namespace, name = split_tag(node.tag)
    children = [node.text or ""]
    for child in node:
        children += [html_element(child), child.tail or ""]
    return (namespace, name.lower(), merge_text(children))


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


def page_reading(text):
    """The document as a page reads it inline: (drawing, faults), the drawing
    as xml_reading gives it, faults what the page itself suffered."""
    global _parser
    if _parser is None:
        _parser = PageParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=True)
    page = _parser.parse(PAGE.format(text))
    faults = []
    head, body = page.find(f"{{{XHTML}}}head"), page.find(f"{{{XHTML}}}body")
    if page.attrib:
        faults.append(f"html got attributes {dict(page.attrib)}")
    if body is None:
        return None, faults + ["the page has no body"]
    if body.attrib:
        faults.append(f"body got attributes {dict(body.attrib)}")
    if head is not None and (len(head) or head.text):
        faults.append("the head got content")
    content = html_element(body)[2]
    after = (XHTML, "p", [])
    if len(content) != 2 or content[1] != after or isinstance(content[0], str):
        faults.append("the body holds more or less than the drawing and the paragraph after it")
        return None, faults
    return content[0], faults


def first_difference(xml, html, path="/"):
    """Where two readings part, as a text; None when they are equal."""
    if isinstance(xml, str) or isinstance(html, str):
        return None if xml == html else f"{path}: text {xml!r} read as {html!r}"
    (xml_space, xml_name, xml_children), (html_space, html_name, html_children) = xml, html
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


def reading_fault(sanitized):
    """What a page reads differently from an XML reader in `sanitized`; None
    when the two read alike."""
    xml = xml_reading(sanitized)
    html, faults = page_reading(sanitized)
    if html is not None:
        difference = first_difference(xml, html)
        if difference:
            faults.append(difference)
    return "; ".join(faults) or None


def check_documents(documents):
    """[(label, setting, fault, source, sanitized)] for the documents whose
    sanitized form reads differently, and the number of distinct sanitized
    texts read. `documents` are (label, source) pairs."""
    faults, seen = [], {}
    for label, source in documents:
        for setting, options in SETTINGS.items():
            try:
                sanitized = _krelo.sanitize_svg(source, **options)
            except ValueError:
                continue
            if sanitized not in seen:
                seen[sanitized] = reading_fault(sanitized)
            if seen[sanitized]:
                faults.append((label, setting, seen[sanitized], source, sanitized))
    return faults, len(seen)


def report(faults, limit=12):
    lines = [f"{len(faults)} sanitized documents read differently by a page:"]
    for label, setting, fault, source, sanitized in faults[:limit]:
        lines += [f"- {label} ({setting}): {fault}", f"    source:    {source}", f"    sanitized: {sanitized}"]
    return "\n".join(lines)


# ---- the browser table ----------------------------------------------------------------------

def test_browser_table_reads_alike():
    documents = [(f"{group}: {name}", fill_in(document_of(markup), f"v{index:03d}", "http://127.0.0.1:9"))
                 for index, (group, name, _, markup) in enumerate(VECTORS)]
    faults, distinct = check_documents(documents)
    assert not faults, report(faults)
    assert distinct > 100


# ---- generated documents --------------------------------------------------------------------

RDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
XLINK = "http://www.w3.org/1999/xlink"
NAMESPACES = {"s": SVG, "h": XHTML, "m": MATHML, "x": "urn:x", "rdf": RDF, "xlink": XLINK}

SVG_NAMES = ["svg", "g", "rect", "foreignObject", "desc", "title", "text", "a", "image", "use", "switch", "style",
             "symbol", "template", "html", "body", "select", "math", "table"]
MATH_NAMES = ["math", "mi", "mo", "mn", "ms", "mtext", "mglyph", "malignmark", "annotation-xml", "mrow",
              "semantics", "annotation", "svg"]
HTML_NAMES = [
    "div", "style", "style", "p", "span", "b", "i", "a", "table", "tbody", "thead", "tfoot", "tr", "td", "th",
    "caption", "colgroup", "col", "li", "ul", "ol", "dl", "dd", "dt", "h1", "h2", "h6", "button", "form", "nobr", "ruby", "rb", "rt", "rp",
    "rtc", "option", "optgroup", "select", "template", "html", "head", "body", "frameset", "frame", "base", "meta",
    "plaintext", "xmp", "style", "textarea", "title", "iframe", "noembed", "noframes", "noscript", "script", "br",
    "img", "hr", "input", "image", "isindex", "font", "dialog", "details", "summary", "search", "main", "hgroup",
    "figcaption", "menu", "pre", "listing", "keygen", "param", "source", "marquee", "object", "applet", "em", "sub",
    "center", "label", "area", "embed", "link", "wbr", "svg", "math", "foreignObject", "desc", "mi", "mtext",
    "annotation-xml", "mglyph", "address", "section", "fieldset", "small", "code", "var",
]
ENCODINGS = ["text/html", "TEXT/HTML", "application/xhtml+xml", "Application/XHTML+XML", " text/html",
             "text/html\u00a0", "image/svg+xml", "", " ", "MathML-Content", "text/htm"]
TEXTS = ["t", "a<b", "x&y", "]]>", "</style>", "a{b:c}", "p>q", "\n\nline", "\u00a0", "&amp;", "</title>x",
         "@import url(\"x<y\");", "a{content:'<&'}", "a{&:hover{b:c}}", "/*<*/a{}", "url(x&y)", "<!--",
         "a\\<b{}", "]]]>", "{}"]


# Where a name is read: the pools of names to draw from there, and the
# namespace each pool's names belong to.
POOLS = {
    "svg": (SVG_NAMES, SVG),
    "html": (HTML_NAMES, XHTML),
    "math": (MATH_NAMES, MATHML),
    # What the parts of a table hold: mostly the parts that belong there.
    "table": (["tbody"] * 4 + ["caption", "colgroup", "thead", "tfoot", "tr", "td", "style", "input", "svg", "table",
                                "form", "div", "template"], XHTML),
    "table body": (["tr"] * 5 + ["td", "th", "tbody", "style", "input", "math", "p"], XHTML),
    "row": (["td", "th"] * 4 + ["tr", "style", "input", "caption", "span"], XHTML),
    "column group": (["col"] * 3 + ["colgroup", "div", "template"], XHTML),
    "cell": (["table", "tr", "td", "svg", "math", "div", "p", "style", "li", "a", "b", "caption"], XHTML),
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


# Prefixes of other namespaces: bound on the root, or (None) on the element.
OTHER_PREFIXES = ["x", "x", "rdf", None]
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
        children_pool = content if content in ("svg", "math") else "html"
    elif namespace != inherited:
        if namespace in PREFIXES and rng.random() < 0.15:
            name = f"{PREFIXES[namespace]}:{name}"
        else:
            declarations, default = f' xmlns="{namespace}"', namespace
    attributes = "".join(f' {key}="{escape(value)}"' for key, value in attributes)
    children = []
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


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def random_document(rng):
    """A drawing whose content starts in SVG, or half the time in the HTML
    of a foreignObject (in a table, a MathML formula or a plain block)."""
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
    """The faults of generated documents start .. start + CHUNK, each made
    from its own seed, and the number of distinct sanitized texts read."""
    documents = []
    for number in range(start, min(start + CHUNK, GENERATED)):
        documents.append((f"generated #{number}", random_document(random.Random(number))))
    return check_documents(documents)


def test_generated_documents_read_alike():
    starts = range(0, GENERATED, CHUNK)
    with multiprocessing.get_context("fork").Pool(WORKERS) as pool:
        results = pool.map(check_generated, starts)
    faults = [fault for chunk_faults, _ in results for fault in chunk_faults]
    distinct = sum(count for _, count in results)
    assert not faults, report(faults)
    print(f"{GENERATED} generated documents, {distinct} distinct sanitized texts read by both readers alike")
