# SPDX-License-Identifier: MIT
"""Plavora as a native Wayland client of a real compositor: weston nested in Xvfb (its x11 back
end, pixman renderer) at output scale 1 and 2, clicked and typed at through Xvfb, its output
captured from the X window weston draws into, its toplevel's title and app id read from what it
asks of weston; and weston's headless back end, which has no seat, where the program must use
X11 or say why it cannot."""
import os
import re
import subprocess
import tempfile
import unittest

from e2e_harness import (Program, Weston, XConnection, XServer, binary, compare_rgb, output_dir,
                         read_rgb, wait_until, wayland_client_environment)
from plavora_test import button_centre

WIDTH, HEIGHT = 1024, 768
# Larger than weston's output, so that a capture of the wrong window cannot pass.
X_WIDTH, X_HEIGHT = 1280, 1024
CENTRE = (WIDTH // 2, HEIGHT // 2)
AWAY_FROM_BUTTONS = (500, 100)
LOST_DISPLAY = "plavora: lost the display: "
OPEN_FAILURE = "plavora: cannot open the display: "
# Long enough for weston to composite and for the pointer to hide (after 2 s still).
SHOWN_WITHIN = 20.0
DESKTOP_ENTRIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                               "packaging")


def render(out, size, steps, names):
    """The render tool's pictures after the steps, by name: png:{name} in a step writes one."""
    paths = {name: os.path.join(out, f"render-{name}.png") for name in names}
    argv = [binary("plavora-render"), "--size", f"{size[0]}x{size[1]}"]
    argv += [step.format(**paths) for step in steps]
    subprocess.run(argv, check=True, timeout=60, stdin=subprocess.DEVNULL, cwd=out)
    return paths


def assert_shows(test, capture, rendered, size, name):
    """Captures until the screen equals the rendered picture; fails with the last difference."""
    width, height = size
    expected = read_rgb(rendered, width, height)
    path = os.path.join(test.out, f"captured-{name}.png")
    last = []

    def equal():
        last[:] = [read_rgb(capture(path), width, height)]
        return last[0] == expected
    try:
        wait_until(equal, SHOWN_WITHIN, f"the screen to show {name}")
    except TimeoutError:
        differing, first = compare_rgb(expected, last[0], width)
        test.fail(f"{name}: {differing} pixels differ; first at {first[:2]}: render {first[2]}, "
                  f"screen {first[3]} ({rendered}, {path})")


def start(test, thing):
    test.addCleanup(thing.stop)
    thing.start()
    return thing


class OnNestedWeston:
    """The tests at one output scale; the output is WIDTH x HEIGHT physical pixels."""

    SCALE = None

    def setUp(self):
        self.out = output_dir(self.id())
        self.server = start(self, XServer(X_WIDTH, X_HEIGHT, log_dir=self.out))
        self.weston = start(self, Weston(self.server, WIDTH, HEIGHT, self.SCALE,
                                         log_dir=self.out))
        self.program = start(self, Program(self.weston, [binary("plavora")], self.out,
                                           wayland_client_environment()))
        self.program.wait_for_frames(1)
        self.weston.focus()

    def assert_output_shows(self, rendered, name):
        assert_shows(self, self.weston.capture, rendered, (WIDTH, HEIGHT), name)

    def render(self, steps, names):
        return render(self.out, (WIDTH, HEIGHT), steps, names)

    def click(self, x, y, button=1):
        self.weston.click(x, y, button)

    def test_it_is_a_wayland_client_with_no_x_window(self):
        # Only weston's own window is on the X server: nothing fell back to X11.
        tree = self.server.run("xwininfo", "-root", "-children")
        self.assertRegex(tree, r"\n\s*1 child:", tree)
        self.assertIn(str(hex(self.weston.window)), tree)

    def test_card_and_moire_pages_equal_the_render_tool(self):
        names = ["card", "moire-1", "moire-2", "moire-3", "moire-4", "back"]
        rendered = self.render(["png:{card}", "press:Moire", "png:{moire-1}", "click:1",
                                "png:{moire-2}", "click:1", "png:{moire-3}", "click:1",
                                "png:{moire-4}", "click:1", "png:{back}"], names)
        self.assert_output_shows(rendered["card"], "card")
        self.click(*button_centre("Moire"))
        for page in range(1, 5):
            self.assert_output_shows(rendered[f"moire-{page}"], f"moire-{page}")
            self.click(*CENTRE)
        self.assert_output_shows(rendered["back"], "back")

    def test_clicks_at_physical_coordinates_press_the_buttons_there(self):
        rendered = self.render(["png:{card}", "press:Geometry", "png:{geometry}", "click:2",
                                "press:Color", "png:{color}", "click:2", "press:About",
                                "png:{about}"], ["card", "geometry", "color", "about"])
        self.assert_output_shows(rendered["card"], "card")
        self.click(*button_centre("Geometry"))
        self.assert_output_shows(rendered["geometry"], "geometry")
        # The secondary button steps back from the first page to the card.
        self.click(*CENTRE, button=3)
        self.assert_output_shows(rendered["card"], "card-again")
        self.click(*button_centre("Color"))
        self.assert_output_shows(rendered["color"], "color")
        self.click(*CENTRE, button=3)
        self.click(*button_centre("About"))
        self.assert_output_shows(rendered["about"], "about")

    def test_alt_q_ends_with_status_0_and_nothing_on_stderr(self):
        rendered = self.render(["png:{card}"], ["card"])
        self.assert_output_shows(rendered["card"], "card")
        self.weston.key("alt+q")
        self.assertEqual(self.program.wait(20), 0, self.program.stderr())
        self.assertEqual(self.program.stderr(), "")

    def check_compositor_going_away(self, busy):
        if busy:
            # Gone while it turns pages and draws them.
            self.click(*button_centre("Geometry"))
            with XConnection(self.server.display) as connection:
                connection.move_pointer(self.weston.left + AWAY_FROM_BUTTONS[0],
                                        self.weston.top + AWAY_FROM_BUTTONS[1])
                for index in range(100):
                    connection.click(1 if index % 3 else 3)
        self.weston.stop()
        status = self.program.wait(20)
        lines = self.program.stderr().splitlines()
        self.assertEqual(status, 1, f"stderr: {lines}")
        self.assertEqual(len(lines), 1, f"stderr: {lines}")
        self.assertTrue(lines[0].startswith(LOST_DISPLAY), lines[0])
        self.assertIn("Wayland compositor", lines[0])

    def test_the_compositor_going_away_ends_it_with_one_error_line(self):
        self.check_compositor_going_away(busy=False)

    def test_the_compositor_going_away_while_it_draws_ends_it_with_one_error_line(self):
        self.check_compositor_going_away(busy=True)


class NestedWestonAtScale1Test(OnNestedWeston, unittest.TestCase):
    SCALE = 1


class NestedWestonAtScale2Test(OnNestedWeston, unittest.TestCase):
    SCALE = 2


class NestedWestonWindowIdentityTest(unittest.TestCase):
    """What the program tells the compositor of its window, read from the requests it sends
    (libwayland's WAYLAND_DEBUG=client on its stderr)."""

    REQUEST = re.compile(r'-> xdg_toplevel@(\d+)\.(set_title|set_app_id)\("(.*)"\)$')

    def setUp(self):
        self.out = output_dir(self.id())
        self.server = start(self, XServer(X_WIDTH, X_HEIGHT, log_dir=self.out))
        self.weston = start(self, Weston(self.server, WIDTH, HEIGHT, 1, log_dir=self.out))
        self.program = start(self, Program(self.weston, [binary("plavora")], self.out,
                                           {**wayland_client_environment(),
                                            "WAYLAND_DEBUG": "client"}))
        self.program.wait_for_frames(1)

    def requests(self):
        found = []
        for line in self.program.stderr().splitlines():
            match = self.REQUEST.search(line)
            if match:
                found.append(match.groups())
        return found

    def test_the_toplevel_is_titled_plavora_with_the_desktop_entrys_app_id(self):
        # The window's title follows the first frame, as the window is shown.
        wait_until(lambda: any(request[1:] == ("set_title", "Plavora")
                               for request in self.requests()),
                   SHOWN_WITHIN, "the title Plavora")
        requests = self.requests()
        self.assertEqual(len({toplevel for toplevel, _, _ in requests}), 1, requests)
        titles = [value for _, request, value in requests if request == "set_title"]
        app_ids = [value for _, request, value in requests if request == "set_app_id"]
        self.assertEqual(titles[-1], "Plavora", requests)
        self.assertEqual(app_ids, ["plavora"], requests)
        # The compositor finds the name and icon in the desktop entry that the app id names:
        # xdg-shell has no request for an icon.
        entry = os.path.join(DESKTOP_ENTRIES, f"{app_ids[0]}.desktop")
        with open(entry, encoding="utf-8") as file:
            lines = file.read().splitlines()
        self.assertIn("Name=Plavora", lines)
        self.assertIn(f"Icon={app_ids[0]}", lines)


class SeatlessCompositorTest(unittest.TestCase):
    """weston's headless back end offers no wl_seat, on which SDL 2.26 crashes as it starts."""

    def setUp(self):
        self.out = output_dir(self.id())
        self.weston = start(self, Weston(None, WIDTH, HEIGHT, log_dir=self.out))

    def test_with_display_set_it_runs_on_x11(self):
        server = start(self, XServer(WIDTH, HEIGHT, log_dir=self.out))
        wayland = {key: self.weston.environment()[key]
                   for key in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
        program = start(self, Program(server, [binary("plavora")], self.out, wayland))
        program.wait_for_frames(1)
        rendered = render(self.out, (WIDTH, HEIGHT), ["png:{card}"], ["card"])
        assert_shows(self, server.capture, rendered["card"], (WIDTH, HEIGHT), "card")
        server.key("alt+q")
        self.assertEqual(program.wait(20), 0, program.stderr())
        self.assertEqual(program.stderr(), "")

    def test_without_display_it_ends_with_one_line_and_status_1(self):
        program = start(self, Program(self.weston, [binary("plavora")], self.out))
        status = program.wait(20)
        lines = program.stderr().splitlines()
        self.assertEqual(status, 1, f"stderr: {lines}")
        self.assertEqual(len(lines), 1, f"stderr: {lines}")
        self.assertTrue(lines[0].startswith(OPEN_FAILURE), lines[0])
        self.assertIn("no input seat", lines[0])


class UnreachableCompositorTest(unittest.TestCase):
    """WAYLAND_DISPLAY names a compositor that is not there: our one line, not libwayland's."""

    def test_each_ends_with_one_line_and_status_1(self):
        out = output_dir(self.id())
        runtime_dir = tempfile.mkdtemp(prefix="plavora-no-weston-")
        self.addCleanup(os.rmdir, runtime_dir)
        cases = {
            "no_socket": {"XDG_RUNTIME_DIR": runtime_dir, "WAYLAND_DISPLAY": "wayland-none"},
            "no_runtime_dir": {"XDG_RUNTIME_DIR": None, "WAYLAND_DISPLAY": "wayland-none"},
            "named_driver": {"XDG_RUNTIME_DIR": runtime_dir, "WAYLAND_DISPLAY": "wayland-none",
                             "SDL_VIDEODRIVER": "wayland"},
        }
        for name, variables in cases.items():
            with self.subTest(name):
                env = {"DISPLAY": None, "SDL_VIDEODRIVER": None, **variables}
                program = Program(None, [binary("plavora")], out, env)
                self.addCleanup(program.stop)
                program.start()
                status = program.wait(20)
                lines = program.stderr().splitlines()
                self.assertEqual(status, 1, f"stderr: {lines}")
                self.assertEqual(len(lines), 1, f"stderr: {lines}")
                self.assertTrue(lines[0].startswith(OPEN_FAILURE), lines[0])
                self.assertIn("cannot connect to the Wayland compositor", lines[0])


if __name__ == "__main__":
    unittest.main()
