# SPDX-License-Identifier: MIT
"""Plavora when things go wrong around it: the X server or the Wayland compositor goes away under
it at any moment, a quit signal comes while thousands of clicks wait to be handled, or start-up is
held up for good."""
import os
import re
import signal
import threading
import time
import unittest

from e2e_harness import (Program, Weston, XConnection, XServer, binary, output_dir, read_rgb,
                         run_in_new_server, wayland_client_environment)

WIDTH, HEIGHT = 1024, 768
# The Geometry button's centre at 1024 x 768, and a point of the card that no button covers.
GEOMETRY_BUTTON = (289, 525)
AWAY_FROM_BUTTONS = (500, 100)
LOST_DISPLAY = "plavora: lost the display: "


class QueuingConnection(XConnection):
    """Clicks sent one after another without waiting for the server each time."""

    def press_and_release(self, button):
        self._xtst.XTestFakeButtonEvent(self._display, button, 1, 0)
        self._xtst.XTestFakeButtonEvent(self._display, button, 0, 0)

    def sync(self):
        self._x11.XSync(self._display, 0)


class FaultsTest(unittest.TestCase):
    def setUp(self):
        self.out = output_dir(self.id())
        self.server, self.program = run_in_new_server(self, "plavora", WIDTH, HEIGHT)

    def enter_geometry(self):
        before = self.program.frames()[-1]
        self.server.click(*GEOMETRY_BUTTON)
        self.program.wait_for_frame_after(before)

    def check_x_server_going_away(self, busy):
        if busy:
            # Gone while it turns pages and draws them.
            self.enter_geometry()
            with QueuingConnection(self.server.display) as connection:
                connection.move_pointer(*AWAY_FROM_BUTTONS)
                for index in range(200):
                    connection.press_and_release(1 if index % 3 else 3)
                connection.sync()
        self.server.stop()
        status = self.program.wait(10)
        lines = self.program.stderr().splitlines()
        self.assertEqual(status, 1, f"stderr: {lines}")
        self.assertEqual(len(lines), 1, f"stderr: {lines}")
        self.assertTrue(lines[0].startswith(LOST_DISPLAY), lines[0])

    def test_the_x_server_going_away_ends_it_with_one_error_line(self):
        self.check_x_server_going_away(busy=False)

    def test_the_x_server_going_away_while_it_draws_ends_it_with_one_error_line(self):
        self.check_x_server_going_away(busy=True)

    def test_another_client_destroying_the_window_ends_it_with_one_error_line(self):
        windows = self.server.run("xdotool", "search", "--onlyvisible", "--class", "plavora")
        for window in windows.split():
            self.server.run("xdotool", "windowclose", window)
        # The next page turn draws into the window that is gone.
        self.server.click(*GEOMETRY_BUTTON)
        status = self.program.wait(10)
        lines = self.program.stderr().splitlines()
        self.assertEqual(status, 1, f"stderr: {lines}")
        self.assertEqual(len(lines), 1, f"stderr: {lines}")
        self.assertTrue(lines[0].startswith(LOST_DISPLAY + "X error BadWindow"), lines[0])

    def test_sigterm_with_10000_clicks_queued_ends_with_status_0_within_two_seconds(self):
        self.enter_geometry()
        clicks = 10000
        with QueuingConnection(self.server.display) as connection:
            connection.move_pointer(*AWAY_FROM_BUTTONS)
            # Primary and secondary, sent without waiting; the sync makes the server hold them
            # all for the program before the signal goes.
            for index in range(clicks):
                connection.press_and_release(1 if index % 3 else 3)
            connection.sync()
            self.program.send_signal(signal.SIGTERM)
            signalled = time.monotonic()
            status = self.program.wait(10)
            took = time.monotonic() - signalled
        self.assertEqual(status, 0, f"stderr: {self.program.stderr()}")
        print(f"SIGTERM to the end of the process: {took:.3f} s")
        # A sanitizer build runs several times slower, more so on a loaded machine: there the
        # outcome is checked, and the time only where it means what a user would see.
        if not os.environ.get("PLAVORA_SANITIZE"):
            self.assertLess(took, 2.0, f"it took {took:.2f} s to end")


# What may hold a starting program up for good: a font configuration that never comes, and an
# X server that has stopped answering, before or after the program looks for the display named.
STARTUP_HOLDS = {
    "font_configuration_on_a_fifo_nobody_writes": ({"FONTCONFIG_FILE": "fifo"}, []),
    "x_server_stopped": ({}, []),
    "x_server_stopped_with_a_display_named": ({}, ["--display", "0"]),
}


def start_held_up(test, case, extra_env=None):
    """The program started into a hold of STARTUP_HOLDS; returns it."""
    out = output_dir(test.id())
    server = XServer(WIDTH, HEIGHT, 24, log_dir=out)
    test.addCleanup(server.stop)
    server.start()
    hold_env, arguments = STARTUP_HOLDS[case]
    env = dict(hold_env, **(extra_env or {}))
    if env.get("FONTCONFIG_FILE") == "fifo":
        env["FONTCONFIG_FILE"] = os.path.join(out, "fonts.fifo")
        if not os.path.exists(env["FONTCONFIG_FILE"]):
            os.mkfifo(env["FONTCONFIG_FILE"])
    if case.startswith("x_server_stopped"):
        os.kill(server._process.pid, signal.SIGSTOP)
        test.addCleanup(os.kill, server._process.pid, signal.SIGCONT)
    program = Program(server, [binary("plavora")] + arguments, out, env)
    test.addCleanup(program.stop)
    program.start()
    return program


def check_one_line(test, program, status, pattern):
    lines = program.stderr().splitlines()
    test.assertEqual(program.wait(0), status, f"stderr: {lines}")
    test.assertEqual(len(lines), 1, f"stderr: {lines}")
    test.assertRegex(lines[0], pattern)


def check_time(test, took, bound):
    # A sanitizer build runs several times slower: there only the outcome is checked.
    if not os.environ.get("PLAVORA_SANITIZE"):
        test.assertLess(took, bound, f"it took {took:.2f} s to end")


class SignalsWhileHeldUpTest(unittest.TestCase):
    """SIGTERM or SIGINT ends the program with status 0 and one line, whatever holds it up."""

    def check(self, case, signum):
        program = start_held_up(self, case)
        time.sleep(0.5)
        program.send_signal(signum)
        signalled = time.monotonic()
        program.wait(10)
        took = time.monotonic() - signalled
        print(f"{case}: signal to the end of the process: {took:.3f} s")
        check_one_line(self, program, 0, r"^plavora: ")
        check_time(self, took, 2.0)


for _case in STARTUP_HOLDS:
    for _name, _signum in (("sigterm", signal.SIGTERM), ("sigint", signal.SIGINT)):
        setattr(SignalsWhileHeldUpTest, f"test_{_name}_with_{_case}",
                lambda self, case=_case, signum=_signum: self.check(case, signum))


# Left alone, each hold ends at the start-up deadline, shortened here, naming the step stuck.
DEADLINE_SECONDS = 3
STUCK_STEPS = {
    "font_configuration_on_a_fifo_nobody_writes": "font set-up",
    "x_server_stopped": "the display connection",
    "x_server_stopped_with_a_display_named": "the display connection",
}


class StartUpDeadlineTest(unittest.TestCase):
    def check(self, case):
        program = start_held_up(
            self, case, {"PLAVORA_STARTUP_SECONDS": str(DEADLINE_SECONDS)})
        program.wait(DEADLINE_SECONDS + 10)
        took = time.monotonic() - program.started_at
        print(f"{case}: start to the end of the process: {took:.3f} s")
        check_one_line(self, program, 1, "^plavora: start-up stuck in " + re.escape(
            STUCK_STEPS[case]) + f" for {DEADLINE_SECONDS} s$")
        self.assertGreaterEqual(took, DEADLINE_SECONDS - 0.1)
        check_time(self, took, DEADLINE_SECONDS + 2.0)


    def test_once_the_first_frame_is_up_the_deadline_is_off(self):
        out = output_dir(self.id())
        server = XServer(WIDTH, HEIGHT, 24, log_dir=out)
        self.addCleanup(server.stop)
        server.start()
        program = Program(server, [binary("plavora")], out, {"PLAVORA_STARTUP_SECONDS": "1"})
        self.addCleanup(program.stop)
        program.start()
        program.wait_for_frames(1)
        time.sleep(2)
        self.assertTrue(program.running(), program.stderr())
        program.send_signal(signal.SIGTERM)
        program.wait(10)
        self.assertEqual(program.wait(0), 0, program.stderr())
        self.assertEqual(program.stderr(), "")


for _case in STUCK_STEPS:
    setattr(StartUpDeadlineTest, f"test_{_case}_ends_at_the_deadline",
            lambda self, case=_case: self.check(case))


# Font configurations that fontconfig would read to their end into memory, however long: each
# is refused at once with one line. "17MiB" is a sparse regular file of that size.
OVERSIZED_FONT_CONFIGURATIONS = {
    "endless_zeros": "/dev/zero",
    "a_regular_file_of_17_mib": "17MiB",
}


class FontConfigurationTest(unittest.TestCase):
    def setUp(self):
        self.out = output_dir(self.id())
        self.server = XServer(WIDTH, HEIGHT, 24, log_dir=self.out)
        self.addCleanup(self.server.stop)
        self.server.start()

    def run_with(self, configuration):
        program = Program(self.server, [binary("plavora")], self.out,
                          {"FONTCONFIG_FILE": configuration})
        self.addCleanup(program.stop)
        return program.start()

    def check_oversized(self, case):
        configuration = OVERSIZED_FONT_CONFIGURATIONS[case]
        if configuration == "17MiB":
            configuration = os.path.join(self.out, "fonts.conf")
            with open(configuration, "wb") as file:
                file.truncate(17 << 20)
        program = self.run_with(configuration)
        program.wait(10)
        took = time.monotonic() - program.started_at
        check_one_line(self, program, 1, "^plavora: FONTCONFIG_FILE=" + re.escape(configuration)
                       + " is more than 16 MiB, too much for a font configuration$")
        check_time(self, took, 2.0)

    def test_a_configuration_through_a_pipe_is_read_and_used(self):
        fifo = os.path.join(self.out, "fonts.fifo")
        os.mkfifo(fifo)

        def feed():
            with open("/etc/fonts/fonts.conf", "rb") as source, open(fifo, "wb") as sink:
                sink.write(source.read())
        writer = threading.Thread(target=feed, daemon=True)
        writer.start()
        program = self.run_with(fifo)
        program.wait_for_frames(1)
        writer.join(5)
        # The title's text is there: the fonts were found through the piped configuration.
        shot = self.server.capture(os.path.join(self.out, "screen.png"))
        pixels = read_rgb(shot, WIDTH, HEIGHT)
        title = [pixels[(y * WIDTH + x) * 3:(y * WIDTH + x) * 3 + 3]
                 for y in range(90, 112) for x in range(440, 560)]
        self.assertTrue(any(min(pixel) > 200 for pixel in title), "no title text")
        program.send_signal(signal.SIGTERM)
        program.wait(10)
        self.assertEqual(program._process.returncode, 0, program.stderr())


for _case in OVERSIZED_FONT_CONFIGURATIONS:
    setattr(FontConfigurationTest, f"test_{_case}_is_refused_in_one_line",
            lambda self, case=_case: self.check_oversized(case))


# Milliseconds from the program's start to the X server's end: before it connects, while SDL
# starts its video, while the window opens, at the first frame and after. Before the connection
# the display cannot be opened; from the connection on, it is lost; one line either way.
X_SERVER_LOSS_MOMENTS_MS = (0, 5, 10, 15, 20, 25, 30, 40, 50, 70, 100, 150, 250, 500)
OPEN_OR_LOST = r"^plavora: (cannot open|lost) the display: "


class XServerLostDuringStartUpTest(unittest.TestCase):
    def check(self, moment_ms, arguments):
        out = output_dir(self.id())
        server = XServer(WIDTH, HEIGHT, 24, log_dir=out)
        self.addCleanup(server.stop)
        server.start()
        program = Program(server, [binary("plavora")] + arguments, out)
        self.addCleanup(program.stop)
        program.start()
        time.sleep(moment_ms / 1000)
        os.kill(server._process.pid, signal.SIGKILL)
        program.wait(10)
        lines = program.stderr().splitlines()
        print(f"{moment_ms} ms: {lines}")
        check_one_line(self, program, 1, OPEN_OR_LOST)
        if program.frames():
            self.assertTrue(lines[0].startswith(LOST_DISPLAY), lines[0])


for _moment in X_SERVER_LOSS_MOMENTS_MS:
    setattr(XServerLostDuringStartUpTest, f"test_killed_{_moment}_ms_after_the_start",
            lambda self, moment=_moment: self.check(moment, []))
    setattr(XServerLostDuringStartUpTest,
            f"test_killed_{_moment}_ms_after_the_start_with_a_display_named",
            lambda self, moment=_moment: self.check(moment, ["--display", "0"]))


# Milliseconds from the program's start to weston's end: before the program reaches it, while
# SDL connects and starts its Wayland back end, while the window is shown (SDL waits there for a
# configure that never comes), at the first frame and after. Until the compositor has answered
# the display cannot be opened, and the line says it could not connect; from then on it is lost.
WAYLAND_LOSS_MOMENTS_MS = (0, 5, 10, 15, 20, 25, 30, 40, 50, 70, 100, 150, 250, 500)
CANNOT_CONNECT = "cannot connect to the Wayland compositor"


class WaylandCompositorLostDuringStartUpTest(unittest.TestCase):
    def check(self, moment_ms):
        out = output_dir(self.id())
        server = XServer(1280, 1024, 24, log_dir=out)
        self.addCleanup(server.stop)
        server.start()
        weston = Weston(server, WIDTH, HEIGHT, log_dir=out)
        self.addCleanup(weston.stop)
        weston.start()
        # No X11 to fall back on: the Wayland compositor is the only display there is.
        program = Program(weston, [binary("plavora")], out,
                          {**wayland_client_environment(), "DISPLAY": None})
        self.addCleanup(program.stop)
        program.start()
        time.sleep(moment_ms / 1000)
        os.kill(weston._process.pid, signal.SIGKILL)
        killed = time.monotonic()
        program.wait(10)
        took = time.monotonic() - killed
        lines = program.stderr().splitlines()
        print(f"{moment_ms} ms: {lines}")
        check_one_line(self, program, 1, OPEN_OR_LOST)
        if lines[0].startswith(LOST_DISPLAY):
            self.assertIn("Wayland compositor", lines[0])
        else:
            self.assertIn(CANNOT_CONNECT, lines[0])
        if program.frames():
            self.assertTrue(lines[0].startswith(LOST_DISPLAY), lines[0])
        check_time(self, took, 2.0)


for _moment in WAYLAND_LOSS_MOMENTS_MS:
    setattr(WaylandCompositorLostDuringStartUpTest, f"test_killed_{_moment}_ms_after_the_start",
            lambda self, moment=_moment: self.check(moment))


# Address-space caps under which fontconfig used to crash while it parsed its configuration.
ADDRESS_SPACE_CAPS_MIB = (40, 48, 56, 64)


class AddressSpaceCapTest(unittest.TestCase):
    def check(self, mebibytes):
        if os.environ.get("PLAVORA_SANITIZE"):
            self.skipTest("a sanitizer reserves more address space than any cap here")
        out = output_dir(self.id())
        server = XServer(WIDTH, HEIGHT, 24, log_dir=out)
        self.addCleanup(server.stop)
        server.start()
        program = Program(server, ["prlimit", f"--as={mebibytes << 20}", binary("plavora")],
                          out)
        self.addCleanup(program.stop)
        program.start()
        program.wait(20)
        check_one_line(self, program, 1, "^plavora: stopped by running out of ")


for _cap in ADDRESS_SPACE_CAPS_MIB:
    setattr(AddressSpaceCapTest, f"test_{_cap}_mib_ends_in_one_line",
            lambda self, cap=_cap: self.check(cap))


if __name__ == "__main__":
    unittest.main()
