# SPDX-License-Identifier: MIT
"""A change of the screen's mode while Plavora runs, made with RandR and no window manager:
the screen shows what the render tool shows after the same change."""
import os
import subprocess
import time
import unittest

from e2e_harness import Program, XServer, binary, compare_rgb, output_dir, read_rgb

WIDTH, HEIGHT = 1600, 1200
SMALLER = (1024, 768)


class NestedXServer(XServer):
    """Xephyr in an Xvfb of its own: an X server whose RandR can change its mode (Xvfb's has
    only the one it starts with)."""

    def __init__(self, width, height, log_dir=None):
        super().__init__(width, height, 24, log_dir)
        self.host = XServer(width + 100, height + 100, 24, log_dir)

    def start(self, timeout=30.0):
        self.host.start()
        self._start_server("Xephyr", ["-screen", f"{self.width}x{self.height}"], "xephyr.log",
                           self.host.environment(), timeout)

    def stop(self):
        status = super().stop()
        self.host.stop()
        return status


class ModeChangeTest(unittest.TestCase):
    def setUp(self):
        self.out = output_dir(self.id())
        self.server = NestedXServer(WIDTH, HEIGHT, log_dir=self.out)
        self.addCleanup(self.server.stop)
        self.server.start()
        self.program = Program(self.server, [binary("plavora")], self.out)
        self.addCleanup(self.program.stop)
        self.program.start()
        self.program.wait_for_frames(1)

    def settle(self, quiet=0.5, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            frames = self.program.frames()
            if frames and time.monotonic() - frames[-1] >= quiet:
                return
            time.sleep(0.05)
        self.fail("the program kept presenting frames")

    def render(self, name, *steps):
        path = os.path.join(self.out, name)
        subprocess.run([binary("plavora-render"), "--size", f"{WIDTH}x{HEIGHT}", *steps,
                        f"png:{path}"], check=True, timeout=60, stdin=subprocess.DEVNULL)
        return path

    def assert_screen_is(self, rendered, width, height):
        captured = self.server.capture(os.path.join(self.out, "screen.png"))
        differing, first = compare_rgb(read_rgb(rendered, width, height),
                                       read_rgb(captured, width, height), width)
        self.assertEqual(differing, 0,
                         f"{differing} pixels differ; first at {first[:2]}: headless {first[2]}, "
                         f"X screen {first[3]} (see {rendered} and {captured})" if first else "")

    def test_after_a_change_of_mode_the_screen_is_what_the_render_tool_shows(self):
        width, height = SMALLER
        self.server.run("xrandr", "--output", "default", "--mode", f"{width}x{height}")
        self.settle()
        self.assert_screen_is(self.render("card.png", f"mode:{width}x{height}"), width, height)
        # And back: the whole of the window again, drawn for the first mode.
        self.server.run("xrandr", "--output", "default", "--mode", f"{WIDTH}x{HEIGHT}")
        self.settle()
        self.assert_screen_is(self.render("card-again.png", f"mode:{width}x{height}",
                                          f"mode:{WIDTH}x{HEIGHT}"), WIDTH, HEIGHT)
        self.server.run("xdotool", "key", "alt+q")
        self.assertEqual(self.program.wait(10), 0, f"stderr: {self.program.stderr()}")


if __name__ == "__main__":
    unittest.main()
