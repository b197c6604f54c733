"""Headless Chromium driven over the DevTools protocol, and a local server
that records what pages ask for.

The browser speaks the protocol on a pair of pipes (--remote-debugging-pipe:
it reads JSON messages, each ended by a NUL byte, on its file descriptor 3
and writes them on 4), so only the standard library is needed. Every read
has a deadline: a browser that hangs or dies fails the test, never stalls it.

The server serves the pages of a test from memory on 127.0.0.1 and logs
every request path; it answers any path it does not hold with an empty 404.
"""

import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-dev-shm-usage", "--mute-audio", "--disable-renderer-backgrounding",
         "--disable-backgrounding-occluded-windows", "--disable-background-timer-throttling",
         "--remote-debugging-pipe"]


def chromium_path():
    return shutil.which("chromium")


class BrowserError(RuntimeError):
    pass


class Chromium:
    """One browser process with a fresh profile. Commands can be sent
    without waiting (`post`) and their answers and events collected later
    (`collect`), so several tabs work at once."""

    def __init__(self, timeout=30.0):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="krelo-chromium-")
        to_browser, self._to_browser = os.pipe()
        self._from_browser, from_browser = os.pipe()
        # The browser wants the pipes as descriptors 3 and 4; the shell moves
        # them there (from numbers above 10, so that nothing is overwritten;
        # bash, since a plain sh may take single-digit descriptors only).
        read_end = fcntl.fcntl(to_browser, fcntl.F_DUPFD, 10)
        write_end = fcntl.fcntl(from_browser, fcntl.F_DUPFD, 10)
        os.close(to_browser)
        os.close(from_browser)
        env = {key: value for key, value in os.environ.items() if key not in ("LD_PRELOAD", "ASAN_OPTIONS")}
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"  # no session bus here: do not wait for one
        command = [chromium_path(), *FLAGS, f"--user-data-dir={self.profile}", "about:blank"]
        self.process = subprocess.Popen(
            ["bash", "-c", f'exec 3<&{read_end} 4>&{write_end} {read_end}<&- {write_end}>&-; exec "$@"', "bash",
             *command],
            pass_fds=(read_end, write_end), env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(read_end)
        os.close(write_end)
        self._buffer = b""
        self._next_id = 0
        self._answers = {}
        self._events = []

    # ---- the protocol ------------------------------------------------------------------

    def post(self, method, params=None, session=None):
        """Sends a command; returns its id without waiting for the answer."""
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self._to_browser, data):]
        return self._next_id

    def send(self, method, params=None, session=None):
        """Sends a command and waits for its result."""
        return self.result(self.post(method, params, session))

    def result(self, command_id):
        deadline = time.monotonic() + self.timeout
        while command_id not in self._answers:
            self._read_one(deadline)
        answer = self._answers.pop(command_id)
        if "error" in answer:
            raise BrowserError(f"{answer['error']}")
        return answer.get("result", {})

    def collect(self, command_ids, events=(), timeout=None):
        """Waits for the answers of `command_ids` and for each (method,
        session) of `events` (an event that came earlier counts). Returns the
        events not met when the time runs out (empty when all came)."""
        deadline = time.monotonic() + (timeout or self.timeout)
        waiting = list(events)
        for command_id in command_ids:
            self.result(command_id)
        while True:
            for event in self._events:
                key = (event.get("method"), event.get("sessionId"))
                if key in waiting:
                    waiting.remove(key)
            self._events.clear()
            if not waiting or time.monotonic() >= deadline:
                return waiting
            try:
                self._read_one(deadline)
            except TimeoutError:
                return waiting

    def _read_one(self, deadline):
        while b"\0" not in self._buffer:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise TimeoutError("the browser did not answer in time")
            ready, _, _ = select.select([self._from_browser], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise BrowserError("the browser closed its pipe (it exited or crashed)")
            self._buffer += chunk
        data, self._buffer = self._buffer.split(b"\0", 1)
        message = json.loads(data)
        if "id" in message:
            self._answers[message["id"]] = message
        elif message.get("method") == "Page.javascriptDialogOpening":
            # A dialog would hold its page: dismiss it at once.
            self.post("Page.handleJavaScriptDialog", {"accept": False}, message.get("sessionId"))
        else:
            self._events.append(message)

    # ---- tabs -----------------------------------------------------------------------------

    def new_tab(self, width, height):
        """A new tab in a window of its own (a background tab is not drawn,
        so it would take no input), with a viewport of the given size."""
        target = self.send("Target.createTarget", {"url": "about:blank", "newWindow": True})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.send("Page.enable", session=session)
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False}, session)
        return session

    def navigate(self, sessions_and_urls, timeout=10.0):
        """Opens each URL in its tab and waits until every page has loaded
        (subframes included) and has been drawn, or the time runs out."""
        self._events.clear()  # a late event of the pages before must not count
        ids = [self.post("Page.navigate", {"url": url}, session) for session, url in sessions_and_urls]
        self.collect(ids, [("Page.loadEventFired", session) for session, _ in sessions_and_urls], timeout)
        # Input finds its target only on a page that has been drawn: wait for
        # two frames (a second at most).
        drawn = ("Promise.race([new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))),"
                 " new Promise(done => setTimeout(done, 1000))])")
        ids = [self.post("Runtime.evaluate", {"expression": drawn, "awaitPromise": True}, session)
               for session, _ in sessions_and_urls]
        for command_id in ids:
            try:
                self.result(command_id)
            except (BrowserError, TimeoutError):
                pass  # a page that navigated on its own meanwhile: nothing to wait for

    def move_and_click(self, session, x, y):
        """Posts a mouse move to (x, y), then a left click there; returns the
        command ids."""
        mouse = {"x": x, "y": y}
        click = {**mouse, "button": "left", "clickCount": 1}
        return [self.post("Input.dispatchMouseEvent", {"type": "mouseMoved", **mouse}, session),
                self.post("Input.dispatchMouseEvent", {"type": "mousePressed", **click}, session),
                self.post("Input.dispatchMouseEvent", {"type": "mouseReleased", **click}, session)]

    def close(self):
        """Asks the browser to quit, waits until it has closed its pipe, and
        ends it when it does not in time."""
        deadline = time.monotonic() + 10
        try:
            self.post("Browser.close")
            while True:
                self._read_one(deadline)
        except (OSError, BrowserError, TimeoutError):
            pass  # the pipe closed (or the time ran out)
        try:
            self.process.wait(timeout=max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        for fd in (self._to_browser, self._from_browser):
            os.close(fd)
        shutil.rmtree(self.profile, ignore_errors=True)


class Recorder:
    """An HTTP server on 127.0.0.1 that serves `pages` (path -> (content
    type, text)) and logs the path of every request, GET or POST."""

    def __init__(self):
        self.pages = {}
        self._log = []
        self._lock = threading.Lock()
        recorder = self

        class Handler(BaseHTTPRequestHandler):
            # Connections stay open (a page of frames makes hundreds of
            # requests), and the header and body writes of an answer go out
            # at once rather than waiting for the peer's delayed ack.
            protocol_version = "HTTP/1.1"
            disable_nagle_algorithm = True

            def _answer(self):
                with recorder._lock:
                    recorder._log.append((time.monotonic(), self.path))
                page = recorder.pages.get(self.path.split("?", 1)[0])
                if page is None:
                    self.send_response(404)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                body = page[1].encode()
                self.send_response(200)
                self.send_header("Content-Type", page[0])
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                self._answer()

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                self._answer()

            def log_message(self, *args):
                pass

        self.server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        self._thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self._thread.start()

    def origin(self):
        return f"http://127.0.0.1:{self.port}"

    def take_log(self):
        """The paths requested since the last call, in order."""
        with self._lock:
            log, self._log = self._log, []
        return [path for _, path in log]

    def wait_quiet(self, prefixes, quiet=0.3, longest=3.0):
        """Waits until no request whose path starts with one of `prefixes`
        has come for `quiet` seconds (at most `longest` seconds in all)."""
        start = time.monotonic()
        while True:
            now = time.monotonic()
            with self._lock:
                last = max((at for at, path in self._log if path.startswith(prefixes)), default=start)
            if now - max(last, start) >= quiet or now - start >= longest:
                return
            time.sleep(0.05)

    def close(self):
        self.server.shutdown()
        self.server.server_close()
