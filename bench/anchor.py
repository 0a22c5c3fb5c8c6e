"""The call order held to Blender's own node-based hair ribbons on the same
strands, in one run on this machine.

    python3 bench/anchor.py --call-order build/bench/bench/strandloom_call_order \
        [--size 10k] [--library FILE] [--blender blender] [--runs 5]

SIZE is one of the call order's sizes (demo, 3k, 10k, 100k or
HAIRSxKEYSxFACES). The call order runs first, on one thread (one core) and
on all of them, the runs alternating; then Blender (bench/blender_ribbons.py)
on the same hair, key and scalp face counts, once on one thread (blender -t
1) and once on all of them: its node evaluation of the ribbons with UVs on
fresh curves, and the whole route a user takes from particle hair to a mesh
with a UV map. Prints the times and the ratios, raw and per output polygon.
"""

import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RIBBONS_SCRIPT = os.path.join(HERE, "blender_ribbons.py")


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.stdout.write(result.stdout)
        raise SystemExit("%s failed with exit code %d" % (command[0], result.returncode))
    return result.stdout


def matched(pattern, text, what):
    found = re.search(pattern, text, re.MULTILINE)
    if found is None:
        sys.stdout.write(text)
        raise SystemExit("no %s in the output above" % what)
    return found


def call_order(program, library, size, runs):
    """The call order at one thread and at all, by thread count (0 for all)."""
    command = [program, "--sizes", size, "--threads", "1,0"] + (["--runs", str(runs)] if runs else [])
    command += ["--library", library] if library else []
    text = run(command)
    sides = {}
    for threads, label in ((1, "1 thread"), (0, r"all threads \((\d+)\)")):
        tag = r"\[" + re.escape(size) + ", " + label + r"\]"
        sample = matched(tag + r" (\d+) hairs x (\d+) keys on (\d+) scalp faces: (\d+) vertices, (\d+) polygons",
                         text, "sample line")
        whole = matched(tag + r" whole call order\s+([\d.]+) ms", text, "whole call order line")
        build = matched(tag + r" full build \(without the update\)\s+([\d.]+) ms", text, "full build line")
        values = [int(v) for v in sample.groups()[-5:]]
        hairs, keys, faces, vertices, polygons = values
        count = 1 if threads == 1 else int(sample.group(1))
        sides[threads] = {"hairs": hairs, "keys": keys, "faces": faces, "vertices": vertices, "polygons": polygons,
                          "whole_ms": float(whole.groups()[-1]), "build_ms": float(build.groups()[-1]),
                          "threads": count}
    return sides


def ribbons(blender, sample, threads, runs):
    command = [blender, "-b", "--factory-startup"] + (["-t", str(threads)] if threads else [])
    command += ["--python-exit-code", "1", "--python", RIBBONS_SCRIPT, "--",
                "--hairs", str(sample["hairs"]), "--keys", str(sample["keys"]), "--faces", str(sample["faces"]),
                "--runs", str(runs or 5)]
    text = run(command)
    sides = {}
    for kind in ("RIBBONS", "ROUTE"):
        timing = matched(r"^" + kind + r" .*threads=(\d+) median_ms=([\d.]+) fastest_ms=([\d.]+) "
                         r"slowest_ms=([\d.]+) polygons=(\d+)", text, kind + " line")
        sides[kind] = {"threads": int(timing.group(1)), "median_ms": float(timing.group(2)),
                       "fastest_ms": float(timing.group(3)), "slowest_ms": float(timing.group(4)),
                       "polygons": int(timing.group(5))}
    steps = re.findall(r"^ribbons: route: (.*): (.*) ms$", text, re.MULTILINE)
    return sides, steps


def threads_label(n):
    return "%d thread%s" % (n, "" if n == 1 else "s")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--call-order", required=True, help="the strandloom_call_order program")
    parser.add_argument("--size", default="10k")
    parser.add_argument("--library", help="the library the call order loads (default: the one it was built with)")
    parser.add_argument("--blender", default="blender")
    parser.add_argument("--runs", type=int, default=0, help="runs of each side (default: each side's own)")
    args = parser.parse_args()

    ours = call_order(args.call_order, args.library, args.size, args.runs)
    theirs = {1: ribbons(args.blender, ours[1], 1, args.runs), 0: ribbons(args.blender, ours[1], 0, args.runs)}

    tag = "[anchor %s]" % args.size
    first = ours[1]
    print("%s %d hairs x %d keys, scalp of %d faces" % (tag, first["hairs"], first["keys"], first["faces"]))
    for threads in (1, 0):
        side = ours[threads]
        blender, steps = theirs[threads]
        node, route = blender["RIBBONS"], blender["ROUTE"]
        n = threads_label(side["threads"])
        print("%s %-52s %10.3f ms  (%d vertices, %d polygons)"
              % (tag, "call order, whole request, " + n, side["whole_ms"], side["vertices"], side["polygons"]))
        print("%s %-52s %10.3f ms" % (tag, "call order, full build without the update, " + n, side["build_ms"]))
        for what, b in (("Blender node evaluation, ribbons with UVs", node), ("Blender route, particles to UV map",
                                                                             route)):
            print("%s %-52s %10.3f ms  (%d polygons; %.3f .. %.3f ms)"
                  % (tag, "%s, %s" % (what, threads_label(b["threads"])), b["median_ms"], b["polygons"],
                     b["fastest_ms"], b["slowest_ms"]))
        for step, times in steps:
            print("%s   %-50s %s ms" % (tag, "route: " + step, times))
    for threads in (1, 0):
        side = ours[threads]
        blender, _ = theirs[threads]
        for what, b in (("node evaluation", blender["RIBBONS"]), ("route", blender["ROUTE"])):
            raw = side["whole_ms"] / b["median_ms"]
            per_polygon = raw * b["polygons"] / side["polygons"]
            print("%s %-52s x%.2f raw, x%.2f per output polygon"
                  % (tag, "call order / Blender %s, %s" % (what, threads_label(side["threads"])), raw, per_polygon))


if __name__ == "__main__":
    main()
