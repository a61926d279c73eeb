#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Latency of the real display under Xvfb: from process start to the first frame presented, and
from a click to the next frame presented, as medians over several runs and clicks per size.

The program is run with PLAVORA_FRAME_TRACE, so the kit notes the monotonic time of each frame it
presents; clicks are sent through XTest, timed when the press leaves for the X server. Any kit
program that draws again on a click will do; the default is the e2e pattern program.

    bench/latency_xvfb.py --bin-dir build/bin [--program e2e_pattern_app] [--runs 9] [--clicks 15]

With --program plavora the clicks turn the pages of the colour screen: the Color button first,
then primary and secondary clicks in turn, each of which draws a full-screen field. Beside the
program, the same figures for our bare SDL program (--floor, plavora_bare_sdl), which opens the
same full-screen window and presents a black frame at start and on each click: the floor.
"""
import argparse
import os
import signal
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_harness import Program, XConnection, XServer  # noqa: E402

SIZES = [(1600, 1200), (3840, 2160)]


def time_clicks(connection, program, buttons, to_frame, in_process):
    """Clicks each X button in turn and appends, for each, the time from the click to the next
    frame and from the program taking the mouse-down to that frame."""
    for button in buttons:
        # Let the previous frame settle so each click starts from an idle program.
        time.sleep(0.15)
        pressed_at = connection.click(button)
        frame = program.wait_for_frame_after(pressed_at, timeout=30)
        to_frame.append(frame - pressed_at)
        taken = [t for t in program.events("mouse-down") if t > pressed_at]
        if taken:
            in_process.append(frame - taken[0])


def milliseconds(seconds):
    return f"{seconds * 1000:8.1f} ms"


# Targets for the program against the floor.
STARTUP_TARGET = 1.5        # times the bare program's start to first frame
CLICK_TARGET = 1000 / 60    # ms, one refresh at 60 Hz, at 3840 x 2160


def color_button_centre(width, height):
    """Where a user clicks Plavora's Color button: the left-top corner the main view gives it,
    a quarter of the way across and two thirds down plus its offsets, and into the button."""
    left = (width - 1) * 0.0625 * 4 + 84
    top = (height - 1) / 12 * 8 + 4
    return int(left + 30), int(top + 10)


def enter_colour_screen(connection, program, server):
    """Presses Plavora's Color button with a real click, waits for its first page, and leaves
    the pointer settled in the middle of the screen."""
    connection.move_pointer(*color_button_centre(server.width, server.height))
    time.sleep(0.3)
    pressed_at = connection.click(1)
    program.wait_for_frame_after(pressed_at, timeout=30)
    connection.move_pointer(server.width // 2, server.height // 2)
    time.sleep(0.5)


def measure_run(server, program_path, work_dir, clicks, plavora, extra_env=None):
    """One run: the time to its first frame, and click-to-frame and mouse-down-to-frame times.
    Plavora's clicks are page turns of its colour screen, a primary and a secondary click in
    turn; any other program gets primary clicks."""
    program = Program(server, [program_path], work_dir, extra_env).start()
    try:
        first_frame = program.wait_for_frames(1, timeout=60)[0]
        startup = first_frame - program.started_at
        to_frame, in_process = [], []
        with XConnection(server.display) as connection:
            if plavora:
                enter_colour_screen(connection, program, server)
                buttons = [1 if index % 2 == 0 else 3 for index in range(clicks)]
            else:
                connection.move_pointer(server.width // 2, server.height // 2)
                buttons = [1] * clicks
            time_clicks(connection, program, buttons, to_frame, in_process)
        program.send_signal(signal.SIGTERM)
        program.wait(30)
        return startup, to_frame, in_process
    finally:
        program.stop()


def measure_size(server, program_path, work_dir, runs, clicks, plavora, extra_env=None):
    """Medians over the runs at one size: start to first frame, click to frame, mouse-down to
    frame, all in seconds."""
    startups, to_frame, in_process = [], [], []
    for _ in range(runs):
        startup, clicked, taken = measure_run(server, program_path, work_dir, clicks, plavora,
                                              extra_env)
        startups.append(startup)
        to_frame += clicked
        in_process += taken
    return (statistics.median(startups), statistics.median(to_frame),
            statistics.median(in_process) if in_process else float("nan"))


def compare_with_floor(program_path, floor_path, runs, clicks):
    """The program beside the bare SDL program at each size, with the ratios and targets."""
    name = os.path.basename(program_path)
    plavora = name == "plavora"
    print(f"{name} beside {os.path.basename(floor_path)}: {runs} runs, {clicks} clicks each, "
          "Xvfb depth 24; medians; \"default\" is the presenter the kit picks with no "
          "SDL_RENDER_DRIVER, \"software\" SDL_RENDER_DRIVER=software")
    print(f"{'size':>10}  {'program':>16}  {'start to frame':>14}  {'click to frame':>14}  "
          f"{'mouse-down to frame':>19}")
    missed = 0
    for width, height in SIZES:
        with tempfile.TemporaryDirectory(prefix="plavora-latency-") as work_dir, \
                XServer(width, height, 24) as server:
            floor = measure_size(server, floor_path, work_dir, runs, clicks, False)
            paths = [("default", measure_size(server, program_path, work_dir, runs, clicks,
                                              plavora, {"SDL_RENDER_DRIVER": None})),
                     ("software", measure_size(server, program_path, work_dir, runs, clicks,
                                               plavora))]
        for label, figures in [("floor", floor)] + [(f"{name} {path}", figures)
                                                    for path, figures in paths]:
            print(f"{width:>5}x{height:<5}  {label:>16}  {milliseconds(figures[0]):>14}  "
                  f"{milliseconds(figures[1]):>14}  {milliseconds(figures[2]):>19}")
        for path, measured in paths:
            startup_ratio = measured[0] / floor[0]
            startup_ok = startup_ratio <= STARTUP_TARGET
            click_ok = (width, height) != (3840, 2160) or measured[1] * 1000 <= CLICK_TARGET
            missed += (not startup_ok) + (not click_ok)
            print(f"{'':>10}  {path + ' ratio':>16}  {startup_ratio:>12.2f}x"
                  f"{'' if startup_ok else '!':1}  {measured[1] / floor[1]:>12.2f}x"
                  f"{'' if click_ok else '!':1}")
    print(f"targets: first frame within {STARTUP_TARGET}x the floor's; click to frame within "
          f"{CLICK_TARGET:.1f} ms at 3840x2160; missed: {missed}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", default=os.environ.get("PLAVORA_BIN_DIR", "build/bin"))
    parser.add_argument("--program", default="e2e_pattern_app")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--clicks", type=int, default=15)
    parser.add_argument("--floor", default="plavora_bare_sdl",
                        help="the bare SDL program measured beside the program ('' for none)")
    arguments = parser.parse_args()
    program_path = os.path.abspath(os.path.join(arguments.bin_dir, arguments.program))
    if not os.access(program_path, os.X_OK):
        sys.exit(f"latency_xvfb: {program_path} is not built")
    if arguments.floor:
        floor_path = os.path.abspath(os.path.join(arguments.bin_dir, arguments.floor))
        if not os.access(floor_path, os.X_OK):
            sys.exit(f"latency_xvfb: {floor_path} is not built")
        compare_with_floor(program_path, floor_path, arguments.runs, arguments.clicks)
        return

    print(f"{arguments.program}: {arguments.runs} runs, {arguments.clicks} clicks each, "
          "SDL software renderer, Xvfb depth 24")
    print(f"{'size':>10}  {'start to first frame':>20}  {'click to frame':>15}  "
          f"{'mouse-down to frame':>20}")
    plavora = os.path.basename(program_path) == "plavora"
    for width, height in SIZES:
        with tempfile.TemporaryDirectory(prefix="plavora-latency-") as work_dir, \
                XServer(width, height, 24) as server:
            startup, to_frame, in_process = measure_size(server, program_path, work_dir,
                                                         arguments.runs, arguments.clicks, plavora)
        print(f"{width:>5}x{height:<5}  {milliseconds(startup):>20}  "
              f"{milliseconds(to_frame):>15}  {milliseconds(in_process):>20}")


if __name__ == "__main__":
    main()
