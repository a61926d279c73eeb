# SPDX-License-Identifier: MIT
"""The real display, end to end: the pattern program in Xvfb, clicked and typed at for real."""
import os
import signal
import subprocess
import unittest

from e2e_harness import Program, XConnection, XServer, binary, compare_rgb, output_dir, read_rgb

PATTERN_APP = "e2e_pattern_app"
OPEN_FAILURE = "plavora: cannot open the display: "

# Xvfb depth: the colour space BScreen must report, at a size of its own so Frame() shows too.
SCREEN_MODES = [
    (1024, 768, 24, "B_RGB32"),
    (800, 600, 16, "B_RGB16"),
    (640, 480, 15, "B_RGB15"),
    (640, 480, 8, "B_CMAP8"),
]

# X buttons pressed together (1 left, 2 middle, 3 right): the "buttons" of each mouse-down.
BUTTON_CASES = {
    "left": ([1], [1]),
    "right": ([3], [2]),
    "middle": ([2], [4]),
    "left_and_right_held": ([1, 3], [1, 3]),
    "right_and_left_held": ([3, 1], [2, 3]),
}

# xdotool key: the B_KEY_DOWN the focused view gets, as the pattern program prints it.
KEY_CASES = {
    "space": ("space", "key 20 modifiers 0"),
    "return": ("Return", "key 0a modifiers 0"),
    "keypad_enter": ("KP_Enter", "key 0a modifiers 0"),
    "escape": ("Escape", "key 1b modifiers 0"),
    "letter": ("a", "key 61 modifiers 0"),
    "shifted_letter": ("shift+a", "key 41 modifiers 1"),
    "utf8_letter": ("eacute", "key c3 a9 modifiers 0"),
}

# Environments with no screen to open: DISPLAY and the rest are taken away or lead nowhere.
NO_SCREEN_CASES = {
    "no_display_variables": {},
    "display_without_server": {"DISPLAY": ":4093"},
    "empty_video_driver": {"SDL_VIDEODRIVER": ""},
}


def in_3_3_2_bits(rgb):
    """Each channel of RGB bytes as the level an 8-bit X pixel of 3-3-2 bits gives it: the
    channel's top 5 bits, widened again, then scaled to the channel's bits."""
    reduced = bytearray(rgb)
    for channel, top in ((0, 7), (1, 7), (2, 3)):
        def level(value):
            five = value >> 3
            return (((five << 3) | (five >> 2)) * top + 127) // 255
        table = bytes(level(value) for value in range(256))
        reduced[channel::3] = reduced[channel::3].translate(table)
    return bytes(reduced)


def levels_of_3_3_2(rgb):
    """The level of each channel of a captured 8-bit screen, whose colormap ramps spread each
    channel's levels evenly over 0 to 255."""
    reduced = bytearray(rgb)
    for channel, top in ((0, 7), (1, 7), (2, 3)):
        table = bytes((value * top + 127) // 255 for value in range(256))
        reduced[channel::3] = reduced[channel::3].translate(table)
    return bytes(reduced)


def in_5_6_5_bits(rgb):
    """Each channel of RGB bytes cut to the bits a 5-6-5 pixel keeps of it."""
    reduced = bytearray(rgb)
    for channel, bits in ((0, 5), (1, 6), (2, 5)):
        table = bytes(value >> (8 - bits) for value in range(256))
        reduced[channel::3] = reduced[channel::3].translate(table)
    return bytes(reduced)


class PatternAppTest(unittest.TestCase):
    def setUp(self):
        self.out = output_dir(self.id())

    def start_server(self, width=1024, height=768, depth=24):
        server = XServer(width, height, depth, log_dir=self.out)
        self.addCleanup(server.stop)
        server.start()
        return server

    def start_program(self, server, extra_env=None):
        program = Program(server, [binary(PATTERN_APP)], self.out, extra_env)
        self.addCleanup(program.stop)
        program.start()
        program.wait_for_frames(1)
        return program

    def render_headless(self, width, height):
        path = os.path.join(self.out, "headless.png")
        subprocess.run([binary(PATTERN_APP), "--headless", f"{width}x{height}", path],
                       check=True, timeout=60, stdin=subprocess.DEVNULL)
        return path

    def assert_same_screen(self, rendered, captured, width, height, reduce=bytes,
                           reduce_captured=None):
        """The headless render and the captured screen, each through its reduction, are alike
        pixel for pixel."""
        expected = reduce(read_rgb(rendered, width, height))
        actual = (reduce_captured or reduce)(read_rgb(captured, width, height))
        differing, first = compare_rgb(expected, actual, width)
        self.assertEqual(differing, 0,
                         f"{differing} pixels differ; first at {first[:2]}: headless {first[2]}, "
                         f"X screen {first[3]} (see {rendered} and {captured})" if first else "")

    def assert_ends_with(self, program, status):
        self.assertEqual(program.wait(10), status, f"stderr: {program.stderr()}")

    def test_screen_equals_headless_render(self):
        width, height = 1600, 1200
        server = self.start_server(width, height)
        self.start_program(server)
        captured = server.capture(os.path.join(self.out, "xvfb.png"))
        rendered = self.render_headless(width, height)
        self.assert_same_screen(rendered, captured, width, height)

    def test_screen_at_depth_16_is_the_headless_render_in_5_6_5_bits(self):
        # The frame goes through SDL's converting blit onto a 16-bit window surface, which
        # keeps the top bits of each channel.
        width, height = 800, 600
        server = self.start_server(width, height, 16)
        self.start_program(server)
        captured = server.capture(os.path.join(self.out, "xvfb.png"))
        rendered = self.render_headless(width, height)
        self.assert_same_screen(rendered, captured, width, height, in_5_6_5_bits)

    def test_screen_at_depth_8_is_the_headless_render_in_3_3_2_bits(self):
        # SDL has no pixel format for the 8-bit visual it takes; the kit writes the window
        # through Xlib, each channel cut to the visual's bits.
        width, height = 640, 480
        server = self.start_server(width, height, 8)
        self.start_program(server)
        window = server.window_ids(".")[0]
        # The window's own colormap gives its pixels their colours, not the screen's default.
        captured = os.path.join(self.out, "xvfb.png")
        server.run("import", "-display", server.display, "-window", str(window),
                   "PNG24:" + captured)
        rendered = self.render_headless(width, height)
        self.assert_same_screen(rendered, captured, width, height, in_3_3_2_bits,
                                levels_of_3_3_2)

    def test_screen_equals_headless_render_on_the_default_path(self):
        # Without SDL_RENDER_DRIVER the kit picks its presenter by what the machine has.
        width, height = 1024, 768
        server = self.start_server(width, height)
        self.start_program(server, {"SDL_RENDER_DRIVER": None})
        captured = server.capture(os.path.join(self.out, "xvfb.png"))
        rendered = self.render_headless(width, height)
        self.assert_same_screen(rendered, captured, width, height)

    def check_screen_mode(self, width, height, depth, space):
        server = self.start_server(width, height, depth)
        program = self.start_program(server)
        line = program.wait_for_lines(r"^screen ")[0]
        self.assertEqual(line, f"screen frame=0,0,{width - 1},{height - 1} color_space={space}")

    def check_buttons(self, x_buttons, expected):
        server = self.start_server()
        program = self.start_program(server)
        server.click_together(200, 300, x_buttons)
        lines = program.wait_for_lines(r"^buttons ", count=len(expected))
        self.assertEqual(lines, [f"buttons {buttons} at 200,300" for buttons in expected])

    def check_key(self, key, expected):
        server = self.start_server()
        program = self.start_program(server)
        server.key(key)
        self.assertEqual(program.wait_for_lines(r"^key "), [expected])

    def test_alt_q_ends_with_status_0(self):
        server = self.start_server()
        program = self.start_program(server)
        server.key("alt+q")
        self.assert_ends_with(program, 0)

    def test_sigterm_ends_with_status_0(self):
        program = self.start_program(self.start_server())
        program.send_signal(signal.SIGTERM)
        self.assert_ends_with(program, 0)

    def test_sigint_ends_with_status_0(self):
        program = self.start_program(self.start_server())
        program.send_signal(signal.SIGINT)
        self.assert_ends_with(program, 0)

    def test_closing_the_window_ends_with_status_0(self):
        server = self.start_server()
        program = self.start_program(server)
        # By class, which is the executable's: the title becomes the window's own once shown.
        windows = [int(line) for line in server.run(
            "xdotool", "search", "--onlyvisible", "--class", PATTERN_APP).split()]
        self.assertTrue(windows, "the program's window is not on the X screen")
        with XConnection(server.display) as connection:
            for window in windows:
                connection.request_close(window)
        self.assert_ends_with(program, 0)

    def test_a_driver_the_user_names_is_used_as_it_is(self):
        program = self.start_program(None, {"DISPLAY": None, "WAYLAND_DISPLAY": None,
                                            "SDL_VIDEODRIVER": "dummy"})
        program.send_signal(signal.SIGTERM)
        self.assert_ends_with(program, 0)

    def check_no_screen(self, environment):
        env = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None}
        env.update(environment)
        program = Program(None, [binary(PATTERN_APP)], self.out, env)
        self.addCleanup(program.stop)
        program.start()
        self.assert_ends_with(program, 1)
        lines = program.stderr().splitlines()
        self.assertEqual(len(lines), 1, f"stderr: {lines}")
        self.assertTrue(lines[0].startswith(OPEN_FAILURE), lines[0])
        self.assertGreater(len(lines[0]), len(OPEN_FAILURE), "the line gives no reason")
        self.assertEqual(program.frames(), [])


def _add_cases(name_format, cases, check):
    for name, arguments in cases:
        def test(self, arguments=arguments):
            check(self, *arguments)
        test.__name__ = name_format.format(name)
        setattr(PatternAppTest, test.__name__, test)


_add_cases("test_screen_reports_{}", [(f"{w}x{h}_at_depth_{d}", (w, h, d, space))
                                      for w, h, d, space in SCREEN_MODES],
           PatternAppTest.check_screen_mode)
_add_cases("test_buttons_{}", BUTTON_CASES.items(), PatternAppTest.check_buttons)
_add_cases("test_key_{}", KEY_CASES.items(), PatternAppTest.check_key)
_add_cases("test_no_screen_{}_exits_1_with_one_line", [(name, (env,)) for name, env in
                                                        NO_SCREEN_CASES.items()],
           PatternAppTest.check_no_screen)

if __name__ == "__main__":
    unittest.main()
