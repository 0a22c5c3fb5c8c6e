"""Blender's own hair ribbons, timed: the anchor that the call order is held to.

Runs inside Blender 3.4, headless:

    blender -b --factory-startup [-t 1] --python bench/blender_ribbons.py -- \
        --hairs 10000 --keys 20 --faces 10000 [--runs 5]

It grows particle hair of that many strands and keys on a sphere of about
that many faces and times two things on it:

- the node evaluation: the hair converted into a Curves object, resampled to
  the keys of a hair (applied, so the curves hold hairs x keys points), with
  a Geometry Nodes modifier that makes a ribbon of every curve ("Curve to
  Mesh" with a two-point "Curve Line" as its profile) and stores UVs on the
  face corners from the spline parameters (across from the profile's, along
  from the hair's). Each run tags the curves for a fresh evaluation, so that
  no cache of the run before survives, and times the update of the view
  layer;
- the route a user takes from particle hair to a mesh of ribbons with a UV
  map: the particle hair converted to curves, a mesh object whose node
  modifier (the curves through "Object Info", resampled, into ribbons with
  those UVs) is applied, and the UV attribute made a UV map.

The last lines are machine-readable:

    RIBBONS hairs=10000 keys=20 threads=1 median_ms=... fastest_ms=... slowest_ms=... polygons=...
    ROUTE hairs=10000 keys=20 threads=1 median_ms=... fastest_ms=... slowest_ms=... polygons=...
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


UV_NAME = "UVMap"


def ribbons_with_uvs(tree, geometry, keys=None):
    """Ribbons of the curves of `geometry` (resampled to `keys` points first
    when given) with spline-parameter UVs on their face corners; gives the
    mesh output and the profile line."""
    if keys is not None:
        resample = tree.nodes.new('GeometryNodeResampleCurve')
        resample.inputs['Count'].default_value = keys
        tree.links.new(geometry, resample.inputs['Curve'])
        geometry = resample.outputs['Curve']
    line = tree.nodes.new('GeometryNodeCurvePrimitiveLine')
    line.inputs['Start'].default_value = (-0.5 * RIBBON_WIDTH, 0.0, 0.0)
    line.inputs['End'].default_value = (0.5 * RIBBON_WIDTH, 0.0, 0.0)

    def with_parameter(curve):
        """The curve with its points' spline parameter captured."""
        capture = tree.nodes.new('GeometryNodeCaptureAttribute')
        capture.data_type = 'FLOAT'
        capture.domain = 'POINT'
        parameter = tree.nodes.new('GeometryNodeSplineParameter')
        tree.links.new(curve, capture.inputs['Geometry'])
        tree.links.new(parameter.outputs['Factor'], capture.inputs[2])
        return capture.outputs['Geometry'], capture.outputs[2]

    hair, along = with_parameter(geometry)
    profile, across = with_parameter(line.outputs['Curve'])
    to_mesh = tree.nodes.new('GeometryNodeCurveToMesh')
    tree.links.new(hair, to_mesh.inputs['Curve'])
    tree.links.new(profile, to_mesh.inputs['Profile Curve'])
    uv = tree.nodes.new('ShaderNodeCombineXYZ')
    tree.links.new(across, uv.inputs['X'])
    tree.links.new(along, uv.inputs['Y'])
    store = tree.nodes.new('GeometryNodeStoreNamedAttribute')
    store.data_type = 'FLOAT_VECTOR'
    store.domain = 'CORNER'
    store.inputs['Name'].default_value = UV_NAME
    tree.links.new(to_mesh.outputs['Mesh'], store.inputs['Geometry'])
    tree.links.new(uv.outputs['Vector'], store.inputs['Value'])
    return store.outputs['Geometry'], line


def add_ribbons(curves):
    """The ribbon modifier with its UVs on the curves."""
    def ribbons(tree, geometry):
        return ribbons_with_uvs(tree, geometry)[0]

    curves.modifiers.new("ribbons", 'NODES').node_group = node_group("ribbons", ribbons)


def user_route(scalp, keys):
    """The steps a user takes from the particle hair to a ribbon mesh with a
    UV map, each timed; gives their seconds and the mesh's polygon count."""
    times = {}
    start = time.perf_counter()
    bpy.ops.object.select_all(action='DESELECT')
    scalp.select_set(True)
    bpy.context.view_layer.objects.active = scalp
    bpy.ops.curves.convert_from_particle_system()
    curves = bpy.context.active_object
    times["particle hair to curves"] = time.perf_counter() - start

    start = time.perf_counter()
    mesh = bpy.data.objects.new("ribbons", bpy.data.meshes.new("ribbons"))
    bpy.context.scene.collection.objects.link(mesh)

    def ribbons(tree, geometry):
        info = tree.nodes.new('GeometryNodeObjectInfo')
        info.inputs['Object'].default_value = curves
        return ribbons_with_uvs(tree, info.outputs['Geometry'], keys)[0]

    modifier = mesh.modifiers.new("ribbons", 'NODES')
    modifier.node_group = node_group("route ribbons", ribbons)
    bpy.ops.object.select_all(action='DESELECT')
    mesh.select_set(True)
    bpy.context.view_layer.objects.active = mesh
    bpy.ops.object.modifier_apply(modifier=modifier.name)
    times["node modifier applied"] = time.perf_counter() - start

    start = time.perf_counter()
    mesh.data.attributes.active = mesh.data.attributes[UV_NAME]
    bpy.ops.geometry.attribute_convert(mode='UV_MAP')
    times["UV attribute made a UV map"] = time.perf_counter() - start
    polygons = len(mesh.data.polygons)
    if UV_NAME not in mesh.data.uv_layers:
        raise SystemExit("the route made no UV map")
    # The next run starts from the particle hair again.
    for thing in (mesh, curves):
        bpy.data.objects.remove(thing)
    return times, polygons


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


def timed_evaluations(curves, runs):
    """Seconds of each evaluation of the ribbons with the curves tagged for
    a fresh one; the first evaluation, which sets the node tree up, is not
    one of them."""
    bpy.context.view_layer.update()
    seconds = []
    for _ in range(runs):
        curves.data.update_tag()
        start = time.perf_counter()
        bpy.context.view_layer.update()
        seconds.append(time.perf_counter() - start)
    return seconds


def machine_line(kind, args, threads, ms, polygons):
    print("%s hairs=%d keys=%d threads=%d median_ms=%.3f fastest_ms=%.3f slowest_ms=%.3f polygons=%d"
          % (kind, args.hairs, args.keys, threads, statistics.median(ms), min(ms), max(ms), polygons))


def main():
    args = arguments()
    bpy.ops.wm.read_factory_settings(use_empty=True)
    start = time.perf_counter()
    scalp = scalp_with_hair(args.hairs, args.keys, args.faces)
    grown = time.perf_counter()
    scalp_faces = len(scalp.data.polygons)
    # The thread count that "-t" sets, or all of the machine's.
    threads = bpy.context.scene.render.threads

    routes = []
    for _ in range(args.runs):
        routes.append(user_route(scalp, args.keys))
    route_polygons = routes[0][1]
    for step in routes[0][0]:
        print("ribbons: route: %s: %s ms" % (step, ", ".join("%.1f" % (1000.0 * r[0][step]) for r in routes)))

    curves = hair_curves(scalp, args.keys)
    converted = time.perf_counter()
    # Only the curves are evaluated from here on.
    bpy.data.objects.remove(scalp)
    points = len(curves.data.points)
    if len(curves.data.curves) != args.hairs or points != args.hairs * args.keys:
        raise SystemExit("the converted hair has %d curves and %d points" % (len(curves.data.curves), points))
    add_ribbons(curves)
    seconds = timed_evaluations(curves, args.runs)
    vertices, polygons = evaluated_counts()
    ms = [1000.0 * s for s in seconds]
    # Not timed as the anchor: what it takes to get the hair into curves.
    print("ribbons: setting up: hair grown and evaluated in %.1f ms, routes and curves made by %.1f ms"
          % (1000.0 * (grown - start), 1000.0 * (converted - grown)))
    print("ribbons: %d hairs x %d keys from a scalp of %d faces -> %d vertices, %d polygons; "
          "%d threads; node evaluation over %d runs: %s ms"
          % (args.hairs, args.keys, scalp_faces, vertices, polygons, threads, args.runs,
             ", ".join("%.1f" % m for m in ms)))
    machine_line("RIBBONS", args, threads, ms, polygons)
    machine_line("ROUTE", args, threads, [1000.0 * sum(r[0].values()) for r in routes], route_polygons)


main()
