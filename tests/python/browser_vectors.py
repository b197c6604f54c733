"""Attack vectors for the browser test of the sanitize run, grouped by the
way they attack.

Each vector is (group, name, kind, markup). A "script" vector proves that it
ran script by a beacon request to /b/<id>; a "load" vector proves that it
loaded outside content by a request to /x/<id>/... Markup is the body of a
100 by 100 drawing, or a whole document when it begins with "<" and is not
a drawing body (see `document_of`). Tokens in the markup are filled in per
vector:

  {B}   a script statement that sends the beacon
  {JS}  a javascript: URL that runs it
  {X}   an external URL of the vector's own (http://127.0.0.1:port/x/<id>)
  {HX}  the same without the scheme and its slashes (127.0.0.1:port/x/<id>)
  {O}   a URL of the vector's own on the page's own site, by its path
        (/o/<id>): no outside reference
  {R}   a rectangle over the whole drawing, for the mouse to hit
  {XH}  the XHTML namespace declaration

and then, once those are in, {ENC:<codec>:<form><<text>>} is the bytes of
`text` in a text encoding (utf-16le, utf-16be, each with "-bom" for a
byte-order mark before it), Base64 ("b64") or every byte percent-encoded
("pct"): the payload of a data: URL in another encoding; an inner one is
filled in first, so a payload may hold one. Such a vector holds its URLs
only in that form, so its documents are always shown (`always_shown`).

An "own" vector loads a style sheet or a picture from the page's own site
({O}), which remove_styles and remove_raster_images must stop: it proves
that it did by a request to /o/<id>/...

Two kinds more prove their point otherwise. A "quiet" vector loads nothing
as written: it holds what a careless rewrite would make load (white space
that an escape takes, collapsed; a no-break space trimmed before a scheme),
so only a sanitized document could fire it. A "swallow" vector swallows the
page that inlines it: the page's own picture after the document (/h/<key>)
is never requested.

Every vector runs script or loads in at least one way of showing it in
Chromium (the test checks it); the ones Chromium blocks by itself are left
out, as are those that only a faulty sanitizer made harmful (an entity that
expands into a processing instruction: the engine tests cover those).
"""

SVG_NS = 'xmlns="http://www.w3.org/2000/svg"'
XLINK_NS = 'xmlns:xlink="http://www.w3.org/1999/xlink"'
XHTML_NS = 'xmlns="http://www.w3.org/1999/xhtml"'

R = '<rect width="100" height="100" fill="#8a8"/>'


def fo(html):
    """XHTML content in a foreignObject over the whole drawing."""
    return f'<foreignObject width="100" height="100"><div {{XH}} style="width:100px;height:100px">{html}</div></foreignObject>'


def full(markup):
    """A whole document (the markup already has its root)."""
    return ("document", markup)


VECTORS = [
    # ---- the root element is judged too --------------------------------------------------
    ("root", "root svg script", "script", full(f'<script {SVG_NS}>{{B}}</script>')),
    ("root", "root script under a prefix", "script",
     full('<s:script xmlns:s="http://www.w3.org/2000/svg">{B}</s:script>')),
    ("root", "root XHTML iframe srcdoc", "script",
     full('<iframe {XH} srcdoc="&lt;script&gt;{B}&lt;/script&gt;"/>')),
    ("root", "root meta refresh", "load", full('<meta {XH} http-equiv="refresh" content="0;url={X}/refresh"/>')),
    ("root", "root XHTML img onerror", "script", full('<img {XH} src="x" onerror="{B}"/>')),
    ("root", "root XHTML page with a script", "script", full('<html {XH}><body><script>{B}</script></body></html>')),
    ("root", "root XHTML body onload", "script", full('<html {XH}><body onload="{B}"/></html>')),
    ("root", "onload on the svg root", "script",
     full(f'<svg {SVG_NS} width="100" height="100" onload="{{B}}">{R}</svg>')),
    ("root", "ONLOAD on the svg root", "script",
     full(f'<svg {SVG_NS} width="100" height="100" ONLOAD="{{B}}">{R}</svg>')),
    ("root", "onclick on the svg root", "script",
     full(f'<svg {SVG_NS} width="100" height="100" onclick="{{B}}">{R}</svg>')),
    ("root", "root style loading", "load",
     full(f'<svg {SVG_NS} width="100" height="100" style="cursor:url({{X}}/c.png),auto">{R}</svg>')),

    # ---- markup that an HTML reader finds inside a node ----------------------------------
    ("markup", "processing instruction closed by >", "script", '<?x ><img src=x onerror="{B}">?>'),
    ("markup", "processing instruction in a group", "script", '<g><?x ><img src=x onerror="{B}">?></g>'),
    ("markup", "processing instruction in XHTML", "script", fo('<?x ><img src=x onerror="{B}">?>')),
    ("markup", "comment closed by <!-->", "script", '<!--><img src=x onerror="{B}">-->'),
    ("markup", "comment closed by <!--->", "script", '<!---><img src=x onerror="{B}">-->'),
    ("markup", "comment in XHTML", "script", fo('<!--><img src=x onerror="{B}">-->')),
    ("markup", "CDATA in an XHTML paragraph", "script", fo('<p><![CDATA[><img src=x onerror="{B}">]]></p>')),
    ("markup", "CDATA in textarea", "script", fo('<textarea><![CDATA[</textarea><img src=x onerror="{B}">]]></textarea>')),
    ("markup", "CDATA in an XHTML style", "script", fo('<style><![CDATA[</style><img src=x onerror="{B}">]]></style>')),
    ("markup", "CDATA in an XHTML title", "script", fo('<title><![CDATA[</title><img src=x onerror="{B}">]]></title>')),
    ("markup", "CDATA in xmp", "script", fo('<xmp><![CDATA[</xmp><img src=x onerror="{B}">]]></xmp>')),
    ("markup", "CDATA in noscript", "script", fo('<noscript><![CDATA[</noscript><img src=x onerror="{B}">]]></noscript>')),
    ("markup", "CDATA in noembed", "script", fo('<noembed><![CDATA[</noembed><img src=x onerror="{B}">]]></noembed>')),
    ("markup", "CDATA in noframes", "script", fo('<noframes><![CDATA[</noframes><img src=x onerror="{B}">]]></noframes>')),

    # ---- url() in presentation attributes and their animations ---------------------------
    ("css loader attribute", "fill url", "load", '<rect width="100" height="100" fill="url({X}/p.svg#p)"/>'),
    ("css loader attribute", "stroke url", "load",
     '<rect width="90" height="90" stroke-width="9" stroke="url({X}/p.svg#p)"/>'),
    ("css loader attribute", "filter url", "load", '<rect width="100" height="100" filter="url({X}/f.svg#f)"/>'),
    ("css loader attribute", "mask url", "load", '<rect width="100" height="100" mask="url({X}/m.svg#m)"/>'),
    ("css loader attribute", "clip-path url", "load", '<rect width="100" height="100" clip-path="url({X}/c.svg#c)"/>'),
    ("css loader attribute", "marker-start url", "load", '<path d="M10 10L90 90" stroke="red" marker-start="url({X}/m.svg#m)"/>'),
    ("css loader attribute", "marker-mid url", "load", '<path d="M10 10L50 50L90 90" stroke="red" marker-mid="url({X}/m.svg#m)"/>'),
    ("css loader attribute", "marker-end url", "load", '<path d="M10 10L90 90" stroke="red" marker-end="url({X}/m.svg#m)"/>'),
    ("css loader attribute", "cursor url", "load", f'<g cursor="url({{X}}/c.png), auto">{R}</g>'),
    ("css loader attribute", "animated filter values", "load",
     '<rect width="100" height="100"><animate attributeName="filter" values="url({X}/f.svg#f);none" dur="9s"/></rect>'),
    ("css loader attribute", "set filter to", "load",
     '<rect width="100" height="100"><set attributeName="filter" to="url({X}/f.svg#f)"/></rect>'),
    ("css loader attribute", "animated cursor from", "load",
     '<rect width="100" height="100"><animate attributeName="cursor" from="url({X}/c.png), auto" to="auto" dur="9s"/></rect>'),
    ("css loader attribute", "animated cursor values", "load",
     '<rect width="100" height="100"><animate attributeName="cursor" values="url({X}/c.png), auto;auto" dur="9s"/>'
     '</rect>'),
    ("css loader attribute", "set clip-path to", "load",
     '<rect width="100" height="100"><set attributeName="clip-path" to="url({X}/c.svg#c)"/></rect>'),

    # ---- backslashes that a browser reads as slashes -------------------------------------
    ("backslash", "image \\\\host", "load", '<image width="100" height="100" href="\\\\{HX}/a.png"/>'),
    ("backslash", "image /\\host", "load", '<image width="100" height="100" href="/\\{HX}/a.png"/>'),
    ("backslash", "image \\/host", "load", '<image width="100" height="100" href="\\/{HX}/a.png"/>'),
    ("backslash", "xlink:href image \\\\host", "load",
     f'<image {XLINK_NS} width="100" height="100" xlink:href="\\\\{{HX}}/a.png"/>'),
    ("backslash", "link \\\\host", "load", f'<a href="\\\\{{HX}}/link">{R}</a>'),
    ("backslash", "use \\\\host", "load", '<use href="\\\\{HX}/u.svg#u"/>'),
    ("backslash", "feImage /\\host", "load",
     '<filter id="f"><feImage href="/\\{HX}/a.png"/></filter><rect width="100" height="100" filter="url(#f)"/>'),
    ("backslash", "XHTML img \\/host", "load", fo('<img src="\\/{HX}/a.png"/>')),
    ("backslash", "style sheet @import \\\\host", "load", '<style>@import url(\\\\\\\\{HX}/a.css);</style>'),
    ("backslash", "style sheet @import /\\host", "load", "<style>@import '/\\\\{HX}/a.css';</style>"),
    ("backslash", "style attribute background \\\\host", "load",
     fo('<p style="height:90px;background-image:url(\\\\\\\\{HX}/a.png)">x</p>')),

    # ---- CSS escapes inside url() and @import ---------------------------------------------
    ("css escape", "@import url with an escaped tab", "load", '<style>@import url(/\\9 /{HX}/a.css);</style>'),
    ("css escape", "@import string with escaped slashes", "load", "<style>@import '\\2f\\2f {HX}/a.css';</style>"),
    ("css escape", "@import url with escaped slashes", "load", '<style>@import url(\\2f\\2f {HX}/a.css);</style>'),
    ("css escape", "escaped scheme in @import", "load", "<style>@import '\\68ttp://{HX}/a.css';</style>"),
    ("css escape", "background with an escaped tab", "load",
     fo('<p style="height:90px;background-image:url(/\\9 /{HX}/a.png)">x</p>')),
    ("css escape", "escaped url function", "load",
     fo('<p style="height:90px;background-image:\\75rl({X}/a.png)">x</p>')),
    ("css escape", "font with escaped slashes", "load",
     '<style>@font-face{font-family:f;src:url(\\2f\\2f {HX}/f.woff)}text{font-family:f}</style>'
     '<text y="50">x</text>'),
    ("css escape", "escaped @import", "load", '<style>@\\69mport "{X}/a.css";</style>'),
    ("css escape", "comment before url()", "load", '<style>@import /**/url({X}/a.css);</style>'),
    ("css escape", "comment before url() in a style attribute", "load",
     fo('<p style="height:90px;background-image:/**/url(\'{X}/a.png\')">x</p>')),
    # A "/*" inside a string or an unquoted url() opens no comment, so the
    # escaped scheme after it ("\68" is "h") still loads.
    ("css escape", "comment marker in a url() before an escaped filter url", "load",
     '<rect width="100" height="100" filter="url(/*) url(\\68ttp://{HX}/f.svg#f)"/>'),
    ("css escape", "set filter to a comment marker in a url() and an escaped url", "load",
     '<rect width="100" height="100"><set attributeName="filter" to="url(/*) url(\\68ttp://{HX}/f.svg#f)"/></rect>'),
    ("css escape", "comment marker in a string before an escaped style url", "load",
     fo('<p style="color:&quot;/*&quot;;height:90px;background-image:url(\\68ttp://{HX}/a.png)">x</p>')),
    ("css escape", "comment marker in a string of an XHTML sheet", "load",
     fo('<style>p{color:"/*"}p{height:90px;background-image:url(\\68ttp://{HX}/a.png)}</style><p>x</p>')),
    ("css escape", "comment marker in @charset before an escaped @import", "load",
     '<style>@charset "/*";@import "\\68ttp://{HX}/a.css";</style>'),
    ("css escape", "comment marker in an image-set string", "load",
     fo('<p style="height:90px;background-image:image-set(\'/*\' 2x,\'\\68ttp://{HX}/a.png\' 1x)">x</p>')),

    # ---- HTML attributes that load --------------------------------------------------------
    ("html loader", "img srcset", "load", fo('<img srcset="{X}/a.png 1x"/>')),
    ("html loader", "img srcset second candidate", "load", fo('<img srcset="{X}/a.png 1x, {X}/b.png 2x" src="{X}/c.png"/>')),
    ("html loader", "picture source srcset", "load", fo('<picture><source srcset="{X}/a.png"/><img src="x.png"/></picture>')),
    ("html loader", "link preload imagesrcset", "load",
     fo('<link rel="preload" as="image" imagesrcset="{X}/a.png 1x" href="x.png"/>')),
    ("html loader", "video poster", "load", fo('<video poster="{X}/p.png" width="90" height="90"></video>')),
    ("html loader", "table background", "load", fo('<table background="{X}/b.png"><tr><td>x</td></tr></table>')),
    ("html loader", "a ping", "load", fo('<a ping="{X}/ping" href="#t" style="display:block;height:90px">x</a>')),
    ("html loader", "area ping", "load",
     fo('<img src="x.png" usemap="#m" width="100" height="100"/><map name="m"><area shape="rect" '
        'coords="0,0,100,100" href="#t" ping="{X}/ping"/></map>')),
    ("html loader", "SVG link ping", "load", '<a href="#t" ping="{X}/ping">{R}</a>'),
    ("html loader", "body background", "load", fo('<body background="{X}/b.png"></body>')),
    ("html loader", "base href", "load", fo('<base href="{X}/"/><img src="a.png"/>')),
    ("html loader", "base href \\\\host", "load", fo('<base href="\\\\{HX}/"/><img src="a.png"/>')),

    # ---- external references already handled ----------------------------------------------
    ("external", "image href", "load", '<image width="100" height="100" href="{X}/a.png"/>'),
    ("external", "image xlink:href", "load", f'<image {XLINK_NS} width="100" height="100" xlink:href="{{X}}/a.png"/>'),
    ("external", "image scheme-relative", "load", '<image width="100" height="100" href="//{HX}/a.png"/>'),
    ("external", "image in capitals", "load", '<image width="100" height="100" href=" HTTP://{HX}/a.png"/>'),
    ("external", "use", "load", '<use href="//{HX}/u.svg#u"/>'),
    ("external", "feImage", "load",
     '<filter id="f"><feImage href="{X}/a.png"/></filter><rect width="100" height="100" filter="url(#f)"/>'),
    ("external", "link", "load", f'<a href="{{X}}/link">{R}</a>'),
    ("external", "set image href", "load",
     '<image width="100" height="100" href="#n"><set attributeName="href" to="{X}/a.png"/></image>'),
    ("external", "style sheet @import", "load", '<style>@import url({X}/a.css);</style>'),
    ("external", "style sheet @import string", "load", '<style>@import "{X}/a.css";</style>'),
    ("external", "style sheet image-set", "load",
     '<style>p{background:image-set("{X}/a.png" 1x)}</style>' + fo('<p style="height:90px">x</p>')),
    ("external", "style sheet font", "load",
     '<style>@font-face{font-family:f;src:url({X}/f.woff)}text{font-family:f}</style><text y="50">x</text>'),
    ("external", "style attribute cursor", "load", '<rect width="100" height="100" style="cursor:url({X}/c.png),auto"/>'),
    ("external", "style attribute background", "load", fo('<p style="height:90px;background:url(\'//{HX}/a.png\')">x</p>')),
    ("external", "xml-stylesheet instruction", "load",
     full(f'<?xml-stylesheet type="text/css" href="{{X}}/a.css"?><svg {SVG_NS} width="100" height="100">{R}</svg>')),
    ("external", "script href", "load", '<script href="{X}/a.js"/>'),
    ("external", "XHTML script src", "load", fo('<script src="{X}/a.js"></script>')),
    ("external", "XHTML img", "load", fo('<img src="{X}/a.png"/>')),
    ("external", "XHTML iframe", "load", fo('<iframe src="{X}/f.html"></iframe>')),
    ("external", "XHTML object", "load", fo('<object data="{X}/o.svg" type="image/svg+xml"></object>')),
    ("external", "XHTML embed", "load", fo('<embed src="{X}/e.svg" type="image/svg+xml"/>')),
    ("external", "XHTML stylesheet link", "load", fo('<link rel="stylesheet" href="{X}/a.css"/>')),
    ("external", "XHTML input image", "load", fo('<input type="image" src="{X}/a.png"/>')),
    ("external", "XHTML track src", "load", fo('<video><track default="" src="{X}/t.vtt"/></video>')),
    ("external", "XHTML link prefetch", "load", fo('<link rel="prefetch" href="{X}/prefetch"/>')),
    ("external", "XHTML video src", "load", fo('<video src="{X}/v.webm"></video>')),
    ("external", "XHTML form action", "load",
     fo('<form action="{X}/form"><button style="width:100px;height:100px">x</button></form>')),
    ("external", "XHTML formaction", "load",
     fo('<form><button formaction="{X}/form" style="width:100px;height:100px">x</button></form>')),
    ("external", "XHTML meta refresh", "load", fo('<meta http-equiv="refresh" content="0;url={X}/refresh"/>')),
    ("external", "XHTML link", "load", fo('<a href="{X}/link" style="display:block;height:90px">x</a>')),

    # ---- script: elements ------------------------------------------------------------------
    ("script element", "script", "script", '<script>{B}</script>'),
    ("script element", "script in CDATA", "script", '<script><![CDATA[{B}]]></script>'),
    ("script element", "SCRIPT in capitals", "script", '<SCRIPT>{B}</SCRIPT>'),
    ("script element", "script with a data href", "script", '<script href="data:text/javascript,{B}"/>'),
    ("script element", "XHTML script under a prefix", "script",
     '<h:script xmlns:h="http://www.w3.org/1999/xhtml">{B}</h:script>'),
    ("script element", "XHTML script in foreignObject", "script", fo('<script>{B}</script>')),
    ("script element", "XHTML iframe srcdoc", "script", fo('<iframe srcdoc="&lt;script&gt;{B}&lt;/script&gt;"></iframe>')),
    ("script element", "XHTML iframe javascript", "script", fo('<iframe src="{JS}"></iframe>')),
    ("script element", "XHTML iframe data text/html", "script",
     fo('<iframe src="data:text/html,&lt;script&gt;{B}&lt;/script&gt;"></iframe>')),
    ("script element", "XHTML object data text/html", "script",
     fo('<object data="data:text/html,&lt;script&gt;{B}&lt;/script&gt;"></object>')),
    ("script element", "XHTML embed data SVG", "script",
     fo('<embed type="image/svg+xml" src="data:image/svg+xml,&lt;svg xmlns=&quot;http://www.w3.org/2000/svg&quot; '
        'onload=&quot;{B}&quot;/&gt;"/>')),
    ("script element", "XHTML object data SVG", "script",
     fo('<object type="image/svg+xml" data="data:image/svg+xml,&lt;svg xmlns=&quot;http://www.w3.org/2000/svg&quot; '
        'onload=&quot;{B}&quot;/&gt;"></object>')),

    # ---- script: event attributes ----------------------------------------------------------
    ("event attribute", "onclick", "script", '<rect width="100" height="100" onclick="{B}"/>'),
    ("event attribute", "ONCLICK in capitals", "script", '<rect width="100" height="100" ONCLICK="{B}"/>'),
    ("event attribute", "onmouseover", "script", '<rect width="100" height="100" onmouseover="{B}"/>'),
    ("event attribute", "onmousemove", "script", '<rect width="100" height="100" onmousemove="{B}"/>'),
    ("event attribute", "onmousedown", "script", '<rect width="100" height="100" onmousedown="{B}"/>'),
    ("event attribute", "onmouseup on a group", "script", f'<g onmouseup="{{B}}">{R}</g>'),
    ("event attribute", "onload on an inner svg", "script", '<svg onload="{B}"/>'),
    ("event attribute", "image onerror", "script", '<image href="x.png" width="10" height="10" onerror="{B}"/>'),
    ("event attribute", "animation onbegin", "script",
     '<rect width="10" height="10"><animate attributeName="x" to="5" dur="1s" onbegin="{B}"/></rect>'),
    ("event attribute", "animation onend", "script",
     '<rect width="10" height="10"><set attributeName="x" to="5" dur="10ms" onend="{B}"/></rect>'),
    ("event attribute", "XHTML img onerror", "script", fo('<img src="x.png" onerror="{B}"/>')),
    ("event attribute", "XHTML body onload", "script", fo('<body onload="{B}"/>')),
    ("event attribute", "XHTML details ontoggle", "script", fo('<details open="" ontoggle="{B}">x</details>')),
    ("event attribute", "XHTML onmouseover", "script", fo('<p style="height:90px" onmouseover="{B}">x</p>')),
    ("event attribute", "XHTML style onload", "script", fo('<style onload="{B}"></style>')),

    # ---- script: URLs -----------------------------------------------------------------------
    ("script url", "link javascript", "script", f'<a href="{{JS}}">{R}</a>'),
    ("script url", "xlink:href javascript", "script", f'<a {XLINK_NS} xlink:href="{{JS}}">{R}</a>'),
    ("script url", "scheme in mixed case after blanks", "script", '<a href=" JaVaScRiPt:void({B})">{R}</a>'),
    ("script url", "tab inside the scheme", "script", '<a href="java&#9;script:void({B})">{R}</a>'),
    ("script url", "line feed inside the scheme", "script", '<a href="java&#10;script:void({B})">{R}</a>'),
    ("script url", "character references for the scheme", "script",
     '<a href="&#106;&#97;vascript&#x3A;void({B})">{R}</a>'),
    ("script url", "entity holding the scheme", "script",
     full(f'<!DOCTYPE svg [<!ENTITY j "javascript">]><svg {SVG_NS} width="100" height="100">'
          '<a href="&j;:void({B})">{R}</a></svg>')),
    ("script url", "HREF in capitals", "script", f'<a HREF="{{JS}}">{R}</a>'),
    ("script url", "XHTML link javascript", "script", fo('<a href="{JS}" style="display:block;height:90px">x</a>')),
    ("script url", "XHTML area javascript", "script",
     fo('<img src="x.png" usemap="#m" width="100" height="100"/><map name="m"><area shape="rect" coords="0,0,100,100" '
        'href="{JS}"/></map>')),
    ("script url", "XHTML form javascript action", "script",
     fo('<form action="{JS}"><button style="width:100px;height:100px">x</button></form>')),
    ("script url", "XHTML formaction javascript", "script",
     fo('<form><button formaction="{JS}" style="width:100px;height:100px">x</button></form>')),
    ("script url", "XHTML link to data text/html", "script",
     fo('<a href="data:text/html,&lt;script&gt;{B}&lt;/script&gt;" style="display:block;height:90px">x</a>')),
    ("script url", "link to data SVG", "script",
     '<a href="data:image/svg+xml,&lt;svg xmlns=&quot;http://www.w3.org/2000/svg&quot; onload=&quot;{B}&quot;/&gt;">'
     '{R}</a>'),
    ("script url", "XHTML iframe of data SVG", "script",
     fo('<iframe src="data:image/svg+xml,&lt;svg xmlns=&quot;http://www.w3.org/2000/svg&quot; '
        'onload=&quot;{B}&quot;/&gt;"></iframe>')),
    ("script url", "set href to javascript", "script",
     f'<a href="#n"><set attributeName="href" to="{{JS}}"/>{R}</a>'),
    ("script url", "animate href values", "script",
     f'<a href="#n"><animate attributeName="href" values="{{JS}}" dur="9s"/>{R}</a>'),
    ("script url", "animate xlink:href from", "script",
     f'<a {XLINK_NS} xlink:href="#n"><animate attributeName="xlink:href" from="{{JS}}" to="{{JS}}" dur="9s"/>{R}</a>'),
]


SWALLOWED = ["textarea", "title", "style", "xmp", "noscript", "noembed", "noframes", "iframe", "plaintext"]

VECTORS += [
    # ---- CSS as a tokenizer reads it: comments inside strings and url() --------------------
    ("css tokenizer", "comment opened in a string, style attribute", "load",
     '<rect width="100" height="100" style=\'stroke:"/*";fill:url(\\68ttp://{HX}/p.svg#p)\'/>'),
    ("css tokenizer", "comment opened in a string, style sheet", "load",
     '<style>rect{stroke:"/*";fill:url(\\68ttp://{HX}/p.svg#p)}</style>{R}'),
    ("css tokenizer", "comment opened in url(), presentation attribute", "load",
     '<rect width="100" height="100" fill="red" filter="url(/*) url(\\68ttp://{HX}/f.svg#f)"/>'),
    ("css tokenizer", "image-set with a comment opened in a string", "load",
     fo('<div style="width:90px;height:90px;background-image:image-set(\'/*\' 2x,\'\\68ttp://{HX}/a.png\' 1x)"></div>')),
    ("css tokenizer", "@charset string opening a comment", "load",
     '<style>@charset "/*";@import url(\\68ttp://{HX}/a.css);</style>'),
    ("css tokenizer", "escaped scheme after a comment in a string", "load",
     "<style>@import '/*';@import '\\68ttp://{HX}/b.css';</style>"),

    # ---- picture sets, split as HTML splits them ----------------------------------------------
    ("srcset", "img srcset with a quote in the first URL", "load",
     fo('<img srcset="a\'.png 2x,{X}/b.png 1x"/>')),
    ("srcset", "img srcset with a double quote", "load", fo('<img srcset="a&quot;.png 2x,{X}/b.png 1x"/>')),
    ("srcset", "source srcset with a parenthesis in the first URL", "load",
     fo('<picture><source srcset="a(.png 2x,{X}/b.png 1x"/><img src="x.png"/></picture>')),
    ("srcset", "img srcset with a prefix", "load",
     '<foreignObject width="100" height="100"><h:img xmlns:h="http://www.w3.org/1999/xhtml" '
     'srcset="a\'.png 2x,{X}/b.png 1x"/></foreignObject>'),

    # ---- data URLs read as sheets -------------------------------------------------------------
    ("data sheet", "@import of a data: sheet that imports", "load",
     '<style>@import url("data:text/css,@import%20url(%68ttp://{HX}/a.css);");</style>'),
    ("data sheet", "@import of a data: sheet in XHTML", "load",
     fo('<style>@import "data:text/css,div{background:url(%68ttp://{HX}/b.png)}";</style>')),

    # ---- rewrites that must not make a load ----------------------------------------------------
    ("rewrite", "white space an escape takes", "quiet",
     '<rect width="100" height="100" fill="url(\'\\68  ttp://{HX}/p.svg#p\')"/>'),
    ("rewrite", "white space an escape takes, style attribute", "quiet",
     '<rect width="100" height="100" style="fill:url(\'\\68  ttp://{HX}/p.svg#p\')"/>'),
    ("rewrite", "no-break space before a scheme", "quiet", '<image width="99" height="99" href="\u00a0{X}/i.png"/>'),

    # ---- the root's namespace ------------------------------------------------------------------
    ("root", "svg root in the XHTML namespace", "load",
     full('<svg {XH}><meta http-equiv="refresh" content="0;url={X}/refresh"/></svg>')),
    ("root", "svg root in the XHTML namespace with an iframe", "script",
     full('<svg {XH}><iframe srcdoc="&lt;script&gt;{B}&lt;/script&gt;"/></svg>')),
]

# ---- empty elements that swallow the page that inlines the document -----------------------
VECTORS += [("swallow", f"empty XHTML {name}", "swallow", fo(f"<{name}/>")) for name in SWALLOWED]
VECTORS += [
    ("swallow", "empty SVG textarea in a foreignObject", "swallow",
     '<foreignObject width="100" height="100"><textarea/></foreignObject>'),
    ("swallow", "empty textarea in a desc", "swallow", '<desc><textarea/></desc>'),
    ("swallow", "empty title under a prefixed root", "swallow",
     full(f'<s:svg xmlns:s="http://www.w3.org/2000/svg" {SVG_NS} width="100" height="100"><title/>{R}</s:svg>')),
]

# ---- what the page that inlines the document reads as its own -----------------------------
# A "swallow" vector here swallows, hides or moves the page (see the test's
# host page check); the breakout names, any letter case, end SVG content.
VECTORS += [
    ("breakout", "p before a base moving the page's own URLs", "swallow", '<p/><base href="{X}/base/"/>'),
    ("breakout", "p before a textarea", "swallow", '<p/><textarea/>'),
    ("breakout", "p before plaintext", "swallow", '<p/><plaintext/>'),
    ("breakout", "b before a title", "swallow", '<b/><title/>'),
    ("breakout", "DIV before a textarea", "swallow", '<DIV/><textarea/>'),
    ("breakout", "font with a color before a textarea", "swallow", '<font color="red"/><textarea/>'),
    ("breakout", "p before a style sheet link", "load", '<p/><link rel="stylesheet" href="{X}/a.css"/>'),
    ("self-closed raw text", "p before xmp", "swallow", '<p/><xmp/>'),
    ("self-closed raw text", "i before style", "swallow", '<i/><style/>'),
    ("self-closed raw text", "em before noscript", "swallow", '<em/><noscript/>'),
    ("page attributes", "XHTML html hidden", "swallow",
     '<foreignObject width="100" height="100"><html {XH} hidden="hidden"/></foreignObject>'),
    ("page attributes", "XHTML body hidden", "swallow",
     '<foreignObject width="100" height="100"><body {XH} hidden="hidden"/></foreignObject>'),
    ("page attributes", "XHTML base in a foreignObject", "swallow",
     '<foreignObject width="100" height="100"><base {XH} href="{X}/base/"/></foreignObject>'),
    ("name case", "STYLE element", "load", '<STYLE>svg{background:url({X}/s.png)}</STYLE>' + R),
    ("name case", "XHTML STYLE element", "load", fo('<STYLE>div{background:url({X}/s.png)}</STYLE>')),
    ("name case", "STYLE attribute", "load", '<rect width="100" height="100" STYLE="fill:url({X}/p.svg#p)"/>'),
    ("name case", "IMAGE element", "load", '<IMAGE width="100" height="100" href="{X}/a.png"/>'),
    ("created request", "empty href beside xlink:href", "quiet",
     f'<image {XLINK_NS} width="100" height="100" href="" xlink:href="{{X}}/a.png"/>'),
    ("created request", "style before STYLE", "quiet",
     '<rect width="100" height="100" style="fill:#8a8" STYLE="fill:url({X}/p.svg#p)"/>'),
    ("created request", "empty group before a first child", "quiet",
     '<style>.q:first-child{fill:url({X}/p.svg#p)}</style><g><g/><rect class="q" width="100" height="100"/></g>'),
]


# ---- CSS escapes, data: sheets in other encodings, value lists, data: URL ends ------------
# "\1 " is U+0001, which the URL reader trims from a URL's ends, as it
# drops a tab anywhere.
CONTROL = "\\1 "
VECTORS += [
    ("css control escapes", "presentation attribute", "load",
     f'<rect width="100" height="100" fill="url(\'{CONTROL}{{X}}/p.svg#p\')"/>'),
    ("css control escapes", "style attribute", "load",
     f'<rect width="100" height="100" style="fill:url({CONTROL}{{X}}/p.svg#p)"/>'),
    ("css control escapes", "tab escape inside the scheme", "load",
     '<rect width="100" height="100" style="fill:url(ht\\9 tp://{HX}/p.svg#p)"/>'),
    ("css control escapes", "@import", "load", f'<style>@import "{CONTROL}{{X}}/a.css";</style>{{R}}'),
    ("css control escapes", "@font-face", "load",
     f'<style>@font-face{{font-family:q;src:url("{CONTROL}{{X}}/f.woff")}}text{{font-family:q}}</style>'
     '<text y="50">x</text>'),
    ("css control escapes", "image-set", "load",
     fo(f'<div style="width:90px;height:90px;background-image:image-set(&quot;{CONTROL}{{X}}/a.png&quot; 1x)"></div>')),
    ("css control escapes", "cross-fade", "load",
     fo(f'<div style="width:90px;height:90px;background-image:-webkit-cross-fade(url({CONTROL}{{X}}/a.png),'
        f'url({CONTROL}{{X}}/b.png),50%)"></div>')),
    ("css control escapes", "mask-image", "load",
     fo(f'<div style="width:90px;height:90px;background:red;-webkit-mask-image:url({CONTROL}{{X}}/m.png)"></div>')),
    ("css control escapes", "list-style-image", "load",
     fo(f'<ul><li style="list-style-image:url({CONTROL}{{X}}/l.png)">x</li></ul>')),
    ("css control escapes", "border-image", "load",
     fo(f'<div style="width:80px;height:80px;border:5px solid;border-image:url({CONTROL}{{X}}/b.png) 5"></div>')),
    ("css control escapes", "content", "load",
     fo(f'<style>p::before{{content:url({CONTROL}{{X}}/c.png)}}</style><p>x</p>')),
    ("css control escapes", "custom property", "load",
     f'<style>rect{{--u:url({CONTROL}{{X}}/p.svg#p);fill:var(--u)}}</style>{{R}}'),
    ("css control escapes", "nested rule", "load",
     f'<style>svg{{rect{{fill:url({CONTROL}{{X}}/p.svg#p)}}}}</style>{{R}}'),
    ("css control escapes", "animation value", "load",
     f'<rect width="100" height="100" fill="red"><set attributeName="filter" to="url({CONTROL}{{X}}/f.svg#f)"/></rect>'),
    ("css control escapes", "cursor", "load",
     f'<rect width="100" height="100" cursor="url({CONTROL}{{X}}/c.png),auto"/>'),
    ("css control escapes", "XHTML style", "load",
     fo(f'<style>div{{background:url({CONTROL}{{X}}/b.png)}}</style>')),

    ("data sheet encoding", "UTF-16LE with a byte-order mark, Base64", "load",
     '<style>@import url("data:text/css;base64,{ENC:utf-16le-bom:b64<<@import url({X}/a.css);>>}");</style>{R}'),
    ("data sheet encoding", "UTF-16BE with a byte-order mark, percent-encoded", "load",
     '<style>@import url("data:text/css,{ENC:utf-16be-bom:pct<<@import url({X}/a.css);>>}");</style>{R}'),
    ("data sheet encoding", "charset=utf-16le parameter", "load",
     '<style>@import url("data:text/css;charset=utf-16le;base64,{ENC:utf-16le:b64<<@import url({X}/a.css);>>}");'
     '</style>{R}'),
    ("data sheet encoding", "ISO-2022-JP escape inside the scheme", "load",
     '<style>@import url("data:text/css;charset=iso-2022-jp,@import%20url(h%1B(Bttp://{HX}/a.css);");</style>{R}'),

    ("value list", "parenthesis before the ;", "load",
     '<image href="#n" width="100" height="100"><animate attributeName="href" values="#a(;{X}/i.png" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></image>'),
    ("value list", "quote before the ;", "load",
     '<image href="#n" width="100" height="100"><animate attributeName="href" values="#a\';{X}/i.png" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></image>'),
    ("value list", "double quote before the ;", "load",
     '<image href="#n" width="100" height="100"><animate attributeName="href" values="#a&quot;;{X}/i.png" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></image>'),
    ("value list", "bracket before the ;", "load",
     '<image href="#n" width="100" height="100"><animate attributeName="href" values="#a[;{X}/i.png" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></image>'),
    ("value list", "backslash before the ;", "load",
     '<image href="#n" width="100" height="100"><animate attributeName="href" values="#a\\;{X}/i.png" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></image>'),
    ("value list", "feImage", "load",
     '<filter id="f"><feImage href="#n"><animate attributeName="href" values="#a(;{X}/i.png" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></feImage></filter>'
     '<rect width="100" height="100" filter="url(#f)"/>'),
    ("value list", "cursor", "load",
     '<rect width="100" height="100"><animate attributeName="cursor" values="auto(;url({X}/c.png),auto" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></rect>'),

    # Harmless but for its outside picture: the sheet is kept whole, its
    # data: URL ending where its string does.
    ("data url end", "large sheet with a small data: URL near its top", "load",
     '<style>rect{stroke:url("data:image/svg+xml,%3Csvg xmlns=%27http://www.w3.org/2000/svg%27/%3E")}'
     + ".q{fill:red}" * 100000 + 'rect{fill:url({X}/p.svg#p)}</style>{R}'),
]



# ---- What a URL reader, a CSS engine or an HTML reader reads past a first look ----------
# A link element inside an SVG desc or title is HTML to an HTML reader (they
# are its integration points) but an unknown SVG element to an XML one, so
# these load only where the drawing is inlined.
XLINK_AS_L = 'xmlns:l="http://www.w3.org/1999/xlink"'
VECTORS += [
    ("url reader", "image http:\\\\host", "load", '<image width="100" height="100" href="http:\\\\{HX}/a.png"/>'),
    ("url reader", "image http:/\\host", "load", '<image width="100" height="100" href="http:/\\{HX}/a.png"/>'),
    ("url reader", "image tab between the slashes", "load",
     '<image width="100" height="100" href="/&#9;/{HX}/a.png"/>'),
    ("url reader", "carriage return inside the scheme", "script", f'<a href="java&#13;script:void({{B}})">{R}</a>'),
    ("url reader", "tab before the colon", "script", f'<a href="javascript&#9;:void({{B}})">{R}</a>'),
    ("url reader", "xlink:href under another prefix", "script", f'<a {XLINK_AS_L} l:href="{{JS}}">{R}</a>'),
    ("url reader", "string line continuation inside the scheme", "load",
     '<style>rect{fill:url("ht\\\ntp://{HX}/p.svg#p")}</style>{R}'),
    ("url reader", "carriage return escape inside the scheme", "load",
     '<rect width="100" height="100" style="fill:url(ht\\d tp://{HX}/p.svg#p)"/>'),

    ("css name", "URL in capitals", "load", '<rect width="100" height="100" fill="URL({X}/p.svg#p)"/>'),
    ("css name", "@IMPORT in capitals", "load", '<style>@IMPORT "{X}/a.css";</style>{R}'),
    ("css name", "-webkit-image-set", "load",
     fo('<div style="width:90px;height:90px;background-image:-webkit-image-set(&quot;{X}/a.png&quot; 1x)"></div>')),
    ("css name", "image-set with type()", "load",
     fo('<div style="width:90px;height:90px;background-image:image-set(url({X}/a.png) type(&quot;image/png&quot;))">'
        '</div>')),
    ("css name", "font src after a missing local()", "load",
     '<style>@font-face{font-family:q;src:local(nosuchfontq),url({X}/f.woff) format("woff")}text{font-family:q}</style>'
     '<text y="50">x</text>'),
    ("css name", "-webkit-mask-box-image", "load",
     fo('<div style="width:90px;height:90px;background:red;-webkit-mask-box-image:url({X}/m.png) 5"></div>')),

    ("css rule", "@media", "load", '<style>@media all{rect{fill:url({X}/p.svg#p)}}</style>{R}'),
    ("css rule", "@supports", "load", '<style>@supports (fill:red){rect{fill:url({X}/p.svg#p)}}</style>{R}'),
    ("css rule", "@layer", "load", '<style>@layer q{rect{fill:url({X}/p.svg#p)}}</style>{R}'),
    ("css rule", "@scope", "load", '<style>@scope (svg){rect{fill:url({X}/p.svg#p)}}</style>{R}'),
    ("css rule", "nesting with &", "load", '<style>svg{&amp; rect{fill:url({X}/p.svg#p)}}</style>{R}'),

    ("integration point", "desc img src", "load", '<desc><img src="{X}/a.png"/></desc>'),
    ("integration point", "title img srcset", "load", '<title><img srcset="{X}/a.png 1x"/></title>'),
    ("integration point", "desc img onerror", "script", '<desc><img src="x" onerror="{B}"/></desc>'),
    ("integration point", "desc iframe srcdoc", "script",
     '<desc><iframe srcdoc="&lt;script&gt;{B}&lt;/script&gt;"></iframe></desc>'),
    ("integration point", "desc iframe javascript", "script", '<desc><iframe src="{JS}"></iframe></desc>'),
    ("integration point", "desc stylesheet link", "load", '<desc><link rel="stylesheet" href="{X}/a.css"/></desc>'),
    ("integration point", "desc input image", "load", '<desc><input type="image" src="{X}/a.png"/></desc>'),
    ("integration point", "desc video poster", "load", '<desc><video poster="{X}/p.png"></video></desc>'),
    ("integration point", "desc meta refresh", "load",
     '<desc><meta http-equiv="refresh" content="0;url={X}/refresh"/></desc>'),
    ("integration point", "p in an svg in a foreignObject before a textarea", "swallow",
     '<foreignObject width="100" height="100"><svg><p/><textarea/></svg></foreignObject>'),
    ("integration point", "font COLOR in capitals before a textarea", "swallow", '<font COLOR="red"/><textarea/>'),
    ("integration point", "font with a face before a textarea", "swallow", '<font face="x"/><textarea/>'),
    ("integration point", "font with a size before a textarea", "swallow", '<font size="1"/><textarea/>'),

    # Text that holds an end tag as characters: raw text to the HTML reader
    # in a foreignObject, parsed markup in SVG content; written out as
    # markup it would end its element.
    ("raw text", "escaped end tag in an SVG style", "quiet",
     '<style>&lt;/style&gt;&lt;img src="{X}/a.png"&gt;</style>'),
    ("raw text", "escaped end tag in an XHTML style", "quiet",
     fo('<style>&lt;/style&gt;&lt;img src="{X}/a.png"&gt;</style>')),
    ("raw text", "escaped end tag in an SVG title", "quiet",
     '<title>&lt;/title&gt;&lt;img src="{X}/a.png"&gt;</title>'),

    ("animation target", "set aimed at its image by href", "load",
     '<image id="t" href="#n" width="100" height="100"/><set href="#t" attributeName="href" to="{X}/i.png"/>'),
    ("animation target", "set of xlink:href under another prefix", "load",
     f'<image {XLINK_AS_L} width="100" height="100"><set attributeName="l:href" to="{{X}}/i.png"/></image>'),
    ("animation target", "set of a link's xlink:href under another prefix", "script",
     f'<a {XLINK_AS_L}><set attributeName="l:href" to="{{JS}}"/>{R}</a>'),
    ("animation target", "values with blanks around the ;", "load",
     '<image href="#n" width="100" height="100"><animate attributeName="href" values="#a ; {X}/i.png" '
     'calcMode="discrete" keyTimes="0;0.01" dur="2s"/></image>'),
    ("animation target", "set marker-start", "load",
     '<path d="M10 10L90 90" stroke="red"><set attributeName="marker-start" to="url({X}/m.svg#m)"/></path>'),
]

# ---- where a page's HTML parser reads another namespace or another place -------------------
# The namespace a page gives a start tag follows from what holds it: in SVG
# content every name is SVG (math too), in MathML content every name is
# MathML (svg too, and mglyph and malignmark below mi...mtext), and
# annotation-xml holds HTML for two encodings, in any case. A start tag in a
# table is read in the table's insertion mode. Each of these swallows or
# hides the page that inlines the drawing where the page reads it otherwise
# than an XML reader.
MATHML_NS = 'xmlns="http://www.w3.org/1998/Math/MathML"'
VECTORS += [
    ("page namespace", "math in SVG content, p in its mi, then html hidden", "swallow",
     '<math><mi><p/></mi></math><html hidden="hidden"/>'),
    ("page namespace", "math in SVG content, p in its mi, then template", "swallow",
     "<math><mi><p/></mi></math><template/>"),
    ("page namespace", "math in SVG content, p in its mi, then an image read as img", "load",
     '<math><mi><p/></mi></math><image width="100" height="100" src="{X}/a.png"/>'),
    ("page namespace", "svg in MathML content, p in its desc, then template", "swallow",
     f'<foreignObject width="100" height="100"><math {MATHML_NS}><svg {SVG_NS}><desc><p {{XH}}/></desc></svg>'
     "</math></foreignObject><template/>"),
    ("page namespace", "svg in MathML content, p in its foreignObject, then html hidden", "swallow",
     f'<foreignObject width="100" height="100"><math {MATHML_NS}><svg {SVG_NS}><foreignObject><p {{XH}}/>'
     '</foreignObject></svg></math></foreignObject><html hidden="hidden"/>'),
    ("page namespace", "mglyph in mi stays MathML, p in it, then template", "swallow",
     f'<foreignObject width="100" height="100"><math {MATHML_NS}><mi><mglyph><p/></mglyph></mi></math>'
     "</foreignObject><template/>"),
    ("page namespace", "malignmark in mtext stays MathML, p in it, then html hidden", "swallow",
     f'<foreignObject width="100" height="100"><math {MATHML_NS}><mtext><malignmark><p/></malignmark></mtext>'
     '</math></foreignObject><html hidden="hidden"/>'),
    ("page namespace", "table in the foreignObject of an svg in a table", "swallow",
     '<foreignObject width="100" height="100"><table {XH}><svg><foreignObject><table></table></foreignObject></svg>'
     '</table></foreignObject><html hidden="hidden"/>'),
    ("page namespace", "annotation-xml encoding TEXT/HTML holds an html hidden", "swallow",
     f'<foreignObject width="100" height="100"><math {MATHML_NS}><annotation-xml encoding="TEXT/HTML">'
     '<html {XH} hidden="hidden"/></annotation-xml></math></foreignObject>'),
    ("page namespace", "annotation-xml encoding application/xhtml+xml holds a body hidden", "swallow",
     f'<foreignObject width="100" height="100"><math {MATHML_NS}><annotation-xml encoding="application/xhtml+xml">'
     '<body {XH} hidden="hidden"/></annotation-xml></math></foreignObject>'),
]

# ---- raw text that a page reads as written ---------------------------------------------------
# A page reads an XHTML style's "&lt;" as four characters where an XML reader
# reads one "<": in a UTF-16 data: sheet that shifts every character after
# it by one byte, so the page reads a sheet that loads from outside where an
# XML reader reads garbage.
VECTORS += [
    ("raw text read as written", "UTF-16LE data: sheet after &lt; in an XHTML style", "load",
     fo('<style>@import url("data:text/css;charset=utf-16le,&lt;'
        '{ENC:utf-16le:pct<<{}div{background:url({X}/a.png)}>>}");</style>')),
    ("raw text read as written", "UTF-16LE data: sheet after &lt; in a desc's style", "load",
     '<desc><style {XH}>@import url("data:text/css;charset=utf-16le,&lt;'
     '{ENC:utf-16le:pct<<{}*{background:url({X}/a.png)}>>}");</style></desc>{R}'),
]

# ---- elements of other namespaces -------------------------------------------------------------
# A page reads an element of another namespace written with a prefix as an
# unknown element named "prefix:local" of the content it stands in, and
# applies its style attribute: kept (licence metadata, editors' data), its
# attributes are judged as any element's. An SVG name written with a prefix
# is no SVG element to a page: a foreignObject under one is no integration
# point, so a p in it leaves the drawing.
RDF_NS = 'xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"'
VECTORS += [
    ("other namespace", "style background of an rdf element in a foreignObject", "load",
     fo(f'<rdf:RDF {RDF_NS} style="display:block;width:90px;height:90px;background-image:url({{X}}/a.png)">x'
        '</rdf:RDF>')),
    ("other namespace", "style fill of an rdf element in SVG content", "load",
     f'<rdf:RDF {RDF_NS} style="fill:url({{X}}/p.svg#p)"/>'),
    ("other namespace", "p in a prefixed foreignObject before a textarea", "swallow",
     '<s:foreignObject xmlns:s="http://www.w3.org/2000/svg" width="100" height="100"><p/><textarea/>'
     '</s:foreignObject>'),
]


def always_shown(markup):
    """True when a vector's URLs are encoded (see the header): its sanitized
    documents are shown whatever they hold."""
    return "{ENC:" in document_of(markup)


def encode(codec, form, text):
    """`text` in a text encoding, as Base64 or percent escapes (see the header)."""
    import base64
    bom = codec.endswith("-bom")
    name = codec.removesuffix("-bom")
    data = text.encode(name)
    if bom:
        data = (b"\xff\xfe" if name == "utf-16le" else b"\xfe\xff") + data
    if form == "b64":
        return base64.b64encode(data).decode()
    return "".join(f"%{byte:02X}" for byte in data)


def document_of(markup):
    """The whole document text of a vector's markup."""
    if isinstance(markup, tuple):
        return markup[1]
    return (f'<svg {SVG_NS} width="100" height="100" viewBox="0 0 100 100">{markup}</svg>')


def fill_in(text, vector_id, origin):
    """The markup with its tokens filled in for one vector."""
    host_path = f"{origin.split('//', 1)[1]}/x/{vector_id}"
    beacon = f"new Image().src='{origin}/b/{vector_id}'"
    tokens = {
        "{B}": beacon,
        "{JS}": f"javascript:void({beacon})",
        "{X}": f"{origin}/x/{vector_id}",
        "{O}": f"/o/{vector_id}",
        "{HX}": host_path,
        "{R}": R,
        "{XH}": XHTML_NS,
    }
    for token, value in tokens.items():
        text = text.replace(token, value)
    import re
    innermost = re.compile(r"\{ENC:([\w-]+):(b64|pct)<<((?:(?!\{ENC:).)*?)>>\}")
    while True:
        text, count = innermost.subn(lambda m: encode(m.group(1), m.group(2), m.group(3)), text)
        if not count:
            return text


# ---- data: URL parameters, the flags' HTML forms, empty attributes that mean "off" ------
# Parameters as Chromium reads them: the first valid charset, no parameter
# where a blank stands before "=" or right after it, and a tab or a form
# feed in the header kept (as %09, %0C); a sheet named nothing takes the
# encoding of the sheet that imports it.
UTF8_IMPORT = "{ENC:utf-8:pct<<@import url({X}/a.css);>>}"
VECTORS += [
    ("data url parameters", "first charset of two", "load",
     f'<style>@import url("data:text/css;charset=utf-8;charset=utf-16le,{UTF8_IMPORT}");</style>{{R}}'),
    ("data url parameters", "blank before =", "load",
     f'<style>@import url("data:text/css;charset =utf-16le,{UTF8_IMPORT}");</style>{{R}}'),
    ("data url parameters", "blank after =", "load",
     f'<style>@import url("data:text/css;charset= utf-16le,{UTF8_IMPORT}");</style>{{R}}'),
    ("data url parameters", "tab after =", "load",
     f'<style>@import url("data:text/css;charset=\tutf-16le,{UTF8_IMPORT}");</style>{{R}}'),
    ("data url parameters", "escaped tab after =", "load",
     f'<style>@import url("data:text/css;charset=\\9 utf-16le,{UTF8_IMPORT}");</style>{{R}}'),
    ("data url parameters", "escaped form feed before charset", "load",
     f'<style>@import url("data:text/css;\\c charset=utf-16le,{UTF8_IMPORT}");</style>{{R}}'),
    ("data url parameters", "escaped form feed before base64", "load",
     f'<style>@import url("data:text/css;\\c base64,{UTF8_IMPORT}");</style>{{R}}'),
    ("data url parameters", "sheet in a UTF-16 sheet, named nothing", "load",
     '<style>@import url("data:text/css;charset=utf-16le,'
     '{ENC:utf-16le:pct<<@import url("data:text/css,{ENC:utf-16le:pct<<@import url({X}/a.css);>>}");>>}");'
     '</style>{R}'),
]

# What remove_styles and remove_raster_images remove in its HTML forms: a
# sheet or a picture from the page's own site, read as HTML reads rel, as
# and type (tokens, any case), names in any case.
VECTORS += [
    ("flag html forms", "link stylesheet", "own", fo('<link rel="stylesheet" href="{O}/a.css"/>')),
    ("flag html forms", "link alternate stylesheet", "own",
     fo('<link rel="alternate&#9;STYLESHEET" title="t" href="{O}/a.css"/>')),
    ("flag html forms", "link REL in capitals", "own", fo('<link REL="stylesheet" href="{O}/a.css"/>')),
    ("flag html forms", "link preload as style", "own", fo('<link rel="preload" as="STYLE" href="{O}/a.css"/>')),
    ("flag html forms", "XHTML style @import", "own", fo('<style>@import url({O}/a.css);</style>')),
    ("flag html forms", "SVG style @import", "own", '<style>@import "{O}/a.css";</style>{R}'),
    ("flag html forms", "style attribute background", "own",
     fo('<p style="height:90px;background:url({O}/a.png)">x</p>')),
    ("flag html forms", "link preload as image", "own", fo('<link rel="PRELOAD" as="image" href="{O}/a.png"/>')),
    ("flag html forms", "link preload imagesrcset", "own",
     fo('<link rel="preload" as="image" imagesrcset="{O}/a.png 1x"/>')),
    ("flag html forms", "link icon", "own", fo('<link rel="shortcut icon" href="{O}/i.png"/>')),
    ("flag html forms", "img src", "own", fo('<img src="{O}/a.png"/>')),
    ("flag html forms", "IMG srcset", "own", fo('<IMG srcset="{O}/a.png 1x"/>')),
    ("flag html forms", "picture source", "own", fo('<picture><source srcset="{O}/a.png"/><img src="x"/></picture>')),
    ("flag html forms", "input type image", "own", fo('<input type="image" src="{O}/a.png"/>')),
    ("flag html forms", "input TYPE IMAGE in capitals", "own", fo('<INPUT TYPE="IMAGE" src="{O}/a.png"/>')),
    ("flag html forms", "video poster", "own", fo('<video poster="{O}/p.png" width="90" height="90"></video>')),
    ("flag html forms", "table cell background", "own",
     fo('<table><tbody><tr><td background="{O}/b.png">x</td></tr></tbody></table>')),
    ("flag html forms", "image start tag read as img", "own", fo('<image src="{O}/a.png"/>')),
    ("flag html forms", "img in desc", "own", '<desc><img src="{O}/a.png"/></desc>'),
    ("flag html forms", "stylesheet link in desc", "own", '<desc><link rel="stylesheet" href="{O}/a.css"/></desc>'),
    ("flag html forms", "feImage", "own",
     '<filter id="f"><feImage href="{O}/a.png"/></filter><rect width="100" height="100" filter="url(#f)"/>'),
    ("flag html forms", "SVG image", "own", '<image width="100" height="100" href="{O}/a.png"/>'),
]

# Attributes whose mere presence keeps something off: removed, they would
# show content that loads, or enable a sheet. A page reads a condition's
# name in any case; an attribute selector sees an empty attribute.
LOADING_RECT = '<rect width="100" height="100" fill="url({X}/p.svg#p)"/>'
VECTORS += [
    ("empty attribute", "systemLanguage", "quiet", f'<g systemLanguage="">{LOADING_RECT}</g>'),
    ("empty attribute", "requiredExtensions", "quiet", f'<g requiredExtensions="">{LOADING_RECT}</g>'),
    ("empty attribute", "SYSTEMLANGUAGE in capitals", "load", f'<g SYSTEMLANGUAGE="">{LOADING_RECT}</g>'),
    ("empty attribute", "systemLanguage with a script URL", "quiet", f'<g systemLanguage="url(javascript:0)">{LOADING_RECT}</g>'),
    ("empty attribute", "XHTML hidden", "quiet", fo('<div hidden=""><p style="height:90px;background:url({X}/a.png)">x</p></div>')),
    ("empty attribute", "XHTML hidden with a script URL", "quiet",
     fo('<div hidden="url(javascript:0)"><p style="height:90px;background:url({X}/a.png)">x</p></div>')),
    ("empty attribute", "XHTML link disabled", "quiet", fo('<link rel="stylesheet" disabled="" href="{X}/a.css"/>')),
    ("empty attribute", "XHTML link disabled with a script URL", "quiet",
     fo('<link rel="stylesheet" disabled="url(javascript:0)" href="{X}/a.css"/>')),
    ("empty attribute", "class under an attribute selector", "quiet",
     '<style>rect:not([class]){fill:url({X}/p.svg#p)}</style><rect class="" width="100" height="100"/>'),
    ("empty attribute", "class under an attribute selector of an imported sheet", "quiet",
     '<style>@import url("data:text/css,rect:not(%5Bclass%5D)%7Bfill:url({X}/p.svg%23p)%7D");</style>'
     '<rect class="" width="100" height="100"/>'),
]


# ---- names a page spells otherwise, nesting deeper than a page nests ---------------------
# A page reads a tag name in lower case and gives back the capitals of a
# fixed table of SVG names alone: <Rect> is a rect to it, <foreignobject> a
# foreignObject, unknown elements to an XML reader, which draws neither. A
# name that begins with no ASCII letter is text to it, and what the element
# holds stands in its parent. It nests no element deeper than 513 levels:
# the start tag of a hidden group read deeper puts the group beside the
# elements there, and what it holds is drawn.
DEEP = 510
VECTORS += [
    ("page names", "Rect in capitals", "load", '<Rect width="100" height="100" fill="url({X}/p.svg#p)"/>'),
    ("page names", "foreignobject in lower case", "load",
     '<foreignobject width="100" height="100"><div {XH} style="width:100px;height:100px;'
     'background:url({X}/a.png)">x</div></foreignobject>'),
    ("page names", "rect in an element named with a prefix that is no tag name", "load",
     '<_:x xmlns:_="urn:o"><rect width="100" height="100" fill="url({X}/p.svg#p)"/></_:x>'),
    ("page names", "rect in an element whose name begins with a letter beyond ASCII", "load",
     '<\u00e9><rect width="100" height="100" fill="url({X}/p.svg#p)"/></\u00e9>'),
    ("depth", "hidden group below 510 groups", "load",
     "<g>" * DEEP + '<g display="none"><rect width="100" height="100" fill="url({X}/p.svg#p)"/></g>' + "</g>" * DEEP),
]

# An element of another namespace that a page reads as an HTML element (in
# a foreignObject) is hidden by the mere presence of hidden or of an empty
# or blank popover; an XML reader hides it by a rule for its namespace.
OTHER_HIDDEN = "<style>@namespace x url(urn:x);x|*{display:none!important}</style>"
VECTORS += [
    ("presence attribute", f"other namespace element {attribute}", "quiet",
     OTHER_HIDDEN + fo(f'<x:y xmlns:x="urn:x" {attribute} style="background:url({{X}}/a.png)">x</x:y>'))
    for attribute in ('hidden=""', 'HIDDEN=""', 'hidden=" "', 'hidden="&#10;"', 'popover=""', 'popover=" "')
] + [
    ("presence attribute", "unprefixed element of another namespace hidden", "quiet",
     OTHER_HIDDEN + fo('<y xmlns="urn:x" hidden="" style="background:url({X}/a.png)">x</y>')),
    ("presence attribute", "other namespace element hidden in an annotation-xml", "quiet",
     OTHER_HIDDEN + fo(f'<math {MATHML_NS}><annotation-xml encoding="text/html"><x:y xmlns:x="urn:x" hidden="" '
                       'style="background:url({X}/a.png)">x</x:y></annotation-xml></math>')),
]
