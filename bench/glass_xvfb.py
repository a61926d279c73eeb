#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Plavora on the glass: what a user sees under Xvfb, timed by the screen itself, beside two
floors measured the same way in the same runs.

The ruler (bench/xmeasure.c, plavora_xmeasure) starts a program, polls the whole X screen
through MIT-SHM until it stops changing, then sends each input through XTest and times it until
the screen has changed and stopped changing again; at Alt+Q it times until the process is gone,
and it reports the process's peak resident set and CPU seconds (wait4). The programs:

  plavora      the real program, on the presenter it picks by itself (no SDL_RENDER_DRIVER)
  bare SDL     bench/bare_sdl.cpp with SDL_RENDER_DRIVER=software, the path the kit takes where
               the pixels are drawn on the CPU: SDL's full-screen window, one frame per input
  bare Xlib    bench/bare_xlib.c: one override-redirect window, one prepared frame put through
               MIT-SHM per input; the physical floor of this path

Each run walks the main screen's pages twice, the first time on a first visit of each page,
then again (repeated): the Color button to a solid field, a primary click to the next field,
Escape to the card; the Moire button to a grating, a secondary click past its first page to the
card; the Geometry button to the grid page with circles, a primary click to its next page,
Escape to the card. The floors get the same inputs at the same places. Programs are
interleaved, their order rotated from one repetition to the next, after one warm-up run each
that is not counted; the table gives medians and the ratios of Plavora to each floor.

With --late-sdl 300,600 the bare SDL program also runs with each input's frame that many
microseconds late (columns "SDL+300us", ...): how much later than the floor a frame may come
before the ruler, polling in step with the inputs it sends, sees it a poll later.

    bench/glass_xvfb.py --bin-dir build/bin [--runs 5] [--sizes 1600x1200,3840x2160]
                        [--wm none,openbox] [--stable-ms 300] [--late-sdl US,...]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_harness import XServer  # noqa: E402

# The main view's button layout (main_screen/MainView.cpp): left-top corners from the screen's
# right and bottom edges; each button's size is read from the render tool's drawing calls.
BUTTON_CORNERS = {
    "Geometry": lambda r, b: (r * 0.25 + 4, b / 12 * 8 + 4),
    "Color": lambda r, b: (r * 0.25 + 84, b / 12 * 8 + 4),
    "Moire": lambda r, b: (r * 0.25 + 84, b / 12 * 8 + 31),
}

# (row, action); the action names a button, or is a ruler action at the screen's centre.
PASS = [
    ("card to solid field (Color button)", "Color"),
    ("solid field to next field (primary click)", "click:1"),
    ("solid field to card (Escape)", "key:Escape"),
    ("card to 1-px grating (Moire button)", "Moire"),
    ("grating to card (secondary click)", "click:3"),
    ("card to grid page with circles (Geometry)", "Geometry"),
    ("grid page to next grid page (primary click)", "click:1"),
    ("grid page to card (Escape)", "key:Escape"),
]


def button_sizes(render_tool, width, height):
    """Width and height of each button in BUTTON_CORNERS, from the first rectangle the render
    tool logs for the view of that name (its frame, in its own coordinates)."""
    with tempfile.TemporaryDirectory(prefix="plavora-glass-") as work:
        calls = os.path.join(work, "calls.txt")
        subprocess.run([render_tool, "--size", f"{width}x{height}", f"calls:{calls}"],
                       check=True, stdout=subprocess.DEVNULL)
        sizes = {}
        with open(calls) as log:
            for line in log:
                match = re.search(r'"op":"StrokeRect","view":"(\w+)","args":\[0,0,([\d.]+),'
                                  r'([\d.]+)\]', line)
                if match and match.group(1) in BUTTON_CORNERS and match.group(1) not in sizes:
                    sizes[match.group(1)] = (float(match.group(2)) + 1,
                                             float(match.group(3)) + 1)
    missing = set(BUTTON_CORNERS) - set(sizes)
    if missing:
        sys.exit(f"glass_xvfb: the render tool drew no frame for {', '.join(sorted(missing))}")
    return sizes


def ruler_actions(width, height, sizes):
    """The ruler's -a arguments for both passes at this size."""
    right, bottom = width - 1, height - 1
    actions = []
    for _, action in PASS:
        if action in BUTTON_CORNERS:
            left, top = BUTTON_CORNERS[action](right, bottom)
            w, h = sizes[action]
            action = f"click:1@{round(left + w / 2)},{round(top + h / 2)}"
        elif action.startswith("click:"):
            action = f"{action}@{width // 2},{height // 2}"
        actions.append(action)
    return actions * 2


class WindowManager:
    """openbox on the server for the life of a with block, once it has taken the screen."""

    def __init__(self, server, log):
        self.server, self.log, self.process = server, log, None

    def __enter__(self):
        env = self.server.environment()
        self.process = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=self.log)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                   capture_output=True, text=True)
            if "window id" in check.stdout:
                time.sleep(0.5)
                return self
            time.sleep(0.1)
        self.__exit__()
        sys.exit("glass_xvfb: openbox did not take the screen within 20 s")

    def __exit__(self, *_):
        if self.process is not None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.process = None


def measure(ruler, server, program, env_extra, actions, stable_ms):
    """One run under the ruler: a dict of start, map, each action's settle time, quit, peak RSS
    (MiB) and CPU seconds; None where the ruler saw nothing."""
    env = server.environment()
    env.pop("SDL_RENDER_DRIVER", None)
    env.update(env_extra)
    argv = [ruler, "-s", str(stable_ms)]
    for action in actions:
        argv += ["-a", action]
    argv += ["-q", "key:alt+q", "--", program]
    output = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=180).stdout
    result = {"actions": []}
    for line in output.splitlines():
        fields = dict(re.findall(r"(\w+)=(-?[\d.]+)", line))
        if line.startswith("startup"):
            result["map"] = float(fields["map_ms"])
            result["start"] = float(fields["drawn_ms"]) if fields["ok"] == "1" else None
        elif line.startswith("action"):
            result["actions"].append(float(fields["settled_ms"]) if fields["ok"] == "1"
                                     else None)
        elif line.startswith("exit"):
            result["quit"] = float(fields["quit_ms"])
            result["status"] = int(fields["status"])
        elif line.startswith("rusage"):
            result["rss"] = float(fields["maxrss_kib"]) / 1024
            result["cpu"] = float(fields["user_s"]) + float(fields["sys_s"])
    if len(result["actions"]) != len(actions) or "rss" not in result:
        raise RuntimeError(f"the ruler's output for {program} is incomplete:\n{output}")
    return result


def rows_of(runs):
    """Row name -> list of values over the runs."""
    rows = {"start to window mapped (ms)": [r["map"] for r in runs],
            "start to first complete frame (ms)": [r["start"] for r in runs]}
    for visit, offset in (("first", 0), ("repeated", len(PASS))):
        for index, (name, _) in enumerate(PASS):
            rows[f"{name}, {visit} (ms)"] = [r["actions"][offset + index] for r in runs]
    rows["Alt+Q to process gone (ms)"] = [r["quit"] for r in runs]
    rows["peak RSS (MiB)"] = [r["rss"] for r in runs]
    rows["CPU seconds, whole run (s)"] = [r["cpu"] for r in runs]
    return rows


ROW = 58  # width of the row names


def median(values):
    seen = [v for v in values if v is not None and v >= 0]
    return statistics.median(seen) if seen else None


def print_table(title, by_program, runs):
    """One column a program, Plavora last, then Plavora's ratios to the two floors."""
    print(f"\n{title}: medians of {runs} runs")
    columns = [name for name in by_program if name != "plavora"] + ["plavora"]
    print(f"{'':{ROW}} " + " ".join(f"{name:>10}" for name in columns)
          + f" {'/ Xlib':>8} {'/ SDL':>8}")
    tables = {name: rows_of(by_program[name]) for name in columns}
    for row in tables["plavora"]:
        figures = [median(tables[name][row]) for name in columns]
        cells = [f"{v:10.3f}" if v is not None and row.startswith("CPU") else
                 f"{v:10.1f}" if v is not None else f"{'-':>10}" for v in figures]
        ours = figures[-1]
        ratios = []
        for floor in (figures[columns.index("bare Xlib")], figures[columns.index("bare SDL")]):
            ratios.append(f"{ours / floor:7.2f}x" if ours is not None and floor
                          else f"{'-':>8}")
        print(f"{row:{ROW}} {' '.join(cells)} {' '.join(ratios)}")
    failed = [name for name in columns for r in by_program[name]
              if r["status"] != 0 or r["start"] is None or None in r["actions"]]
    if failed:
        print(f"runs with a missed change or a non-zero exit: {', '.join(failed)}")
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin-dir", default=os.environ.get("PLAVORA_BIN_DIR", "build/bin"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sizes", default="1600x1200,3840x2160")
    parser.add_argument("--wm", default="none,openbox")
    parser.add_argument("--stable-ms", type=int, default=300,
                        help="the screen unchanged this long is a complete frame")
    parser.add_argument("--late-sdl", default="",
                        help="microseconds, comma-separated: the bare SDL program again with "
                             "each input's frame that late")
    arguments = parser.parse_args()
    binaries = {name: os.path.abspath(os.path.join(arguments.bin_dir, name)) for name in
                ("plavora", "plavora_bare_sdl", "plavora_bare_xlib", "plavora_xmeasure",
                 "plavora-render")}
    for path in binaries.values():
        if not os.access(path, os.X_OK):
            sys.exit(f"glass_xvfb: {path} is not built")
    if "openbox" in arguments.wm and shutil.which("openbox") is None:
        sys.exit("glass_xvfb: openbox is not installed (scripts/setup installs it)")
    software = {"SDL_RENDER_DRIVER": "software"}
    programs = [("bare Xlib", binaries["plavora_bare_xlib"], {}),
                ("bare SDL", binaries["plavora_bare_sdl"], software)]
    for late in filter(None, arguments.late_sdl.split(",")):
        if not late.isdigit() or not 0 < int(late) < 1000000:
            sys.exit(f"glass_xvfb: --late-sdl takes microseconds below a second, not {late}")
        programs.append((f"SDL+{late}us", binaries["plavora_bare_sdl"],
                         dict(software, PLAVORA_BARE_SDL_LATE_US=late)))
    programs.append(("plavora", binaries["plavora"], {}))
    print("Plavora beside the bare SDL and bare Xlib programs under Xvfb, depth 24, timed by the "
          f"screen (plavora_xmeasure, stable {arguments.stable_ms} ms); each input's time is "
          "until the screen stopped changing; ratios are plavora's median to each floor's; "
          f"load average at start {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")
    for size in arguments.sizes.split(","):
        width, height = (int(v) for v in size.split("x"))
        sizes = button_sizes(binaries["plavora-render"], width, height)
        actions = ruler_actions(width, height, sizes)
        for wm in arguments.wm.split(","):
            with tempfile.TemporaryDirectory(prefix="plavora-glass-") as work, \
                    XServer(width, height, 24) as server, \
                    open(os.path.join(work, "wm.log"), "wb") as log:
                manager = WindowManager(server, log) if wm == "openbox" else None
                if manager is not None:
                    manager.__enter__()
                try:
                    by_program = {name: [] for name, _, _ in programs}
                    for name, path, env in programs:
                        measure(binaries["plavora_xmeasure"], server, path, env, actions,
                                arguments.stable_ms)
                    for rep in range(arguments.runs):
                        shift = rep % len(programs)
                        for name, path, env in programs[shift:] + programs[:shift]:
                            by_program[name].append(
                                measure(binaries["plavora_xmeasure"], server, path, env,
                                        actions, arguments.stable_ms))
                finally:
                    if manager is not None:
                        manager.__exit__()
            print_table(f"{width}x{height}, {'no window manager' if wm == 'none' else wm}",
                        by_program, arguments.runs)
    print(f"\nload average at the end {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
