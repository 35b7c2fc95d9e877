"""Headless Chromium driven through its DevTools protocol over a pipe, and a static file server.

Only the standard library: Chromium reads protocol messages from its fd 3 and writes them to
its fd 4, each one JSON text ended by a NUL byte.
"""

import base64
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

from png_image import png_to_image

__all__ = ["BrowserError", "Chromium", "Page", "StaticServer"]


class BrowserError(RuntimeError):
    pass


class StaticServer:
    """Serves a folder on 127.0.0.1 at a free port, from a thread of this process."""

    def __init__(self, folder):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".data": "application/octet-stream"}

            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.thread.join()


def _chromium_binary():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    raise BrowserError("chromium is not installed (bash scripts/web.sh installs it)")


class Chromium:
    """One headless browser with a fresh profile and one tab."""

    def __init__(self, width=1400, height=1000, timeout=30.0):
        self.profile = tempfile.mkdtemp(prefix="zorp-web-")
        to_child, self._out = os.pipe()
        self._in, from_child = os.pipe()
        argv = ["--headless=new", "--remote-debugging-pipe",
                "--use-angle=swiftshader", f"--user-data-dir={self.profile}",
                f"--window-size={width},{height}", "--force-device-scale-factor=1",
                # The machine may have no network at all: nothing is fetched in the background.
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-first-run", "--disable-quic",
                "about:blank"]
        if os.geteuid() == 0:
            argv.insert(0, "--no-sandbox")  # Chromium refuses its sandbox to root
        # bash puts the two pipe ends at the descriptors Chromium expects.
        shell = f'exec "$0" "$@" 3<&{to_child} 4>&{from_child}'
        self.log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(["bash", "-c", shell, _chromium_binary(), *argv],
                                     stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                     pass_fds=(to_child, from_child))
        os.close(to_child)
        os.close(from_child)
        self._next_id = 0
        self._lock = threading.Lock()
        self._replies = {}
        self._reply_ready = threading.Condition(self._lock)
        self.events = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.call("Browser.getVersion", timeout=timeout)

    def _read(self):
        buf = b""
        while True:
            try:
                chunk = os.read(self._in, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                with self._lock:
                    self._replies[None] = "closed"
                    self._reply_ready.notify_all()
                return
            buf += chunk
            *messages, buf = buf.split(b"\0")
            for raw in messages:
                msg = json.loads(raw)
                if "id" in msg:
                    with self._lock:
                        self._replies[msg["id"]] = msg
                        self._reply_ready.notify_all()
                else:
                    self.events.put(msg)

    def call(self, method, params=None, session=None, timeout=30.0):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        msg = {"id": ident, "method": method, "params": params or {}}
        if session:
            msg["sessionId"] = session
        os.write(self._out, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._lock:
            while ident not in self._replies:
                left = deadline - time.monotonic()
                if None in self._replies or left <= 0:
                    raise BrowserError(f"{method}: no answer ({self._tail()})")
                self._reply_ready.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error']}")
        return reply["result"]

    def _tail(self):
        self.log.seek(0)
        return self.log.read()[-1500:].decode("utf-8", "replace")

    def page(self):
        """The browser's one tab, attached."""
        targets = self.call("Target.getTargets")["targetInfos"]
        target = next(t["targetId"] for t in targets if t["type"] == "page")
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})
        return Page(self, session["sessionId"])

    def close(self):
        if self.proc.poll() is None:
            try:
                self.call("Browser.close", timeout=5)
            except BrowserError:
                pass
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        os.close(self._out)
        self._reader.join(timeout=5)
        os.close(self._in)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# Windows virtual key codes, which is what the page's keyCode reports.
_KEYS = {"ArrowLeft": ("ArrowLeft", 37), "ArrowUp": ("ArrowUp", 38),
         "ArrowRight": ("ArrowRight", 39), "ArrowDown": ("ArrowDown", 40),
         "p": ("KeyP", 80), " ": ("Space", 32)}


class Page:
    def __init__(self, browser, session):
        self.browser, self.session = browser, session
        self.exceptions = []
        self.console = []
        self.requests = []
        self.held = []  # requests the Fetch domain holds (see hold_requests), oldest first
        self.context = None  # the id of the page's JavaScript context
        self.left = set()  # the contexts of the pages navigate() left: their events are dropped
        for domain in ("Page", "Runtime", "Network"):
            self.call(f"{domain}.enable")

    def call(self, method, params=None, timeout=30.0):
        return self.browser.call(method, params, self.session, timeout)

    def pump_events(self):
        """Files the events that arrived so far (one page per browser is driven at a time)."""
        while True:
            try:
                msg = self.browser.events.get_nowait()
            except queue.Empty:
                return
            if msg.get("sessionId") != self.session:
                continue
            method, params = msg["method"], msg["params"]
            if method == "Runtime.executionContextCreated":
                if params["context"].get("auxData", {}).get("isDefault"):
                    self.context = params["context"]["id"]
            elif method in ("Runtime.exceptionThrown", "Runtime.consoleAPICalled"):
                details = params.get("exceptionDetails", params)
                # What a page left by navigate() says meanwhile is not the new page's (say,
                # its files arriving late once a test lifts a download limit).
                if details.get("executionContextId") in self.left:
                    continue
                if method == "Runtime.exceptionThrown":
                    self.exceptions.append(details)
                else:
                    self.console.append((params["type"], " ".join(
                        str(a.get("value", a.get("description"))) for a in params["args"])))
            elif method == "Fetch.requestPaused":
                self.held.append(params)
            elif method == "Network.requestWillBeSent":
                self.requests.append(params["request"]["url"])

    def add_script(self, source):
        """Runs source in every document the tab opens from now on, before the page's own;
        returns its identifier for remove_script."""
        return self.call("Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]

    def remove_script(self, identifier):
        self.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})

    def set_viewport(self, width, height):
        """The page's size in CSS pixels, one screenshot pixel each; None for the window's."""
        if width is None:
            self.call("Emulation.clearDeviceMetricsOverride")
        else:
            self.call("Emulation.setDeviceMetricsOverride",
                      {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def emulate_phone(self, width, height):
        """A phone's page: width x height CSS pixels, the screen exactly as large, touch events
        and a phone's viewport rules; None: back to the desktop page without touch."""
        if width is None:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": False})
            self.call("Emulation.clearDeviceMetricsOverride")
            return
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True,
                   "screenWidth": width, "screenHeight": height})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def touch(self, kind, points):
        """One touch event: kind touchStart, touchMove or touchEnd; points the (x, y) page
        positions of the fingers down after it."""
        self.call("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i}
                                                 for i, (x, y) in enumerate(points)]})

    def frames(self, count=2):
        """Waits for count animation frames of the page: the game has run a frame since."""
        self.call("Runtime.evaluate",
                  {"expression": f"new Promise(done => {{ let n = {count}; const next = () =>"
                                 " --n < 0 ? done() : requestAnimationFrame(next); next(); })",
                   "awaitPromise": True})

    def tap(self, x, y):
        """One finger down at (x, y) for one of the game's frames."""
        self.touch("touchStart", [(x, y)])
        self.frames(1)
        self.touch("touchEnd", [])

    def drag(self, path):
        """One finger down at path[0], through the other points, lifted at the last; the game
        sees every point."""
        self.touch("touchStart", [path[0]])
        for point in path[1:]:
            self.frames()
            self.touch("touchMove", [point])
        self.frames()
        self.touch("touchEnd", [])

    def hold_requests(self, url_pattern):
        """Holds every request whose address matches url_pattern (a wildcard pattern; None: no
        more) until the test answers it with Fetch.continueRequest, fulfillRequest or
        failRequest; the held ones gather in self.held as pump_events files them."""
        if url_pattern is None:
            self.call("Fetch.disable")
        else:
            self.call("Fetch.enable", {"patterns": [{"urlPattern": url_pattern}]})

    def throttle(self, bytes_per_second):
        """Limits downloads to bytes_per_second, with the cache off so that every byte comes
        through the limit (None: no limit, the cache on)."""
        self.call("Network.setCacheDisabled", {"cacheDisabled": bool(bytes_per_second)})
        self.call("Network.emulateNetworkConditions",
                  {"offline": False, "latency": 0, "uploadThroughput": -1,
                   "downloadThroughput": bytes_per_second or -1})

    def navigate(self, url, timeout=30.0):
        """Opens url and waits for its load event; forgets the events of the page before."""
        self.pump_events()
        if self.context is not None:
            self.left.add(self.context)
        self.exceptions.clear()
        self.console.clear()
        self.requests.clear()
        self.held.clear()
        self.call("Page.navigate", {"url": url})
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self.evaluate("location.href + ' ' + document.readyState") == url + " complete":
                    return
            except BrowserError:
                pass  # the old document's context went away while it was being asked
            if time.monotonic() > deadline:
                raise BrowserError(f"{url} did not load")
            time.sleep(0.05)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def key(self, name, down):
        code, vk = _KEYS[name]
        params = {"type": "keyDown" if down else "keyUp", "key": name, "code": code,
                  "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if down and len(name) == 1:
            params["text"] = name
        self.call("Input.dispatchKeyEvent", params)

    def hold_key(self, name, seconds):
        self.key(name, True)
        time.sleep(seconds)
        self.key(name, False)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def screenshot(self, element="canvas"):
        """The element's pixels as an RGB image, one image pixel per page pixel ("body": the
        whole page)."""
        box = self.evaluate(f"(() => {{ const r = document.querySelector('{element}')"
                            ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
        x, y, w, h = box
        shot = self.call("Page.captureScreenshot",
                         {"format": "png", "optimizeForSpeed": True,
                          "clip": {"x": x, "y": y, "width": w, "height": h, "scale": 1}})
        return png_to_image(base64.b64decode(shot["data"]))
