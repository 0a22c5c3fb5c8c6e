"""The call order held to Blender's own node-based hair ribbons on the same
strands, in one run on this machine.

    python3 bench/anchor.py --call-order build/bench/bench/strandloom_call_order \
        [--size 10k] [--library FILE] [--blender blender] [--runs 5]

SIZE is one of the call order's sizes (demo, 3k, 10k, 100k or
HAIRSxKEYSxFACES). The call order runs first, on one core; then Blender
(bench/blender_ribbons.py) on the same hair, key and scalp face counts, once
on one thread (blender -t 1) and once on all of them. Prints both times and
the ratios.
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
    command = [program, "--sizes", size] + (["--runs", str(runs)] if runs else [])
    command += ["--library", library] if library else []
    text = run(command)
    label = re.escape("[%s]" % size)
    sample = matched(label + r" (\d+) hairs x (\d+) keys on (\d+) scalp faces: (\d+) vertices, (\d+) polygons",
                     text, "sample line")
    whole = matched(label + r" whole call order\s+([\d.]+) ms", text, "whole call order line")
    build = matched(label + r" full build \(without the update\)\s+([\d.]+) ms", text, "full build line")
    hairs, keys, faces, vertices, polygons = (int(v) for v in sample.groups())
    return {"hairs": hairs, "keys": keys, "faces": faces, "vertices": vertices, "polygons": polygons,
            "whole_ms": float(whole.group(1)), "build_ms": float(build.group(1))}


def ribbons(blender, sample, threads, runs):
    command = [blender, "-b", "--factory-startup"] + (["-t", str(threads)] if threads else [])
    command += ["--python-exit-code", "1", "--python", RIBBONS_SCRIPT, "--",
                "--hairs", str(sample["hairs"]), "--keys", str(sample["keys"]), "--faces", str(sample["faces"]),
                "--runs", str(runs or 5)]
    text = run(command)
    counts = matched(r"-> (\d+) vertices, (\d+) polygons", text, "ribbon counts")
    timing = matched(r"^RIBBONS .*threads=(\d+) median_ms=([\d.]+) fastest_ms=([\d.]+) slowest_ms=([\d.]+)",
                     text, "RIBBONS line")
    return {"vertices": int(counts.group(1)), "polygons": int(counts.group(2)), "threads": int(timing.group(1)),
            "median_ms": float(timing.group(2)), "fastest_ms": float(timing.group(3)),
            "slowest_ms": float(timing.group(4))}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--call-order", required=True, help="the strandloom_call_order program")
    parser.add_argument("--size", default="10k")
    parser.add_argument("--library", help="the library the call order loads (default: the one it was built with)")
    parser.add_argument("--blender", default="blender")
    parser.add_argument("--runs", type=int, default=0, help="runs of each side (default: each side's own)")
    args = parser.parse_args()

    ours = call_order(args.call_order, args.library, args.size, args.runs)
    one = ribbons(args.blender, ours, 1, args.runs)
    every = ribbons(args.blender, ours, 0, args.runs)

    tag = "[anchor %s]" % args.size
    print("%s %d hairs x %d keys, scalp of %d faces" % (tag, ours["hairs"], ours["keys"], ours["faces"]))
    print("%s %-44s %10.3f ms  (%d vertices, %d polygons)"
          % (tag, "call order, whole request, one core", ours["whole_ms"], ours["vertices"], ours["polygons"]))
    print("%s %-44s %10.3f ms" % (tag, "call order, full build without the update", ours["build_ms"]))
    for side in (one, every):
        what = "Blender ribbons node evaluation, %d thread%s" % (side["threads"], "" if side["threads"] == 1 else "s")
        print("%s %-44s %10.3f ms  (%d vertices, %d polygons; %.3f .. %.3f ms)"
              % (tag, what, side["median_ms"], side["vertices"], side["polygons"], side["fastest_ms"],
                 side["slowest_ms"]))
    for side in (one, every):
        print("%s %-44s x%.2f (full build x%.2f)"
              % (tag, "call order / Blender, %d thread%s" % (side["threads"], "" if side["threads"] == 1 else "s"),
                 ours["whole_ms"] / side["median_ms"], ours["build_ms"] / side["median_ms"]))


if __name__ == "__main__":
    main()
