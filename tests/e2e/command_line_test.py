# SPDX-License-Identifier: MIT
"""Plavora's command line: what each option prints and the status it ends with, and --display
on an X server of two screens, which SDL sees as two displays: the card lands on the screen
chosen, covering it exactly, and leaves the other as it was."""
import os
import re
import subprocess
import time
import unittest

from e2e_harness import (DEFAULT_TIMEOUT, Program, Weston, XServer, binary, compare_rgb,
                         output_dir, read_rgb, wait_until, wayland_client_environment)

VERSION = os.environ.get("PLAVORA_VERSION", "")

# A line of --list-displays: index, name, size, colour depth, refresh rate, the default.
DISPLAY_LINE = re.compile(r"^(\d+): (.+), (\d+)x(\d+) pixels, (\d+)-bit colour, "
                          r"(\d+ Hz|refresh rate unknown)(, the main screen)?$")


def no_display_environment():
    """An environment with no display at all: whatever runs in it cannot open one."""
    return {key: value for key, value in os.environ.items()
            if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "SDL_VIDEODRIVER")}


def run_plavora(arguments, env):
    """Runs plavora to its end; (status, stdout, stderr)."""
    finished = subprocess.run([binary("plavora")] + list(arguments), env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=DEFAULT_TIMEOUT)
    return finished.returncode, finished.stdout, finished.stderr


class CommandLineTest(unittest.TestCase):
    """The options that end at once, run where there is no display to open."""

    def test_help_prints_the_usage_and_ends_with_status_0(self):
        for option in ("--help", "-h", "--display 1 --help"):
            with self.subTest(option=option):
                status, out, err = run_plavora(option.split(), no_display_environment())
                self.assertEqual((status, err), (0, ""))
                self.assertTrue(out.startswith("Usage: plavora [--display N]\n"), out)
                for mentioned in ("--display N", "--list-displays", "-h, --help", "--version"):
                    self.assertIn(mentioned, out)
                self.assertLessEqual(max(len(line) for line in out.splitlines()), 80)

    def test_version_prints_the_projects_version(self):
        self.assertRegex(VERSION, r"^\d+\.\d+\.\d+$", "PLAVORA_VERSION comes from CMake")
        status, out, err = run_plavora(["--version"], no_display_environment())
        self.assertEqual((status, out, err), (0, f"plavora {VERSION}\n", ""))

    def test_the_identity_resources_carry_the_same_version(self):
        listing = subprocess.run([binary("plavora-reslist"), binary("plavora")],
                                 capture_output=True, text=True, check=True,
                                 timeout=DEFAULT_TIMEOUT).stdout
        self.assertIn(f"app {VERSION} development", listing)
        self.assertIn(f'long "Plavora {VERSION}, ', listing)

    def test_a_mistake_is_one_line_on_stderr_and_status_2(self):
        # (arguments, what the line names)
        table = [
            (["--frobnicate"], "unknown option '--frobnicate'"),
            (["-x"], "unknown option '-x'"),
            (["--help", "--bogus"], "unknown option '--bogus'"),
            (["fullscreen"], "unexpected argument 'fullscreen'"),
            (["--display"], "--display needs the number of a display"),
            (["--display", "one"], "not 'one'"),
            (["--display", "-1"], "not '-1'"),
            (["--display", "+1"], "not '+1'"),
            (["--display", "1x"], "not '1x'"),
            (["--display", ""], "not ''"),
            (["--display=2a"], "not '2a'"),
            (["--display", "99999999999"], "not '99999999999'"),
        ]
        for arguments, named in table:
            with self.subTest(arguments=arguments):
                status, out, err = run_plavora(arguments, no_display_environment())
                self.assertEqual((status, out), (2, ""), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertTrue(err.startswith("plavora: ") and err.endswith("\n"), err)
                self.assertIn(named, err)

    def test_listing_or_choosing_with_no_display_is_one_line_and_status_1(self):
        for arguments in (["--list-displays"], ["--display", "0"]):
            with self.subTest(arguments=arguments):
                status, out, err = run_plavora(arguments, no_display_environment())
                self.assertEqual((status, out), (1, ""), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertTrue(err.startswith("plavora: cannot open the display: "), err)


class TwoScreensTest(unittest.TestCase):
    """An Xvfb of two screens: SDL 2 lists one display for each, both with their origin at
    0,0, and places a window by where it is alone."""

    def start_server(self, first, second):
        self.out = output_dir(self.id())
        self.server = XServer(*first, log_dir=self.out, more_screens=[second])
        self.addCleanup(self.server.stop)
        self.server.start()
        self.sizes = [first, second]

    def list_displays(self, screen=None):
        status, out, err = run_plavora(["--list-displays"], self.server.environment(screen))
        self.assertEqual((status, err), (0, ""))
        lines = out.splitlines()
        matches = [DISPLAY_LINE.match(line) for line in lines]
        self.assertTrue(all(matches), out)
        return [(int(m[1]), (int(m[3]), int(m[4])), int(m[5]), m[7] is not None)
                for m in matches]

    def capture(self, name, screen):
        width, height = self.sizes[screen]
        path = self.server.capture(os.path.join(self.out, f"{name}.png"), screen)
        return read_rgb(path, width, height)

    def render(self, size):
        path = os.path.join(self.out, f"render-{size[0]}x{size[1]}.png")
        subprocess.run([binary("plavora-render"), "--size", f"{size[0]}x{size[1]}", "png:" + path],
                       check=True, timeout=DEFAULT_TIMEOUT, stdin=subprocess.DEVNULL)
        return read_rgb(path, *size)

    def assert_card_on(self, screen, arguments, display_screen=None):
        """Runs plavora; the card must cover the screen exactly, the other screen unchanged."""
        other = 1 - screen
        other_before = self.capture(f"screen-{other}-before", other)
        expected = self.render(self.sizes[screen])
        program = Program(self.server, [binary("plavora")] + arguments, self.out,
                          extra_env={"DISPLAY": self.server.screen_display(display_screen)}
                          if display_screen is not None else None)
        self.addCleanup(program.stop)
        program.start()
        program.wait_for_frames(1)
        width = self.sizes[screen][0]
        # The first frame may reach the X screen a moment after it is presented.
        captures = []

        def card_shown():
            captures.append(self.capture(f"screen-{screen}", screen))
            return captures[-1] == expected
        try:
            wait_until(card_shown, 10, f"the card on screen {screen}")
        except TimeoutError:
            differing, first = compare_rgb(expected, captures[-1], width)
            self.fail(f"screen {screen}: {differing} pixels differ from the render tool's "
                      f"picture; the first at {first}")
        other_after = self.capture(f"screen-{other}-after", other)
        self.assertEqual(other_after, other_before, f"screen {other} changed")
        self.assertTrue(program.running(), program.stderr())
        self.assertEqual(program.stderr(), "")

    def test_list_displays_prints_both_screens_and_the_main_one(self):
        self.start_server((1024, 768), (800, 600))
        # DISPLAY's screen is the main one.
        for screen in (None, 0, 1):
            with self.subTest(screen=screen):
                displays = self.list_displays(screen)
                self.assertEqual([(index, size, depth) for index, size, depth, _ in displays],
                                 [(0, (1024, 768), 24), (1, (800, 600), 24)])
                self.assertEqual([main for *_, main in displays], [screen != 1, screen == 1])

    def test_display_lands_on_the_screen_chosen(self):
        # (screen 0, screen 1, --display): SDL reaches screen 1 by its position when its centre
        # lies outside screen 0, and otherwise only on that screen alone.
        table = [
            ((1024, 768), (800, 600), 1),
            ((1024, 768), (800, 600), 0),
            ((640, 480), (1600, 1200), 1),
            ((800, 600), (800, 600), 1),
        ]
        for first, second, display in table:
            with self.subTest(first=first, second=second, display=display):
                self.start_server(first, second)
                self.assert_card_on(display, ["--display", str(display)])
                self.doCleanups()

    def test_without_options_the_screen_display_names(self):
        for screen in (0, 1):
            with self.subTest(screen=screen):
                self.start_server((1024, 768), (800, 600))
                self.assert_card_on(screen, [], display_screen=screen)
                self.doCleanups()

    def test_display_beyond_the_last_is_one_line_and_status_2(self):
        self.start_server((1024, 768), (800, 600))
        for display in ("2", "7"):
            with self.subTest(display=display):
                status, out, err = run_plavora(["--display", display], self.server.environment())
                self.assertEqual((status, out), (2, ""), err)
                self.assertEqual(err, f"plavora: there is no display {display}; the displays are "
                                      "0 to 1 (see plavora --list-displays)\n")


class WaylandDisplaysTest(unittest.TestCase):
    """weston nested in Xvfb: SDL 2 gives a Wayland output's desktop mode in points."""

    def test_list_displays_gives_the_outputs_size_in_pixels_at_every_scale(self):
        out = output_dir(self.id())
        for scale in (1, 2):
            with self.subTest(scale=scale):
                with XServer(1280, 1024, log_dir=out) as server, \
                        Weston(server, 1024, 768, scale=scale, log_dir=out) as weston:
                    status, listing, err = run_plavora(
                        ["--list-displays"], {**weston.environment(), **wayland_client_environment()})
                self.assertEqual((status, err), (0, ""))
                lines = listing.splitlines()
                self.assertEqual(len(lines), 1, listing)
                match = DISPLAY_LINE.match(lines[0])
                self.assertIsNotNone(match, listing)
                self.assertEqual((match[1], match[3], match[4], match[7]),
                                 ("0", "1024", "768", ", the main screen"))


if __name__ == "__main__":
    unittest.main()
