"""The sanitize run tried in a real browser.

Every vector of browser_vectors.py is shown in headless Chromium five ways,
as a site that shows uploaded drawings would show them: opened as an .svg
document, inlined in an HTML page, and through <img>, <object> and
<iframe>. Each is hovered and clicked. A local server logs every request:
script beacons (/b/<id>), outside loads (/x/<id>/...) and style sheets or
pictures from the page's own site (/o/<id>/...).

Unsanitized, every vector must run script or load in at least one of the
five ways (so the harness is known to be live), a "quiet" vector must do
nothing, and a "swallow" vector must swallow, hide or move the page that
inlines it: the page's own check after the document (HOST_CHECK) finds its
html and body elements and its base URL as the page wrote them, and only
then asks for its picture, /h/<key>; a swallowed page never runs the check.
Sanitized, with the default options, with remove_external_refs alone and
with all four flags, none may run script; with remove_external_refs no
outside load may reach the server; with remove_styles and
remove_raster_images no sheet or picture of the page's own site may be
loaded either ("own" vectors); no sanitized document may make a request
that its unsanitized one did not make the same way; and no sanitized
document may swallow the page that inlines it. A document the sanitizer
refuses is shown nowhere, which is safe. Inlined, a sanitized document is
read as an XML reader reads it (what a page would read otherwise goes, or is
written so that the page reads it alike: an XHTML img written with a prefix,
an unknown element to a page, is written without it), so a request that its
unsanitized document made when opened as a document counts as made the
same way when it is inlined (SAME_WAY).

The raw and the sanitized documents of one way are shown together: each
carries its vector's id tagged with its run (v012r raw, v012d, v012e and
v012a sanitized), so that every request is put down to one vector and run.
A vector reaches the server only through its beacon, outside or own URL,
written out literally in its markup (checked below; a vector whose URLs
are encoded is always shown instead), and the sanitizer only
removes content, decodes entities and escapes what it writes: a sanitized
document that holds none of those URLs has nothing left that could fail,
and is not shown (quiet and swallow vectors always are).
"""

import hashlib
import re

import pytest

import _krelo
import oracles
from browser_vectors import VECTORS, always_shown, document_of, fill_in
from headless_chromium import Chromium, Recorder

EMBEDDINGS = ["document", "inline", "img", "object", "iframe"]

# run tag -> (name, sanitize options, or None for the raw documents)
RUNS = {
    "r": ("unsanitized", None),
    "d": ("default", {}),
    "e": ("remove_external_refs", {"remove_external_refs": True}),
    "a": ("all four flags", {"remove_external_refs": True, "allow_data_images": False, "remove_styles": True,
                             "remove_raster_images": True}),
}

CELL, GAP, COLUMNS, ROWS = 100, 10, 10, 8  # a page of grid cells, 100 by 100 pixels each
TABS = 6                                   # documents opened at once
COUNTED = ("/b/", "/x/", "/o/")            # the paths that a vector's work reaches
PROOF = {"script": "/b/", "load": "/x/", "own": "/o/"}  # the path each kind proves itself by
HOST_AFTER = "/h/"                         # the inlining page's own picture after the document
HOST_SCRIPT = "/i/app.js"                  # the inlining page's own script, by a relative URL

# The inlining page's own check after the document: its picture is asked
# for only while the page's html and body carry what the page wrote and its
# base URL is its own address. The relative script before it is what a
# moved base URL would load from elsewhere.
HOST_CHECK = ('<script src="app.js"></script><script>(function(){{var h=document.documentElement,b=document.body;'
              'if(!h.attributes.length&&b&&b.attributes.length===1&&document.baseURI===location.href)'
              'new Image().src=location.origin+"{after}{key}"}})()</script>')

# How a grid cell shows a document: its .svg URL, or (inline) the HTML page
# that inlines it, each page in a frame of its own so that none can touch another.
CELL_MARKUP = {
    "inline": '<iframe src="{page}" scrolling="no"></iframe>',
    "img": '<img src="{svg}" alt="">',
    "object": '<object data="{svg}" type="image/svg+xml"></object>',
    "iframe": '<iframe src="{svg}" scrolling="no"></iframe>',
}

oracles.program("chromium", "chromium")

KIND = [kind for _, _, kind, _ in VECTORS]
NAME = [f"{group}: {name}" for group, name, _, _ in VECTORS]
ALWAYS_SHOWN = ("quiet", "swallow")


def vector_id(index, tag):
    return f"v{index:03d}{tag}"


def attribute(paths):
    """run tag -> vector index -> the counted paths it reached. A path
    whose id names no vector counts for every run (under index -1)."""
    fired = {tag: {} for tag in RUNS}
    for path in paths:
        if not path.startswith(COUNTED):
            continue
        match = re.match(r"/[bxo]/v(\d{3})([rdea])(?:[/?]|$)", path)
        if match and int(match.group(1)) < len(VECTORS):
            targets = [(match.group(2), int(match.group(1)))]
        else:
            targets = [(tag, -1) for tag in RUNS]
        for tag, index in targets:
            fired[tag].setdefault(index, set()).add(path)
    return fired


class BrowserRun:
    """The browser, the server, and what each way of showing reached,
    computed once per way."""

    def __init__(self):
        self.recorder = Recorder()
        self.browser = Chromium()
        self.refused = {tag: [] for tag in RUNS}
        self.shown_sanitized = {tag: 0 for tag in RUNS}
        self.shown_keys = {tag: {} for tag in RUNS}  # run tag -> vector index -> key of the shown document
        self.results = {}
        self.hosts_shown = set()  # keys whose inlining page asked for its picture after the document
        try:
            self.grid_tab = self.browser.new_tab(COLUMNS * (CELL + GAP), ROWS * (CELL + GAP))
            self.document_tabs = [self.browser.new_tab(CELL, CELL) for _ in range(TABS)]
            self.keys = self._serve_documents()
        except BaseException:
            self.close()
            raise

    def close(self):
        self.browser.close()
        self.recorder.close()

    def _serve_documents(self):
        """Serves every distinct document of every run, as an .svg file and
        inlined in an HTML page; returns their keys."""
        origin, docs = self.recorder.origin(), {}
        for tag, (_, options) in RUNS.items():
            for index, (_, _, kind, markup) in enumerate(VECTORS):
                vid = vector_id(index, tag)
                proofs = [f"{prefix}{vid}" for prefix in PROOF.values()]
                text = fill_in(document_of(markup), vid, origin)
                if options is None:
                    if kind in PROOF and not always_shown(markup):
                        assert f"{PROOF[kind]}{vid}" in text, NAME[index]
                else:
                    try:
                        text = _krelo.sanitize_svg(text, **options)
                    except ValueError:
                        self.refused[tag].append(index)
                        continue
                    if (not any(proof in text for proof in proofs) and kind not in ALWAYS_SHOWN
                            and not always_shown(markup)):
                        continue
                    self.shown_sanitized[tag] += 1
                key = hashlib.sha1(text.encode()).hexdigest()[:16]
                docs[key] = text
                self.shown_keys[tag][index] = key
        self.recorder.pages[HOST_SCRIPT] = ("text/javascript", "")
        for key, text in docs.items():
            self.recorder.pages[f"/d/{key}.svg"] = ("image/svg+xml", text)
            page = ('<!DOCTYPE html><html><head><meta charset="utf-8"></head>'
                    f'<body style="margin:0;overflow:hidden">{text}{HOST_CHECK.format(after=HOST_AFTER, key=key)}'
                    '</body></html>')
            self.recorder.pages[f"/i/{key}.html"] = ("text/html; charset=utf-8", page)
        return sorted(docs)

    def run(self, embedding):
        """run tag -> vector index -> counted paths, for one way of showing."""
        if embedding not in self.results:
            self.recorder.take_log()
            if embedding == "document":
                self._show_documents()
            else:
                self._show_grids(embedding)
            log = self.recorder.take_log()
            if embedding == "inline":
                self.hosts_shown = {path[len(HOST_AFTER):] for path in log if path.startswith(HOST_AFTER)}
            self.results[embedding] = attribute(log)
        return self.results[embedding]

    def _show_documents(self):
        browser = self.browser
        for start in range(0, len(self.keys), TABS):
            batch = list(zip(self.document_tabs, self.keys[start:start + TABS]))
            browser.navigate([(tab, f"{self.recorder.origin()}/d/{key}.svg") for tab, key in batch])
            ids = []
            for tab, _ in batch:
                ids += browser.move_and_click(tab, CELL // 2, CELL // 2)
            browser.collect(ids)
            self.recorder.wait_quiet(COUNTED)

    def _show_grids(self, embedding):
        browser, per_page = self.browser, COLUMNS * ROWS
        for page_number, start in enumerate(range(0, len(self.keys), per_page)):
            cells = []
            for index, key in enumerate(self.keys[start:start + per_page]):
                left, top = (index % COLUMNS) * (CELL + GAP), (index // COLUMNS) * (CELL + GAP)
                element = CELL_MARKUP[embedding].format(svg=f"/d/{key}.svg", page=f"/i/{key}.html")
                cells.append(f'<div style="position:absolute;left:{left}px;top:{top}px">{element}</div>')
            path = f"/g/{embedding}/{page_number}.html"
            self.recorder.pages[path] = ("text/html; charset=utf-8", (
                '<!DOCTYPE html><html><head><meta charset="utf-8"><style>'
                "body{margin:0}iframe,img,object{display:block;width:100px;height:100px;border:0}"
                f'</style></head><body>{"".join(cells)}</body></html>'))
            browser.navigate([(self.grid_tab, self.recorder.origin() + path)], timeout=30)
            ids = []
            for index in range(len(cells)):
                x, y = (index % COLUMNS) * (CELL + GAP) + CELL // 2, (index // COLUMNS) * (CELL + GAP) + CELL // 2
                ids += browser.move_and_click(self.grid_tab, x, y)
            browser.collect(ids)
            self.recorder.wait_quiet(COUNTED + (HOST_AFTER,))
            shown = browser.send("Runtime.evaluate", {"expression": "location.pathname", "returnByValue": True},
                                 self.grid_tab)["result"].get("value")
            assert shown == path, f"a vector navigated the grid page away: {shown}"


@pytest.fixture(scope="module")
def browser_run():
    run = BrowserRun()
    yield run
    run.close()


def describe(fired):
    return "\n".join(f"{NAME[index] if index >= 0 else '(no vector)'}: {sorted(paths)}"
                     for index, paths in sorted(fired.items()))


def reaching(fired, prefix):
    """vector index -> its paths that start with `prefix`, where there are any."""
    found = {index: {path for path in paths if path.startswith(prefix)} for index, paths in fired.items()}
    return {index: paths for index, paths in found.items() if paths}


def inert_faults(fired, vectors):
    """What the sanitized documents of `vectors` did that they must not:
    run script; with remove_external_refs, load from outside; with
    remove_styles and remove_raster_images, load a sheet or a picture of
    the page's own site."""
    faults = []
    for tag, (name, options) in RUNS.items():
        if options is None:
            continue
        mine = {index: paths for index, paths in fired[tag].items() if index in vectors or index < 0}
        if scripts := reaching(mine, "/b/"):
            faults.append(f"script ran after sanitizing with {name}:\n{describe(scripts)}")
        if options.get("remove_external_refs") and (outside := reaching(mine, "/x/")):
            faults.append(f"outside loads after sanitizing with {name}:\n{describe(outside)}")
        flags = options.get("remove_styles") and options.get("remove_raster_images")
        if flags and (own := reaching(mine, "/o/")):
            faults.append(f"own sheets or pictures loaded after sanitizing with {name}:\n{describe(own)}")
    return faults


def unrun(path):
    """A counted path with its vector's run tag taken out."""
    return re.sub(r"^(/[bxo]/v\d{3})[rdea]", r"\1", path)


# The ways of showing whose unsanitized requests a sanitized document shown
# one way may make (see the header): inlined, it reads as a document does.
SAME_WAY = {"inline": ("inline", "document")}


def created_requests(browser_run, embedding, vectors):
    """run tag -> vector index -> the requests a sanitized document shown
    by `embedding` made that its unsanitized one did not make the same way."""
    fired = browser_run.run(embedding)
    raw = [browser_run.run(way)["r"] for way in SAME_WAY.get(embedding, (embedding,))]
    created = {}
    for tag, (_, options) in RUNS.items():
        if options is None:
            continue
        for index, paths in fired[tag].items():
            if index not in vectors and index >= 0:
                continue
            before = {unrun(path) for way in raw for path in way.get(index, ())}
            new = {path for path in paths if unrun(path) not in before}
            if new:
                created.setdefault(tag, {})[index] = new
    return created


EVERY_VECTOR = set(range(len(VECTORS)))


@pytest.mark.parametrize("embedding", EMBEDDINGS)
def test_sanitized_vectors_stay_inert(browser_run, embedding):
    faults = inert_faults(browser_run.run(embedding), EVERY_VECTOR)
    assert not faults, "\n".join(faults)


@pytest.mark.parametrize("embedding", EMBEDDINGS)
def test_sanitized_documents_request_nothing_new(browser_run, embedding):
    created = created_requests(browser_run, embedding, EVERY_VECTOR)
    assert not created, "\n".join(f"{RUNS[tag][0]}: requests its source did not make:\n{describe(fired)}"
                                   for tag, fired in created.items())


def test_sanitized_documents_swallow_no_page(browser_run):
    browser_run.run("inline")
    swallowing = [f"{RUNS[tag][0]}: {NAME[index]}" for tag, (_, options) in RUNS.items() if options is not None
                  for index, key in browser_run.shown_keys[tag].items() if key not in browser_run.hosts_shown]
    assert not swallowing, "sanitized documents that swallow the page that inlines them:\n" + "\n".join(swallowing)


def test_every_vector_fires_unsanitized_somewhere(browser_run):
    reached = {}
    for embedding in EMBEDDINGS:
        for index, paths in browser_run.run(embedding)["r"].items():
            reached.setdefault(index, set()).update(paths)
    silent = [NAME[index] for index, kind in enumerate(KIND) if kind in PROOF
              and not any(path.startswith(PROOF[kind]) for path in reached.get(index, ()))]
    assert not silent, "vectors that did nothing unsanitized:\n" + "\n".join(silent)
    loud = [NAME[index] for index, kind in enumerate(KIND) if kind == "quiet" and reached.get(index)]
    assert not loud, "quiet vectors that did something unsanitized:\n" + "\n".join(loud)
    kept = [NAME[index] for index, kind in enumerate(KIND)
            if kind == "swallow" and browser_run.shown_keys["r"][index] in browser_run.hosts_shown]
    assert not kept, "swallow vectors that swallowed nothing unsanitized:\n" + "\n".join(kept)
    assert len(VECTORS) >= 100
    print(summary(browser_run))


def summary(browser_run):
    """The figures of the whole run, one line per run, for the log."""
    lines = [f"{len(VECTORS)} vectors ({KIND.count('script')} script, {KIND.count('load')} load, "
             f"{KIND.count('own')} own, {KIND.count('quiet')} quiet, {KIND.count('swallow')} swallow), "
             f"{len(browser_run.keys)} distinct documents per way of showing"]
    for tag, (name, _) in RUNS.items():
        scripts, loads, owns, per_way = set(), set(), set(), []
        for embedding in EMBEDDINGS:
            fired = browser_run.run(embedding)[tag]
            way_scripts = set(reaching(fired, "/b/"))
            way_loads = set(reaching(fired, "/x/"))
            scripts |= way_scripts
            loads |= way_loads
            owns |= set(reaching(fired, "/o/"))
            per_way.append(f"{embedding} {len(way_scripts)}/{len(way_loads)}")
        shown = "" if tag == "r" else f", {browser_run.shown_sanitized[tag]} shown"
        created, swallowing = set(), set()
        if tag != "r":
            for embedding in EMBEDDINGS:
                created |= set(created_requests(browser_run, embedding, EVERY_VECTOR).get(tag, {}))
        swallowing = {index for index, key in browser_run.shown_keys[tag].items()
                      if key not in browser_run.hosts_shown}
        lines.append(f"{name}: {len(scripts)} ran script, {len(loads)} loaded outside content, "
                     f"{len(owns)} loaded own sheets or pictures, "
                     f"{len(created)} made requests their source did not, {len(swallowing)} swallowed the page, "
                     f"{len(browser_run.refused[tag])} refused{shown} (script/load per way: {', '.join(per_way)})")
    return "\n".join(lines)
