"""Runs programs in a real X server (Xvfb) and drives them as a user would.

XServer starts Xvfb on a free display number at a given size and depth, clicks and types with
xdotool and captures the screen with ImageMagick's import. Program runs one program in it, with
SDL's software renderer, and watches its output and the frames it presents. Everything started
here is stopped by its PID: by the context managers, at exit, and by the kernel if this process
dies first (PR_SET_PDEATHSIG), so a failing or killed test leaves nothing behind.
"""
import ctypes
import os
import re
import select
import signal
import subprocess
import time
import weakref
import atexit

DEFAULT_TIMEOUT = 20.0

_started = weakref.WeakSet()


def _die_with_parent():
    # Runs in the child between fork and exec.
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGKILL)


def _stop(process, grace=5.0):
    """Ends a process that we started, politely first; returns its exit status."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return process.returncode


def _spawn(argv, **options):
    process = subprocess.Popen(argv, preexec_fn=_die_with_parent, **options)
    _started.add(process)
    return process


@atexit.register
def stop_everything():
    for process in list(_started):
        _stop(process, grace=1.0)


def _exit_on_termination(signum, _frame):
    raise SystemExit(128 + signum)


signal.signal(signal.SIGTERM, _exit_on_termination)


def wait_until(condition, timeout, what):
    """Polls condition until it returns something true; raises TimeoutError naming what."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise TimeoutError(f"gave up after {timeout:g} s waiting for {what}")
        time.sleep(0.01)


def output_dir(name):
    """A folder for a test's files (captures, logs), kept after the test for a look."""
    root = os.environ.get("PLAVORA_E2E_OUTPUT") or os.path.join("/tmp", "plavora-e2e")
    path = os.path.join(root, re.sub(r"[^A-Za-z0-9_.-]", "_", name))
    os.makedirs(path, exist_ok=True)
    for leftover in os.listdir(path):
        os.remove(os.path.join(path, leftover))
    return path


def binary(name):
    """A program built into the build's bin folder."""
    path = os.path.join(os.environ.get("PLAVORA_BIN_DIR", ""), name)
    if not os.access(path, os.X_OK):
        raise FileNotFoundError(f"{path} is not built (set PLAVORA_BIN_DIR to the build's bin)")
    return path


class XServer:
    """An Xvfb screen of width x height at depth bits, for the life of a with block."""

    def __init__(self, width, height, depth=24, log_dir=None):
        self.width, self.height, self.depth = width, height, depth
        self.display = None
        self._log_dir = log_dir
        self._process = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def start(self, timeout=DEFAULT_TIMEOUT):
        ready_read, ready_write = os.pipe()
        log = self._log("xvfb.log")
        try:
            # -displayfd: the server picks a free number and writes it once it takes clients.
            self._process = _spawn(
                ["Xvfb", "-displayfd", str(ready_write), "-screen", "0",
                 f"{self.width}x{self.height}x{self.depth}", "-nolisten", "tcp", "-noreset"],
                pass_fds=(ready_write,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        finally:
            os.close(ready_write)
            if log is not subprocess.DEVNULL:
                log.close()
        try:
            number = self._read_display_number(ready_read, timeout)
        finally:
            os.close(ready_read)
        self.display = f":{number}"

    def _read_display_number(self, ready, timeout):
        text = b""
        deadline = time.monotonic() + timeout
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([ready], [], [], left)[0]:
                self.stop()
                raise TimeoutError(f"Xvfb did not start within {timeout:g} s")
            chunk = os.read(ready, 64)
            if not chunk:
                status = self.stop()
                raise RuntimeError(f"Xvfb ended with status {status} before it was ready")
            text += chunk
        return int(text.strip())

    def _log(self, name):
        if self._log_dir is None:
            return subprocess.DEVNULL
        return open(os.path.join(self._log_dir, name), "ab")

    def stop(self):
        status = _stop(self._process) if self._process is not None else None
        self._process = None
        return status

    def environment(self):
        """The environment of a client of this server and of nothing else."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
        env["DISPLAY"] = self.display
        return env

    def run(self, *argv, timeout=DEFAULT_TIMEOUT):
        """Runs an X client to its end; raises if it fails."""
        process = _spawn(list(argv), env=self.environment(), stdin=subprocess.DEVNULL,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            _stop(process)
            raise TimeoutError(f"{argv[0]} did not finish within {timeout:g} s")
        if process.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({process.returncode}): {err.decode()}")
        return out.decode()

    def xdotool(self, *arguments):
        return self.run("xdotool", *[str(argument) for argument in arguments])

    def click(self, x, y, button=1):
        """A real click: X button 1 left, 2 middle, 3 right."""
        self.xdotool("mousemove", x, y, "click", button)

    def click_together(self, x, y, buttons):
        """Presses the buttons in order, holds them all, then lets them go in reverse."""
        actions = ["mousemove", x, y]
        for button in buttons:
            actions += ["mousedown", button]
        for button in reversed(buttons):
            actions += ["mouseup", button]
        self.xdotool(*actions)

    def key(self, *keys):
        """Key presses in xdotool's names: "space", "Return", "alt+q", ..."""
        self.xdotool("key", "--delay", 20, *keys)

    def capture(self, path):
        """The whole screen as a picture file (ImageMagick's import)."""
        # PNG24: left to itself, ImageMagick writes a one-colour screen as a 1-bit grey picture.
        self.run("import", "-display", self.display, "-window", "root", "PNG24:" + path)
        return path

    def window_ids(self, name):
        """The visible top-level windows whose name matches."""
        out = self.run("xdotool", "search", "--onlyvisible", "--name", name)
        return [int(line) for line in out.split()]


class Program:
    """One program run in an X server: its output, its frames, its end."""

    def __init__(self, server, argv, work_dir, extra_env=None):
        self.server = server
        self.argv = list(argv)
        self.work_dir = work_dir
        self.stdout_path = os.path.join(work_dir, "stdout.txt")
        self.stderr_path = os.path.join(work_dir, "stderr.txt")
        self.trace_path = os.path.join(work_dir, "frames.txt")
        self.env = server.environment() if server is not None else dict(os.environ)
        # Under Xvfb the OpenGL renderer's first read-backs are wrong; software is exact.
        self.env["SDL_RENDER_DRIVER"] = "software"
        self.env["PLAVORA_FRAME_TRACE"] = self.trace_path
        self.env.update(extra_env or {})
        self.env = {key: value for key, value in self.env.items() if value is not None}
        self.started_at = None
        self._process = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def start(self):
        for path in (self.stdout_path, self.stderr_path, self.trace_path):
            if os.path.exists(path):
                os.remove(path)
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.started_at = time.monotonic()
            self._process = _spawn(self.argv, env=self.env, cwd=self.work_dir,
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        return self

    @property
    def pid(self):
        return self._process.pid

    def running(self):
        return self._process is not None and self._process.poll() is None

    def stop(self):
        return _stop(self._process) if self._process is not None else None

    def send_signal(self, signum):
        self._process.send_signal(signum)

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """The exit status; raises TimeoutError (and stops the program) if it does not end."""
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            raise TimeoutError(f"{self.argv[0]} did not end within {timeout:g} s")

    def _read(self, path):
        try:
            with open(path, encoding="utf-8", errors="replace") as file:
                return file.read()
        except FileNotFoundError:
            return ""

    def stdout(self):
        return self._read(self.stdout_path)

    def stderr(self):
        return self._read(self.stderr_path)

    def output_lines(self):
        return self.stdout().splitlines()

    def events(self, kind):
        """Monotonic times of the traced events of a kind ("frame", "mouse-down")."""
        times = []
        for line in self._read(self.trace_path).splitlines():
            parts = line.split()
            if len(parts) == 2 and parts[0] == kind:
                times.append(float(parts[1]))
        return times

    def frames(self):
        return self.events("frame")

    def _check_alive(self, what):
        if not self.running():
            raise RuntimeError(f"{self.argv[0]} ended ({self._process.returncode}) while waiting "
                               f"for {what}; stderr: {self.stderr().strip()}")

    def wait_for_frames(self, count=1, timeout=DEFAULT_TIMEOUT):
        """Waits until the program has presented count frames; returns their times."""
        def enough():
            frames = self.frames()
            if len(frames) < count:
                self._check_alive(f"{count} frame(s)")
                return None
            return frames
        return wait_until(enough, timeout, f"{count} frame(s) from {self.argv[0]}")

    def wait_for_frame_after(self, moment, timeout=DEFAULT_TIMEOUT):
        """The time of the first frame presented after moment (monotonic seconds)."""
        def later():
            later_frames = [frame for frame in self.frames() if frame > moment]
            if not later_frames:
                self._check_alive("a new frame")
            return later_frames[0] if later_frames else None
        return wait_until(later, timeout, f"a frame from {self.argv[0]}")

    def wait_for_lines(self, pattern, count=1, timeout=DEFAULT_TIMEOUT):
        """Waits until count lines of stdout match the regular expression; returns them."""
        expression = re.compile(pattern)

        def matching():
            lines = [line for line in self.output_lines() if expression.search(line)]
            if len(lines) < count:
                self._check_alive(f"{count} line(s) matching {pattern!r}")
                return None
            return lines
        return wait_until(matching, timeout, f"output matching {pattern!r}")


def read_rgb(path, width, height):
    """A picture file's pixels as bytes, three a pixel, rows top to bottom."""
    raw = path + ".rgb"
    subprocess.run(["stream", "-map", "rgb", "-storage-type", "char", path, raw], check=True,
                   timeout=DEFAULT_TIMEOUT, stdin=subprocess.DEVNULL)
    with open(raw, "rb") as file:
        pixels = file.read()
    os.remove(raw)
    if len(pixels) != width * height * 3:
        raise ValueError(f"{path} has {len(pixels) // 3} pixels, not {width} x {height}")
    return pixels


def compare_rgb(expected, actual, width):
    """How many pixels differ, and the first that does as (x, y, expected, actual), or None."""
    row_bytes = width * 3
    differing, first = 0, None
    for row_start in range(0, len(expected), row_bytes):
        row_a = expected[row_start:row_start + row_bytes]
        row_b = actual[row_start:row_start + row_bytes]
        if row_a == row_b:
            continue
        for x in range(width):
            pixel_a, pixel_b = row_a[x * 3:x * 3 + 3], row_b[x * 3:x * 3 + 3]
            if pixel_a != pixel_b:
                differing += 1
                if first is None:
                    first = (x, row_start // row_bytes, tuple(pixel_a), tuple(pixel_b))
    return differing, first


class XConnection:
    """A direct Xlib connection (ctypes), for what xdotool cannot do: a fake click timed to the
    microsecond, and the close request that a window manager sends."""

    def __init__(self, display):
        self._x11 = ctypes.CDLL("libX11.so.6")
        self._xtst = ctypes.CDLL("libXtst.so.6")
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XInternAtom.restype = ctypes.c_ulong
        self._x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self._x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                         ctypes.c_long, ctypes.c_void_p]
        self._x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x11.XFlush.argtypes = [ctypes.c_void_p]
        self._x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                    ctypes.c_ulong]
        self._xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_int, ctypes.c_ulong]
        self._display = self._x11.XOpenDisplay(display.encode())
        if not self._display:
            raise RuntimeError(f"cannot open X display {display}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        if self._display:
            self._x11.XCloseDisplay(self._display)
            self._display = None

    def move_pointer(self, x, y):
        self._xtst.XTestFakeMotionEvent(self._display, -1, x, y, 0)
        self._x11.XSync(self._display, 0)

    def click(self, button=1):
        """Presses and releases a button; returns the monotonic time the press left us."""
        self._xtst.XTestFakeButtonEvent(self._display, button, 1, 0)
        self._x11.XFlush(self._display)
        pressed_at = time.monotonic()
        self._xtst.XTestFakeButtonEvent(self._display, button, 0, 0)
        self._x11.XSync(self._display, 0)
        return pressed_at

    def request_close(self, window):
        """What a window manager does when the user closes a window: WM_DELETE_WINDOW."""
        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]

        client_message = 33
        event = Event()
        event.message.type = client_message
        event.message.window = window
        event.message.message_type = self._x11.XInternAtom(self._display, b"WM_PROTOCOLS", 0)
        event.message.format = 32
        event.message.data[0] = self._x11.XInternAtom(self._display, b"WM_DELETE_WINDOW", 0)
        self._x11.XSendEvent(self._display, window, 0, 0, ctypes.byref(event))
        self._x11.XSync(self._display, 0)


def run_in_new_server(test, program_name, width, height, depth=24):
    """An Xvfb of its own and the named program in it, both stopped when the test ends; waits
    for the program's first frame. Returns (server, program); the test's files go to test.out."""
    server = XServer(width, height, depth, log_dir=test.out)
    test.addCleanup(server.stop)
    server.start()
    program = Program(server, [binary(program_name)], test.out)
    test.addCleanup(program.stop)
    program.start()
    program.wait_for_frames(1)
    return server, program
