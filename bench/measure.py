#!/usr/bin/env python3
"""Figures of the monitor beside the bare program with the same pacing.

  measure.py run --bin DIR --json OUT [--cpu-seconds 60] [--presses 20] [--cycles 12]
      DIR holds battmon with its staged files, bench-bare, bench-flipstamp.so, bench-presskeys.
  measure.py report --after JSON [--before JSON] --doc FILE.md --chart FILE.png
"""
import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

STEPS = ["background", "meter", "status line", "model line", "cell L", "cell R", "cell START"]


# ---- instruction counts: callgrind on SDL's dummy driver --------------------------------------

def callgrind_parts(folder):
    """The dumps of one callgrind run in order: [(trigger, instructions)]."""
    parts = []
    for name in os.listdir(folder):
        m = re.fullmatch(r"cg\.\d+(?:\.(\d+))?", name)
        if not m:
            continue
        index = int(m.group(1)) if m.group(1) else 1 << 30  # the unnumbered file is the last
        trigger, total = "", None
        with open(os.path.join(folder, name)) as f:
            for line in f:
                if line.startswith("desc: Trigger:"):
                    trigger = line.split(":", 2)[2].strip()
                elif line.startswith(("summary:", "totals:")) and total is None:
                    total = int(line.split()[1])
        parts.append((index, trigger, total or 0))
    return [(t, n) for _, t, n in sorted(parts)]


def run_callgrind(argv, cwd, dumps, seconds, prefix=()):
    folder = tempfile.mkdtemp(prefix="bench-cg-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    cmd = list(prefix) + ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + folder + "/cg.%p"]
    cmd += dumps + argv
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    # The program under valgrind may be a child of the prefix: its pid is in the dumps' names.
    pids = {int(n.split(".")[1]) for n in os.listdir(folder) if re.fullmatch(r"cg\.\d+(\.\d+)?", n)}
    for pid in pids:
        os.kill(pid, signal.SIGTERM)  # SDL turns it into a quit request: a clean end
    try:
        p.wait(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    parts = callgrind_parts(folder)
    shutil.rmtree(folder)
    return parts


# ---- from marks to figures ---------------------------------------------------------------------
# Both counters give the same events: (mark, instructions run before it), in order. Marks:
# DrawScreen (a frame's start), blit (a blit of the frame has returned), SDL_Flip, SDL_Delay.

def callgrind_events(parts):
    """Callgrind's dumps hold the instructions since the previous dump: summed, they are events."""
    events, total = [], 0
    for trigger, n in parts:
        total += n
        for mark in ("DrawScreen", "SDL_Flip", "SDL_Delay"):
            if mark in trigger:
                events.append((mark, total))
        if "SDL_UpperBlit" in trigger:
            events.append(("blit", total))
    return events


def monitor_figures(events):
    """Per frame: the seven steps; also start-up, first frame, whole cycles and one wait sub-step."""
    draws = [i for i, (mark, _) in enumerate(events) if mark == "DrawScreen"]
    frames = []
    for i, nxt in zip(draws, draws[1:]):  # only frames whose cycle ended
        start = events[i][1]
        blits = [c for mark, c in events[i + 1:nxt] if mark == "blit"]
        flips = [c for mark, c in events[i + 1:nxt] if mark == "SDL_Flip"]
        delays = [c for mark, c in events[i + 1:nxt] if mark == "SDL_Delay"]
        if len(blits) != 7 or len(flips) != 1:
            continue
        frames.append({"steps": [b - a for a, b in zip([start] + blits, blits)], "total": flips[0] - start,
                       "cycle": events[nxt][1] - start, "waits": [b - a for a, b in zip(delays, delays[1:])]})
    steady = frames[1:]
    waits = [w for f in steady for w in f["waits"]]
    return {
        "startup": events[draws[0]][1],
        "first_frame": frames[0]["total"],
        "first_steps": frames[0]["steps"],
        "steady_frame": statistics.median(f["total"] for f in steady),
        "steady_frames": len(steady),
        "steady_steps": [statistics.median(f["steps"][i] for f in steady) for i in range(7)],
        "cycle": statistics.median(f["cycle"] for f in steady),
        "wait_step": statistics.median(waits) if waits else None,
    }


def bare_figures(events):
    flips = [c for mark, c in events if mark == "SDL_Flip"]
    delays = [b - a for (m1, a), (m2, b) in zip(events, events[1:]) if m1 == m2 == "SDL_Delay"]
    return {"startup": flips[0], "cycle": statistics.median(b - a for a, b in zip(flips[1:], flips[2:])),
            "wait_step": statistics.median(delays) if delays else None}


DUMPS = ["--dump-before=DrawScreen*", "--dump-after=SDL_UpperBlit", "--dump-before=SDL_Flip",
         "--dump-before=SDL_Delay"]


def monitor_counts(bindir, cycles, prefix=(), args=("-debug",)):
    parts = run_callgrind(["./battmon"] + list(args), bindir, DUMPS, 6 + cycles, prefix)
    return monitor_figures(callgrind_events(parts))


def bare_counts(bindir, cycles):
    parts = run_callgrind(["./bench-bare"], bindir, ["--dump-before=SDL_Flip", "--dump-before=SDL_Delay"],
                          6 + cycles)
    return bare_figures(callgrind_events(parts))


# ---- instruction counts on ARM: qemu-arm with bench/insncount.c --------------------------------

def arm_marks(program, objdump):
    """Addresses for the plugin in a program linked at a fixed address (not PIE): the entries of
    DrawScreen, SDL_Flip and SDL_Delay (their PLT stubs when SDL is a shared library), and the
    instruction after each call of SDL_UpperBlit in the program's own code, where a blit returns."""
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", program], capture_output=True, text=True,
                             check=True).stdout
    marks, function = [], ""
    for line in listing.splitlines():
        head = re.match(r"([0-9a-f]+) <([^>]+)>:$", line)
        if head:
            function = head.group(2)
            name = function.split("@")[0]
            if re.fullmatch(r"_Z10DrawScreen\w*", name):
                marks.append((int(head.group(1), 16), "DrawScreen"))
            elif name in ("SDL_Flip", "SDL_Delay"):
                marks.append((int(head.group(1), 16), name))
            continue
        call = re.match(r"\s*([0-9a-f]+):\s+bl\s+[0-9a-f]+ <SDL_UpperBlit(@plt)?>", line)
        if call and not function.startswith("SDL_"):  # SDL's own blits, when linked in, are not steps
            marks.append((int(call.group(1), 16) + 4, "blit"))  # ARM code: 4-byte instructions
    found = {name for _, name in marks}
    missing = {"DrawScreen", "SDL_Flip", "SDL_Delay", "blit"} - found
    if missing:
        raise RuntimeError("%s: no %s to mark (a PIE or stripped program?)" % (program, ", ".join(sorted(missing))))
    return marks


def run_qemu(argv, cwd, seconds, arm):
    """Runs an ARM program under qemu-arm with the counting plugin for SECONDS, or until it ends
    when None; its events."""
    folder = tempfile.mkdtemp(prefix="bench-qemu-")
    try:
        with open(os.path.join(folder, "marks"), "w") as f:
            for address, name in arm_marks(os.path.join(cwd, argv[0]), arm["objdump"]):
                f.write("%x %s\n" % (address, name))
        plugin = "%s,marks=%s,out=%s" % (os.path.abspath(arm["plugin"]), os.path.join(folder, "marks"), os.path.join(folder, "out"))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)
        p = subprocess.Popen(["qemu-arm", "-cpu", "arm926", "-L", os.path.abspath(arm["root"]), "-plugin", plugin]
                             + argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if seconds is not None:
            time.sleep(seconds)
            p.send_signal(signal.SIGTERM)  # passed on to the program: SDL turns it into a quit request
        try:
            p.wait(timeout=60)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        err = p.stderr.read()
        if not os.path.exists(os.path.join(folder, "out")):
            raise RuntimeError("qemu-arm did not run %s: %s" % (argv[0], err.strip()))
        with open(os.path.join(folder, "out")) as f:
            events = [(mark, int(n)) for mark, n in (line.split() for line in f)]
    finally:
        shutil.rmtree(folder)
    if not events or events[-1][0] != "end":
        raise RuntimeError("qemu-arm ended before the plugin wrote its count: " + " ".join(argv))
    return events


def arm_libraries(bindir, arm):
    """How many shared libraries the dynamic loader maps for the program (its own trace mode)."""
    out = subprocess.run(["qemu-arm", "-cpu", "arm926", "-L", os.path.abspath(arm["root"]), "-E",
                          "LD_TRACE_LOADED_OBJECTS=1", "./battmon"], cwd=bindir, capture_output=True, text=True,
                         check=True).stdout
    return len([line for line in out.splitlines() if line.strip()])


def arm_counts(arm, cycles):
    """The armel Release build, dynamically linked: PC/DEBUG and F100; start-up linked statically."""
    seconds = 6 + cycles
    result = {"monitor": monitor_figures(run_qemu(["./battmon", "-debug"], arm["bin"], seconds, arm))}
    # qemu-arm -L finds /dev/batt in the root before this machine's /dev.
    batt = os.path.join(arm["root"], "dev", "batt")
    with open(batt, "wb") as f:
        f.write(b"".join((700).to_bytes(2, "little") for _ in range(12)))
    try:
        result["monitor_f100"] = monitor_figures(run_qemu(["./battmon"], arm["bin"], seconds, arm))
    finally:
        os.unlink(batt)
    if arm.get("static_bin"):
        events = run_qemu(["./battmon", "-debug"], arm["static_bin"], 8, arm)
        result["static_startup"] = next(n for mark, n in events if mark == "DrawScreen")
        result["libraries"] = arm_libraries(arm["bin"], arm)
        result["static_libraries"] = arm_libraries(arm["static_bin"], arm)
    return result


# ---- a real window under Xvfb: CPU, memory, key press to next frame -----------------------------

def start_xvfb():
    r, w = os.pipe()
    # -noreset: without it Xvfb resets when its last client leaves and refuses connections meanwhile.
    p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"],
                         pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    return p, ":" + number.decode().strip()


def start_in_window(argv, cwd, display, fliplog, preload):
    env = dict(os.environ, DISPLAY=display, LD_PRELOAD=preload, BENCH_FLIP_LOG=fliplog)
    env.pop("SDL_VIDEODRIVER", None)
    p = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = find_window(display, p)
    if not window:
        p.kill()
        p.wait()
        raise RuntimeError("no window for " + argv[0])
    return p, window


def find_window(display, p):
    env = dict(os.environ, DISPLAY=display)
    for _ in range(50):
        if p.poll() is not None:
            return None
        out = subprocess.run(["xdotool", "search", "--pid", str(p.pid)], env=env,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.2)
    return None


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def peak_rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return None


def press_latencies(display, window, presskeys, presses, fliplog, key):
    env = dict(os.environ, DISPLAY=display)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True)
    out = subprocess.run([presskeys, str(presses), key], env=env, capture_output=True, text=True,
                         check=True).stdout.split()
    time.sleep(1.2)  # the last frame after the last press
    pressed = [int(x) for x in out]
    with open(fliplog) as f:
        flips = sorted(int(x) for x in f.read().split())
    latencies = []
    for t in pressed:
        later = [x for x in flips if x > t]
        if later:
            latencies.append((later[0] - t) / 1e6)
    return latencies


def window_figures(bindir, cpu_seconds, presses):
    tmp = tempfile.mkdtemp(prefix="bench-x-")
    preload = os.path.join(bindir, "bench-flipstamp.so")
    xvfb, display = start_xvfb()
    figures = {}
    try:
        programs = {"monitor": (["./battmon", "-debug"], "Right"), "bare": (["./bench-bare"], "space")}
        running = {}
        for name, (argv, _) in programs.items():
            log = os.path.join(tmp, name + ".flips")
            running[name] = start_in_window(argv, bindir, display, log, preload) + (log,)
        time.sleep(3)  # past start-up
        start = {n: cpu_ticks(p.pid) for n, (p, _, _) in running.items()}
        time.sleep(cpu_seconds)
        tick = os.sysconf("SC_CLK_TCK")
        for n, (p, _, _) in running.items():
            figures[n] = {"cpu_percent": 100.0 * (cpu_ticks(p.pid) - start[n]) / tick / cpu_seconds}
        for n, (p, window, log) in running.items():
            lat = press_latencies(display, window, os.path.join(bindir, "bench-presskeys"), presses, log,
                                  programs[n][1])
            figures[n].update({"press_min": min(lat), "press_median": statistics.median(lat),
                               "press_max": max(lat), "presses": len(lat)})
            figures[n]["peak_rss_kib"] = peak_rss_kib(p.pid)
        for p, _, _ in running.values():
            p.send_signal(signal.SIGTERM)
            p.wait(timeout=20)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(tmp)
    return figures


def cmd_run(a):
    result = {"when": time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime()),
              "cpu_seconds": a.cpu_seconds}
    print("callgrind: the monitor", file=sys.stderr)
    result["monitor"] = monitor_counts(a.bin, a.cycles)
    if a.with_devices:
        print("callgrind: the monitor in F100 mode, a reading that stays", file=sys.stderr)
        batt = ",".join(["700"] * 12)
        steady = monitor_counts(a.bin, a.cycles, prefix=[a.with_devices, "--batt", batt, "--"], args=())
        result["monitor_f100"] = steady
    print("callgrind: the bare program", file=sys.stderr)
    result["bare"] = bare_counts(a.bin, a.cycles)
    if a.arm_bin:
        print("qemu-arm: the armel build in PC/DEBUG and F100 mode, start-up linked statically", file=sys.stderr)
        arm = {"bin": a.arm_bin, "static_bin": a.arm_static_bin, "root": a.arm_root, "plugin": a.plugin,
               "objdump": a.objdump}
        result["arm"] = arm_counts(arm, a.cycles)
    if a.cpu_seconds > 0:
        print("Xvfb: %d s of CPU, then %d key presses each" % (a.cpu_seconds, a.presses), file=sys.stderr)
        w = window_figures(a.bin, a.cpu_seconds, a.presses)
        result["monitor"].update(w["monitor"])
        result["bare"].update(w["bare"])
    with open(a.json, "w") as f:
        json.dump(result, f, indent=1)


# ---- the report ------------------------------------------------------------------------------------

def fmt_count(n):
    return "{:,}".format(int(round(n)))


def ratio(a, b):
    return "%.1f" % (a / b) if a and b else "—"


def at_200mhz(n):
    """The console's time for N instructions at one instruction per cycle."""
    seconds = n / 200e6
    return "%.2f ms" % (seconds * 1e3) if seconds >= 1e-3 else "%.1f µs" % (seconds * 1e6)


def cmd_report(a):
    with open(a.after) as f:
        after = json.load(f)
    before = None
    if a.before and os.path.exists(a.before):
        with open(a.before) as f:
            before = json.load(f)
    m, b = after["monitor"], after["bare"]
    mb = before["monitor"] if before else {}
    rows = []

    def row(name, mv, bv, how, fmt=fmt_count, was=None, compare=True):
        rows.append("| %s | %s | %s | %s | %s | %s |" % (
            name, fmt(mv) if mv is not None else "—", fmt(bv) if bv is not None else "—",
            ratio(mv, bv) if (compare and mv is not None and bv is not None) else "—",
            fmt(was) if was is not None else "—", how))

    cg = "callgrind, dummy driver, Release"
    row("Instructions per steady frame (`DrawScreen` to `SDL_Flip`), PC/DEBUG mode", m["steady_frame"], None,
        cg + "; median of frames 2 to %d; the reading changes every frame" % (m["steady_frames"] + 1),
        was=mb.get("steady_frame"))
    for i, step in enumerate(STEPS):
        row("&nbsp;&nbsp;of which " + step, m["steady_steps"][i], None,
            "the same frames, from one blit's end to the next", was=mb["steady_steps"][i] if mb else None)
    if "monitor_f100" in after:
        f = after["monitor_f100"]
        row("Instructions per steady frame, F100 mode, a reading that stays", f["steady_frame"], None,
            cg + "; fake /dev/batt through tools/with-devices", was=before.get("monitor_f100", {}).get(
                "steady_frame") if before else None)
    row("Instructions of the first frame", m["first_frame"], None, cg + "; glyphs and run-length forms made on first use",
        was=mb.get("first_frame"))
    row("Instructions from process start to the first frame", m["startup"], b["startup"],
        cg + "; up to the first `DrawScreen` (monitor) or the first `SDL_Flip` (bare)", was=mb.get("startup"))
    row("Instructions per whole cycle (reading, frame, flip, 50 waits)", m["cycle"], b["cycle"],
        cg + "; median from one frame's start to the next", was=mb.get("cycle"))
    row("Instructions per wait sub-step (events, then `SDL_Delay`)", m.get("wait_step"), b.get("wait_step"),
        cg + "; median from one `SDL_Delay` call to the next", was=mb.get("wait_step"))
    pct = lambda v: "%.2f %%" % v
    ms = lambda v: "%.1f ms" % v
    kib = lambda v: "%s KiB" % fmt_count(v)
    if "cpu_percent" in m:
        row("CPU of one core, idle in a window", m["cpu_percent"], b["cpu_percent"],
            "utime + stime from /proc over %d s, window under Xvfb, both programs at once" % after["cpu_seconds"],
            fmt=pct, was=mb.get("cpu_percent"))
        row("Peak resident memory", m["peak_rss_kib"], b["peak_rss_kib"], "VmHWM from /proc at the end of the window run",
            fmt=kib, was=mb.get("peak_rss_kib"))
        for key, label in (("press_min", "min"), ("press_median", "median"), ("press_max", "max")):
            row("Key press to next frame, " + label, m[key], b[key],
                "%d presses sent with XTest; time from the press to the next `SDL_Flip`; no ratio: the bare "
                "program reads no keys, its figure is only where the press falls in its cycle" % m["presses"],
                fmt=ms, was=mb.get(key), compare=False)

    arm_rows = []
    arm = after.get("arm")
    if arm:
        am = arm["monitor"]

        def arm_row(name, n, x86, how):
            arm_rows.append("| %s | %s | %s | %s | %s |" % (
                name, fmt_count(n), at_200mhz(n), fmt_count(x86) if x86 is not None else "—", how))

        arm_row("Instructions per steady frame, PC/DEBUG mode", am["steady_frame"], m["steady_frame"],
                "median of frames 2 to %d; the reading changes every frame" % (am["steady_frames"] + 1))
        for i, step in enumerate(STEPS):
            arm_row("&nbsp;&nbsp;of which " + step, am["steady_steps"][i], m["steady_steps"][i],
                    "the same frames, from one blit's end to the next")
        arm_row("Instructions per steady frame, F100 mode, a reading that stays", arm["monitor_f100"]["steady_frame"],
                after.get("monitor_f100", {}).get("steady_frame"), "/dev/batt a file in the armel root, always 700")
        arm_row("Instructions of the first frame", am["first_frame"], m["first_frame"],
                "glyphs and run-length forms made on first use")
        arm_row("Instructions from process start to the first frame", am["startup"], m["startup"],
                "from the dynamic loader's first instruction to the first `DrawScreen`")
        if arm.get("static_startup"):
            arm_row("&nbsp;&nbsp;the same, linked with `-DBATTMON_STATIC=ON`", arm["static_startup"], None,
                    "SDL and the libraries that have archives linked in: the dynamic loader maps and "
                    "relocates %s shared libraries instead of %s (docs/porting.md)"
                    % (arm.get("static_libraries", "fewer"), arm.get("libraries", "all")))
        arm_row("Instructions per whole cycle (reading, frame, flip, 50 waits)", am["cycle"], m["cycle"],
                "median from one frame's start to the next: at one cycle a second, at least %.3f %% of the CPU"
                % (100.0 * am["cycle"] / 200e6))
        if am.get("wait_step"):
            arm_row("Instructions per wait sub-step (events, then `SDL_Delay`)", am["wait_step"], m.get("wait_step"),
                    "median from one `SDL_Delay` call to the next")

    chart = os.path.basename(a.chart)
    with open(a.doc, "w") as f:
        f.write(DOC_HEAD)
        f.write("Measured %s by `scripts/bench`.\n\n## On this PC (x86-64)\n\n\"Before\" is the same measurement of "
                "the program before the cheaper frame (%s). Ratio is monitor / bare program; each step of the "
                "frame is its own median, so the steps need not add up to the frame exactly.\n\n"
                % (after["when"], before["when"] if before else "not measured"))
        f.write("| Figure | Monitor | Bare program | Ratio | Before | How |\n|---|---:|---:|---:|---:|---|\n")
        f.write("\n".join(rows) + "\n\n")
        if arm_rows:
            f.write(ARM_HEAD)
            f.write("| Figure | ARM instructions | At 200 MHz, at least | x86-64 instructions | How |\n"
                    "|---|---:|---:|---:|---|\n")
            f.write("\n".join(arm_rows) + "\n\n")
        f.write("![Instructions per step of a steady frame](%s)\n\n" % chart)
        f.write(DOC_TAIL)
        if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(a.doc)), "performance-battlog.md")):
            f.write("\nThe logger's wake-ups and what they cost: [performance-battlog.md](performance-battlog.md).\n")
    data = tempfile.NamedTemporaryFile("w", suffix=".dat", delete=False)
    for i, step in enumerate(STEPS):
        data.write('"%s" %d %d %d\n' % (step, mb["steady_steps"][i] if mb else 0, m["steady_steps"][i],
                                       arm["monitor"]["steady_steps"][i] if arm else 0))
    data.close()
    plot = """set terminal pngcairo size 800,420 font "DejaVu Sans,10"
set output '%s'
set title 'Instructions per step of a steady frame (PC/DEBUG mode)'
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set logscale y
set yrange [1000:*]
set format y "%%.0s%%c"
set ylabel 'instructions (log scale)'
set key top right
set grid ytics
plot '%s' using 2:xtic(1) title 'x86-64, before' lc rgb '#b0b0b0', '' using 3 title 'x86-64, now' lc rgb '#2060c0'%s
""" % (a.chart, data.name, ", '' using 4 title 'ARM, now' lc rgb '#e08020'" if arm else "")
    subprocess.run(["gnuplot"], input=plot, text=True, check=True)
    os.unlink(data.name)
    print_summary(after)


def print_summary(after):
    """The main figures as a short table on standard output."""
    m, arm = after["monitor"], after.get("arm", {}).get("monitor")
    lines = [("Figure", "x86-64", "ARM", "ARM at 200 MHz")]

    def count(name, key):
        n = arm.get(key) if arm else None
        lines.append((name, fmt_count(m[key]), fmt_count(n) if n else "—", at_200mhz(n) if n else "—"))

    count("Steady frame, PC/DEBUG (instructions)", "steady_frame")
    count("Whole cycle (instructions)", "cycle")
    count("First frame (instructions)", "first_frame")
    count("Start-up (instructions)", "startup")
    if "cpu_percent" in m:
        lines.append(("CPU of one core, idle in a window", "%.2f %%" % m["cpu_percent"], "", ""))
        lines.append(("Peak resident memory", "%s KiB" % fmt_count(m["peak_rss_kib"]), "", ""))
        lines.append(("Key press to next frame, median", "%.1f ms" % m["press_median"], "", ""))
    widths = [max(len(line[i]) for line in lines) for i in range(4)]
    for line in lines:
        print("  ".join(c.ljust(w) if i == 0 else c.rjust(w) for i, (c, w) in enumerate(zip(line, widths))).rstrip())


ARM_HEAD = """## On the console's CPU (ARM, counted under qemu-arm)

The same program built for ARMv4T, the console's instruction set, and counted exactly under
qemu-arm. Debian's SDL for ARM has none of the x86 library's MMX paths and blends pixels in plain
C, so these are the closer figures for the console. The time is the count at 200 MHz and one
instruction per cycle: a lower bound, since many instructions take more than one cycle on the
ARM920T (taken branches, multiple loads and stores, multiplications) and every cache miss waits
on memory.

"""


DOC_HEAD = """# Performance

The monitor wakes 50 times a second and draws one frame a second. The console is an ARM920T at
200 MHz without a floating-point unit, running on the battery it watches, so what counts is the
work per frame and per cycle. The figures below set the monitor beside `bench/bare.c`, the
cheapest SDL 1.2 program with the same pacing (one flip per cycle, then 50 times: drain the event
queue, sleep 20 ms), which draws nothing, and give the same counts for the console's instruction
set.

"""

DOC_TAIL = """## How each figure is taken

- **Instructions** come from callgrind (valgrind), not from times: the build machines are shared
  and noisy, instruction counts are not. Both programs run in a Release build on SDL's dummy video
  driver, the monitor as `battmon -debug` in its PC/DEBUG mode, where the reading (and so the status
  line) changes every second. Callgrind dumps its counters at the start of `DrawScreen`, after
  every `SDL_UpperBlit` and at the start of `SDL_Flip` and of `SDL_Delay`: a frame's seven steps
  are the stretches from one blit's end to the next (the status and model lines include composing
  and, when the text changed, rendering the line), and they add up to the frame with the short
  stretch from the last blit to `SDL_Flip`. A whole cycle runs from the start of one frame to the
  start of the next: the frame, the flip, the 50 waits and the next reading. A wait sub-step runs
  from one `SDL_Delay` call to the next: the sleep's own call and one look at the event queue. The
  F100 row runs the same program with a fake `/dev/batt` that always reads 700
  (`tools/with-devices`), the console's usual case.
- **ARM instructions** come from qemu-arm 7.2 and `bench/insncount.c`, a plugin of qemu's code
  generator that counts every instruction the emulated CPU runs, exactly (`bench_insncount_test`
  checks it on a small ARM program whose count is known). The program is the armel Release build
  (Debian's `arm-linux-gnueabi-g++`, `-march=armv4t -marm`) against the armel root that
  `scripts/cross-test` makes, on SDL's dummy driver. It is linked at a fixed address, as the
  console's own toolchains link (`-fno-pie -no-pie`), so the plugin can be handed addresses from
  the program's symbols: the entries of `DrawScreen`, `SDL_Flip` and `SDL_Delay` (their PLT entries)
  and the instruction after each call of `SDL_UpperBlit`, the same points as callgrind's dumps.
  The plugin notes its count each time one is reached. Debian's armel libraries are built for
  ARMv5TE, a little newer than the console's ARMv4T; the console's own libraries may differ.
  Start-up counts from the dynamic loader's first instruction; the row linked with
  `-DBATTMON_STATIC=ON` shows how much of it goes to loading and relocating shared libraries.
- **CPU** is the process's user and system time from `/proc/PID/stat` over a stretch of the run
  while both programs sit idle in windows of an Xvfb server.
- **Peak memory** is `VmHWM` from `/proc/PID/status` at the end of that run.
- **Key press to next frame**: `bench/presskeys.c` sends each press through XTest to the focused
  window and notes the monotonic clock just before sending; `bench/flipstamp.c`, preloaded into the
  program, notes the same clock at every `SDL_Flip`. The figure is the time from a press to the first
  flip after it. Presses come 600 to 990 ms apart, so they land at every point of the 20 ms sleep.
  The monitor ends its wait after the sub-step in which it sees the press (Right: the next mode);
  the bare program does not react to keys, so its next frame is simply the next of its cycle:
  its column only shows where presses fall in a one-second cycle, and no ratio is given.

## What made the frame cheap

- The background picture has no translucent pixel, so at start-up it is kept in the screen's own
  16-bit format and its alpha copy is freed: drawing it is a plain copy instead of a blend of
  76,800 pixels. A background with any pixel below full alpha keeps the blend.
- The meter and the three frame cells are blitted in SDL's run-length form, which skips clear runs
  and copies opaque ones. It draws the very same pixels as the plain alpha blit as long as no pixel
  has an alpha from 248 to 254 (the plain 16-bit blit copies those, the run-length one blends
  them), so that is checked at start-up and such a picture keeps the plain blit.
- Each text line is rendered only when its text changes and kept until then; the kept lines are
  freed at shutdown without a log line. The status line's row is worked out again only when the
  meter moves, so a steady frame does no floating-point work.
- Tests draw every frame both ways (the plain way: alpha background, alpha meter and cells, both
  lines rendered afresh) and compare the 16-bit pixels byte for byte.

## Running it

`scripts/bench` installs what it needs (`scripts/deps bench`), builds a Release program in
`build/bench` and the armel ones in `build/bench-armel-dynamic` and `build/bench-armel-static`
(the armel root comes from `scripts/cross-test sysroot`, a few minutes the first time, kept
after), takes every figure in one run (about five minutes), writes this file and its chart and
prints the main figures.
"""


def main():
    ap = argparse.ArgumentParser()
    sub = ap.add_subparsers(dest="cmd", required=True)
    r = sub.add_parser("run")
    r.add_argument("--bin", required=True)
    r.add_argument("--json", required=True)
    r.add_argument("--cpu-seconds", type=int, default=60)
    r.add_argument("--presses", type=int, default=20)
    r.add_argument("--cycles", type=int, default=12)
    r.add_argument("--with-devices", help="tools/with-devices, for the F100 figures")
    r.add_argument("--arm-bin", help="the armel build's bin folder (not PIE), for the ARM figures")
    r.add_argument("--arm-static-bin", help="the same linked with BATTMON_STATIC, for its start-up")
    r.add_argument("--arm-root", help="the Debian armel root the build was made against")
    r.add_argument("--plugin", help="bench-insncount.so, the counting plugin for qemu-arm")
    r.add_argument("--objdump", default="arm-linux-gnueabi-objdump")
    p = sub.add_parser("report")
    p.add_argument("--after", required=True)
    p.add_argument("--before")
    p.add_argument("--doc", required=True)
    p.add_argument("--chart", required=True)
    a = ap.parse_args()
    cmd_run(a) if a.cmd == "run" else cmd_report(a)


if __name__ == "__main__":
    main()
