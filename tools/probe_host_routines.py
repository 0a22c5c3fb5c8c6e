"""Prints, as C++ table rows, what the running Blender's own routines give for
the matrix, normal and view computations the library does as the host does:
the quaternion of a 3x3 matrix (Matrix.to_quaternion, the host's
mat3_to_quat), the 4x4 inverse the host takes of a parent matrix
(Object.convert_space from world to local space runs invert_m4_m4 on it),
polygon normals (Mesh.polygons[i].normal) and the view utilities of
bpy_extras.view3d_utils over stand-in views, for tests/math and tests/view:

    blender -b --factory-startup --python tools/probe_host_routines.py
    build/bpy-4.5/bin/python tools/probe_host_routines.py

Each section's rows carry inputs and outputs as float literals; comparing the
printouts of two Blenders tells whether their routines part."""

import math
import struct
import sys
import types

import bpy
from bpy_extras import view3d_utils
from mathutils import Matrix, Vector


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def literal(value):
    value = f32(value)
    if math.isnan(value):
        return "kNaN"
    if math.isinf(value):
        return "kInf" if value > 0 else "-kInf"
    text = repr(value)
    return (text if ("e" in text or "." in text) else text + ".0") + "f"


def floats(values):
    return "{" + ", ".join(literal(v) for v in values) + "}"


def columns(m, size):
    # Column by column, as the host stores a matrix.
    return "{" + ", ".join(floats([m[r][c] for r in range(size)]) for c in range(size)) + "}"


def rotation(axis, angle):
    return Matrix.Rotation(angle, 3, Vector(axis).normalized())


def rounded(m):
    return Matrix([[f32(v) for v in row] for row in m])


def scale(m, sx, sy, sz):
    return rounded(m @ Matrix.Diagonal((sx, sy, sz)))


# Rotations (turns near and at a half turn, where the trace test decides),
# scaled and mirrored frames, a zero column, near-singular and skewed ones
# (whose quaternions miss unit length by 2e-4 to 8e-4) and non-finite ones.
QUAT_MATRICES = [
    Matrix.Identity(3),
    rotation((1, 0, 0), 0.5), rotation((0, 1, 0), -1.2), rotation((0, 0, 1), 2.9),
    rotation((1, 2, 3), 1.0), rotation((1, 0, 0), math.pi), rotation((0, 1, 0), math.pi),
    rotation((0, 0, 1), math.pi), rotation((1, 1, 0), math.pi), rotation((1, -2, 0.5), math.pi),
    rotation((0.3, 0.2, -0.9), 3.14), rotation((0.3, 0.2, -0.9), 3.1), rotation((-1, 0.1, 0.2), 3.12),
    rotation((0.2, -1, 0.1), 3.135), rotation((0.1, 0.1, 1), 3.139),
    Matrix.Diagonal((2.0, 3.0, 0.5)), scale(rotation((1, 2, 3), 1.0), 2.0, 0.25, 7.0),
    Matrix.Diagonal((-1.0, 1.0, 1.0)), Matrix.Diagonal((1.0, -1.0, 1.0)), Matrix.Diagonal((-1.0, -1.0, -1.0)),
    scale(rotation((0, 0, 1), 0.7), -1.0, 1.0, 1.0), scale(rotation((1, 2, 3), 2.0), 1.0, 1.0, -2.0),
    scale(rotation((0.3, 0.2, -0.9), 3.1), 1.0, -1.0, 1.0),
    Matrix(((1.0, 0.0, 0.0), (0.0, 0.0, 0.0), (0.0, 0.0, 1.0))),
    Matrix(((0.0, 0.0, 0.0), (0.0, 0.0, 0.0), (0.0, 0.0, 0.0))),
    Matrix(((1.0, 1.0, 0.0), (0.0, 1e-7, 0.0), (0.0, 0.0, 1.0))),
    Matrix(((1.0, 0.9999, 0.0), (0.0, 0.01, 0.0), (0.0, 0.0, 1.0))),
    Matrix(((1.0, 0.06, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))),
    Matrix(((1.0, 0.08, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))),
    Matrix(((1.0, 0.11, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))),
    Matrix(((1.0, 0.0, 0.0), (0.0, float("nan"), 0.0), (0.0, 0.0, 1.0))),
    Matrix(((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, float("inf")))),
]

INVERSE_MATRICES = [
    Matrix.Identity(4),
    Matrix.Translation((1.0, -2.0, 3.5)) @ rotation((1, 2, 3), 1.0).to_4x4(),
    Matrix.LocRotScale(Vector((0.3, 0.1, -4.0)), rotation((0, 1, 1), 2.0), Vector((2.0, 0.5, 3.0))),
    Matrix.LocRotScale(Vector((1.0, 1.0, 1.0)), rotation((1, 0, 0), 0.3), Vector((-1.0, 1.0, 1.0))),
    Matrix(((0.0, 1.0, 0.0, 2.0), (1.0, 0.0, 0.0, 0.0), (0.0, 0.0, 3.0, 1.0), (0.0, 0.0, 0.0, 1.0))),
    Matrix(((1e-3, 2.0, 0.0, 0.0), (3.0, 1e-3, 1.0, 0.0), (0.0, 1.0, 1e-3, 4.0), (0.5, 0.0, 0.0, 1.0))),
    Matrix(((1.0, 2.0, 3.0, 4.0), (2.0, 4.0, 6.0, 8.0001), (0.0, 1.0, 0.0, 0.0), (0.0, 0.0, 1.0, 1.0))),
    Matrix(((2.0, 0.0, 0.0, 0.0), (0.0, 1e-6, 0.0, 0.0), (0.0, 0.0, 3.0, 0.0), (0.0, 0.0, 0.0, 1.0))),
    Matrix(((0.1, 0.7, -0.3, 5.0), (0.9, -0.2, 0.4, -1.0), (0.2, 0.3, 0.8, 2.0), (0.01, 0.02, 0.03, 1.0))),
]

# Corner loops: a triangle, quads (plain, bent, bow-tie), ngons, and faces
# without area (collinear, repeated corners), where the normal falls back.
POLYGONS = [
    [(0, 0, 0), (1, 0, 0), (0, 1, 0)],
    [(0, 0, 0), (1, 0, 0), (1, 1, 0.2), (0, 1, 0)],
    [(0, 0, 0), (1, 0, 0), (0, 1, 0), (1, 1, 0)],
    [(0, 0, 0), (2, 0, 0.1), (3, 1, 0), (1, 2, -0.2), (-1, 1, 0)],
    [(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1), (0.5, 0.5, 2), (-0.5, 0.2, 0.3)],
    [(0, 0, 0), (1, 0, 0), (2, 0, 0)],
    [(0, 0, 0), (1, 1, 1), (2, 2, 2), (3, 3, 3)],
    [(0, 0, 0), (1, 0, 0), (2, 0, 0), (3, 0, 0), (4, 0, 0)],
    [(0, 0, 0), (1e-20, 0, 0), (0, 1e-20, 0)],
    [(0, 0, 0), (1e-17, 0, 0), (1e-17, 1e-17, 0), (0, 1e-17, 0)],
    [(0, 0, 0), (1e-17, 0, 0), (1e-17, 1e-17, 0), (0, 1e-17, 0), (-1e-17, 0, 0)],
    [(5, 5, 5), (5, 5, 5), (5, 5, 5), (6, 5, 5)],
]


def probe_quaternions():
    print("// to_quaternion: columns of the matrix, w x y z")
    for m in QUAT_MATRICES:
        m = rounded(m)
        q = m.to_quaternion()
        print("{%s, %s}," % (columns(m, 3), floats(q)))


def probe_inverses():
    # The parent's world matrix is the identity, so world to local space is
    # the host's inverse of the child's parent-inverse matrix, unchanged.
    parent = bpy.data.objects.new("probe_parent", None)
    child = bpy.data.objects.new("probe_child", None)
    bpy.context.scene.collection.objects.link(parent)
    bpy.context.scene.collection.objects.link(child)
    child.parent = parent
    bpy.context.view_layer.update()
    print("// invert_m4_m4: columns of the matrix, columns of its inverse")
    for m in INVERSE_MATRICES:
        m = rounded(m)
        child.matrix_parent_inverse = m
        got = child.convert_space(matrix=Matrix.Identity(4), from_space="WORLD", to_space="LOCAL")
        print("{%s, %s}," % (columns(m, 4), columns(got, 4)))


def probe_normals():
    print("// polygon normals: corners, normal")
    for corners in POLYGONS:
        mesh = bpy.data.meshes.new("probe_polygon")
        mesh.from_pydata([tuple(f32(c) for c in v) for v in corners], [], [list(range(len(corners)))])
        normal = mesh.polygons[0].normal
        print("{{%s}, %s}," % (", ".join(floats(v) for v in corners), floats(normal)))
        bpy.data.meshes.remove(mesh)


# Stand-in views: what view3d_utils reads of a region and its view.
def view(perspective, camera=False):
    eye = Matrix.LocRotScale(Vector((1.0, -6.0, 2.0)), rotation((1, 0.2, 0.1), 1.2), None)
    viewmat = rounded(eye.inverted())
    if perspective:
        proj = Matrix(((1.6, 0, 0, 0), (0, 2.4, 0, 0), (0, 0, -1.002, -0.2002), (0, 0, -1, 0)))
    else:
        proj = Matrix(((0.2, 0, 0, 0), (0, 0.3, 0, 0), (0, 0, -0.002, -1.0), (0, 0, 0, 1)))
    persmat = rounded(proj @ viewmat)
    region = types.SimpleNamespace(width=640, height=427)
    rv3d = types.SimpleNamespace(
        view_matrix=viewmat, perspective_matrix=persmat, is_perspective=perspective,
        view_perspective="CAMERA" if camera else ("PERSP" if perspective else "ORTHO"))
    return region, rv3d


VIEWS = [("perspective", True, False), ("orthographic", False, False), ("camera", True, True)]
MICE = [(320, 213), (0, 0), (639, 426), (17, 400), (1000, -50)]
POINTS = [(0.0, 0.0, 0.0), (1.0, 2.0, -3.0), (1.0, -6.0, 2.0), (5.0, -20.0, 8.0)]


def probe_view():
    print("// views: name, view_matrix, perspective_matrix (640 x 427 pixels)")
    for name, perspective, camera in VIEWS:
        _, rv3d = view(perspective, camera)
        print('{"%s", %s, %s, %s, %s},' % (name, columns(rv3d.view_matrix, 4), columns(rv3d.perspective_matrix, 4),
                                           "true" if perspective else "false", "true" if camera else "false"))
    print("// view3d_utils: view, mouse, region_2d_to_vector_3d, region_2d_to_origin_3d (clamp 0, 5)")
    for name, perspective, camera in VIEWS:
        region, rv3d = view(perspective, camera)
        for mouse in MICE:
            direction = view3d_utils.region_2d_to_vector_3d(region, rv3d, mouse)
            origin = view3d_utils.region_2d_to_origin_3d(region, rv3d, mouse, clamp=0.0)
            clamped = view3d_utils.region_2d_to_origin_3d(region, rv3d, mouse, clamp=5.0)
            print('{"%s", {%d, %d}, %s, %s, %s},' % (name, mouse[0], mouse[1], floats(direction), floats(origin),
                                                     floats(clamped)))
    print("// view3d_utils: view, mouse, depth point, region_2d_to_location_3d")
    for name, perspective, camera in VIEWS:
        region, rv3d = view(perspective, camera)
        for mouse in MICE[:3]:
            for point in POINTS:
                got = view3d_utils.region_2d_to_location_3d(region, rv3d, mouse, Vector(point))
                print('{"%s", {%d, %d}, %s, %s},' % (name, mouse[0], mouse[1], floats(point), floats(got)))
    print("// view3d_utils: view, point, location_3d_to_region_2d (none behind the view)")
    for name, perspective, camera in VIEWS:
        region, rv3d = view(perspective, camera)
        for point in POINTS:
            got = view3d_utils.location_3d_to_region_2d(region, rv3d, Vector(point))
            print('{"%s", %s, %s},' % (name, floats(point), "std::nullopt" if got is None else floats(got)))


print("// Blender", bpy.app.version_string)
probe_quaternions()
probe_inverses()
probe_normals()
probe_view()
sys.stdout.flush()
