"""Hair curves made into strips in Blender, checked on the mesh Blender
holds. Run by test_addon.py in a Blender of its own:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/curves_check.py
"""

import pathlib
import sys
import tempfile
import unittest

import bpy
from mathutils import Vector

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402
from strips_check import Snapshot  # noqa: E402  (registers the add-on)

import strandloom  # noqa: E402
from strandloom import request  # noqa: E402

HAIRS = 200
SCALP_AT = Vector((3.0, 0.0, 0.0))


def curves_from_particles(scalp):
    """The scalp's particle hair as a hair curves object growing on it."""
    bpy.context.view_layer.objects.active = scalp
    scalp.select_set(True)
    bpy.ops.curves.convert_from_particle_system()
    curves = bpy.context.object
    curves.data.surface = scalp
    return curves


def curve_points(curves):
    """Every curve's points in world space."""
    world = curves.matrix_world
    data = curves.data
    positions = [world @ Vector(p.vector) for p in data.attributes["position"].data]
    offsets = [o.value for o in data.curve_offset_data]
    return [positions[a:b] for a, b in zip(offsets, offsets[1:])]


def segment_distance(v, a, b):
    ab = b - a
    t = 0.0 if ab.length_squared == 0.0 else min(1.0, max(0.0, (v - a).dot(ab) / ab.length_squared))
    return (v - (a + t * ab)).length


class HairCurvesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        scenes.empty_scene()
        cls.scalp = scenes.hair_scalp("Scalp", hairs=HAIRS, location=SCALP_AT)
        cls.curves = curves_from_particles(cls.scalp)
        # The same hairs as particles: their strips are the reference.
        cls.from_particles = Snapshot(strandloom.hair_to_strips(cls.scalp))
        cls.strip = strandloom.hair_to_strips(cls.curves)
        cls.built = Snapshot(cls.strip)

    def test_one_strip_per_curve_with_roots_on_the_scalp(self):
        self.assertEqual(self.strip.name, self.curves.name + "_strips")
        self.assertEqual(self.strip.strandloom_strip.hairs, HAIRS)
        self.assertFalse(self.strip.data.validate(verbose=True), "Blender had to correct the strip mesh")
        roots = self.built.root_vertices()
        self.assertEqual(len(roots), 3 * HAIRS, "two columns: three root vertices per strip")
        radii = [(self.built.positions[v] - SCALP_AT).length for v in roots]
        self.assertLess(max(abs(r - 1.0) for r in radii), 0.03)

    def test_the_strips_are_those_of_the_same_particle_hair(self):
        self.assertTrue(self.built.same_topology(self.from_particles))
        # The conversion rounds the points a little on the way to curves.
        self.assertLess(self.built.largest_move(self.from_particles), 2e-3)

    def test_the_rows_follow_the_curves(self):
        # The strip vertices lie near the curve points: the strips' rows run
        # along the curves (within the strips' half width, bow and the root
        # extension into the scalp).
        strips = Snapshot(self.strip)
        curves = curve_points(self.curves)
        segments = [(a, b) for curve in curves for a, b in zip(curve, curve[1:])]
        tips = [curve[-1] for curve in curves]
        far = max(min(segment_distance(v, a, b) for a, b in segments) for v in strips.positions[::7])
        self.assertLess(far, 0.05)
        reached = max(min((v - t).length for v in strips.positions) for t in tips[::9])
        self.assertLess(reached, 0.05, "the strips reach the curves' tips")

    def test_settings_live_on_the_curves_and_update_moves_in_place(self):
        strandloom.hair_to_strips(self.curves, bow=0.0)
        self.assertEqual(self.curves.data.strandloom.bow, 0.0)
        before = Snapshot(self.strip)
        self.curves.location += Vector((0.0, 0.0, 0.5))
        self.scalp.location += Vector((0.0, 0.0, 0.5))
        bpy.context.view_layer.update()
        strandloom.hair_to_strips(self.curves, bow=0.0)
        after = Snapshot(self.strip)
        self.assertTrue(after.positions_only, "an Update without topology change moves the vertices in place")
        self.assertTrue(after.same_topology(before))
        self.assertLess(after.largest_move(before, Vector((0.0, 0.0, 0.5))), 1e-4)
        self.assertFalse(self.strip.data.validate(verbose=True))

    def test_the_button_updates_the_strips_of_the_active_curves(self):
        bpy.context.view_layer.objects.active = self.curves
        strips = len(bpy.data.objects)
        self.assertEqual(bpy.ops.strandloom.hair_to_strips(), {'FINISHED'})
        self.assertEqual(len(bpy.data.objects), strips, "the curves' strip object is reused")
        self.assertEqual(self.strip.strandloom_strip.hairs, HAIRS)

    def test_curves_written_through_the_attribute_api(self):
        """A one-point curve makes no strip, nor does one with a point that
        is not finite; the others do."""
        if "add_curves" not in bpy.types.Curves.bl_rna.functions:
            self.skipTest("this Blender adds curves only through operators")
        data = bpy.data.hair_curves.new("Written")
        written = bpy.data.objects.new("Written", data)
        bpy.context.scene.collection.objects.link(written)
        written.location = SCALP_AT
        data.surface = self.scalp
        sizes = (1, 4, 4, 4, 4)
        data.add_curves(sizes)
        points = [direction * (1.0 + 0.1 * k)
                  for i, n in enumerate(sizes) for direction in [Vector((0.3 * i, 0.2, 1.0)).normalized()]
                  for k in range(n)]
        points[-1] = Vector((float("nan"), 0.0, 0.0))
        for point, position in zip(data.attributes["position"].data, points):
            point.vector = position
        strip = strandloom.hair_to_strips(written)
        built = Snapshot(strip)
        self.assertFalse(strip.data.validate(verbose=True))
        roots = built.root_vertices()
        self.assertEqual(len(roots), 3 * 3)
        self.assertLess(max(abs((built.positions[v] - SCALP_AT).length - 1.0) for v in roots), 0.03)

    def test_a_curves_object_without_a_surface_is_refused(self):
        loose = bpy.data.objects.new("Loose", self.curves.data.copy())
        bpy.context.scene.collection.objects.link(loose)
        loose.data.surface = None
        with self.assertRaisesRegex(strandloom.RequestError, "no surface"):
            strandloom.hair_to_strips(loose)


class KeptCurvesStateTest(unittest.TestCase):
    def test_the_update_right_after_a_build_keeps_the_hair_state(self):
        scenes.empty_scene()
        scalp = scenes.hair_scalp("Scalp", hairs=HAIRS, location=SCALP_AT)
        curves = curves_from_particles(scalp)
        strip = strandloom.hair_to_strips(curves)
        bpy.context.view_layer.update()
        after = Snapshot(strandloom.hair_to_strips(curves, root_width=0.05, uv_scale=0.5))
        self.assertTrue(strip.strandloom_strip.kept_state)
        self.assertTrue(after.positions_only)
        fresh = bpy.data.objects.new("Fresh", bpy.data.meshes.new("Fresh"))
        bpy.context.scene.collection.objects.link(fresh)
        fresh = Snapshot(strandloom.hair_to_strips(curves, strip_object=fresh))
        self.assertTrue(after.same_topology(fresh))
        self.assertEqual(after.uvs, fresh.uvs)
        self.assertLess(after.largest_move(fresh), 1e-6)


class ReleasedCurvesTest(unittest.TestCase):
    """The library's record of a Curves data-block lives as long as the
    data-block: a build after it went away, and a file load, release it."""

    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp", hairs=HAIRS, location=SCALP_AT)
        self.curves = curves_from_particles(self.scalp)
        strandloom.hair_to_strips(self.curves)
        self.address = self.curves.data.as_pointer()
        self.assertIn(self.address, request._curves_held)

    def released(self, address):
        # A record released already has nothing left to release.
        self.assertNotIn(address, request._curves_held)
        self.assertEqual(request.loaded_library().export("bΔ放曲线毛发")(address), 0)

    def test_a_build_after_the_curves_went_away_releases_their_record(self):
        other = curves_from_particles(self.scalp)
        data = self.curves.data
        bpy.data.objects.remove(self.curves)
        bpy.data.hair_curves.remove(data)
        strandloom.hair_to_strips(other)
        self.released(self.address)
        self.assertIn(other.data.as_pointer(), request._curves_held)

    def test_a_file_load_releases_every_record(self):
        name = self.curves.name
        with tempfile.TemporaryDirectory() as folder:
            path = str(pathlib.Path(folder) / "curves.blend")
            bpy.ops.wm.save_as_mainfile(filepath=path, copy=True)
            bpy.ops.wm.open_mainfile(filepath=path)
        self.released(self.address)
        self.assertFalse(request._curves_held)
        strip = strandloom.hair_to_strips(bpy.data.objects[name])
        self.assertEqual(strip.strandloom_strip.hairs, HAIRS, "the loaded curves build again")


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
