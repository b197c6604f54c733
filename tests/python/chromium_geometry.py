"""What headless Chromium measures in SVG documents: the oracle of the
measurement tests.

Each document is read as XML (DOMParser, "image/svg+xml", as a browser reads
an .svg file), placed in a page of its own size (its root's width and height
in CSS pixels where it gives them, else the viewport asked for) and laid out;
then the page reports, in the root's user space:

  box      the root's getBBox(): the union of the fill boxes of what is drawn
           (what display, conditions, switch and viewports leave), as
           [x, y, x2, y2], or None when nothing is drawn (an empty box)
  shapes   for each path and basic shape, in document order, its tag, id,
           whether it is drawn and, when it is, its getTotalLength() and its
           fill box mapped into the root's user space by its screen matrix
           (corners, so a rotated element gives the box of its box)

Chromium computes in single precision in places (arc centres, stroke
bounds), so comparisons allow about 1e-4 relative.
"""

import json

from headless_chromium import Chromium, Recorder

PAGE = """<!doctype html><html><head><meta charset="utf-8"><style>
body{margin:0} div.cell{position:relative;overflow:hidden}</style></head><body>
<script>
const SHAPES = new Set(["path","rect","circle","ellipse","line","polyline","polygon"]);
function drawn(el) {
  // An element a renderer draws has a layout box; one left out (display:none
  // above it, a failed condition, an unchosen switch child, an empty viewport)
  // has none, and getBBox then answers zeros.
  return el.getClientRects().length > 0 || (el.getBBox().width > 0 || el.getBBox().height > 0);
}
function measure(text, width, height) {
  const doc = new DOMParser().parseFromString(text, "image/svg+xml");
  const root = doc.documentElement;
  if (root.localName !== "svg" || root.namespaceURI !== "http://www.w3.org/2000/svg") return {error: "not svg"};
  const cell = document.createElement("div");
  cell.className = "cell";
  cell.style.width = width + "px";
  cell.style.height = height + "px";
  document.body.appendChild(cell);
  const svg = document.importNode(root, true);
  if (!svg.hasAttribute("width")) svg.style.width = width + "px";
  if (!svg.hasAttribute("height")) svg.style.height = height + "px";
  svg.style.display = "block";
  cell.appendChild(svg);
  const out = {shapes: []};
  const b = svg.getBBox();
  out.box = (b.width === 0 && b.height === 0 && b.x === 0 && b.y === 0) ? null : [b.x, b.y, b.x + b.width, b.y + b.height];
  const rootInverse = svg.getScreenCTM().inverse();
  for (const el of svg.querySelectorAll("*")) {
    if (el.namespaceURI !== "http://www.w3.org/2000/svg" || !SHAPES.has(el.localName)) continue;
    const item = {tag: el.localName, id: el.id};
    const box = el.getBBox();
    const m = rootInverse.multiply(el.getScreenCTM());
    item.drawn = el.getScreenCTM() !== null && drawn(el);
    if (item.drawn) {
      const xs = [], ys = [];
      for (const [x, y] of [[box.x, box.y], [box.x + box.width, box.y], [box.x, box.y + box.height],
                            [box.x + box.width, box.y + box.height]]) {
        xs.push(m.a * x + m.c * y + m.e);
        ys.push(m.b * x + m.d * y + m.f);
      }
      item.box = [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
      item.length = el.getTotalLength ? el.getTotalLength() : null;
    }
    out.shapes.push(item);
  }
  cell.remove();
  return out;
}
</script></body></html>"""


class ChromiumGeometry:
    """One browser and one page; `measure` may be called many times.
    Use as a context manager."""

    def __init__(self, viewport=(400, 400)):
        self.viewport = viewport

    def __enter__(self):
        self.recorder = Recorder()
        self.recorder.pages["/measure.html"] = ("text/html", PAGE)
        self.browser = Chromium()
        self.session = self.browser.new_tab(*self.viewport)
        self.browser.navigate([(self.session, self.recorder.origin() + "/measure.html")])
        return self

    def __exit__(self, *exc):
        self.browser.close()
        self.recorder.close()

    def measure(self, svg_texts, viewport=None):
        """The reading (see the module's text) of each document, in order."""
        width, height = viewport or self.viewport
        expression = "JSON.stringify(%s.map(t => { try { return measure(t, %d, %d); } catch (e) { return {error: String(e)}; } }))" % (
            json.dumps(list(svg_texts)), width, height)
        answer = self.browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True},
                                   self.session)
        return json.loads(answer["result"]["value"])
