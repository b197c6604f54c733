"""How headless Chromium's own HTML parser reads markup inlined in a page:
the oracle of the page-reading tests of the sanitizer.

Each text is put into a page between `before` and `after` and read with
DOMParser as "text/html", which runs the browser's own tokenizer and tree
builder (scripting off: a noscript holds markup, not raw text). The reading
of a page is its document element as nested lists:

  [namespace URI, local name, [[attribute name, value], ...], [children]]

children being such lists and the data of text nodes, in order; comments
are left out. Many texts go to the browser in one evaluation, and several
tabs read at once.
"""

import json

from headless_chromium import Chromium, Recorder

READER = """
function readPages(texts, before, after) {
  const parser = new DOMParser();
  const read = (node) => {
    const children = [];
    for (let child = node.firstChild; child; child = child.nextSibling) {
      if (child.nodeType === 1) children.push(read(child));
      else if (child.nodeType === 3) children.push(child.data);
    }
    const attributes = [];
    for (const attribute of node.attributes) attributes.push([attribute.name, attribute.value]);
    return [node.namespaceURI, node.localName, attributes, children];
  };
  return JSON.stringify(texts.map(text => read(parser.parseFromString(before + text + after, "text/html")
                                                 .documentElement)));
}
"""

BLANK = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body></body></html>"


class ChromiumPageReader:
    """One browser with a few tabs; `read` may be called many times. Use as
    a context manager."""

    def __init__(self, tabs=4, batch=400):
        self.tab_count, self.batch = tabs, batch

    def __enter__(self):
        self.recorder = Recorder()
        self.recorder.pages["/read.html"] = ("text/html; charset=utf-8", BLANK)
        self.browser = Chromium(timeout=120)
        try:
            self.tabs = [self.browser.new_tab(100, 100) for _ in range(self.tab_count)]
            self.browser.navigate([(tab, self.recorder.origin() + "/read.html") for tab in self.tabs])
            for tab in self.tabs:
                self._evaluate(tab, READER)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        self.browser.close()
        self.recorder.close()

    def _evaluate(self, tab, expression):
        return self.browser.post("Runtime.evaluate", {"expression": expression, "returnByValue": True}, tab)

    def read(self, texts, before, after):
        """The reading (see above) of each page `before + text + after`, in
        the order of `texts`."""
        texts = list(texts)
        batches = [texts[start:start + self.batch] for start in range(0, len(texts), self.batch)]
        readings = []
        for first in range(0, len(batches), len(self.tabs)):
            posted = [self._evaluate(tab, "readPages(%s, %s, %s)" % (json.dumps(batch), json.dumps(before),
                                                                       json.dumps(after)))
                      for tab, batch in zip(self.tabs, batches[first:first + len(self.tabs)])]
            for command in posted:
                answer = self.browser.result(command)
                if "exceptionDetails" in answer:
                    raise RuntimeError(f"the page reader failed: {answer['exceptionDetails']}")
                readings += json.loads(answer["result"]["value"])
        return readings
