# SPDX-License-Identifier: MIT
"""Plavora on the X screens users have beyond the common one: an 8-bit screen, the default
presenter with no render driver named, and a window manager."""
import os
import subprocess
import time
import unittest

from e2e_harness import (Program, WindowManager, XServer, binary, compare_rgb, output_dir,
                         read_rgb)

WIDTH, HEIGHT = 1024, 768


class DisplayPathsTest(unittest.TestCase):
    def setUp(self):
        self.out = output_dir(self.id())

    def start(self, depth, extra_env=None, window_manager=False):
        server = XServer(WIDTH, HEIGHT, depth, log_dir=self.out)
        self.addCleanup(server.stop)
        server.start()
        if window_manager:
            manager = WindowManager(server)
            self.addCleanup(manager.stop)
            manager.start()
        program = Program(server, [binary("plavora")], self.out, extra_env)
        self.addCleanup(program.stop)
        program.start()
        program.wait_for_frames(1)
        return server, program

    def render_card(self):
        path = os.path.join(self.out, "card.png")
        subprocess.run([binary("plavora-render"), "--size", f"{WIDTH}x{HEIGHT}", f"png:{path}"],
                       check=True, timeout=60, stdin=subprocess.DEVNULL)
        return path

    def test_on_an_8_bit_screen_the_card_shows_and_alt_q_ends_with_status_0(self):
        server, program = self.start(8)
        window = server.window_ids("Plavora|plavora")[0]
        captured = os.path.join(self.out, "xvfb.png")
        server.run("import", "-display", server.display, "-window", str(window),
                   "PNG24:" + captured)
        # The card in the screen's colours: its background blue is still blue, its title white.
        rgb = read_rgb(captured, WIDTH, HEIGHT)
        self.assertGreater(len({rgb[i:i + 3] for i in range(0, len(rgb), 3)}), 64,
                           f"the card is missing from {captured}")
        server.run("xdotool", "key", "alt+q")
        self.assertEqual(program.wait(10), 0, f"stderr: {program.stderr()}")
        self.assertEqual(program.stderr(), "")

    def assert_the_screen_shows_the_card(self, server):
        captured = server.capture(os.path.join(self.out, "xvfb.png"))
        rendered = self.render_card()
        differing, first = compare_rgb(read_rgb(rendered, WIDTH, HEIGHT),
                                       read_rgb(captured, WIDTH, HEIGHT), WIDTH)
        self.assertEqual(differing, 0,
                         f"{differing} pixels differ; first at {first[:2]}: headless {first[2]}, "
                         f"X screen {first[3]} (see {rendered} and {captured})" if first else "")

    def test_the_default_presenter_shows_the_card_exactly(self):
        server, program = self.start(24, {"SDL_RENDER_DRIVER": None})
        self.assert_the_screen_shows_the_card(server)
        server.run("xdotool", "key", "alt+q")
        self.assertEqual(program.wait(10), 0, f"stderr: {program.stderr()}")

    def test_under_a_window_manager_the_window_is_full_screen_and_takes_keys(self):
        server, program = self.start(24, window_manager=True)
        window = server.window_ids("Plavora|plavora")[0]
        # Full screen from its first map, above everything the window manager has.
        self.assertIn("_NET_WM_STATE_FULLSCREEN",
                      server.run("xprop", "-id", str(window), "_NET_WM_STATE"))
        self.assert_the_screen_shows_the_card(server)
        # The window manager gave it the keyboard.
        server.run("xdotool", "key", "alt+q")
        self.assertEqual(program.wait(10), 0, f"stderr: {program.stderr()}")

    def test_the_window_carries_the_windows_title_the_desktop_entrys_class_and_the_icon(self):
        server, program = self.start(24)
        window = server.window_ids("Plavora")[0]
        # The title comes once the program's window is shown, a moment after the first frame.
        deadline = time.monotonic() + 10
        while True:
            properties = server.run("xprop", "-id", str(window), "WM_NAME", "_NET_WM_NAME",
                                    "WM_CLASS")
            if '"Plavora"' in properties or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.assertIn('WM_NAME(STRING) = "Plavora"', properties)
        self.assertIn('_NET_WM_NAME(UTF8_STRING) = "Plavora"', properties)
        self.assertIn('WM_CLASS(STRING) = "plavora", "plavora"', properties)
        # The program's large icon, 32 x 32, from the resources attached to it.
        icon = server.run("xprop", "-id", str(window), "_NET_WM_ICON")
        self.assertIn("Icon (32 x 32)", icon)
        program.stop()


if __name__ == "__main__":
    unittest.main()
