# SPDX-License-Identifier: MIT
"""A change of a Wayland output's mode while Plavora runs on it: sway's headless output, changed
with swaymsg and captured with grim. The screen shows what the render tool shows after the same
change: the window keeps the frame it was drawn for, and the screen shows its top-left part."""
import os
import subprocess
import unittest

from e2e_harness import (Program, Sway, binary, compare_rgb, output_dir, read_rgb, wait_until,
                         wayland_client_environment)

WIDTH, HEIGHT = 1600, 1200
SMALLER = (1024, 768)
# Long enough for sway to configure the window again and for the program to draw and present.
SHOWN_WITHIN = 20.0


@unittest.skipIf(Sway.missing_tools(), f"not installed: {', '.join(Sway.missing_tools())} "
                 "(scripts/setup --test installs them)")
class WaylandModeChangeTest(unittest.TestCase):
    def setUp(self):
        self.out = output_dir(self.id())
        self.sway = Sway(WIDTH, HEIGHT, log_dir=self.out)
        self.addCleanup(self.sway.stop)
        self.sway.start()
        self.program = Program(self.sway, [binary("plavora")], self.out,
                               wayland_client_environment())
        self.addCleanup(self.program.stop)
        self.program.start()
        self.program.wait_for_frames(1)

    def render(self, name, *steps):
        path = os.path.join(self.out, name)
        subprocess.run([binary("plavora-render"), "--size", f"{WIDTH}x{HEIGHT}", *steps,
                        f"png:{path}"], check=True, timeout=60, stdin=subprocess.DEVNULL)
        return path

    def assert_screen_is(self, rendered, width, height):
        """Captures until the output equals the rendered picture; fails with the last
        difference."""
        expected = read_rgb(rendered, width, height)
        captured = os.path.join(self.out, "screen.png")
        last = []

        def equal():
            self.assertTrue(self.program.running(), f"stderr: {self.program.stderr()}")
            self.sway.capture(captured)
            try:
                last[:] = [read_rgb(captured, width, height)]
            except ValueError:
                # The output still has its former mode.
                return False
            return last[0] == expected
        try:
            wait_until(equal, SHOWN_WITHIN, f"the output to show {rendered}")
        except TimeoutError:
            if not last:
                self.fail(f"the output never became {width}x{height} ({captured})")
            differing, first = compare_rgb(expected, last[0], width)
            self.fail(f"{differing} pixels differ; first at {first[:2]}: headless {first[2]}, "
                      f"Wayland output {first[3]} (see {rendered} and {captured})")

    def test_after_a_change_of_mode_the_output_is_what_the_render_tool_shows(self):
        self.assert_screen_is(self.render("card.png"), WIDTH, HEIGHT)
        width, height = SMALLER
        self.sway.set_mode(width, height)
        self.assert_screen_is(self.render("card-smaller.png", f"mode:{width}x{height}"),
                              width, height)
        # And back: the whole of the window again, drawn for the first mode.
        self.sway.set_mode(WIDTH, HEIGHT)
        self.assert_screen_is(self.render("card-again.png", f"mode:{width}x{height}",
                                          f"mode:{WIDTH}x{HEIGHT}"), WIDTH, HEIGHT)
        # Closed from the desktop, found by the app id of its desktop entry.
        self.sway.command('[app_id="plavora"]', "kill")
        self.assertEqual(self.program.wait(10), 0, f"stderr: {self.program.stderr()}")
        self.assertEqual(self.program.stderr(), "")


if __name__ == "__main__":
    unittest.main()
