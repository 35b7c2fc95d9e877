"""End-to-end test harness: runs a real program in a private X server and sound server.

    from harness import Servers, App, SinkRecorder, Image

    with Servers() as srv:                      # private Xvfb + PulseAudio with a null sink
        rec = SinkRecorder(srv); rec.start()    # records what reaches the null sink
        app = App.start(srv, [exe, "--flag"], cwd=some_dir)
        app.wait_window("Title")
        app.hold_key("Down", seconds=0.2)
        img = app.screenshot()                  # img.pixel(x, y) -> (r, g, b)
        app.close()                             # WM_DELETE_WINDOW, as a window manager sends
        code, out, err = app.wait()
        samples = rec.stop()                    # samples.rms(), samples.peak()

Everything started inside a `with Servers()` block is stopped when the block ends, whether
it ends normally or by an exception, and its temporary directory is removed.

Beyond that outline:
  App.start(srv, argv, cwd=None, timeout=60, extra={"VAR": "1", "GONE": None},
            display=False,   # no DISPLAY at all
            audio=False)     # PULSE_SERVER leads nowhere: no sound device
  app.wait_output("text", timeout=20, stream="stdout")   # blocks until printed
  app.stdout, app.stderr                                # captured so far
  app.key_down("space"), app.key_up("space")            # for chords and long holds
  img.count((r, g, b), box=(x, y, w, h), tolerance=0), img.save_png(path)
  samples.frequency(channel=0), samples.duration, samples.save_wav(path)
  srv.run([...]), srv.pactl(...), srv.home, srv.display
  srv.kill_pulse(), srv.restart_pulse()                 # the sound server dies; a new one
  srv.pulse_running
  wait_until(predicate, timeout)                        # polls; raises HarnessError

Practical notes:
  * Keys are X keysym names ("Left", "Down", "space", "Return", "Escape", "z") sent to the
    window with xdotool. raylib reads input once a frame, so holds under 0.05 s are refused.
  * The window can be mapped before its first frame is shown: poll screenshots with
    wait_until (or wait for a line the program prints) before asserting on pixels.
  * The first SinkRecorder.start() in a block takes about two seconds: a fresh null sink
    hands out its first block of samples late. Start it before the program.
  * Sound levels are fractions of full scale (1.0 = loudest).
  * Start Servers from the test's main thread: its servers are tied to the thread that
    started them and end when it does, so a killed runner leaves none behind.

Uses the standard library plus these programs: Xvfb, xdotool, xwd, pulseaudio, pactl,
parec, setpriv.
"""

from __future__ import annotations

import math
import os
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest
import wave
import zlib

__all__ = [
    "Servers", "App", "SinkRecorder", "Recording", "Image",
    "HarnessError", "AppTimeout", "wait_until",
]

SINK_NAME = "zorp_sink"
SAMPLE_RATE = 44100
MIN_KEY_HOLD = 0.05  # raylib samples keys once a frame: a shorter tap can vanish entirely


class HarnessError(RuntimeError):
    """Something the harness drives did not behave: a server, a tool or the program."""


class AppTimeout(HarnessError, TimeoutError):
    """The program outlived a deadline and was killed."""


def wait_until(predicate, timeout, interval=0.05, message="condition"):
    """Calls predicate() until it returns something truthy, and returns that.

    Raises HarnessError after `timeout` seconds.
    """
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout:g} s waiting for {message}")
        time.sleep(interval)


def _tail(path, limit=2000):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError:
        return ""
    return data[-limit:].decode("utf-8", "replace")


def _terminate(proc, grace=5.0):
    """SIGTERM, then SIGKILL after `grace` seconds; always reaps."""
    if proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def _orphan_guard():
    # If the test runner itself is killed (say, by a CTest timeout), the kernel stops the
    # servers too instead of leaving them running. The signal follows the thread that
    # started them, so start Servers from the thread that lives longest (normally main).
    return ["setpriv", "--pdeathsig", "TERM", "--"] if shutil.which("setpriv") else []


# --------------------------------------------------------------------------------------
# Servers

_DIR_PREFIX = "zorp-e2e-"


def _running(pid):
    """True for a live process; False for a gone one or a zombie nobody has reaped."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def _sweep_abandoned_dirs():
    # A runner killed outright cannot clean up after itself (its servers die with it, see
    # _orphan_guard, but its directory stays); the next one removes what it left.
    base = tempfile.gettempdir()
    for name in os.listdir(base):
        if not name.startswith(_DIR_PREFIX):
            continue
        path = os.path.join(base, name)
        try:
            with open(os.path.join(path, "owner")) as f:
                owner = int(f.read())
        except (OSError, ValueError):
            continue  # not ours, or still being set up
        if not _running(owner):
            shutil.rmtree(path, ignore_errors=True)


class Servers:
    """A private Xvfb and PulseAudio daemon for one `with` block.

    Attributes once entered:
      env       environment for child programs: os.environ plus DISPLAY, PULSE_SERVER,
                XDG_RUNTIME_DIR, HOME and the XDG base directories, all private
      display   ":N"
      home      the private HOME directory (empty at start)
      tmpdir    the temporary directory holding everything; removed on exit
    """

    def __init__(self, width=1280, height=720, depth=24, start_timeout=20.0):
        if width < 1280 or height < 720 or depth not in (24, 32):
            raise ValueError("the screen must be at least 1280x720 with depth 24 or 32")
        self.width, self.height, self.depth = width, height, depth
        self.start_timeout = start_timeout
        self.tmpdir = None
        self.display = None
        self.home = None
        self.env = None
        self.pulse_socket = None
        self._xvfb = None
        self._pulse = None
        self._owned = []  # Apps and SinkRecorders to stop before the servers go

    # The context manager ---------------------------------------------------------------

    def __enter__(self):
        _sweep_abandoned_dirs()
        # A short prefix: the PulseAudio socket path must fit in a sockaddr_un.
        self.tmpdir = tempfile.mkdtemp(prefix=_DIR_PREFIX)
        with open(os.path.join(self.tmpdir, "owner"), "w") as f:
            f.write(str(os.getpid()))
        try:
            self._start_xvfb()
            self._start_pulse()
        except BaseException:
            self._stop_all()
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        # A failing cleanup must not hide the exception that ended the block.
        self._stop_all(report=exc_type is None)
        return False

    # Helpers for tests -----------------------------------------------------------------

    def run(self, argv, timeout=20.0, check=True):
        """Runs a short command in the servers' environment; returns CompletedProcess."""
        try:
            result = subprocess.run(argv, env=self.env, capture_output=True, text=True,
                                    timeout=timeout, stdin=subprocess.DEVNULL)
        except subprocess.TimeoutExpired as e:
            raise HarnessError(f"{argv[0]} did not finish within {timeout:g} s") from e
        if check and result.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({result.returncode}): "
                               f"{result.stderr.strip()}")
        return result

    def pactl(self, *args, check=True):
        return self.run(["pactl", *args], check=check)

    def kill_pulse(self):
        """Kills the sound server with SIGKILL, as a crash does: its clients lose it at once.

        Recorders on it end with it; start new ones after restart_pulse().
        """
        if self._pulse is not None:
            self._pulse.kill()
            self._pulse.wait()
            self._pulse = None

    def restart_pulse(self):
        """Starts a new sound server on the same socket with the same null sink."""
        if self._pulse is not None:
            raise HarnessError("the sound server is still running")
        self._start_pulse()

    @property
    def pulse_running(self):
        return self._pulse is not None

    # Start-up --------------------------------------------------------------------------

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        log = open(os.path.join(self.tmpdir, "xvfb.log"), "wb")
        try:
            # -displayfd: the server picks a free display number and writes it to us.
            # -ac: no access control, so no cookie to hand around; with -nolisten tcp only
            # local processes can reach this server anyway.
            self._xvfb = subprocess.Popen(
                _orphan_guard() + [
                    "Xvfb", "-displayfd", str(write_fd),
                    "-screen", "0", f"{self.width}x{self.height}x{self.depth}",
                    "-nolisten", "tcp", "-ac", "-noreset", "+extension", "GLX"],
                pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)
        finally:
            os.close(write_fd)
            log.close()
        try:
            number = b""
            deadline = time.monotonic() + self.start_timeout
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_fd], [], [], left)[0]:
                    raise HarnessError("Xvfb did not report a display in time:\n"
                                       + _tail(os.path.join(self.tmpdir, "xvfb.log")))
                chunk = os.read(read_fd, 16)
                if not chunk:
                    raise HarnessError("Xvfb exited during start-up:\n"
                                       + _tail(os.path.join(self.tmpdir, "xvfb.log")))
                number += chunk
        finally:
            os.close(read_fd)
        self.display = ":" + number.decode().strip()

        self.home = os.path.join(self.tmpdir, "home")
        runtime = os.path.join(self.tmpdir, "run")
        os.mkdir(self.home, 0o700)
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        # Nothing from an outer desktop session may leak into the program under test.
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                     "PULSE_COOKIE", "PULSE_SINK", "PULSE_SOURCE"):
            env.pop(name, None)
        env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
        })
        self.env = env
        # The server is usable once it answers a request, not merely once it has a number.
        wait_until(lambda: self._xvfb.poll() is not None or _x_answers(self.display),
                   self.start_timeout, message="Xvfb to answer")
        if self._xvfb.poll() is not None:
            raise HarnessError("Xvfb exited during start-up:\n"
                               + _tail(os.path.join(self.tmpdir, "xvfb.log")))

    def _start_pulse(self):
        empty = os.path.join(self.tmpdir, "empty.conf")
        open(empty, "w").close()
        client_conf = os.path.join(self.tmpdir, "client.conf")
        self.pulse_socket = os.path.join(self.tmpdir, "pulse.sock")
        with open(client_conf, "w") as f:
            # A client that cannot reach our server must fail, not start another one.
            f.write(f"autospawn = no\ndefault-server = unix:{self.pulse_socket}\n")
            # PulseAudio 16 aborts when clients passing shared-memory blocks come and go, as
            # tests that start a player and a recorder per case soon do; clients that copy
            # their samples over the socket keep it up.
            f.write("enable-shm = no\nenable-memfd = no\n")
        self.env.update({
            "PULSE_SERVER": "unix:" + self.pulse_socket,
            "PULSE_CLIENTCONFIG": client_conf,
            "PULSE_RUNTIME_PATH": os.path.join(self.env["XDG_RUNTIME_DIR"], "pulse"),
            "PULSE_STATE_PATH": os.path.join(self.home, ".pulse-state"),
        })
        daemon_env = dict(self.env, PULSE_CONFIG=empty)  # no system or user daemon.conf
        log_path = os.path.join(self.tmpdir, "pulse.log")
        with open(log_path, "wb") as log:
            self._pulse = subprocess.Popen(
                _orphan_guard() + [
                    "pulseaudio", "--daemonize=no", "--system=no", "-n",
                    "--use-pid-file=no", "--exit-idle-time=-1", "--disallow-exit",
                    "--realtime=no", "--high-priority=no", "--log-target=stderr",
                    "-L", f"module-null-sink sink_name={SINK_NAME} rate={SAMPLE_RATE} "
                          f"channels=2 sink_properties=device.description={SINK_NAME}",
                    "-L", f"module-native-protocol-unix socket={self.pulse_socket} "
                          "auth-anonymous=1"],
                env=daemon_env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                start_new_session=True)

        def ready():
            if self._pulse.poll() is not None:
                raise HarnessError("pulseaudio exited during start-up:\n" + _tail(log_path))
            return self.pactl("info", check=False).returncode == 0

        wait_until(ready, self.start_timeout, interval=0.1, message="pulseaudio to answer")
        self.pactl("set-default-sink", SINK_NAME)

    # Shut-down -------------------------------------------------------------------------

    def _stop_all(self, report=False):
        errors = []
        for thing in reversed(self._owned):
            try:
                thing._shutdown()
            except Exception as e:  # keep going: the servers must still stop
                errors.append(e)
        self._owned.clear()
        if self._pulse is not None:
            _terminate(self._pulse)
            self._pulse = None
        if self._xvfb is not None:
            pid = self._xvfb.pid
            _terminate(self._xvfb)
            self._xvfb = None
            self._remove_stale_x_files(pid)
        if self.tmpdir is not None:
            shutil.rmtree(self.tmpdir, ignore_errors=True)
            self.tmpdir = None
        if errors and report:
            raise HarnessError(f"cleanup failed: {errors[0]}") from errors[0]

    def _remove_stale_x_files(self, pid):
        # A killed server leaves its lock and socket behind; remove only ones it owned.
        if not self.display:
            return
        number = self.display[1:]
        lock = f"/tmp/.X{number}-lock"
        try:
            with open(lock) as f:
                owner = int(f.read().strip() or 0)
        except (OSError, ValueError):
            return
        if owner == pid:
            for path in (lock, f"/tmp/.X11-unix/X{number}"):
                try:
                    os.unlink(path)
                except OSError:
                    pass


# --------------------------------------------------------------------------------------
# A minimal X11 protocol client: enough to send a window the close request that a window
# manager would. There is no window manager under Xvfb, and this avoids depending on a
# compiled helper or an extra Python package.


class ServersTestCase(unittest.TestCase):
    """A test case whose tests share one Servers block, started once for the class: cls.srv.

    ZORP_E2E_SCREEN ("1600x900") sets a larger screen than the default 1280 x 720.
    """

    @classmethod
    def setUpClass(cls):
        width, height = (int(n) for n in os.environ.get("ZORP_E2E_SCREEN", "1280x720").split("x"))
        cls._servers = Servers(width, height)
        cls.srv = cls._servers.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._servers.__exit__(None, None, None)


class _XConnection:
    def __init__(self, display, timeout=5.0):
        m = re.fullmatch(r"(?:unix)?:(\d+)(?:\.\d+)?", display or "")
        if not m:
            raise HarnessError(f"unsupported DISPLAY {display!r}: only local displays")
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        try:
            self.sock.connect(f"/tmp/.X11-unix/X{m.group(1)}")  # the X11 convention
            # Little-endian, protocol 11.0, no authorisation (Xvfb runs with -ac).
            self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
            status, reason_len, _major, _minor, extra = struct.unpack("<BBHHH", self._recv(8))
            body = self._recv(extra * 4)
        except BaseException:
            self.sock.close()
            raise
        if status != 1:
            self.sock.close()
            raise HarnessError("X server refused the connection: "
                               + body[:reason_len].decode("latin-1", "replace"))

    def close(self):
        self.sock.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _recv(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise HarnessError("X server closed the connection")
            data += chunk
        return data

    def _reply(self):
        """Next reply; raises on an X error; skips events."""
        while True:
            packet = self._recv(32)
            kind = packet[0]
            if kind == 0:
                code, _seq, value = struct.unpack_from("<BHI", packet, 1)
                raise HarnessError(f"X error {code} (resource 0x{value:x})")
            if kind == 1:
                extra = struct.unpack_from("<I", packet, 4)[0]
                return packet + self._recv(extra * 4)

    def intern_atom(self, name):
        raw = name.encode()
        pad = (-len(raw)) % 4
        self.sock.sendall(struct.pack("<BBHHxx", 16, 0, (8 + len(raw) + pad) // 4, len(raw))
                          + raw + b"\0" * pad)
        return struct.unpack_from("<I", self._reply(), 8)[0]

    def sync(self):
        """A round trip (GetInputFocus): every earlier request has been handled."""
        self.sock.sendall(struct.pack("<BxH", 43, 1))
        self._reply()

    def send_delete_window(self, window):
        protocols = self.intern_atom("WM_PROTOCOLS")
        delete = self.intern_atom("WM_DELETE_WINDOW")
        # ClientMessage, format 32: data[0] = WM_DELETE_WINDOW, data[1] = CurrentTime.
        event = struct.pack("<BBHII5I", 33, 32, 0, window, protocols, delete, 0, 0, 0, 0)
        # An empty event mask delivers the event to the client that created the window.
        self.sock.sendall(struct.pack("<BBHII", 25, 0, 11, window, 0) + event)
        self.sync()  # surfaces BadWindow if the window is already gone


def _x_answers(display):
    try:
        with _XConnection(display, timeout=1.0) as x:
            x.sync()
        return True
    except (OSError, HarnessError):
        return False


# --------------------------------------------------------------------------------------
# The program under test


class App:
    """A program running against a Servers block. Create with App.start()."""

    def __init__(self, srv, argv, proc, timeout):
        self.srv = srv
        self.argv = list(argv)
        self.proc = proc
        self.window = None
        self.timed_out = False
        self._buffers = {"stdout": bytearray(), "stderr": bytearray()}
        self._closed = {"stdout": False, "stderr": False}
        self._cond = threading.Condition()
        self._readers = [
            threading.Thread(target=self._pump, args=(proc.stdout, "stdout"), daemon=True),
            threading.Thread(target=self._pump, args=(proc.stderr, "stderr"), daemon=True)]
        for t in self._readers:
            t.start()
        self._watchdog = threading.Timer(timeout, self._expire)
        self._watchdog.daemon = True
        self._watchdog.start()

    @classmethod
    def start(cls, srv, argv, cwd=None, timeout=60.0, extra=None, display=True, audio=True):
        """Starts argv with srv.env; stdout and stderr are captured separately.

        timeout  seconds after which the program is killed whatever it is doing
        extra    environment overrides; a value of None removes that variable
        display  False starts the program with no DISPLAY at all
        audio    False points PULSE_SERVER at a socket nobody listens on
        """
        if srv.env is None:
            raise HarnessError("App.start needs an entered Servers block")
        env = dict(srv.env)
        if not display:
            env.pop("DISPLAY", None)
        if not audio:
            env["PULSE_SERVER"] = "unix:" + os.path.join(srv.tmpdir, "no-such-server")
        for key, value in (extra or {}).items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = str(value)
        # Its own session, so that killing it also kills anything it started.
        proc = subprocess.Popen(list(argv), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                start_new_session=True)
        app = cls(srv, argv, proc, timeout)
        srv._owned.append(app)
        return app

    # Output ------------------------------------------------------------------------------

    def _pump(self, pipe, name):
        try:
            for chunk in iter(lambda: pipe.read1(65536), b""):
                with self._cond:
                    self._buffers[name] += chunk
                    self._cond.notify_all()
        finally:
            pipe.close()
            with self._cond:
                self._closed[name] = True
                self._cond.notify_all()

    def _text(self, name):
        with self._cond:
            return self._buffers[name].decode("utf-8", "replace")

    @property
    def stdout(self):
        """What the program has written to stdout so far."""
        return self._text("stdout")

    @property
    def stderr(self):
        return self._text("stderr")

    def wait_output(self, text, timeout=20.0, stream="stdout"):
        """Waits until `text` appears on stdout (or stream="stderr"); returns it all."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                seen = self._buffers[stream].decode("utf-8", "replace")
                if text in seen:
                    return seen
                left = deadline - time.monotonic()
                if self._closed[stream] or left <= 0:
                    why = "closed its " + stream if self._closed[stream] else "timed out"
                    err = self._buffers["stderr"][-2000:].decode("utf-8", "replace")
                    raise HarnessError(f"{self._name()} {why} without printing {text!r}\n"
                                       f"{stream}:\n{seen[-2000:]}\nstderr:\n{err}")
                self._cond.wait(left)

    # Lifetime ----------------------------------------------------------------------------

    @property
    def running(self):
        return self.proc.poll() is None

    def _name(self):
        return os.path.basename(self.argv[0])

    def _expire(self):
        if self.proc.poll() is None:
            self.timed_out = True
            self.kill()

    def kill(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.proc.wait()

    def wait(self, timeout=20.0):
        """Waits for the exit; returns (code, stdout, stderr).

        The code is negative when a signal ended the program. Kills it and raises AppTimeout
        if it is still running after `timeout` seconds (or was killed by start's timeout).
        """
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            self._finish()
            raise AppTimeout(f"{self._name()} still running after {timeout:g} s; killed.\n"
                             f"stderr:\n{self.stderr[-2000:]}") from None
        self._finish()
        if self.timed_out:
            raise AppTimeout(f"{self._name()} outlived its start timeout and was killed.\n"
                             f"stderr:\n{self.stderr[-2000:]}")
        return code, self.stdout, self.stderr

    def _finish(self):
        self._watchdog.cancel()
        for t in self._readers:
            t.join(timeout=5)

    def _shutdown(self):
        # Called by Servers on exit: nothing may outlive the servers.
        self._watchdog.cancel()
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.proc.wait(timeout=3)
            except subprocess.TimeoutExpired:
                self.kill()
        self._finish()

    # The window --------------------------------------------------------------------------

    def _xdotool(self, *args, check=True):
        return self.srv.run(["xdotool", *args], check=check)

    def wait_window(self, title, timeout=20.0):
        """Waits until a window titled exactly `title` is mapped; returns its X id."""
        pattern = "^" + re.sub(r"([][.^$*+?(){}|\\])", r"\\\1", title) + "$"

        def find():
            if self.proc.poll() is not None:
                raise HarnessError(f"{self._name()} exited ({self.proc.returncode}) before "
                                   f"showing a window {title!r}\nstderr:\n{self.stderr[-2000:]}")
            found = self._xdotool("search", "--onlyvisible", "--name", pattern, check=False)
            ids = found.stdout.split()
            return int(ids[0]) if found.returncode == 0 and ids else None

        self.window = wait_until(find, timeout, interval=0.1,
                                 message=f"a window titled {title!r}")
        return self.window

    def _target(self, window):
        window = window or self.window
        if not window:
            raise HarnessError("no window: call wait_window() first")
        return str(window)

    def key_down(self, key, window=None):
        """Presses an X keysym name ("Down", "space", "Return", "z") without releasing it."""
        self._xdotool("keydown", "--window", self._target(window), key)

    def key_up(self, key, window=None):
        self._xdotool("keyup", "--window", self._target(window), key)

    def hold_key(self, key, seconds=0.2, window=None):
        """Presses `key`, holds it `seconds` (at least 0.05), releases it."""
        if seconds < MIN_KEY_HOLD:
            raise ValueError(f"hold a key at least {MIN_KEY_HOLD} s, or the program may "
                             "never see it down")
        self.key_down(key, window)
        try:
            time.sleep(seconds)
        finally:
            self.key_up(key, window)

    def screenshot(self, window=None):
        """The window's current contents as an Image."""
        result = subprocess.run(["xwd", "-silent", "-id", self._target(window)],
                                env=self.srv.env, capture_output=True, timeout=20)
        if result.returncode != 0:
            raise HarnessError("xwd failed: " + result.stderr.decode("utf-8", "replace"))
        return Image.from_xwd(result.stdout)

    def close(self, window=None):
        """Asks the window to close, as a window manager's close button does."""
        with _XConnection(self.srv.display) as x:
            x.send_delete_window(int(self._target(window)))


# --------------------------------------------------------------------------------------
# Screenshots


class Image:
    """An RGB picture: width, height, pixel(x, y) -> (r, g, b)."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError("rgb must hold width * height * 3 bytes")
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside {self.width}x{self.height}")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, color, box=None, tolerance=0):
        """How many pixels in box (x, y, w, h; default all) are within `tolerance` of color."""
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        n = 0
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                p = self.pixel(x, y)
                if all(abs(a - b) <= tolerance for a, b in zip(p, color)):
                    n += 1
        return n

    @classmethod
    def from_xwd(cls, data):
        """Parses an xwd dump (ZPixmap; TrueColor masks or a colour map)."""
        if len(data) < 100:
            raise HarnessError("xwd dump too short")
        # The header is always written most significant byte first.
        (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, visual_class,
         red_mask, green_mask, blue_mask, _bits_per_rgb, _entries, ncolors,
         *_window) = struct.unpack_from(">25I", data, 0)
        if version != 7 or pixmap_format != 2:
            raise HarnessError(f"unsupported xwd dump (version {version}, format {pixmap_format})")
        if bits_per_pixel not in (8, 16, 24, 32):
            raise HarnessError(f"unsupported xwd pixel size {bits_per_pixel}")
        colors = {}
        offset = header_size
        for _ in range(ncolors):
            pixel, r, g, b, _flags = struct.unpack_from(">IHHHBx", data, offset)
            colors[pixel] = (r >> 8, g >> 8, b >> 8)
            offset += 12
        pixels = data[offset:offset + bytes_per_line * height]
        if len(pixels) < bytes_per_line * height:
            raise HarnessError("xwd dump truncated")
        step = bits_per_pixel // 8
        order = "little" if byte_order == 0 else "big"
        out = bytearray(width * height * 3)

        if (step == 4 and (red_mask, green_mask, blue_mask) == (0xFF0000, 0xFF00, 0xFF)):
            # The usual case, done with slices: a 32-bit pixel's bytes are B G R x in
            # LSB-first order and x R G B in MSB-first order.
            r_at, g_at, b_at = (2, 1, 0) if order == "little" else (1, 2, 3)
            for y in range(height):
                row = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
                o = y * width * 3
                out[o:o + width * 3:3] = row[r_at::4]
                out[o + 1:o + width * 3:3] = row[g_at::4]
                out[o + 2:o + width * 3:3] = row[b_at::4]
            return cls(width, height, out)

        true_color = visual_class >= 4  # TrueColor or DirectColor
        channels = [_mask_shift(m) for m in (red_mask, green_mask, blue_mask)]
        for y in range(height):
            base = y * bytes_per_line
            for x in range(width):
                value = int.from_bytes(pixels[base + x * step:base + x * step + step], order)
                o = (y * width + x) * 3
                if true_color:
                    out[o:o + 3] = bytes(
                        ((value & mask) >> shift) * 255 // top if top else 0
                        for mask, shift, top in channels)
                else:
                    out[o:o + 3] = bytes(colors.get(value, (0, 0, 0)))
        return cls(width, height, out)

    def save_png(self, path):
        """Writes the picture as an 8-bit RGB PNG (for looking at a failure)."""
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def _mask_shift(mask):
    """(mask, shift, largest value) for one colour channel of a TrueColor pixel."""
    if mask == 0:
        return 0, 0, 0
    shift = (mask & -mask).bit_length() - 1
    return mask, shift, mask >> shift


# --------------------------------------------------------------------------------------
# Sound


class SinkRecorder:
    """Records the null sink's monitor: s16le, 44100 Hz, stereo."""

    def __init__(self, srv, source=SINK_NAME + ".monitor"):
        self.srv = srv
        self.source = source
        self._proc = None
        self._path = None
        self._err_path = None
        self._live_at = 0.0  # when the first samples arrived ...
        self._live_bytes = 0  # ... and how many bytes that was

    def start(self, timeout=10.0):
        """Starts recording and returns once samples are arriving.

        A fresh null sink renders its first block with a latency of about two seconds,
        so the first start in a Servers block can take that long.
        """
        if self._proc is not None:
            raise HarnessError("recorder already started")
        if self.srv.env is None:
            raise HarnessError("SinkRecorder needs an entered Servers block")
        fd, self._path = tempfile.mkstemp(prefix="sink-", suffix=".raw", dir=self.srv.tmpdir)
        self._err_path = self._path + ".err"
        with os.fdopen(fd, "wb") as out, open(self._err_path, "wb") as err:
            # A short fragment size keeps the samples on disk close behind real time.
            self._proc = subprocess.Popen(
                _orphan_guard() + [
                    "parec", f"--device={self.source}", "--format=s16le",
                    f"--rate={SAMPLE_RATE}", "--channels=2", "--latency-msec=20", "--raw"],
                env=self.srv.env, stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        self.srv._owned.append(self)

        def live():
            if self._proc.poll() is not None:
                raise HarnessError("parec exited: " + _tail(self._err_path))
            size = os.path.getsize(self._path)
            return (time.monotonic(), size) if size > 0 else None

        self._live_at, self._live_bytes = wait_until(live, timeout, interval=0.02,
                                                     message="samples from the null sink")
        return self

    def stop(self):
        """Stops recording; returns the Recording."""
        if self._proc is None:
            raise HarnessError("recorder not started")
        proc, self._proc = self._proc, None
        if proc.poll() is not None:
            raise HarnessError(f"parec died early ({proc.returncode}): " + _tail(self._err_path))
        # parec drops whatever is still on its way when it quits: first let the file
        # catch up with this moment (it trails real time by a few fragments).
        wanted = self._live_bytes + int((time.monotonic() - self._live_at - 0.05)
                                        * SAMPLE_RATE) * 4
        try:
            wait_until(lambda: os.path.getsize(self._path) >= wanted, 2.0, interval=0.01)
        except HarnessError:
            pass  # a slow server: keep what arrived rather than fail the test
        proc.send_signal(signal.SIGINT)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        with open(self._path, "rb") as f:
            return Recording.from_s16le(f.read(), SAMPLE_RATE)

    def _shutdown(self):
        if self._proc is not None:
            _terminate(self._proc, grace=2)
            self._proc = None


class Recording:
    """Stereo samples: .rate, .frames (list of (left, right) ints in -32768..32767).

    Levels (rms, peak) are fractions of full scale: 0.0 is silence, 1.0 is the loudest.
    """

    FULL_SCALE = 32768.0

    def __init__(self, rate, frames):
        self.rate = rate
        self.frames = frames

    @classmethod
    def from_s16le(cls, data, rate):
        usable = len(data) - len(data) % 4
        return cls(rate, list(struct.iter_unpack("<hh", data[:usable])))

    @property
    def duration(self):
        return len(self.frames) / self.rate

    def samples(self, channel=None, start_s=0.0, end_s=None):
        """Samples of one channel (0 left, 1 right) or of both interleaved (None)."""
        if channel not in (None, 0, 1):
            raise ValueError("channel must be None, 0 or 1")
        lo = max(0, int(start_s * self.rate))
        hi = len(self.frames) if end_s is None else min(len(self.frames), int(end_s * self.rate))
        part = self.frames[lo:hi]
        if channel is None:
            return [s for frame in part for s in frame]
        return [frame[channel] for frame in part]

    def rms(self, channel=None, start_s=0.0, end_s=None):
        values = self.samples(channel, start_s, end_s)
        if not values:
            return 0.0
        return math.sqrt(sum(v * v for v in values) / len(values)) / self.FULL_SCALE

    def peak(self, channel=None, start_s=0.0, end_s=None):
        values = self.samples(channel, start_s, end_s)
        return max((abs(v) for v in values), default=0) / self.FULL_SCALE

    def frequency(self, channel=0, start_s=0.0, end_s=None):
        """Dominant frequency in Hz of a single tone; 0.0 for silence.

        Measured from the periods between upward zero crossings. Periods far from the
        median are dropped, so gaps in the sound (a replayed sample, an underrun) do not
        drag the figure down. A crossing counts only after the signal has gone below
        -10 % of its peak, so low noise does not add false ones.
        """
        values = self.samples(channel, start_s, end_s)
        level = max((abs(v) for v in values), default=0) * 0.1
        if level == 0:
            return 0.0
        crossings = []  # sample positions, interpolated between the two samples
        armed = False
        for i, v in enumerate(values):
            if v < -level:
                armed = True
            elif armed and v >= 0:
                before = values[i - 1]  # negative: nothing between -level and 0 counts
                crossings.append(i - 1 + -before / (v - before))
                armed = False
        periods = [b - a for a, b in zip(crossings, crossings[1:])]
        if not periods:
            return 0.0
        typical = sorted(periods)[len(periods) // 2]
        steady = [p for p in periods if abs(p - typical) <= 0.25 * typical]
        return len(steady) * self.rate / sum(steady)

    def save_wav(self, path):
        """Writes the recording as a 16-bit stereo WAV (for listening to a failure)."""
        with wave.open(path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(b"".join(struct.pack("<hh", *f) for f in self.frames))
