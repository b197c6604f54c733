"""The fixed runs of the first plugin family: sanitize_svg and to_plain_svg.

The injection table feeds the sanitize run documents that run script in a
browser, each by another way, and checks what comes out with a reader of its
own (xml.etree): no element that runs or embeds script, no event attribute,
no URL a browser would read as script, no animation that sets one.
"""

import inspect
import re
import xml.etree.ElementTree as ET

import pytest

import _krelo

SVG = 'xmlns="http://www.w3.org/2000/svg"'
XLINK = 'xmlns:xlink="http://www.w3.org/1999/xlink"'
XHTML = 'xmlns="http://www.w3.org/1999/xhtml"'


def doc(body, root_attrs=""):
    return f'<svg {SVG} {XLINK} {root_attrs}><rect id="keep" width="1" height="1"/>{body}</svg>'


# ---- the oracle: what a browser could still run ------------------------------------

SCRIPT_ELEMENTS = {"script", "handler", "iframe", "frame", "frameset", "object", "embed", "applet", "meta"}
URL_ATTRIBUTES = {"href", "src", "data", "action", "formaction", "base", "style", "srcdoc"}
ANIMATIONS = {"set", "animate", "animatetransform", "animatemotion", "animatecolor"}
# Elements that show what their href or src loads only as a picture, which
# runs no script: an SVG data image is safe there.
PICTURES = {"image", "feimage", "img"}


def local(name):
    return name.rsplit("}", 1)[-1].rsplit(":", 1)[-1]


def as_browser_reads(value):
    """The value with tabs and line breaks dropped, CSS escapes decoded, ends trimmed, lower case."""
    value = re.sub(r"[\t\n\r]", "", value)
    value = re.sub(r"\\([0-9a-fA-F]{1,6}) ?", lambda m: chr(int(m.group(1), 16)), value)
    value = re.sub(r"\\(.)", r"\1", value)
    return value.strip("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0c\x0e\x0f \"'").lower()


def runs_script(value):
    v = as_browser_reads(value)
    if any(word in v for word in ("javascript:", "vbscript:", "expression(")):
        return True
    return v.startswith("data:") and (not v.startswith("data:image/") or v.startswith("data:image/svg"))


def sheet_texts(element):
    """The text of a style element as a browser reads it (its own text
    children) and with the text of its child elements."""
    own = (element.text or "") + "".join(child.tail or "" for child in element)
    return [own, "".join(element.itertext())]


def script_ways(svg_text):
    """Every way left in the document to run script, as readable notes.

    Names are compared in lower case: a page that inlines the document
    lower-cases element and attribute names (HREF is an href there)."""
    found = []
    for element in ET.fromstring(svg_text).iter():
        name = local(element.tag).lower()
        if name in SCRIPT_ELEMENTS:
            found.append(f"element {name}")
        if name == "style" and any(runs_script(text) for text in sheet_texts(element)):
            found.append("style sheet")
        attributes = {local(key).lower(): value for key, value in element.attrib.items()}
        for attr, value in attributes.items():
            if attr.startswith("on"):
                found.append(f"event attribute {attr}")
            picture = name in PICTURES and attr in ("href", "src") and as_browser_reads(value).startswith("data:image/")
            if attr in URL_ATTRIBUTES and runs_script(value) and not picture:
                found.append(f"{attr}={value!r}")
        if name in ANIMATIONS:
            targets = [local(value.strip()).lower() for key, value in element.attrib.items()
                       if local(key).lower() == "attributename"]
            for attr in ("to", "from", "values", "by"):
                value = attributes.get(attr)
                if value is None:
                    continue
                for target in targets:
                    if target.startswith("on"):
                        found.append(f"animated event attribute {target}")
                    elif target in URL_ATTRIBUTES and any(runs_script(p) for p in [value, *value.split(";")]):
                        found.append(f"animated {target}={value!r}")
    return found


# ---- the injection vectors -----------------------------------------------------------

VECTORS = [
    ("script element", doc("<script>alert(1)</script>")),
    ("script in CDATA", doc("<script><![CDATA[alert(1)]]></script>")),
    ("script loading a file", doc('<script xlink:href="https://evil.example/x.js"/>')),
    ("script in capitals", doc("<SCRIPT>alert(1)</SCRIPT>")),
    ("script under another prefix", doc('<h:script xmlns:h="http://www.w3.org/1999/xhtml">alert(1)</h:script>')),
    ("script made by a comment cut", doc("<scr<!-- -->ipt>alert(1)</script>")),
    ("SVG Tiny handler", doc('<handler type="application/ecmascript">alert(1)</handler>')),
    ("onload on the root", doc("", 'onload="alert(1)"')),
    ("ONLOAD in capitals", doc("", 'ONLOAD="alert(1)"')),
    ("onclick on a child", doc('<circle r="5" onclick="alert(1)"/>')),
    ("event attribute under a prefix", doc('<circle r="5" xmlns:e="urn:e" e:onmouseover="alert(1)"/>')),
    ("href javascript", doc('<a href="javascript:alert(1)"><text>x</text></a>')),
    ("xlink:href javascript", doc('<a xlink:href="javascript:alert(1)"><text>x</text></a>')),
    ("mixed case and leading blanks", doc('<a href=" JaVaScRiPt:alert(1)"/>')),
    ("tab inside the scheme", doc('<a href="java&#9;script:alert(1)"/>')),
    ("line feed inside the scheme", doc('<a href="java&#10;script:alert(1)"/>')),
    ("carriage return inside the scheme", doc('<a href="jav&#13;ascript:alert(1)"/>')),
    ("leading line breaks", doc('<a href="&#10;&#13;&#9;javascript:alert(1)"/>')),
    ("character references for the scheme", doc('<a href="&#106;&#97;vascript&#x3A;alert(1)"/>')),
    ("vbscript", doc('<a href="vbscript:msgbox(1)"/>')),
    ("data text/html link", doc('<a href="data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;"/>')),
    ("DATA in capitals", doc('<a href="DATA:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg=="/>')),
    ("data SVG in use", doc('<use href="data:image/svg+xml;base64,PHN2Zz48c2NyaXB0PmFsZXJ0KDEpPC9zY3JpcHQ+PC9zdmc+#a"/>')),
    ("data SVG link", doc('<a href="data:image/svg+xml,&lt;svg onload=alert(1)&gt;"><text>x</text></a>')),
    ("data SVG link under xlink", doc('<a xlink:href="data:image/SVG+xml;base64,PHN2Zz48L3N2Zz4="/>')),
    ("set href", doc('<a><set attributeName="href" to="javascript:alert(1)"/><text>x</text></a>')),
    ("animate xlink:href values", doc('<a><animate attributeName="xlink:href" values="#keep;javascript:alert(1)" dur="1s"/></a>')),
    ("animate from", doc('<a><animate attributeName="href" from="javascript:alert(1)" to="#keep" dur="1s"/></a>')),
    ("set event attribute", doc('<set attributeName="onclick" to="alert(1)"/>')),
    ("animation event", doc('<animate attributeName="x" onbegin="alert(1)" dur="1s"/>')),
    ("style attribute url", doc('<rect style="fill:url(javascript:alert(1))"/>')),
    ("style attribute expression", doc('<rect style="width:expression(alert(1))"/>')),
    ("style attribute with CSS escapes", doc('<rect style="background:url(java\\73 cript:alert(1))"/>')),
    ("style sheet url", doc('<style>rect{background:url("javascript:alert(1)")}</style>')),
    ("style sheet import", doc("<style>@import 'JavaScript:alert(1)';</style>")),
    ("xml:base", doc('<a xml:base="javascript:alert(1)//" href="#x"/>')),
    ("foreignObject script", doc(f'<foreignObject><body {XHTML}><script>alert(1)</script></body></foreignObject>')),
    ("foreignObject img onerror", doc(f'<foreignObject><body {XHTML}><img src="x" onerror="alert(1)"/></body></foreignObject>')),
    ("foreignObject iframe", doc(f'<foreignObject><body {XHTML}><iframe src="javascript:alert(1)"/></body></foreignObject>')),
    ("foreignObject srcdoc", doc(f'<foreignObject><body {XHTML}><iframe srcdoc="&lt;script&gt;alert(1)&lt;/script&gt;"/></body></foreignObject>')),
    ("foreignObject object", doc(f'<foreignObject><body {XHTML}><object data="data:text/html,x"/></body></foreignObject>')),
    ("foreignObject embed", doc(f'<foreignObject><body {XHTML}><embed src="x.svg"/></body></foreignObject>')),
    ("foreignObject form", doc(f'<foreignObject><body {XHTML}><form action="javascript:alert(1)"><button formaction="javascript:alert(2)">b</button></form></body></foreignObject>')),
    ("foreignObject meta refresh", doc(f'<foreignObject><body {XHTML}><meta http-equiv="refresh" content="0;url=javascript:alert(1)"/></body></foreignObject>')),
    ("foreignObject base", doc(f'<foreignObject><body {XHTML}><base href="javascript:alert(1)//"/></body></foreignObject>')),
    ("foreignObject body onload", doc(f'<foreignObject><body {XHTML} onload="alert(1)"/></foreignObject>')),
    ("MathML href", doc('<foreignObject><math xmlns="http://www.w3.org/1998/Math/MathML" href="javascript:alert(1)"><mi>x</mi></math></foreignObject>')),
    ("HREF in capitals", doc('<a HREF="javascript:alert(1)"><text>x</text></a>')),
    ("Src and ACTION in mixed case", doc(f'<foreignObject><body {XHTML}><img Src="javascript:alert(1)"/><form ACTION="javascript:alert(1)"/></body></foreignObject>')),
    ("xlink:href on a rect", doc('<rect xlink:href="javascript:alert(1)" width="1" height="1"/>')),
    ("xlink:href on feImage", doc('<filter id="g"><feImage xlink:href="javascript:alert(1)"/></filter>')),
    ("object data at the top", doc('<object data="javascript:alert(1)"/>')),
    ("spaces and character references around the scheme", doc('<a href="&#x20;&#x20;jAvAsCrIpT&#x3a;alert(1)"/>')),
    ("line break pair inside the scheme", doc('<a href="java&#x0D;&#x0A;script:alert(1)"/>')),
    ("no-break space before the scheme", doc('<a href="\u00a0javascript:alert(1)"/>')),
    ("data text/html after a blank", doc('<a href=" data:text/html,x"/>')),
    ("data text/html in an iframe", doc(f'<foreignObject><body {XHTML}><iframe src="data:text/html,x"/></body></foreignObject>')),
    ("XHTML link to script", doc(f'<foreignObject><body {XHTML}><a href="javascript:alert(1)">x</a></body></foreignObject>')),
    ("SET in capitals setting HREF", doc('<a><SET attributeName="HREF" to="javascript:alert(1)"/></a>')),
    ("animateTransform setting href", doc('<a><animateTransform attributeName="href" to="javascript:alert(1)"/></a>')),
    ("animate setting href by", doc('<a><animate attributeName="href" by="javascript:alert(1)"/></a>')),
    ("set to data text/html", doc('<a><set attributeName="xlink:href" to="data:text/html,x"/></a>')),
    ("animated scheme with a tab", doc('<a><set attributeName="href" to="JaVa&#9;ScRiPt:alert(1)"/></a>')),
    ("animated style", doc('<a><animate attributeName="style" values="x;background:url(javascript:alert(1))"/></a>')),
    ("animated ONCLICK", doc('<a><Animate attributeName="ONCLICK" to="alert(1)"/></a>')),
    ("style sheet in capitals", doc('<STYLE>a{b:url(javascript:alert(1))}</STYLE>')),
    ("style sheet with CSS escapes", doc("<style>@import 'java\\73 cript:alert(1)';</style>")),
    ("style sheet cut by an element", doc("<style>@import 'java<x>y</x>script:alert(1)';</style>")),
    ("style sheet in CDATA", doc("<style><![CDATA[@import 'javascript:alert(1)';]]></style>")),
    ("style attribute with quoted url", doc('<rect width="1" height="1" style="background-image:url(&quot;javascript:alert(1)&quot;)"/>')),
    ("entity holding the scheme", '<!DOCTYPE svg [<!ENTITY j "javascript">]>' + doc('<a href="&j;:alert(1)"/>')),
]


def test_the_oracle_sees_every_vector():
    for name, svg in VECTORS:
        assert script_ways(svg.replace("<!-- -->", "")), name


@pytest.mark.parametrize("name, svg", VECTORS, ids=[name for name, _ in VECTORS])
def test_sanitize_leaves_no_way_to_run_script(name, svg):
    for flags in [{}, {"remove_external_refs": True, "allow_data_images": False}]:
        try:
            out = _krelo.sanitize_svg(svg, **flags)
        except ValueError:
            continue  # refusing the document is safe too
        assert script_ways(out) == [], out
        assert 'id="keep"' in out  # the static drawing stays


def test_sanitize_keeps_static_content():
    svg = doc('<defs><linearGradient id="g"><stop offset="1"/></linearGradient></defs>'
              '<a href="https://example.org/"><path d="M0 0L1 1" fill="url(#g)" style="stroke:red"/></a>'
              '<use href="#keep"/><image href="data:image/png;base64,AAAA" width="1" height="1"/>'
              '<style>rect{fill:blue}</style>')
    out = _krelo.sanitize_svg(svg)
    for kept in ['href="https://example.org/"', 'fill="url(#g)"', 'href="#keep"', "data:image/png;base64,AAAA",
                 "rect{fill:blue}", 'style="stroke:red"', "<stop"]:
        assert kept in out


@pytest.mark.parametrize("flags, gone, kept", [
    ({"remove_external_refs": True}, ['href="https://example.org/"', "@import"], ["data:image/png"]),
    ({"allow_data_images": False}, ["data:image/png"], ['href="https://example.org/"']),
    ({"remove_styles": True}, ["<style", 'style="'], ["<image"]),
    ({"remove_raster_images": True}, ["<image"], ["<style"]),
])
def test_sanitize_flags(flags, gone, kept):
    svg = doc('<a href="https://example.org/"><rect style="fill:red"/></a>'
              '<image href="data:image/png;base64,AAAA" width="1" height="1"/>'
              "<style>@import url(https://example.org/a.css);</style>")
    out = _krelo.sanitize_svg(svg, **flags)
    for text in gone:
        assert text not in out
    for text in kept:
        assert text in out


def test_sanitize_removes_external_references_in_any_css_form():
    svg = doc('<rect width="1" height="1" style="fill:url(&quot;https://example.org/a.png&quot;)"/>'
              "<rect width=\"1\" height=\"1\" style=\"fill:url( '//example.org/a.png' )\"/>"
              "<style>@import 'https://example.org/a.css';</style>"
              '<style>rect{background:image-set("https://example.org/a.png" 1x)}</style>'
              '<a href=" HTTPS://example.org/"/><use href="//example.org/a.svg#x"/>')
    out = _krelo.sanitize_svg(svg, remove_external_refs=True)
    assert "example.org" not in out
    assert 'id="keep"' in out
    assert _krelo.sanitize_svg(svg).count("example.org") == 6


ROOTS_THAT_ARE_NOT_SVG = [
    f'<script {SVG}>alert(1)</script>',
    '<x:script xmlns:x="http://www.w3.org/2000/svg">alert(1)</x:script>',
    f'<iframe {XHTML} srcdoc="&lt;script&gt;alert(1)&lt;/script&gt;"/>',
    f'<meta {XHTML} http-equiv="refresh" content="0;url=https://example.org/"/>',
]


@pytest.mark.parametrize("svg", ROOTS_THAT_ARE_NOT_SVG)
def test_sanitize_refuses_a_root_that_is_not_svg(tmp_path, svg):
    with pytest.raises(ValueError, match=r"^Root element is not <svg>$"):
        _krelo.sanitize_svg(svg, remove_external_refs=True)
    source = tmp_path / "root.svg"
    source.write_text(svg)
    for words in (["sanitize"], ["s", "--remove-styles"], ["convert", "--sanitize"], ["convert", "--all"]):
        assert _krelo.cli_run([*words, "-i", str(source)]) == (1, "", "Root element is not <svg>")


def test_sanitize_refuses_nesting_deeper_than_a_page_nests(tmp_path):
    deep = doc("<g>" * 500 + "<rect/>" + "</g>" * 500)
    message = ("Elements are nested deeper than 500 levels, deeper than a page that inlines the drawing reads them "
               "in place")
    with pytest.raises(ValueError) as refused:
        _krelo.sanitize_svg(deep)
    assert str(refused.value) == message
    source = tmp_path / "deep.svg"
    source.write_text(deep)
    assert _krelo.cli_run(["sanitize", "-i", str(source)]) == (1, "", message)
    assert _krelo.sanitize_svg(doc("<g>" * 498 + "<rect/>" + "</g>" * 498)).count("<g>") == 498


# An element of another namespace in a foreignObject is an HTML element to a
# page, which hidden and an empty popover hide whatever their value: the
# sanitizer and the default preset keep them.
HIDDEN_ELEMENTS = [
    '<x:y xmlns:x="urn:x" hidden="" style="background:url(http://example.com/x.png)">q</x:y>',
    '<x:y xmlns:x="urn:x" HIDDEN="">q</x:y>',
    '<x:y xmlns:x="urn:x" hidden=" ">q</x:y>',
    '<x:y xmlns:x="urn:x" hidden="&#10;">q</x:y>',
    '<x:y xmlns:x="urn:x" popover="">q</x:y>',
    '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" hidden="">q</rdf:RDF>',
    '<y xmlns="urn:y" hidden="">q</y>',
]


@pytest.mark.parametrize("element", HIDDEN_ELEMENTS)
def test_presence_attributes_stay_where_a_page_reads_html(element):
    svg = doc(f'<foreignObject width="200" height="100">{element}</foreignObject>', 'width="200" height="100"')
    name = "popover" if "popover" in element else "hidden"
    for out in (_krelo.sanitize_svg(svg), _krelo.sanitize_svg(svg, remove_external_refs=True, remove_styles=True),
                _krelo.optimize_svg(svg, None)):
        assert re.search(fr'\s{name}="', out, re.IGNORECASE), out


def test_sanitize_judges_the_roots_own_attributes():
    out = _krelo.sanitize_svg(f'<svg {SVG} onload="alert(1)" style="cursor:url(//example.org/c.png)" '
                              'href="javascript:alert(1)" width="1"/>', remove_external_refs=True)
    assert out == f'<svg {SVG} width="1"/>'


def test_sanitize_writes_no_markup_inside_nodes():
    svg = ('<!DOCTYPE svg [<!ENTITY pi "<?x ><img src=x onerror=alert(1)>?>">]>'
           + doc('<?x ><img src=x onerror=alert(2)>?>&pi;<!-- note --><style><![CDATA[rect>a{fill:red}]]></style>'
                 f'<foreignObject><p {XHTML}><![CDATA[><img src=x onerror=alert(3)>]]></p></foreignObject>'))
    out = _krelo.sanitize_svg(svg)
    for construct in ("<?", "<!--", "<![CDATA[", "<img"):
        assert construct not in out
    assert "<style>rect&gt;a{fill:red}</style>" in out
    assert "&gt;&lt;img src=x onerror=alert(3)&gt;" in out


# A carriage return written as itself reads back as a line feed: text keeps it
# as a reference, and the raw text of a page's style (where a page reads no
# reference) as the line feed both readers make of it, so a second run
# writes what the first wrote.
@pytest.mark.parametrize("body, written", [
    ("<text>a&#13;b&#13;&#10;c</text>", "<text>a&#xD;b&#xD;\nc</text>"),
    (f"<foreignObject><style {XHTML}>a{{}}&#13;b{{}}&#13;&#10;c{{}}</style></foreignObject>",
     f"<foreignObject><style {XHTML}>a{{}}\nb{{}}\nc{{}}</style></foreignObject>"),
])
def test_carriage_returns_read_back_as_written(body, written):
    for flags in [(False, True, False, False), (True, True, False, True)]:
        once = _krelo.sanitize_svg(doc(body), None, *flags)
        assert written in once
        assert _krelo.sanitize_svg(once, None, *flags) == once


PNG_BASE64 = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="
SVG_BASE64 = "PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciLz4="


def test_sanitize_keeps_pictures_held_in_data_urls():
    pictures = [f"data:image/svg+xml;base64,{SVG_BASE64}", f"data:;base64,{PNG_BASE64}",
                f"data:application/octet-stream;base64,{PNG_BASE64}", "data:image/jpeg;base64,/9j/4AAQ"]
    body = "".join(f'<image href="{href}" width="1" height="1"/>' for href in pictures)
    body += f'<filter id="f"><feImage xlink:href="{pictures[0]}"/></filter>'
    out = _krelo.sanitize_svg(doc(body))
    for href in pictures:
        assert f'href="{href}"' in out
    assert "data:" not in _krelo.sanitize_svg(doc(body), allow_data_images=False)
    # Where a browser would run it as a document, an SVG data image still goes.
    refused = doc(f'<a href="data:image/svg+xml;base64,{SVG_BASE64}"/><use href="data:image/svg+xml,x#a"/>'
                  f'<image href="data:;base64,{SVG_BASE64}"/>'
                  f'<image href="data:application/octet-stream;base64,{SVG_BASE64}"/>')
    assert "data:" not in _krelo.sanitize_svg(refused)


def test_sanitize_removes_the_external_references_a_browser_still_loads():
    svg = doc('<rect fill="url(//example.org/p.svg#p)" stroke="URL(https://example.org/p#p)" '
              'filter="url(//example.org/f#f)" mask="url(//example.org/m#m)" clip-path="url(//example.org/c#c)" '
              'marker-start="url(//example.org/a#a)" marker-mid="url(//example.org/a#a)" '
              'marker-end="url(//example.org/a#a)" cursor="url(//example.org/c.png), auto" width="1"/>'
              '<rect width="2"><animate attributeName="filter" values="none;url(//example.org/f#f)"/>'
              '<set attributeName="cursor" to="url(//example.org/c.png)"/></rect>'
              r'<image href="\\example.org/a.png"/><image href="/\example.org/a.png"/>'
              r'<a href="\/example.org/"/><style>@import url(/\9 /example.org/a.css);</style>'
              r"<style>@import '\2f\2f example.org/a.css';</style>"
              f'<foreignObject><div {XHTML}><img srcset="a.png 1x, //example.org/b.png 2x"/>'
              '<link rel="preload" as="image" imagesrcset="https://example.org/a.png"/>'
              '<video poster="//example.org/p.png"/><table background="//example.org/b.png"/>'
              '<a ping="//example.org/p" href="#x">x</a><base href="//example.org/"/></div></foreignObject>')
    out = _krelo.sanitize_svg(svg, remove_external_refs=True)
    assert "example.org" not in out
    assert 'width="1"' in out and '<a href="#x">x</a>' in out
    # Kept without the flag, but for the base element, which moves the base
    # URL of a page that inlines the document and so always goes.
    kept = _krelo.sanitize_svg(svg)
    assert "<base" not in kept
    assert kept.count("example.org") == svg.count("example.org") - 1


def test_fixed_run_signatures_and_defaults():
    assert str(inspect.signature(_krelo.to_plain_svg)) == "(svg_text, precision)"
    assert str(inspect.signature(_krelo.sanitize_svg)) == (
        "(svg_text, precision=None, remove_external_refs=False, allow_data_images=True, "
        "remove_styles=False, remove_raster_images=False)")
    svg = doc('<a href="javascript:x"/><image href="data:image/png;base64,AA"/>')
    assert _krelo.sanitize_svg(svg) == _krelo.sanitize_svg(svg, None, False, True, False, False)
    with pytest.raises(TypeError):
        _krelo.to_plain_svg(svg)
    with pytest.raises(ValueError, match="Could not parse SVG"):
        _krelo.sanitize_svg("<svg")


def test_to_plain_svg():
    svg = (f'<svg {SVG} xmlns:inkscape="urn:i" data-x="1" y="2" x="1"><!-- c --><metadata/><g><g/></g>'
           '<rect class=" a  b " width="1"/></svg>')
    assert _krelo.to_plain_svg(svg, None) == (
        f'<svg {SVG} x="1" y="2"><rect class="a b" width="1"/></svg>')


# ---- the sanitize command ------------------------------------------------------------

UNSAFE = doc('<a href="https://example.org/" onclick="alert(1)"><rect style="fill:red"/></a>'
             '<image href="data:image/png;base64,AAAA" width="1" height="1"/><script>alert(1)</script>'
             '<style>@import url(https://example.org/a.css);</style><a href="javascript:alert(1)"/>')


@pytest.mark.parametrize("words, flags", [
    ([], {}),
    (["--remove-external-refs"], {"remove_external_refs": True}),
    (["--disallow-data-images"], {"allow_data_images": False}),
    (["--remove-styles"], {"remove_styles": True}),
    (["--remove-raster-images", "--precision", "2"], {"remove_raster_images": True, "precision": 2}),
    (["--remove-external-refs", "--disallow-data-images", "--remove-styles", "--remove-raster-images"],
     {"remove_external_refs": True, "allow_data_images": False, "remove_styles": True,
      "remove_raster_images": True}),
])
def test_sanitize_command_prints_the_sanitized_document(tmp_path, words, flags):
    source = tmp_path / "unsafe.svg"
    source.write_text(UNSAFE)
    expected = _krelo.sanitize_svg(UNSAFE, **flags)
    assert script_ways(expected) == []
    for command in ("sanitize", "s"):
        assert _krelo.cli_run([command, "-i", str(source), *words]) == (0, expected, "")


def test_sanitize_command_writes_the_output_file(tmp_path):
    source, target = tmp_path / "unsafe.svg", tmp_path / "safe.svg"
    source.write_text(UNSAFE)
    assert _krelo.cli_run(["sanitize", "-i", str(source), "-o", str(target)]) == (0, "", "")
    assert target.read_text() == _krelo.sanitize_svg(UNSAFE) + "\n"


def test_convert_sanitize_sanitizes_first(tmp_path):
    source = tmp_path / "unsafe.svg"
    source.write_text(doc('<g><g/></g><script/><a href="javascript:x" onclick="y"><rect/></a>'))
    code, out, err = _krelo.cli_run(["convert", "--sanitize", "-i", str(source)])
    assert (code, err) == (0, "")
    assert script_ways(out) == [] and "<g" not in out
