"""What headless Chromium draws for SVG documents: the rendering oracle of
tests whose drawings need what rsvg does not read (CSS nesting, XHTML in a
foreignObject).

Each document is shown as an image (an <img> of the document as a file,
"image/svg+xml", as a page shows an .svg file), all of a batch at once in a
grid, and one screenshot of the page gives every image's pixels. A document
draws at its own width and height, which the tests keep to the cell size.
"""

import base64
import io
import json

from headless_chromium import Chromium, Recorder

PAGE = """<!doctype html><html><head><meta charset="utf-8"><style>
html,body{margin:0;background:#fff} img{position:absolute;display:block}</style></head><body>
<script>
function show(texts, width, height, columns) {
  document.body.replaceChildren();
  return Promise.all(texts.map((text, i) => new Promise(done => {
    const img = new Image();
    img.style.left = (i % columns) * width + "px";
    img.style.top = Math.floor(i / columns) * height + "px";
    img.width = width;
    img.height = height;
    img.onload = () => done(true);
    img.onerror = () => done(false);
    img.src = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
    document.body.appendChild(img);
  }))).then(loaded => new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(loaded)))));
}
</script></body></html>"""


class ChromiumRender:
    """One browser and one page; `render` may be called many times. Use as
    a context manager."""

    COLUMNS = 10

    def __init__(self, cell=(100, 100)):
        self.cell = cell

    def __enter__(self):
        self.recorder = Recorder()
        self.recorder.pages["/render.html"] = ("text/html", PAGE)
        self.browser = Chromium()
        width = self.cell[0] * self.COLUMNS
        self.session = self.browser.new_tab(width, self.cell[1])
        self.browser.navigate([(self.session, self.recorder.origin() + "/render.html")])
        return self

    def __exit__(self, *exc):
        self.browser.close()
        self.recorder.close()

    def render(self, svg_texts):
        """The pixels of each document as a PIL RGB image of the cell size,
        in order; None for a document that does not load as an image."""
        from PIL import Image

        texts = list(svg_texts)
        if not texts:
            return []
        width, height = self.cell
        rows = (len(texts) + self.COLUMNS - 1) // self.COLUMNS
        self.browser.send("Emulation.setDeviceMetricsOverride",
                          {"width": width * self.COLUMNS, "height": height * rows, "deviceScaleFactor": 1,
                           "mobile": False}, self.session)
        expression = "show(%s, %d, %d, %d).then(JSON.stringify)" % (json.dumps(texts), width, height, self.COLUMNS)
        answer = self.browser.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                        "returnByValue": True}, self.session)
        loaded = json.loads(answer["result"]["value"])
        shot = self.browser.send("Page.captureScreenshot", {
            "format": "png", "clip": {"x": 0, "y": 0, "width": width * self.COLUMNS, "height": height * rows,
                                      "scale": 1}}, self.session)
        page = Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")
        out = []
        for i, ok in enumerate(loaded):
            x, y = (i % self.COLUMNS) * width, (i // self.COLUMNS) * height
            out.append(page.crop((x, y, x + width, y + height)) if ok else None)
        return out
