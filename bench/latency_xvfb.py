#!/usr/bin/env python3
"""Latency of the real display under Xvfb: from process start to the first frame presented, and
from a click to the next frame presented, as medians over several runs and clicks per size.

The program is run with PLAVORA_FRAME_TRACE, so the kit notes the monotonic time of each frame it
presents; clicks are sent through XTest, timed when the press leaves for the X server. Any kit
program that draws again on a click will do; the default is the e2e pattern program.

    bench/latency_xvfb.py --bin-dir build/bin [--program e2e_pattern_app] [--runs 9] [--clicks 15]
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


def measure_run(server, program_path, work_dir, clicks):
    """One run: the time to its first frame, and click-to-frame and mouse-down-to-frame times."""
    program = Program(server, [program_path], work_dir).start()
    try:
        first_frame = program.wait_for_frames(1, timeout=60)[0]
        startup = first_frame - program.started_at
        to_frame, in_process = [], []
        with XConnection(server.display) as connection:
            connection.move_pointer(server.width // 2, server.height // 2)
            for _ in range(clicks):
                # Let the previous frame settle so each click starts from an idle program.
                time.sleep(0.15)
                pressed_at = connection.click(1)
                frame = program.wait_for_frame_after(pressed_at, timeout=30)
                to_frame.append(frame - pressed_at)
                taken = [t for t in program.events("mouse-down") if t > pressed_at]
                if taken:
                    in_process.append(frame - taken[0])
        program.send_signal(signal.SIGTERM)
        program.wait(30)
        return startup, to_frame, in_process
    finally:
        program.stop()


def milliseconds(seconds):
    return f"{seconds * 1000:8.1f} ms"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", default=os.environ.get("PLAVORA_BIN_DIR", "build/bin"))
    parser.add_argument("--program", default="e2e_pattern_app")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--clicks", type=int, default=15)
    arguments = parser.parse_args()
    program_path = os.path.abspath(os.path.join(arguments.bin_dir, arguments.program))
    if not os.access(program_path, os.X_OK):
        sys.exit(f"latency_xvfb: {program_path} is not built")

    print(f"{arguments.program}: {arguments.runs} runs, {arguments.clicks} clicks each, "
          "SDL software renderer, Xvfb depth 24")
    print(f"{'size':>10}  {'start to first frame':>20}  {'click to frame':>15}  "
          f"{'mouse-down to frame':>20}")
    for width, height in SIZES:
        startups, to_frame, in_process = [], [], []
        with tempfile.TemporaryDirectory(prefix="plavora-latency-") as work_dir, \
                XServer(width, height, 24) as server:
            for _ in range(arguments.runs):
                startup, clicks, taken = measure_run(server, program_path, work_dir,
                                                     arguments.clicks)
                startups.append(startup)
                to_frame += clicks
                in_process += taken
        print(f"{width:>5}x{height:<5}  {milliseconds(statistics.median(startups)):>20}  "
              f"{milliseconds(statistics.median(to_frame)):>15}  "
              f"{milliseconds(statistics.median(in_process)):>20}")


if __name__ == "__main__":
    main()
