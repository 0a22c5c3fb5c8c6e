"""Blender's own hair ribbons, timed: the anchor that the call order is held to.

Runs inside Blender 3.4, headless:

    blender -b --factory-startup [-t 1] --python bench/blender_ribbons.py -- \
        --hairs 10000 --keys 20 --faces 10000 [--runs 5]

It grows particle hair of that many strands and keys on a sphere of about
that many faces, converts the hair into a Curves object, resampled to the
keys of a hair (applied, so the curves hold hairs x keys points), and gives
it a Geometry Nodes modifier that makes a ribbon of every curve: "Curve to
Mesh" with a two-point "Curve Line" as its profile. Only the evaluation of
that modifier is timed: each run moves the profile's end a little, so that
the depsgraph evaluates the node tree again, and times the update of the view
layer. The last line is machine-readable:

    RIBBONS hairs=10000 keys=20 threads=1 median_ms=... fastest_ms=... slowest_ms=...
"""

import argparse
import math
import statistics
import sys
import time

import bpy

# A ribbon as wide as the middle of a strip of the call order's sample.
RIBBON_WIDTH = 0.018
HAIR_LENGTH = 0.65


def arguments():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    parser = argparse.ArgumentParser(prog="blender_ribbons.py")
    parser.add_argument("--hairs", type=int, default=10000)
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--faces", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args(argv)
    if args.hairs < 1 or args.keys < 2 or args.faces < 6 or args.runs < 1:
        parser.error("hairs >= 1, keys >= 2, faces >= 6 and runs >= 1")
    return args


def scalp_with_hair(hairs, keys, faces):
    """A sphere of about `faces` faces (three times as many around as from
    pole to pole) growing `hairs` particle hairs of `keys` keys."""
    rings = max(3, round(math.sqrt(faces / 3.0)))
    segments = max(3, round(faces / rings))
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=1.0)
    scalp = bpy.context.active_object
    scalp.modifiers.new("hair", 'PARTICLE_SYSTEM')
    settings = scalp.particle_systems[0].settings
    settings.type = 'HAIR'
    settings.count = hairs
    settings.hair_step = keys - 1
    settings.hair_length = HAIR_LENGTH
    settings.child_type = 'NONE'
    bpy.context.evaluated_depsgraph_get()
    return scalp


def node_group(name, build):
    """A geometry node group from its geometry input to its output, with
    the nodes `build` puts between them."""
    tree = bpy.data.node_groups.new(name, 'GeometryNodeTree')
    tree.inputs.new('NodeSocketGeometry', "Geometry")
    tree.outputs.new('NodeSocketGeometry', "Geometry")
    group_in = tree.nodes.new('NodeGroupInput')
    group_out = tree.nodes.new('NodeGroupOutput')
    tree.links.new(build(tree, group_in.outputs[0]), group_out.inputs[0])
    return tree


def hair_curves(scalp, keys):
    """The scalp's hair as a Curves object of `keys` points a curve."""
    bpy.ops.object.select_all(action='DESELECT')
    scalp.select_set(True)
    bpy.context.view_layer.objects.active = scalp
    bpy.ops.curves.convert_from_particle_system()
    curves = bpy.context.active_object

    def resample(tree, geometry):
        node = tree.nodes.new('GeometryNodeResampleCurve')
        node.inputs['Count'].default_value = keys
        tree.links.new(geometry, node.inputs['Curve'])
        return node.outputs['Curve']

    modifier = curves.modifiers.new("resample", 'NODES')
    modifier.node_group = node_group("resample", resample)
    bpy.ops.object.modifier_apply(modifier=modifier.name)
    return curves


def add_ribbons(curves):
    """The ribbon modifier; returns the profile line whose end the runs move."""
    profile = {}

    def ribbons(tree, geometry):
        line = tree.nodes.new('GeometryNodeCurvePrimitiveLine')
        line.inputs['Start'].default_value = (-0.5 * RIBBON_WIDTH, 0.0, 0.0)
        line.inputs['End'].default_value = (0.5 * RIBBON_WIDTH, 0.0, 0.0)
        to_mesh = tree.nodes.new('GeometryNodeCurveToMesh')
        tree.links.new(geometry, to_mesh.inputs['Curve'])
        tree.links.new(line.outputs['Curve'], to_mesh.inputs['Profile Curve'])
        profile['line'] = line
        return to_mesh.outputs['Mesh']

    curves.modifiers.new("ribbons", 'NODES').node_group = node_group("ribbons", ribbons)
    return profile['line']


def evaluated_counts():
    """Vertices and polygons of the meshes that the evaluation made: a
    Curves object's mesh output is an instance of its own in the depsgraph."""
    depsgraph = bpy.context.evaluated_depsgraph_get()
    vertices = polygons = 0
    for instance in depsgraph.object_instances:
        if instance.object.type == 'MESH':
            vertices += len(instance.object.data.vertices)
            polygons += len(instance.object.data.polygons)
    return vertices, polygons


def timed_evaluations(line, runs):
    """Seconds of each evaluation of the ribbons after a change of the
    profile; the first evaluation, which sets the node tree up, is not one of
    them."""
    end = line.inputs['End']
    bpy.context.view_layer.update()
    seconds = []
    for run in range(runs):
        end.default_value = (0.5 * RIBBON_WIDTH * (1.0 + 1e-3 * ((run + 1) % 2)), 0.0, 0.0)
        start = time.perf_counter()
        bpy.context.view_layer.update()
        seconds.append(time.perf_counter() - start)
    return seconds


def main():
    args = arguments()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    start = time.perf_counter()
    scalp = scalp_with_hair(args.hairs, args.keys, args.faces)
    grown = time.perf_counter()
    scalp_faces = len(scalp.data.polygons)
    curves = hair_curves(scalp, args.keys)
    converted = time.perf_counter()
    # Only the curves are evaluated from here on.
    bpy.data.objects.remove(scalp)
    points = len(curves.data.points)
    if len(curves.data.curves) != args.hairs or points != args.hairs * args.keys:
        raise SystemExit("the converted hair has %d curves and %d points" % (len(curves.data.curves), points))
    line = add_ribbons(curves)
    seconds = timed_evaluations(line, args.runs)
    vertices, polygons = evaluated_counts()
    # The thread count that "-t" sets, or all of the machine's.
    threads = bpy.context.scene.render.threads
    ms = [1000.0 * s for s in seconds]
    # Not timed as the anchor: what it takes to get the hair into curves.
    print("ribbons: setting up: hair grown and evaluated in %.1f ms, converted to curves and resampled in %.1f ms"
          % (1000.0 * (grown - start), 1000.0 * (converted - grown)))
    print("ribbons: %d hairs x %d keys from a scalp of %d faces -> %d vertices, %d polygons; "
          "%d threads; node evaluation over %d runs: %s ms"
          % (args.hairs, args.keys, scalp_faces, vertices, polygons, threads, args.runs,
             ", ".join("%.1f" % m for m in ms)))
    print("RIBBONS hairs=%d keys=%d threads=%d median_ms=%.3f fastest_ms=%.3f slowest_ms=%.3f"
          % (args.hairs, args.keys, threads, statistics.median(ms), min(ms), max(ms)))


main()
