# SPDX-License-Identifier: MIT
"""Plavora itself in a real X window: real clicks and keys through every screen, each capture
equal to what the render tool shows after the same steps."""
import os
import subprocess
import time
import unittest

from e2e_harness import binary, compare_rgb, output_dir, read_rgb, run_in_new_server

WIDTH, HEIGHT = 1024, 768

# Centres of main-screen buttons at 1024 x 768: their left-top corners plus half a button.
BUTTONS = {
    "Geometry": (259.75, 515.33),
    "Color": (339.75, 515.33),
    "Moire": (339.75, 542.33),
    "About": (603.25, 611.17),
    "Quit": (683.25, 611.17),
}

# (x button, render-tool step) for every page of each screen and back to the test card.
SCREENS = {
    "color": ("Color", 5),
    "geometry": ("Geometry", 4),
    "moire": ("Moire", 4),
}


def button_centre(name):
    left, top = BUTTONS[name]
    return int(left + 30), int(top + 10)


class PlavoraTest(unittest.TestCase):
    def setUp(self):
        self.out = output_dir(self.id())
        self.server, self.program = run_in_new_server(self, "plavora", WIDTH, HEIGHT)
        self.settle()

    def settle(self, after=None, quiet=0.4, timeout=10.0):
        """Waits until no frame has been presented for a while: the click's redraws are done.
        With after (a monotonic time), first for a frame presented since then: a slow program
        may not have reacted yet when the last frame before the input is long past."""
        if after is not None:
            self.program.wait_for_frame_after(after, timeout)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            frames = self.program.frames()
            if frames and time.monotonic() - frames[-1] >= quiet:
                return
            time.sleep(0.05)
        self.fail("the program kept presenting frames")

    def click(self, x, y, button=1):
        before = time.monotonic()
        self.server.click(x, y, button)
        self.settle(after=before)

    def key(self, key):
        before = time.monotonic()
        self.server.key(key)
        self.settle(after=before)

    def assert_ends_with_status_0(self):
        self.assertEqual(self.program.wait(10), 0, self.program.stderr())

    def render(self, steps, names):
        """The render tool's pictures after the same steps, by name."""
        paths = {name: os.path.join(self.out, f"render-{name}.png") for name in names}
        argv = [binary("plavora-render"), "--size", f"{WIDTH}x{HEIGHT}"]
        argv += [step.format(**paths) for step in steps]
        subprocess.run(argv, check=True, timeout=60, stdin=subprocess.DEVNULL, cwd=self.out)
        return paths

    def capture_against(self, rendered, name):
        """The screen captured as x-name.png: its path, how many pixels differ from rendered,
        and the first of them."""
        captured = self.server.capture(os.path.join(self.out, f"x-{name}.png"))
        differing, first = compare_rgb(read_rgb(rendered, WIDTH, HEIGHT),
                                       read_rgb(captured, WIDTH, HEIGHT), WIDTH)
        return captured, differing, first

    def assert_screen_equals(self, rendered, name):
        captured, differing, first = self.capture_against(rendered, name)
        self.assertEqual(differing, 0,
                         f"{name}: {differing} pixels differ; first at {first[:2]}: render "
                         f"{first[2]}, X screen {first[3]} ({rendered}, {captured})"
                         if first else name)

    def assert_drawn_again_on_an_expose(self, rendered, name):
        """The screen blanked by a black window mapped over it and taken away (xrefresh): what
        the program draws again on the expose must be the page. An expose is not traced as a
        frame, so the screen is captured until it is the page or long enough has passed."""
        self.server.run("xrefresh", "-black")
        deadline = time.monotonic() + 10
        while True:
            captured, differing, first = self.capture_against(rendered, f"{name}-exposed")
            if differing == 0 or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        self.assertEqual(differing, 0,
                         f"{name} after an expose: {differing} pixels differ; first at "
                         f"{first[:2]} ({rendered}, {captured})" if first else name)

    def step_through(self, screen):
        button, pages = SCREENS[screen]
        names = ["card"] + [f"{screen}-{page}" for page in range(1, pages + 1)] + ["back"]
        steps = ["png:{card}", f"press:{button}"]
        for page in range(1, pages + 1):
            steps += [f"png:{{{screen}-{page}}}", "click:1"]
        steps.append("png:{back}")
        rendered = self.render(steps, names)

        self.assert_screen_equals(rendered["card"], "card")
        self.click(*button_centre(button))
        for page in range(1, pages + 1):
            self.assert_screen_equals(rendered[f"{screen}-{page}"], f"{screen}-{page}")
            self.click(WIDTH // 2, HEIGHT // 2)
        self.assert_screen_equals(rendered["back"], "back")

    def test_color_pages_with_real_clicks(self):
        self.step_through("color")

    def test_geometry_pages_with_real_clicks(self):
        self.step_through("geometry")

    def test_moire_pages_with_real_clicks(self):
        self.step_through("moire")

    def test_right_click_on_the_first_page_returns_to_the_card(self):
        rendered = self.render(["png:{card}"], ["card"])
        self.click(*button_centre("Moire"))
        self.click(10, 10, button=3)
        self.assert_screen_equals(rendered["card"], "card")

    def test_every_screen_is_drawn_again_on_an_expose(self):
        # Pages the X server draws itself, and the card after them, whose pixels the program
        # keeps only where they are read.
        names = ["card", "color", "moire", "geometry", "back"]
        rendered = self.render(["png:{card}", "press:Color", "png:{color}", "key:Escape",
                                "press:Moire", "png:{moire}", "key:Escape", "press:Geometry",
                                "png:{geometry}", "key:Escape", "png:{back}"], names)
        self.assert_drawn_again_on_an_expose(rendered["card"], "card")
        for name, button in (("color", "Color"), ("moire", "Moire"), ("geometry", "Geometry")):
            self.click(*button_centre(button))
            self.assert_screen_equals(rendered[name], name)
            self.assert_drawn_again_on_an_expose(rendered[name], name)
            self.key("Escape")
        self.assert_screen_equals(rendered["back"], "back")
        self.assert_drawn_again_on_an_expose(rendered["back"], "back")

    def test_about_alert_shows_and_cool_dismisses_it(self):
        rendered = self.render(["press:About", "png:{about}", "press:Cool", "png:{card}"],
                               ["about", "card"])
        self.click(*button_centre("About"))
        self.assert_screen_equals(rendered["about"], "about")
        # Return chooses "Cool", the alert's only button.
        before = time.monotonic()
        self.server.key("Return")
        self.settle(after=before)
        self.assert_screen_equals(rendered["card"], "card")

    def test_quit_button_ends_with_status_0(self):
        self.server.click(*button_centre("Quit"))
        self.assert_ends_with_status_0()

    def test_escape_on_every_test_screen_returns_to_the_card(self):
        rendered = self.render(["png:{card}"], ["card"])
        for screen, (button, pages) in SCREENS.items():
            for page in (1, pages):
                with self.subTest(screen=screen, page=page):
                    self.click(*button_centre(button))
                    for _ in range(page - 1):
                        self.click(WIDTH // 2, HEIGHT // 2)
                    self.key("Escape")
                    self.assert_screen_equals(rendered["card"], f"{screen}-{page}-escape")
        self.assertTrue(self.program.running())

    def test_escape_on_the_card_ends_with_status_0(self):
        self.server.key("Escape")
        self.assert_ends_with_status_0()

    def test_ctrl_q_on_the_card_ends_with_status_0(self):
        self.server.key("ctrl+q")
        self.assert_ends_with_status_0()

    def test_ctrl_q_on_a_test_screen_ends_with_status_0(self):
        self.click(*button_centre("Moire"))
        self.click(WIDTH // 2, HEIGHT // 2)
        self.server.key("ctrl+q")
        self.assert_ends_with_status_0()

    def test_ctrl_q_over_the_about_alert_ends_with_status_0(self):
        self.click(*button_centre("About"))
        self.server.key("ctrl+q")
        self.assert_ends_with_status_0()

    def test_alt_q_on_a_test_screen_ends_with_status_0(self):
        self.click(*button_centre("Geometry"))
        self.server.key("alt+q")
        self.assert_ends_with_status_0()

    def test_escape_dismisses_the_about_alert_then_quits(self):
        rendered = self.render(["png:{card}"], ["card"])
        self.click(*button_centre("About"))
        self.key("Escape")
        self.assert_screen_equals(rendered["card"], "card")
        self.assertTrue(self.program.running())
        self.server.key("Escape")
        self.assert_ends_with_status_0()

    def test_tab_and_space_press_the_first_button(self):
        rendered = self.render(
            ["key:Tab", "png:{focused}", "key:space", "png:{geometry}", "key:Escape", "png:{card}"],
            ["focused", "geometry", "card"])
        self.key("Tab")
        self.assert_screen_equals(rendered["focused"], "focused")
        self.key("space")
        self.assert_screen_equals(rendered["geometry"], "geometry")
        self.key("Escape")
        self.assert_screen_equals(rendered["card"], "card")

    def test_shift_tab_and_return_press_quit(self):
        self.key("shift+Tab")
        self.server.key("Return")
        self.assert_ends_with_status_0()


if __name__ == "__main__":
    unittest.main()
