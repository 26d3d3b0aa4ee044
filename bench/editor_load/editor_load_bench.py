#!/usr/bin/python3
"""How much of the machine the editor takes while a user works in it.

Runs the installed editor in a virtual X display of its own (Xvfb), drives
the pointer and the keys through the XTEST extension (python3-xlib, one
connection for the whole run), reads the editor's processor time from /proc
and its own figures on the pictures it showed (ORVANDEL_FRAME_STATS), and
prints each figure beside its goal.

    bench/editor_load/editor_load_bench.py [path/to/installed/bin/orvandel]

Without an argument it takes out/bin/orvandel (tools/run.sh installs there),
else build/bin/orvandel.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display
from Xlib.ext import xtest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MOVES_PER_SECOND = 100
STAMP = 0x1840  # the code the stamp drag leaves


def editor_program():
    if len(sys.argv) > 1:
        return os.path.abspath(sys.argv[1])
    for candidate in ("out/bin/orvandel", "build/bin/orvandel"):
        path = os.path.join(ROOT, candidate)
        if os.access(path, os.X_OK):
            return path
    sys.exit("no editor found: give the path of bin/orvandel")


def start_xvfb():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Editor:
    def __init__(self, program, workdir, display_name):
        self.stats = os.path.join(workdir, "frames.txt")
        env = dict(os.environ, DISPLAY=display_name, ORVANDEL_SCALE="1",
                   ORVANDEL_FRAME_STATS=self.stats, SDL_VIDEO_X11_NODIRECTCOLOR="1")
        self.process = subprocess.Popen([program], cwd=workdir, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x = display.Display(display_name)
        self.window = self.find_window()
        origin = self.window.translate_coords(self.x.screen().root, 0, 0)
        self.left, self.top = -origin.x, -origin.y
        self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def find_window(self):
        for _ in range(200):
            found = self.search(self.x.screen().root)
            if found is not None:
                return found
            time.sleep(0.05)
        sys.exit("the editor's window did not appear")

    def search(self, window):
        try:
            name = window.get_wm_name()
        except Exception:
            name = None
        if name and "Orvandel" in str(name):
            return window
        for child in window.query_tree().children:
            found = self.search(child)
            if found is not None:
                return found
        return None

    def move(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=self.left + x, y=self.top + y)
        self.x.sync()

    def button(self, number, down):
        xtest.fake_input(self.x, X.ButtonPress if down else X.ButtonRelease, number)
        self.x.sync()

    def key(self, name, modifier=None):
        code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        mod = self.x.keysym_to_keycode(XK.string_to_keysym(modifier)) if modifier else None
        if mod:
            xtest.fake_input(self.x, X.KeyPress, mod)
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        if mod:
            xtest.fake_input(self.x, X.KeyRelease, mod)
        self.x.sync()

    def share(self, action):
        """Share of one core the editor used while `action` ran, in %."""
        before, start = cpu_seconds(self.process.pid), time.monotonic()
        action()
        used, spent = cpu_seconds(self.process.pid) - before, time.monotonic() - start
        return 100.0 * used / spent, start, start + spent

    def quit(self):
        self.key("x", "Alt_L")
        self.process.wait(20)
        with open(self.stats) as stats:
            lines = dict(line.split(" ", 1) if " " in line else (line.strip(), "")
                         for line in stats.read().splitlines())
        return ([int(v) for v in lines.get("present_ms", "").split()],
                [int(v) for v in lines.get("key_latency_ms", "").split()])


def paced(steps, each):
    """Calls each(i) for every step, MOVES_PER_SECOND times a second."""
    start = time.monotonic()
    for i in range(steps):
        each(i)
        pause = start + (i + 1) / MOVES_PER_SECOND - time.monotonic()
        if pause > 0:
            time.sleep(pause)


def cell_centre(col, row):
    return col * 16 + 8, 16 + row * 16 + 8


def main():
    program = editor_program()
    server, display_name = start_xvfb()
    workdir = tempfile.mkdtemp(prefix="orvandel-load-")
    try:
        make_demo = os.path.join(os.path.dirname(program), "make-demo")
        subprocess.run([make_demo, workdir], check=True)
        # A plain level to stamp on, with one cell of the stamp's code to
        # capture; the file name comes from the start-up search.
        level = bytearray(23040)
        struct.pack_into("<H", level, 0, STAMP)
        with open(os.path.join(workdir, "KORMATH1.KZ1"), "wb") as out:
            out.write(level)
        editor = Editor(program, workdir, display_name)
        time.sleep(1.0)
        results = run(editor)
        presents, latencies = editor.quit()
        report(results, presents, latencies, workdir)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(workdir, ignore_errors=True)


def run(editor):
    results = {}
    editor.move(600, 300)
    time.sleep(0.5)
    results["idle"] = editor.share(lambda: time.sleep(10))

    def moving(i):
        editor.move(20 + (i * 7) % 600, 30 + (i * 13) % 440)
    results["moving"] = editor.share(lambda: paced(3 * MOVES_PER_SECOND, moving))

    def right_drag():
        editor.move(*cell_centre(5, 5))
        editor.button(3, True)
        paced(3 * MOVES_PER_SECOND,
              lambda i: editor.move(*cell_centre(5 + i % 30, 5 + (i // 30) % 20)))
        # The selection ends on the one cell holding the stamp's code.
        editor.move(*cell_centre(0, 0))
        editor.button(3, False)
    editor.move(*cell_centre(0, 0))
    results["right drag"] = editor.share(right_drag)
    time.sleep(0.3)
    # The pattern: cell (0, 0) alone.
    editor.move(*cell_centre(0, 0))
    editor.button(3, True)
    editor.button(3, False)
    time.sleep(0.3)

    # A stamp drag through 300 cells, one new cell per move.
    path = [(2 + i % 36, 2 + 2 * (i // 36)) for i in range(300)]

    def left_drag():
        editor.move(*cell_centre(*path[0]))
        editor.button(1, True)
        paced(len(path), lambda i: editor.move(*cell_centre(*path[i])))
        editor.button(1, False)
    results["left drag"] = editor.share(left_drag)
    results["path"] = path
    time.sleep(0.5)
    editor.move(600, 5)
    editor.key("f")
    editor.key("s")
    time.sleep(1.0)

    # Keys one at a time, after a pause each, to see how soon their picture
    # shows: Right and Left scroll the whole map.
    for i in range(10):
        time.sleep(0.3)
        editor.key("Right" if i % 2 == 0 else "Left")
    time.sleep(0.5)
    return results


def most_frames_in_a_second(presents, start_ms, end_ms):
    inside = [p for p in presents if start_ms <= p <= end_ms]
    best, first = 0, 0
    for last in range(len(inside)):
        while inside[last] - inside[first] >= 1000:
            first += 1
        best = max(best, last - first + 1)
    return best


def report(results, presents, latencies, workdir):
    refresh_hz = 60  # Xvfb reports no rate, so the editor takes 60 Hz
    refresh_ms = 1000.0 / refresh_hz
    with open(os.path.join(workdir, "KORMATH1.KZ1"), "rb") as saved:
        level = saved.read()
    missing = sum(1 for col, row in results["path"]
                  if struct.unpack_from("<H", level, (row * 128 + col) * 2)[0] != STAMP)

    def line(what, value, goal, met):
        print(f"{what:<52} {value:8.2f}   goal {goal:<10} {'met' if met else 'MISSED'}")

    print("Editor under load (Xvfb, %d moves a second)" % MOVES_PER_SECOND)
    idle = results["idle"][0]
    line("idle for 10 s, % of one core", idle, "<= 0.5", idle <= 0.5)
    moving = results["moving"][0]
    line("pointer moving over the map, % of one core", moving, "<= 5", moving <= 5)
    right = results["right drag"][0]
    line("right-button drag with the frame, % of one core", right, "<= 10", right <= 10)
    left = results["left drag"][0]
    line("left-button stamp drag, % of one core", left, "<= 10", left <= 10)
    line("cells of the drag left without a stamp", missing, "0", missing == 0)
    # The editor's clock is SDL's, in ms since its start; the frames of the
    # moving phase are those between the first and last of its moves.
    fps = max(most_frames_in_a_second(presents, p, p + 3000) for p in presents) if presents else 0
    line("most pictures shown in any one second", fps, f"<= {refresh_hz}", fps <= refresh_hz)
    if latencies:
        worst = max(latencies)
        line("key to its picture, worst of %d (ms)" % len(latencies), worst,
             f"<= {refresh_ms + 2:.1f}", worst <= refresh_ms + 2)
        line("key to its picture, median (ms)", sorted(latencies)[len(latencies) // 2],
             f"<= {refresh_ms + 2:.1f}", sorted(latencies)[len(latencies) // 2] <= refresh_ms + 2)


if __name__ == "__main__":
    main()
