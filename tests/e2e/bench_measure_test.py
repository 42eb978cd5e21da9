#!/usr/bin/env python3
"""bench/measure.py's reading of counts on a miniature of the monitor's loop (bench_frameloop.S)
whose counts are known: the marks it takes from an ARM program, the events of a run under qemu-arm
with the counting plugin, and the figures made of them; callgrind's dumps read as the same events.
Usage: bench_measure_test.py PLUGIN.so    (status 77, skipped, without an ARM compiler or qemu-arm)"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.dont_write_bytecode = True  # tests write nothing into the source tree
sys.path.insert(0, os.path.join(ROOT, "bench"))
import measure  # noqa: E402

PLUGIN = None
OBJDUMP = "arm-linux-gnueabi-objdump"


def symbols(program):
    out = subprocess.run(["arm-linux-gnueabi-nm", program], capture_output=True, text=True, check=True).stdout
    return {name: int(address, 16) for address, _, name in (line.split() for line in out.splitlines())}


class ArmCounts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="bench-measure-test-")
        cls.program = os.path.join(cls.work, "battmon")
        subprocess.run(["arm-linux-gnueabi-gcc", "-nostdlib", "-static", "-march=armv4t", "-marm", "-o", cls.program,
                        os.path.join(ROOT, "tests", "e2e", "bench_frameloop.S")], check=True)
        cls.arm = {"plugin": PLUGIN, "root": cls.work, "objdump": OBJDUMP}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_marks_are_the_entries_and_the_returns_from_the_frames_blits(self):
        s = symbols(self.program)
        marks = sorted(measure.arm_marks(self.program, OBJDUMP))
        self.assertEqual(marks, sorted([(s["_Z10DrawScreent"], "DrawScreen"), (s["SDL_Flip"], "SDL_Flip"),
                                        (s["SDL_Delay"], "SDL_Delay"), (s["blit"] + 4, "blit")]))

    def test_a_program_without_the_functions_is_refused(self):
        with self.assertRaisesRegex(RuntimeError, "no DrawScreen"):
            measure.arm_marks(self.stripped(), OBJDUMP)

    def stripped(self):
        other = os.path.join(self.work, "stripped")
        subprocess.run(["arm-linux-gnueabi-strip", "-o", other, self.program], check=True)
        return other

    def test_the_figures_of_a_run(self):
        events = measure.run_qemu(["./battmon"], self.work, None, self.arm)
        self.assertEqual(events[-1], ("end", 1 + 4 * 54 + 3))  # the start, four cycles, the exit
        figures = measure.monitor_figures(events[:-1])
        self.assertEqual(figures, {
            "startup": 2, "first_frame": 33, "first_steps": [4] * 7, "steady_frame": 33, "steady_frames": 2,
            "steady_steps": [4] * 7, "cycle": 54, "wait_step": 4})


class CallgrindDumps(unittest.TestCase):
    def test_dumps_become_events_at_their_running_sums(self):
        parts = [("--dump-before=_Z10DrawScreent", 100), ("--dump-after=SDL_UpperBlit", 7),
                 ("--dump-before=SDL_Flip", 3), ("--dump-before=SDL_Delay", 2), ("Program termination", 50)]
        self.assertEqual(measure.callgrind_events(parts),
                         [("DrawScreen", 100), ("blit", 107), ("SDL_Flip", 110), ("SDL_Delay", 112)])


if __name__ == "__main__":
    PLUGIN = sys.argv.pop(1) if len(sys.argv) > 1 else sys.exit("usage: bench_measure_test.py PLUGIN.so")
    for tool in ("arm-linux-gnueabi-gcc", OBJDUMP, "qemu-arm"):
        if not shutil.which(tool):
            print("skipped: no %s (scripts/deps cross)" % tool)
            sys.exit(77)
    unittest.main(verbosity=2)
