"""The mesh query exports on Blender's own meshes: counts, positions, merge
counts, fan-triangle centres and normals, and the built geometry poured
into a new mesh with every face selected. Run by test_addon.py in a Blender
of its own:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/mesh_check.py
"""

import ctypes
import pathlib
import sys
import unittest

import bpy
from mathutils import Vector

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402

strandloom = scenes.register_addon()
from strandloom import library  # noqa: E402

_u64 = ctypes.c_uint64
_i32 = ctypes.c_int32
_floats = ctypes.POINTER(ctypes.c_float)
_ints = ctypes.POINTER(_i32)
# Export name: (result type, argument types), beside those the add-on declares.
MESH_EXPORTS = {
    "i面数": (_i32, [_u64]),
    "i三角面数": (_i32, [_u64]),
    "mv_Lf3": (None, [_u64, _i32, _floats]),
    "Δ合并物体增加点数": (None, [_u64, _i32, _ints, _ints, _ints, _ints]),
    "ΔΔΔ收集面丅丄": (None, [_u64, _i32, _i32, _u64, _floats, _floats]),
    "重属性网": (None, [_u64, _i32, _u64, _u64, _i32]),
}


def export(name):
    function = library.load().export(name)
    function.restype, function.argtypes = MESH_EXPORTS[name]
    return function


def triples(buffer):
    return [Vector(buffer[i:i + 3]) for i in range(0, len(buffer), 3)]


class MeshQueriesInBlender(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        bpy.ops.mesh.primitive_cube_add(location=(1.0, 0.0, 0.0))
        self.cube = bpy.context.object

    def test_counts_of_a_cube(self):
        self.assertEqual(export("i面数")(self.cube.as_pointer()), 6)
        self.assertEqual(export("i三角面数")(self.cube.as_pointer()), 12)
        added = [_i32(-1) for _ in range(4)]
        export("Δ合并物体增加点数")(self.cube.as_pointer(), 3, *[ctypes.byref(a) for a in added])
        self.assertEqual([a.value for a in added], [16, 24, 48, 12])

    def test_world_positions_are_the_hosts(self):
        out = (ctypes.c_float * (3 * len(self.cube.data.vertices)))()
        export("mv_Lf3")(self.cube.as_pointer(), 1, out)
        for vertex, position in zip(self.cube.data.vertices, triples(out)):
            self.assertLess((self.cube.matrix_world @ vertex.co - position).length, 1e-6)

    def test_fan_triangles_lie_on_their_faces(self):
        centres = (ctypes.c_float * 36)()
        normals = (ctypes.c_float * 36)()
        export("ΔΔΔ收集面丅丄")(self.cube.as_pointer(), 1, 1, 0, centres, normals)
        mesh = self.cube.data
        expected = []
        for polygon in mesh.polygons:
            corners = [self.cube.matrix_world @ mesh.vertices[v].co for v in polygon.vertices]
            for j in range(2, len(corners)):
                expected.append(((corners[0] + corners[j - 1] + corners[j]) / 3.0, polygon.normal))
        for (centre, normal), got_centre, got_normal in zip(expected, triples(centres), triples(normals)):
            self.assertLess((centre - got_centre).length, 1e-5)
            self.assertLess((normal - got_normal).length, 1e-5)


class RewriteInBlender(unittest.TestCase):
    def test_built_geometry_poured_again_with_every_face_selected(self):
        scenes.empty_scene()
        strip = strandloom.hair_to_strips(scenes.hair_scalp("Head", hairs=40))
        built = strip.data
        mesh = bpy.data.meshes.new("again")
        mesh.vertices.add(len(built.vertices))
        mesh.edges.add(len(built.edges))
        mesh.loops.add(len(built.loops))
        mesh.polygons.add(len(built.polygons))
        # Blender keeps face selection in an attribute that selecting a face
        # makes; the library fills it.
        mesh.polygons[0].select = True
        export("重属性网")(mesh.as_pointer(), 1, 0, 0, 1)
        mesh.update()
        self.assertFalse(mesh.validate(verbose=True))
        self.assertTrue(all(p.select for p in mesh.polygons))
        self.assertEqual([tuple(p.vertices) for p in mesh.polygons], [tuple(p.vertices) for p in built.polygons])
        self.assertEqual(sorted(tuple(sorted(e.vertices)) for e in mesh.edges),
                         sorted(tuple(sorted(e.vertices)) for e in built.edges))


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
