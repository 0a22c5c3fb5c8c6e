"""A build and an Update of the same hair in one Blender, the add-on's whole
request each, with the time spent in the library's calls and the rest (the
add-on's Python and the Blender calls it makes):

    blender -b --factory-startup --python bench/blender_update.py -- [--hairs 100000] [--runs 3]

The Update changes the widths, which moves the vertices in place: right
after the build, and again, both on the library's hair state kept from the
last press, and once after the scalp was touched, when the hair is read
afresh. Prints the best of RUNS for each,
and the Updates' shares of a build.
"""

import argparse
import pathlib
import sys
import time

import bpy

REPO = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests/blender"))
import scenes  # noqa: E402

strandloom = scenes.register_addon()
from strandloom import library, request  # noqa: E402


class LibraryClock:
    """Wraps the library's exports so that the time inside them adds up."""

    def __init__(self):
        self.seconds = 0.0
        self.export = library.Library.export

    def install(self):
        clock, export = self, self.export

        def timed_export(lib, name):
            function = export(lib, name)

            def call(*args):
                start = time.perf_counter()
                try:
                    return function(*args)
                finally:
                    clock.seconds += time.perf_counter() - start
            return call
        library.Library.export = timed_export


def measure(clock, run):
    # The viewport evaluates the strips after each request; that happens
    # before the clock starts, as it would between two presses.
    bpy.context.view_layer.update()
    clock.seconds = 0.0
    start = time.perf_counter()
    result = run()
    return time.perf_counter() - start, clock.seconds, result


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    parser = argparse.ArgumentParser(prog="blender_update.py")
    parser.add_argument("--hairs", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args(argv)

    scenes.empty_scene()
    scalp = scenes.hair_scalp("Scalp", hairs=args.hairs)
    system = scalp.particle_systems[0]
    clock = LibraryClock()
    clock.install()
    builds, first, updates, afresh = [], [], [], []
    for run in range(args.runs):
        for obj in [o for o in bpy.data.objects if o != scalp]:
            bpy.data.objects.remove(obj)
        strandloom.hair_to_strips(scalp, root_width=0.024)
        strip = request.strip_of(scalp, system)
        bpy.data.objects.remove(strip)
        builds.append(measure(clock, lambda: strandloom.hair_to_strips(scalp, root_width=0.024)))
        # The build gave the strips their card materials, which keeps the
        # hair state all the same.
        first.append(measure(clock, lambda: strandloom.hair_to_strips(scalp, root_width=0.025)))
        if not getattr(request.strip_of(scalp, system).strandloom_strip, "kept_state", False):
            print("note: the Update after the build read the hair afresh")
        width = 0.03 + 0.001 * run
        updates.append(measure(clock, lambda: strandloom.hair_to_strips(scalp, root_width=width)))
        record = request.strip_of(scalp, system).strandloom_strip
        if not record.positions_only:
            raise SystemExit("the width change rebuilt the strips instead of moving them")
        if not getattr(record, "kept_state", False):
            print("note: the Update read the hair afresh")
        scalp.location = scalp.location  # an update of the scalp: the hair may have moved
        afresh.append(measure(clock, lambda: strandloom.hair_to_strips(scalp, root_width=width + 0.0005)))
    build, after_build, update, reread = min(builds), min(first), min(updates), min(afresh)
    strips = len(request.strip_of(scalp, system).data.polygons)
    print(f"blender {bpy.app.version_string}, {args.hairs} hairs, {strips} faces, best of {args.runs}")
    rows = (("build", build), ("update after the build", after_build), ("update", update),
            ("update, hair read afresh", reread))
    for label, (total, inside, _) in rows:
        rest = total - inside
        print(f"{label:25s} {total * 1000.0:9.1f} ms   library {inside * 1000.0:9.1f} ms   "
              f"python and blender calls {rest * 1000.0:8.1f} ms ({100.0 * rest / total:4.1f} %)")
    print(f"update / build: {100.0 * update[0] / build[0]:.1f} %, "
          f"right after the build: {100.0 * after_build[0] / build[0]:.1f} %, "
          f"with the hair read afresh: {100.0 * reread[0] / build[0]:.1f} %")


main()
