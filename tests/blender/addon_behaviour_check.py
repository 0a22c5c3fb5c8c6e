"""The add-on as an artist meets it, in real Blender: child hairs, whole
widths, Update against a fresh build, strips that follow the head, settings
kept with the hair, card materials, the shipped zip and the small errors.
Run by test_addon.py in a Blender of its own:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/addon_behaviour_check.py
"""

import math
import pathlib
import sys
import tempfile
import unittest
import zipfile

import bpy
import numpy as np
from mathutils import Euler, Matrix, Vector

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402

strandloom = scenes.register_addon()
from strandloom import materials, request, settings  # noqa: E402

ROOT_V = 0.995
ADDON_ZIP = scenes.REPO / "build/strandloom-addon.zip"


class Mesh:
    """A strip object's mesh as arrays: world positions, topology, UVs and
    material slots."""

    def __init__(self, strip):
        bpy.context.view_layer.update()
        mesh = strip.data

        def read(collection, attribute, width, dtype):
            out = np.empty(len(collection) * width, dtype=dtype)
            collection.foreach_get(attribute, out)
            return out.reshape(-1, width) if width > 1 else out

        local = read(mesh.vertices, "co", 3, np.float64)
        matrix = np.array(strip.matrix_world)
        self.positions = local @ matrix[:3, :3].T + matrix[:3, 3]
        self.edges = read(mesh.edges, "vertices", 2, np.int32)
        self.corners = read(mesh.loops, "vertex_index", 1, np.int32)
        self.starts = read(mesh.polygons, "loop_start", 1, np.int32)
        self.slots = read(mesh.polygons, "material_index", 1, np.int32)
        self.uvs = read(mesh.uv_layers[0].data, "uv", 2, np.float32) if mesh.uv_layers else np.empty((0, 2))

    def topology(self):
        return (self.edges.tobytes(), self.corners.tobytes(), self.starts.tobytes())

    def root_rows(self):
        """The vertex indices of each strip's root row."""
        roots = np.unique(self.corners[np.abs(self.uvs[:, 1] - ROOT_V) <= 1e-4])
        return np.split(roots, np.flatnonzero(np.diff(roots) != 1) + 1) if roots.size else []

    def root_widths(self):
        return [float(np.linalg.norm(self.positions[row[0]] - self.positions[row[-1]])) for row in self.root_rows()]


def hair_of(scalp):
    return settings.hair_settings(scalp.particle_systems[0].settings)


def with_children(scalp, per_parent=10):
    hair = scalp.particle_systems[0].settings
    scenes.give_children(hair, per_parent)
    return scalp


def new_object(name):
    obj = bpy.data.objects.new(name, bpy.data.meshes.new(name))
    bpy.context.scene.collection.objects.link(obj)
    return obj


def activate(obj):
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)


class ChildrenTest(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        self.scalp = with_children(scenes.hair_scalp("Scalp"))

    def test_strips_from_the_hairs_the_viewport_shows(self):
        system = self.scalp.particle_systems[0]
        cases = (  # use_children, strips, kind in the status line
            (True, 3000, "3000 child hairs"),
            (False, 300, "300 parent hairs"),
        )
        for use, strips, told in cases:
            with self.subTest(use_children=use):
                strip = strandloom.hair_to_strips(self.scalp, use_children=use)
                result = request.build(self.scalp, system, strip)
                self.assertEqual((result.strips, len(Mesh(strip).root_rows())), (strips, strips))
                self.assertIn(f"{strips} strips from {told}", result.summary())
        self.assertTrue(settings.BY_NAME["use_children"].prop.keywords["default"])

    def test_child_roots_lie_on_the_scalp(self):
        built = Mesh(strandloom.hair_to_strips(self.scalp))
        radii = [np.linalg.norm(built.positions[row[len(row) // 2]]) for row in built.root_rows()]
        self.assertLess(max(abs(r - 1.0) for r in radii), 0.03)


class WidthTest(unittest.TestCase):
    def test_a_width_is_the_whole_width_edge_to_edge(self):
        scenes.empty_scene()
        scalp = scenes.hair_scalp("Scalp")
        for columns, width in ((1, 0.02), (2, 0.05), (4, 0.03)):
            with self.subTest(columns=columns, width=width):
                widths = Mesh(strandloom.hair_to_strips(scalp, columns=columns, root_width=width)).root_widths()
                self.assertEqual(len(widths), 300)
                self.assertLess(max(abs(w - width) for w in widths), 1e-4 * width + 1e-6)


class UpdateTest(unittest.TestCase):
    """Update after each setting in turn gives what a fresh build gives."""

    # Settings whose strips turn to random sides: a fresh build draws other
    # sides, so only topology and UVs compare.
    RANDOM = {"random_sides", "closed"}
    # The side directions of these straight hairs never turn sharply, so
    # smoothing them changes nothing here.
    NO_EFFECT_HERE = {"smooth_sides"}

    def setUp(self):
        scenes.empty_scene()
        self.scalp = with_children(scenes.hair_scalp("Scalp"), per_parent=2)
        scenes.paint_column_group(self.scalp)

    def test_update_equals_a_fresh_build(self):
        cases = (
            {"points_per_hair": 4}, {"columns": 3}, {"closed": True, "columns": 3}, {"use_children": False},
            {"root_width": 0.05}, {"middle_width": 0.01}, {"tip_width": 0.02}, {"width_exponent": 2.5},
            {"root_extension": 0.04}, {"bow": -0.5}, {"random_sides": True}, {"smooth_sides": False},
            {"angle_thinning": True}, {"angle_thinning": True, "thinning_angle": 175},
            {"remove_close_hairs": True}, {"remove_close_hairs": True, "removal_distance": 0.05},
            {"uv_scale": 0.25}, {"uv_scale": 0.5}, {"column_group": scenes.COLUMN_GROUP},
            {"row_group": scenes.COLUMN_GROUP},
            {"remove_close_hairs": True, "keep_group": scenes.COLUMN_GROUP},
        )
        self.assertLessEqual({s.name for s in settings.SETTINGS}, {name for case in cases for name in case})
        for change in cases:
            with self.subTest(change=change):
                self.setUp()
                updated = new_object("Updated")
                strandloom.hair_to_strips(self.scalp, strip_object=updated)
                before = Mesh(updated)
                strandloom.hair_to_strips(self.scalp, strip_object=updated, **change)
                in_place = not any(settings.BY_NAME[name].topology for name in change)
                self.assertEqual(updated.strandloom_strip.positions_only, in_place)
                after = Mesh(updated)
                fresh = Mesh(strandloom.hair_to_strips(self.scalp, strip_object=new_object("Fresh")))
                self.assertEqual(after.topology(), fresh.topology())
                np.testing.assert_array_equal(after.uvs, fresh.uvs)
                np.testing.assert_array_equal(after.slots, fresh.slots)
                if not self.RANDOM & set(change):
                    self.assertLess(np.abs(after.positions - fresh.positions).max(), 1e-6)
                changed = after.topology() != before.topology() or not np.array_equal(after.uvs, before.uvs) or \
                    np.abs(after.positions - before.positions).max() > 1e-6
                self.assertTrue(changed or self.NO_EFFECT_HERE & set(change), "the change made no difference")

    def test_an_update_on_the_kept_hair_state_equals_a_fresh_build(self):
        # The first Update after a build makes the materials, which is an
        # update of other data: the one after it keeps the library's state.
        strip = new_object("Updated")
        for change in ({}, {}, {"root_width": 0.05}, {"bow": 0.1, "uv_scale": 0.5}):
            strandloom.hair_to_strips(self.scalp, strip_object=strip, **change)
        self.assertTrue(strip.strandloom_strip.kept_state)
        cases = (  # what changes before the Update, whether the state is kept
            (lambda: None, True),
            (lambda: setattr(self.scalp, "location", (0.0, 0.3, 0.0)), False),
            (lambda: setattr(self.scalp.particle_systems[0].settings, "hair_length", 0.4), False),
            (lambda: bpy.context.scene.frame_set(2), False),
        )
        for index, (change, kept) in enumerate(cases):
            with self.subTest(case=index):
                strandloom.hair_to_strips(self.scalp, strip_object=strip)
                change()
                after = Mesh(strandloom.hair_to_strips(self.scalp, strip_object=strip, tip_width=0.01 + 0.001 * index))
                self.assertEqual(strip.strandloom_strip.kept_state, kept)
                fresh = Mesh(strandloom.hair_to_strips(self.scalp, strip_object=new_object("Fresh")))
                self.assertEqual(after.topology(), fresh.topology())
                np.testing.assert_array_equal(after.uvs, fresh.uvs)
                self.assertLess(np.abs(after.positions - fresh.positions).max(), 1e-6)

    def test_the_update_right_after_a_build_keeps_the_hair_state(self):
        # The build gives the strips their card materials; that is no change
        # of the hair, so the next Update still builds on the kept state.
        cases = (  # the settings the Update changes, whether the state is kept
            ({"root_width": 0.05}, True),
            ({"uv_scale": 0.5}, True),
            ({"columns": 3}, False),
        )
        for index, (change, kept) in enumerate(cases):
            with self.subTest(change=change):
                self.setUp()
                strip = new_object("Updated")
                strandloom.hair_to_strips(self.scalp, strip_object=strip)
                bpy.context.view_layer.update()
                after = Mesh(strandloom.hair_to_strips(self.scalp, strip_object=strip, **change))
                self.assertEqual(strip.strandloom_strip.kept_state, kept)
                fresh = Mesh(strandloom.hair_to_strips(self.scalp, strip_object=new_object(f"Fresh{index}")))
                self.assertEqual(after.topology(), fresh.topology())
                np.testing.assert_array_equal(after.uvs, fresh.uvs)
                self.assertLess(np.abs(after.positions - fresh.positions).max(), 1e-6)

    def test_a_changed_uv_scale_rewrites_the_uvs_in_place(self):
        strip = strandloom.hair_to_strips(self.scalp)
        strandloom.hair_to_strips(self.scalp, uv_scale=0.3)
        self.assertTrue(strip.strandloom_strip.positions_only)
        v = Mesh(strip).uvs[:, 1]
        self.assertGreater(len(np.unique(np.round(v, 4))), 3)
        self.assertFalse(np.allclose(v, Mesh(strandloom.hair_to_strips(self.scalp, strip_object=new_object("One"),
                                                                      uv_scale=1.0)).uvs[:, 1]))


class FollowTheHeadTest(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp", location=(0.5, 0.0, 0.0))
        self.strip = strandloom.hair_to_strips(self.scalp)
        self.built = Mesh(self.strip)

    def test_the_strips_follow_a_moved_and_turned_head_without_a_rebuild(self):
        self.assertEqual(self.strip.parent, self.scalp)
        start = self.scalp.matrix_world.copy()
        self.scalp.location = (1.0, 2.0, -0.5)
        self.scalp.rotation_euler = Euler((0.3, 0.0, math.radians(90.0)))
        self.scalp.scale = (1.5, 1.5, 1.5)
        bpy.context.view_layer.update()
        move = np.array(self.scalp.matrix_world @ start.inverted())
        expected = self.built.positions @ move[:3, :3].T + move[:3, 3]
        self.assertLess(np.abs(Mesh(self.strip).positions - expected).max(), 1e-5)

    def test_a_parent_and_transform_the_user_gave_are_kept(self):
        rig = bpy.data.objects.new("Rig", None)
        bpy.context.scene.collection.objects.link(rig)
        rig.location = (0.0, 0.0, 3.0)
        self.strip.parent = rig
        self.strip.matrix_parent_inverse = Matrix.Identity(4)
        self.strip.location = (0.25, 0.0, 0.0)
        bpy.context.view_layer.update()
        strandloom.hair_to_strips(self.scalp, bow=0.0)
        self.assertEqual(self.strip.parent, rig)
        self.assertEqual(tuple(self.strip.location), (0.25, 0.0, 0.0))
        fresh = Mesh(strandloom.hair_to_strips(self.scalp, strip_object=new_object("Fresh")))
        self.assertLess(np.abs(Mesh(self.strip).positions - fresh.positions).max(), 1e-5)


class SettingsWithTheHairTest(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp")
        self.system = self.scalp.particle_systems[0]

    def columns_built(self):
        strip = request.strip_of(self.scalp, self.system)
        return {len(row) - 1 for row in Mesh(strip).root_rows()}

    def test_settings_set_before_the_first_build_outlive_the_strip_object_and_a_rename(self):
        hair_of(self.scalp).columns = 3
        activate(self.scalp)
        bpy.ops.strandloom.hair_to_strips()
        self.assertEqual(self.columns_built(), {3})
        bpy.data.objects.remove(request.strip_of(self.scalp, self.system))
        bpy.ops.strandloom.hair_to_strips()
        self.assertEqual(self.columns_built(), {3})
        strip = request.strip_of(self.scalp, self.system)
        self.system.name = "Renamed"
        bpy.ops.strandloom.hair_to_strips()
        self.assertEqual(request.strip_of(self.scalp, self.system), strip)
        self.assertEqual(self.columns_built(), {3})

    def test_the_operator_redoes_with_the_main_settings(self):
        properties = bpy.ops.strandloom.hair_to_strips.get_rna_type().properties
        self.assertLessEqual({"columns", "points_per_hair", "root_width", "uv_scale", "use_children"},
                             set(properties.keys()))
        activate(self.scalp)
        bpy.ops.strandloom.hair_to_strips(columns=4, root_width=0.03)
        self.assertEqual((hair_of(self.scalp).columns, self.columns_built()), (4, {4}))
        bpy.ops.strandloom.hair_to_strips()
        self.assertEqual(self.columns_built(), {4}, "a call without settings keeps the hair's")
        self.assertAlmostEqual(hair_of(self.scalp).root_width, 0.03, places=6)

    def test_a_stored_file_with_the_settings_on_the_strip_object_opens_with_them(self):
        strip = new_object("Scalp_strips")
        record = strip.strandloom_strip
        record.scalp, record.system = self.scalp, self.system.name
        scenes.registered_properties(strip)[settings.GROUP] = {"iip栋数": 3, "fp根宽": 0.02, "fpUV缩放因子": 2.0, "sp权栋": "", "bp三角形": 1}
        with tempfile.TemporaryDirectory() as folder:
            path = str(pathlib.Path(folder) / "earlier.blend")
            bpy.ops.wm.save_as_mainfile(filepath=path)
            bpy.ops.wm.open_mainfile(filepath=path)
        scalp = bpy.data.objects["Scalp"]
        hair = hair_of(scalp)
        self.assertEqual((hair.columns, hair.closed), (3, True))
        self.assertAlmostEqual(hair.root_width, 0.04, places=6)
        self.assertAlmostEqual(hair.uv_scale, 2.0, places=6)
        strandloom.hair_to_strips(scalp)
        self.assertEqual(request.strip_of(scalp, scalp.particle_systems[0]).name, "Scalp_strips")


class MaterialTest(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp")
        scenes.paint_column_group(self.scalp)

    def test_a_strip_object_without_material_gets_one_per_strip_kind(self):
        strip = strandloom.hair_to_strips(self.scalp, column_group=scenes.COLUMN_GROUP)
        self.assertEqual([m.name for m in strip.data.materials],
                         ["Hair Strips 1 Column", "Hair Strips 2 Columns", "Hair Strips 3 Columns",
                          "Hair Strips 4 Columns"])
        for material in strip.data.materials:
            with self.subTest(material=material.name):
                nodes = material.node_tree.nodes
                texture = next(n for n in nodes if n.type == 'TEX_IMAGE')
                uv = texture.inputs["Vector"].links[0].from_node
                self.assertEqual((uv.type, uv.uv_map), ('UVMAP', "UVMap"))
                alpha = texture.outputs["Alpha"].links[0].to_socket
                self.assertEqual((alpha.node.type, alpha.name), ('BSDF_PRINCIPLED', "Alpha"))
                self.assertNotEqual(material.blend_method, 'OPAQUE')
        built = Mesh(strip)
        kinds = np.searchsorted(materials.BAND_ENDS, built.uvs[built.starts, 0])
        np.testing.assert_array_equal(built.slots, kinds)
        self.assertGreaterEqual(len(set(built.slots)), 3)

    def test_the_users_materials_are_left_alone(self):
        strip = new_object("Cards")
        own = bpy.data.materials.new("My Cards")
        strip.data.materials.append(own)
        strandloom.hair_to_strips(self.scalp, strip_object=strip, column_group=scenes.COLUMN_GROUP)
        self.assertEqual(list(strip.data.materials), [own])
        self.assertEqual(set(Mesh(strip).slots), {0})


class ZipTest(unittest.TestCase):
    def test_the_zip_ships_both_libraries_stripped(self):
        archive = zipfile.ZipFile(ADDON_ZIP)
        names = set(archive.namelist())
        for library in ("strandloom/libstrandloom64.so", "strandloom/strandloom64.dll"):
            with self.subTest(library=library):
                self.assertIn(library, names)
                self.assertNotIn(b".debug_info", archive.read(library), "debug information is shipped")

    def test_bl_info_names_the_manual_and_the_tracker(self):
        for key in ("doc_url", "tracker_url"):
            self.assertTrue(strandloom.bl_info.get(key, "").startswith("https://"), key)


class SmallThingsTest(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp")
        activate(self.scalp)

    def test_edit_mode_says_what_to_do(self):
        bpy.ops.object.mode_set(mode='EDIT')
        self.addCleanup(bpy.ops.object.mode_set, mode='OBJECT')
        with self.assertRaisesRegex(RuntimeError, "leave Edit Mode"):
            bpy.ops.strandloom.hair_to_strips()
        with self.assertRaisesRegex(request.RequestError, "Edit Mode"):
            strandloom.hair_to_strips(self.scalp)

    def test_a_strip_object_scaled_to_nothing_is_refused(self):
        strip = strandloom.hair_to_strips(self.scalp)
        built = Mesh(strip).positions
        strip.scale = (0.0, 0.0, 0.0)
        with self.assertRaisesRegex(request.RequestError, "transform has no inverse"):
            strandloom.hair_to_strips(self.scalp, bow=0.1)
        strip.scale = (1.0, 1.0, 1.0)
        np.testing.assert_array_equal(Mesh(strip).positions, built, "the strips already there are kept")

    def test_a_second_hair_system_names_its_strips_after_scalp_and_system(self):
        first = strandloom.hair_to_strips(self.scalp)
        self.scalp.modifiers.new("fringe", 'PARTICLE_SYSTEM')
        fringe = self.scalp.particle_systems[-1]
        fringe.name = "Fringe"
        fringe.settings.type = 'HAIR'
        fringe.settings.count = 50
        second = strandloom.hair_to_strips(self.scalp, "Fringe")
        self.assertEqual((first.name, second.name), ("Scalp_strips", "Scalp_Fringe_strips"))

    def test_raw_width_items_are_checked(self):
        strip = strandloom.hair_to_strips(self.scalp, root_width=0.02)
        stored = scenes.registered_properties(self.scalp.particle_systems[0].settings)[settings.HAIR_GROUP]
        cases = (  # raw item on the hair, the message or the root width built
            ("wide", "Root Width .* holds 'wide', not a number"),
            (float("nan"), "not a finite number"),
            (0.05, 0.05),  # a Python float is stored as a double, which reads well
        )
        for value, outcome in cases:
            with self.subTest(value=value):
                # Blender 4.0 and later keep an item's type: it is made anew.
                del stored["root_width"]
                stored["root_width"] = value
                if isinstance(outcome, str):
                    with self.assertRaisesRegex(request.RequestError, outcome):
                        strandloom.hair_to_strips(self.scalp)
                else:
                    widths = Mesh(strandloom.hair_to_strips(self.scalp)).root_widths()
                    self.assertLess(max(abs(w - outcome) for w in widths), 1e-5)
        # The strip object's group is the library's copy, handed over afresh:
        # an item set there by hand (a double the library would misread) is
        # not what the strips are built from.
        scenes.registered_properties(strip)[settings.GROUP]["fp根宽"] = 2.0
        widths = Mesh(strandloom.hair_to_strips(self.scalp)).root_widths()
        self.assertLess(max(abs(w - 0.05) for w in widths), 1e-5)


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
