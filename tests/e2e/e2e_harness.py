# SPDX-License-Identifier: MIT
"""Runs programs in a real X server (Xvfb) and drives them as a user would.

XServer starts Xvfb on a free display number at a given size and depth, clicks and types with
xdotool and captures the screen with ImageMagick's import. Weston starts a Wayland compositor in
it, as one X window that it draws its output into, or headless with no seat. Sway starts a
wlroots compositor on its headless back end, whose output's mode can be changed while it runs.
Program runs one program in any of them, with SDL's software renderer, and watches its output and the frames it
presents. Everything started here is stopped by its PID: by the context managers, at exit, and
by the kernel if this process dies first (PR_SET_PDEATHSIG), so a failing or killed test leaves
nothing behind.
"""
import ctypes
import json
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import tempfile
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


def _run_to_end(argv, env, timeout):
    """Runs a client to its end and gives its output; raises if it fails or outlives timeout."""
    process = _spawn(list(argv), env=env, stdin=subprocess.DEVNULL,
                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        _stop(process)
        raise TimeoutError(f"{argv[0]} did not finish within {timeout:g} s")
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(argv)} failed ({process.returncode}): "
                           f"{err.decode()}{out.decode()}")
    return out.decode()


def _spawn_logged(argv, log_dir, log_name, **options):
    """A server of the tests' making, its output appended to log_name in log_dir (or dropped
    without one), its input empty."""
    log = subprocess.DEVNULL if log_dir is None else open(os.path.join(log_dir, log_name), "ab")
    try:
        return _spawn(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=log, **options)
    finally:
        if log is not subprocess.DEVNULL:
            log.close()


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
    """An Xvfb screen of width x height at depth bits, for the life of a with block; with
    more_screens, (width, height) of its screens 1, 2, ... at the same depth."""

    def __init__(self, width, height, depth=24, log_dir=None, more_screens=()):
        self.width, self.height, self.depth = width, height, depth
        self.more_screens = list(more_screens)
        self.display = None
        self._log_dir = log_dir
        self._process = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def start(self, timeout=DEFAULT_TIMEOUT):
        screens = []
        for number, (width, height) in enumerate([(self.width, self.height)] + self.more_screens):
            screens += ["-screen", str(number), f"{width}x{height}x{self.depth}"]
        self._start_server("Xvfb", screens, "xvfb.log", None, timeout)

    def _start_server(self, server, options, log_name, env, timeout):
        """Starts an X server with options and waits until it takes clients."""
        ready_read, ready_write = os.pipe()
        try:
            # -displayfd: the server picks a free number and writes it once it takes clients.
            self._process = _spawn_logged(
                [server, "-displayfd", str(ready_write)] + options
                + ["-nolisten", "tcp", "-noreset"], self._log_dir, log_name,
                pass_fds=(ready_write,), env=env)
        finally:
            os.close(ready_write)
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

    def stop(self):
        status = _stop(self._process) if self._process is not None else None
        self._process = None
        return status

    def screen_display(self, screen):
        """DISPLAY for one screen of this server: ":5.1" is screen 1."""
        return f"{self.display}.{screen}"

    def environment(self, screen=None):
        """The environment of a client of this server and of nothing else; with screen, one
        whose DISPLAY names that screen."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
        env["DISPLAY"] = self.display if screen is None else self.screen_display(screen)
        return env

    def run(self, *argv, timeout=DEFAULT_TIMEOUT):
        """Runs an X client to its end; raises if it fails."""
        return _run_to_end(argv, self.environment(), timeout)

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

    def capture(self, path, screen=None):
        """The whole screen (or the screen numbered) as a picture file (ImageMagick's import)."""
        display = self.display if screen is None else self.screen_display(screen)
        # PNG24: left to itself, ImageMagick writes a one-colour screen as a 1-bit grey picture.
        self.run("import", "-display", display, "-window", "root", "PNG24:" + path)
        return path

    def window_ids(self, name):
        """The visible top-level windows whose name matches."""
        out = self.run("xdotool", "search", "--onlyvisible", "--name", name)
        return [int(line) for line in out.split()]


class WindowManager:
    """openbox on an X server until stopped, once it has taken the screen."""

    def __init__(self, server):
        self.server, self.process = server, None

    def start(self, timeout=DEFAULT_TIMEOUT):
        self.process = _spawn(["openbox", "--sm-disable"], env=self.server.environment(),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)

        def managing():
            return "window id" in self.server.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        wait_until(managing, timeout, "openbox to take the screen")
        # openbox names itself a moment before it manages the first window that asks.
        time.sleep(0.5)

    def stop(self):
        if self.process is not None:
            _stop(self.process)
            self.process = None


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


class Weston:
    """A Wayland compositor (weston 10) for the life of a with block, with a runtime folder of
    its own. Given an XServer it runs nested in it (x11 back end, pixman renderer): its output is
    one X window of width x height physical pixels at the output scale, and the X server's
    pointer and keyboard in that window are its seat. Without one it runs headless: one output
    in memory, and no seat at all."""

    SOCKET = "wayland-plavora"

    def __init__(self, server=None, width=1024, height=768, scale=1, shell="desktop-shell.so",
                 log_dir=None):
        if width % scale or height % scale:
            raise ValueError(f"{width}x{height} is not a whole number of points at scale {scale}")
        if server is not None and server.width <= width and server.height <= height:
            raise ValueError("the X server must be larger than weston's output, so that the "
                             "pointer can start outside it")
        self.server = server
        self.width, self.height, self.scale = width, height, scale
        self.shell = shell
        self.runtime_dir = None
        # weston's X window, and where it is on the X screen.
        self.window = None
        self.left = self.top = 0
        self._log_dir = log_dir
        self._process = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def _config(self):
        # No idle fade or lock, no animations, no on-screen keyboard: nothing but the client's
        # window on the output, as soon as it is shown.
        lines = ["[core]", "idle-time=0", "",
                 "[shell]", "locking=false", "animation=none", "close-animation=none",
                 "startup-animation=none", "focus-animation=none", "",
                 "[input-method]", "path=", ""]
        if self.server is not None:
            # The x11 back end takes the output's size in points.
            lines += ["[output]", "name=screen0",
                      f"mode={self.width // self.scale}x{self.height // self.scale}",
                      f"scale={self.scale}", ""]
        path = os.path.join(self.runtime_dir, "weston.ini")
        with open(path, "w", encoding="utf-8") as file:
            file.write("\n".join(lines))
        return path

    def start(self, timeout=DEFAULT_TIMEOUT):
        self.runtime_dir = tempfile.mkdtemp(prefix="plavora-weston-")
        argv = ["weston", f"--socket={self.SOCKET}", f"--config={self._config()}",
                f"--shell={self.shell}"]
        if self.server is not None:
            argv += ["--backend=x11-backend.so", "--use-pixman"]
            env = self.server.environment()
            # weston moves its pointer by the X pointer's motion from where it last entered the
            # window; a window that opens under the pointer gets no entry to start from, and its
            # pointer stays at 0,0. So the pointer waits outside, and enters with the first click.
            self.server.xdotool("mousemove", self.server.width - 1, self.server.height - 1)
        else:
            argv += ["--backend=headless-backend.so", f"--width={self.width}",
                     f"--height={self.height}", f"--scale={self.scale}"]
            env = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        env = {key: value for key, value in env.items() if key != "WAYLAND_DISPLAY"}
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        self._process = _spawn_logged(argv, self._log_dir, "weston.log", env=env)
        try:
            wait_until(self._answers, timeout, "weston to take clients")
            if self.server is not None:
                self.window = wait_until(self._output_window, timeout, "weston's X window")
        except BaseException:
            self.stop()
            raise

    def _answers(self):
        if self._process.poll() is not None:
            raise RuntimeError(f"weston ended with status {self._process.returncode} before it "
                               "was ready")
        path = os.path.join(self.runtime_dir, self.SOCKET)
        return os.path.exists(path) and wayland_round_trip(path)

    def _output_window(self):
        out = self.server.run("xdotool", "search", "--classname", "weston")
        windows = [int(line) for line in out.split()]
        if len(windows) != 1:
            return None
        geometry = self.server.run("xwininfo", "-id", str(windows[0]))
        fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s*(-?\d+)\s*$", geometry, re.MULTILINE))
        if "Map State: IsViewable" not in geometry:
            return None
        self.left = int(fields["Absolute upper-left X"])
        self.top = int(fields["Absolute upper-left Y"])
        size = (int(fields["Width"]), int(fields["Height"]))
        if size != (self.width, self.height):
            raise RuntimeError(f"weston's output window is {size[0]}x{size[1]}, not "
                               f"{self.width}x{self.height}")
        return windows[0]

    def stop(self):
        status = _stop(self._process) if self._process is not None else None
        self._process = None
        if self.runtime_dir is not None:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
            self.runtime_dir = None
        return status

    def running(self):
        return self._process is not None and self._process.poll() is None

    def environment(self):
        """The environment of a Wayland client of this compositor: DISPLAY only when it is
        nested (the X server weston draws into), and nothing that picks a video driver."""
        if self.server is not None:
            env = self.server.environment()
        else:
            env = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY")}
        env["WAYLAND_DISPLAY"] = self.SOCKET
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        return env

    def focus(self):
        """Gives weston's window the X keyboard focus, as a window manager would on a click."""
        self.server.xdotool("windowfocus", "--sync", self.window)

    def click(self, x, y, button=1):
        """A real click at (x, y) of the output, in physical pixels."""
        self.server.click(self.left + x, self.top + y, button)

    def key(self, *keys):
        self.server.key(*keys)

    def capture(self, path):
        """The output as a picture file: weston's X window, width x height pixels."""
        self.server.run("import", "-display", self.server.display, "-window", str(self.window),
                        "PNG24:" + path)
        return path


class Sway:
    """A wlroots compositor (sway) on its headless back end, for the life of a with block: one
    output in memory, HEADLESS-1, at width x height, whose mode swaymsg changes while it runs, and
    a seat with no devices. Its output is captured with grim (wlr-screencopy). sway refuses to
    start as root, so as root it runs as nobody, in a runtime folder that nobody owns; root's
    clients reach its sockets all the same."""

    OUTPUT = "HEADLESS-1"
    TOOLS = ("sway", "swaymsg", "grim")
    UNPRIVILEGED = 65534

    def __init__(self, width=1024, height=768, log_dir=None):
        self.width, self.height = width, height
        self.runtime_dir = None
        self.socket = None
        self._ipc = None
        self._log_dir = log_dir
        self._process = None

    @classmethod
    def missing_tools(cls):
        return [tool for tool in cls.TOOLS if shutil.which(tool) is None]

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()

    def _config(self):
        # No Xwayland, no bar, no borders: the client's full-screen window alone on the output.
        lines = ["xwayland disable", "default_border none", "default_floating_border none",
                 f"output {self.OUTPUT} mode {self.width}x{self.height} position 0 0 scale 1", ""]
        path = os.path.join(self.runtime_dir, "sway.config")
        with open(path, "w", encoding="utf-8") as file:
            file.write("\n".join(lines))
        return path

    def start(self, timeout=DEFAULT_TIMEOUT):
        as_root = os.geteuid() == 0
        parent = tempfile.gettempdir()
        if as_root and not os.stat(parent).st_mode & stat.S_IXOTH:
            # nobody must be able to reach its runtime folder.
            parent = "/tmp"
        self.runtime_dir = tempfile.mkdtemp(prefix="plavora-sway-", dir=parent)
        config = self._config()
        options = {}
        if as_root:
            os.chown(self.runtime_dir, self.UNPRIVILEGED, self.UNPRIVILEGED)
            options = {"user": self.UNPRIVILEGED, "group": self.UNPRIVILEGED, "extra_groups": []}
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime_dir,
               "XDG_RUNTIME_DIR": self.runtime_dir, "WLR_BACKENDS": "headless",
               "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_RENDERER": "pixman"}
        self._process = _spawn_logged(["sway", "--config", config], self._log_dir, "sway.log",
                                      env=env, **options)
        try:
            wait_until(self._answers, timeout, "sway to take clients")
        except BaseException:
            self.stop()
            raise

    def _answers(self):
        if self._process.poll() is not None:
            raise RuntimeError(f"sway ended with status {self._process.returncode} before it "
                               "was ready")
        names = os.listdir(self.runtime_dir)
        sockets = [name for name in names if re.fullmatch(r"wayland-\d+", name)]
        ipc = [name for name in names if re.fullmatch(r"sway-ipc\..*\.sock", name)]
        if len(sockets) != 1 or len(ipc) != 1:
            return False
        if not wayland_round_trip(os.path.join(self.runtime_dir, sockets[0])):
            return False
        self.socket = sockets[0]
        self._ipc = os.path.join(self.runtime_dir, ipc[0])
        return True

    def stop(self):
        status = _stop(self._process) if self._process is not None else None
        self._process = None
        if self.runtime_dir is not None:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
            self.runtime_dir = None
        return status

    def running(self):
        return self._process is not None and self._process.poll() is None

    def environment(self):
        """The environment of a Wayland client of this compositor and of nothing else."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "SDL_VIDEODRIVER", "XAUTHORITY", "SWAYSOCK")}
        env["WAYLAND_DISPLAY"] = self.socket
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        return env

    def _run(self, *argv, timeout=DEFAULT_TIMEOUT):
        return _run_to_end(argv, self.environment(), timeout)

    def command(self, *words):
        """One sway command through its IPC socket ("output HEADLESS-1 mode 800x600"); raises
        if sway does not carry it out."""
        reply = json.loads(self._run("swaymsg", "--socket", self._ipc, "--raw", "--", *words))
        failed = [result for result in reply if not result.get("success")]
        if failed:
            raise RuntimeError(f"sway did not do {' '.join(words)!r}: {failed}")
        return reply

    def output(self):
        """What sway says of its one output (swaymsg -t get_outputs)."""
        outputs = json.loads(self._run("swaymsg", "--socket", self._ipc, "--raw", "-t",
                                       "get_outputs"))
        return next(output for output in outputs if output["name"] == self.OUTPUT)

    def set_mode(self, width, height):
        """Changes the output's mode, and waits until sway reports it."""
        self.command("output", self.OUTPUT, "mode", f"{width}x{height}")
        current = self.output().get("current_mode", {})
        if (current.get("width"), current.get("height")) != (width, height):
            raise RuntimeError(f"sway's output is {current}, not {width}x{height}")

    def capture(self, path):
        """The output as a picture file (grim), without the pointer."""
        self._run("grim", "-o", self.OUTPUT, "-t", "png", path)
        return path


def wayland_round_trip(socket_path):
    """Whether a Wayland compositor answers on the socket: connect, one round trip, gone."""
    client = ctypes.CDLL("libwayland-client.so.0")
    client.wl_display_connect.restype = ctypes.c_void_p
    client.wl_display_connect.argtypes = [ctypes.c_char_p]
    client.wl_display_roundtrip.argtypes = [ctypes.c_void_p]
    client.wl_display_disconnect.argtypes = [ctypes.c_void_p]
    display = client.wl_display_connect(socket_path.encode())
    if not display:
        return False
    try:
        return client.wl_display_roundtrip(display) >= 0
    finally:
        client.wl_display_disconnect(display)


def wayland_client_environment():
    """Under AddressSanitizer, no leak report at a Wayland client's exit: SDL 2.26's Wayland back
    end, and Mesa's EGL that it loads, leave blocks allocated at exit, mostly in libraries that
    are unloaded by then, so that no suppression can name them. Every other check stays on, and
    leaks are still looked for on X11."""
    if os.environ.get("PLAVORA_SANITIZE") != "address":
        return {}
    options = os.environ.get("ASAN_OPTIONS", "")
    return {"ASAN_OPTIONS": (options + ":" if options else "") + "detect_leaks=0"}
