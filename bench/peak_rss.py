#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Peak resident memory of Plavora at 1600 x 1200 and 3840 x 2160: the render tool walking
through every screen, and the real program under Xvfb (SDL's software renderer) clicked
through every screen, each against the target of three framebuffers of the screen plus 40 MB.

    bench/peak_rss.py --bin-dir build/bin
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_harness import Program, XConnection, XServer  # noqa: E402

SIZES = [(1600, 1200), (3840, 2160)]
MIB = 1024 * 1024

# (button, clicks at the centre that turn its pages and come back to the test card)
SCREENS = [("Geometry", 4), ("Color", 5), ("Moire", 4)]


def target_bytes(width, height):
    return 3 * width * height * 4 + 40 * MIB


def button_centre(name, width, height):
    """The buttons' left-top corners as the main view places them, and into the button."""
    right, bottom = width - 1, height - 1
    left = {"Geometry": 4, "Color": 84, "Moire": 84}[name] + right * 0.0625 * 4
    top = bottom / 12 * 8 + (31 if name == "Moire" else 4)
    return int(left + 30), int(top + 10)


def peak_of_child(process):
    """Waits for a child we started and returns its peak resident set in bytes."""
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss * 1024


def render_tool_peak(bin_dir, width, height, work_dir):
    steps = []
    for button, clicks in SCREENS:
        steps.append(f"press:{button}")
        steps += ["click:1"] * clicks
    steps.append(f"png:{os.path.join(work_dir, 'last.png')}")
    process = subprocess.Popen([os.path.join(bin_dir, "plavora-render"), "--size",
                                f"{width}x{height}"] + steps, stdout=subprocess.DEVNULL)
    peak = peak_of_child(process)
    if process.returncode != 0:
        sys.exit(f"peak_rss: the render tool ended with status {process.returncode}")
    return peak


def real_display_peak(bin_dir, width, height, work_dir):
    with XServer(width, height, 24) as server:
        program = Program(server, [os.path.join(bin_dir, "plavora")], work_dir).start()
        try:
            program.wait_for_frames(1, timeout=60)
            with XConnection(server.display) as connection:
                for button, clicks in SCREENS:
                    connection.move_pointer(*button_centre(button, width, height))
                    time.sleep(0.3)
                    program.wait_for_frame_after(connection.click(1), timeout=30)
                    connection.move_pointer(width // 2, height // 2)
                    for _ in range(clicks):
                        time.sleep(0.3)
                        program.wait_for_frame_after(connection.click(1), timeout=30)
            time.sleep(0.3)
            program.send_signal(signal.SIGTERM)
            return peak_of_child(program._process)
        finally:
            program.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", default=os.environ.get("PLAVORA_BIN_DIR", "build/bin"))
    arguments = parser.parse_args()
    bin_dir = os.path.abspath(arguments.bin_dir)
    print(f"{'size':>10}  {'what':>12}  {'peak RSS':>10}  {'target':>10}  {'framebuffers':>12}")
    missed = 0
    for width, height in SIZES:
        framebuffer = width * height * 4
        with tempfile.TemporaryDirectory(prefix="plavora-rss-") as work_dir:
            for what, measure in (("render tool", render_tool_peak),
                                  ("real display", real_display_peak)):
                peak = measure(bin_dir, width, height, work_dir)
                over = peak > target_bytes(width, height)
                missed += over
                print(f"{width:>5}x{height:<5}  {what:>12}  {peak / MIB:>7.1f} MB  "
                      f"{target_bytes(width, height) / MIB:>7.1f} MB  "
                      f"{peak / framebuffer:>11.2f}{'!' if over else ''}")
    print(f"target: three framebuffers of the screen plus 40 MB; missed: {missed}")


if __name__ == "__main__":
    main()
