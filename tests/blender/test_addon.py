"""The add-on in real Blender:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/test_addon.py
    build/bpy-4.5/bin/python tests/blender/run_in_bpy.py tests/blender/test_addon.py

Registration, the settings group, the panel and the errors run here. The
checks that drive the library's strip build (strips_check.py; from hair
curves, curves_check.py), its hierarchy exports (hierarchy_check.py), its
mesh queries (mesh_check.py), its bone rolls (roll_check.py), the install of
the zip (zip_install_check.py) and the import of the command line's cards
(cli_import_check.py) run in Blenders of their own, so that a fault in the
library is reported as a failure of that run."""

import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

import bpy

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import scenes  # noqa: E402

strandloom = scenes.register_addon()
from strandloom import library, panel, request, settings  # noqa: E402

ADDON_ZIP = scenes.REPO / "build/strandloom-addon.zip"
EXTENSION_ZIP = scenes.REPO / "build/strandloom-extension.zip"
CHILD_TIMEOUT = 900


def blender_command(script):
    """Starts `script` in a Blender like this one: Blender itself, or the
    Python whose bpy module this is."""
    if bpy.app.binary_path:
        return [bpy.app.binary_path, "-b", "--factory-startup", "--python-exit-code", "1", "--python", str(script)]
    return [sys.executable, str(HERE / "run_in_bpy.py"), str(script)]


def run_blender(script, env=None):
    """Runs `script` in a Blender of its own; gives (passed, report)."""
    command = blender_command(script)
    done = subprocess.run(command, env={**os.environ, **(env or {})}, capture_output=True, text=True,
                          timeout=CHILD_TIMEOUT)
    if done.returncode < 0:
        verdict = f"{script.name}: Blender ended by signal {-done.returncode}"
    else:
        verdict = f"{script.name}: exit code {done.returncode}"
    return done.returncode == 0, f"{verdict}\n{done.stdout[-20000:]}\n{done.stderr[-20000:]}"


def operator_error():
    """The error report of the operator on the active object, or None."""
    try:
        bpy.ops.strandloom.hair_to_strips()
    except RuntimeError as error:
        return str(error)
    return None


class RegistrationTest(unittest.TestCase):
    def test_registers_the_operator_panel_and_settings(self):
        self.assertTrue(hasattr(bpy.ops.strandloom, "hair_to_strips"))
        self.assertEqual(panel.STRANDLOOM_PT_hair_strips.bl_context, "particle")
        self.assertEqual(panel.STRANDLOOM_PT_hair_strips.bl_space_type, 'PROPERTIES')
        self.assertIn(settings.GROUP, bpy.types.Object.bl_rna.properties)

    def test_unregisters_and_registers_again(self):
        strandloom.unregister()
        self.assertFalse(hasattr(bpy.types, "STRANDLOOM_OT_hair_to_strips"))
        self.assertNotIn(settings.GROUP, bpy.types.Object.bl_rna.properties)
        strandloom.register()
        self.assertTrue(hasattr(bpy.types, "STRANDLOOM_OT_hair_to_strips"))


class SettingsGroupTest(unittest.TestCase):
    """The group the library reads: every member stored, typed by its prefix."""

    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp")
        self.hair = self.scalp.particle_systems[0].settings
        self.strip = request.new_strip(self.scalp, self.scalp.particle_systems[0])

    def test_every_member_is_stored_with_its_type(self):
        settings.hand_over(self.hair, self.strip)
        stored = scenes.registered_properties(self.strip)[settings.GROUP].to_dict()
        self.assertEqual(set(stored), set(settings.member_names()))
        for member, value in stored.items():
            with self.subTest(member=member):
                if member.startswith(("ip", "iip", "bp")):
                    self.assertIs(type(value), int)
                elif member.startswith("fp"):
                    # Stored as 32-bit floats, which the library reads; a
                    # Python float would be kept as a double.
                    self.assertIs(type(value), float)
                    self.assertEqual(value, struct.unpack("f", struct.pack("f", value))[0])
                else:
                    self.assertTrue(member.startswith("sp"))
                    self.assertIs(type(value), str)
        self.assertNotEqual(stored["fp根宽"], 0.012, "half of 0.024 stored in 32 bits reads back rounded")

    def test_every_ranged_member_has_the_librarys_range(self):
        """The panel's range of a setting, in the library's form (a whole
        width is twice the library's half width), or the range of a member
        the add-on keeps itself, is the library's."""
        source = (scenes.REPO / "src/hair/state/setting_ranges.cpp").read_text(encoding="utf-8")
        constants = {"kMostLength": 1e6, "kMostInt": 2**31 - 1}
        rows = re.findall(r'\{u"([^"]+)", ([-\w.]+), ([-\w.]+), (true|false)\}', source)
        self.assertGreater(len(rows), 10)
        readable = {s.member: s for s in settings.SETTINGS}
        for member, least, most, whole in rows:
            with self.subTest(member=member):
                if member in readable:
                    prop = settings.StrandloomHairSettings.bl_rna.properties[readable[member].name]
                    scale = readable[member].scale
                else:
                    prop = settings.StrandloomSettings.bl_rna.properties[member]
                    scale = 1.0
                self.assertEqual(prop.type, 'INT' if whole == "true" else 'FLOAT')
                for bound, hard in ((least, prop.hard_min), (most, prop.hard_max)):
                    value = constants.get(bound, None)
                    value = float(bound) if value is None else value
                    self.assertAlmostEqual(hard * scale, value, delta=abs(value) * 1e-6)

    def test_readable_names_with_labels_units_ranges_and_defaults(self):
        properties = settings.StrandloomHairSettings.bl_rna.properties
        cases = (  # readable name, label, unit, hard range, default
            ("columns", "Columns", 'NONE', (1, 4), 2),
            ("points_per_hair", "Points per Hair", 'NONE', (2, 1000), 16),
            ("root_width", "Root Width", 'LENGTH', (0.0, None), 0.024),
            ("use_children", "Use Children", 'NONE', None, True),
            ("removal_distance", "Removal Distance", 'LENGTH', (0.0, None), 0.02),
            ("uv_scale", "UV Scale", 'NONE', (0.01, 100.0), 1.0),
            ("closed", "Closed Strips", 'NONE', None, False),
            ("column_group", "Columns Group", 'NONE', None, ""),
        )
        for name, label, unit, hard_range, default in cases:
            prop = properties[name]
            with self.subTest(setting=name):
                self.assertEqual(prop.name, label)
                self.assertEqual(prop.unit, unit)
                if prop.type == 'FLOAT':
                    self.assertAlmostEqual(prop.default, default, places=6)
                else:
                    self.assertEqual(prop.default, default)
                if hard_range is not None:
                    self.assertAlmostEqual(prop.hard_min, hard_range[0], places=6)
                    if hard_range[1] is not None:
                        self.assertAlmostEqual(prop.hard_max, hard_range[1], places=4)

    def test_settings_by_readable_name(self):
        settings.apply(self.hair, columns=3, root_width=0.02, closed=True)
        settings.hand_over(self.hair, self.strip)
        group = scenes.registered_properties(self.strip)[settings.GROUP]
        self.assertEqual((group["iip栋数"], group["bp三角形"]), (3, 1))
        # The whole width the user gives, the half width the library reads.
        self.assertAlmostEqual(group["fp根宽"], 0.01, places=6)
        with self.assertRaisesRegex(TypeError, "unknown strandloom settings: colums"):
            settings.apply(self.hair, colums=3)


class LayoutRecorder:
    """Stands in for a panel's layout and keeps the properties drawn."""

    def __init__(self, drawn=None):
        self.drawn = [] if drawn is None else drawn

    def _sub(self, *_args, **_kwargs):
        return LayoutRecorder(self.drawn)

    row = column = box = _sub

    def prop(self, data, member, **_kwargs):
        self.drawn.append((data, member))

    def prop_search(self, data, member, search_data, search_member, **_kwargs):
        self.drawn.append((data, member))
        self.drawn.append((search_data, search_member))

    def operator(self, *_args, **_kwargs):
        pass

    def label(self, **_kwargs):
        pass


class PanelTest(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        self.scalp = scenes.hair_scalp("Scalp")
        self.system = self.scalp.particle_systems[0]

    def draw(self):
        context = type("Context", (), {"object": self.scalp, "particle_system": self.system})()
        host = type("Panel", (), {"layout": LayoutRecorder()})()
        panel.STRANDLOOM_PT_hair_strips.draw(host, context)
        return host.layout.drawn

    def test_draws_every_setting_of_the_hair(self):
        hair = settings.hair_settings(self.system.settings)
        for strip in (None, request.new_strip(self.scalp, self.system)):
            with self.subTest(strip=strip):
                drawn = self.draw()
                for data, member in drawn:
                    self.assertIn(member, data.bl_rna.properties, f"{member} is not a property of {data}")
                members = {member for data, member in drawn if data == hair}
                self.assertEqual(members, {s.name for s in settings.SETTINGS})
        self.assertIn((self.scalp, "vertex_groups"), drawn)


class CurvesPanelTest(unittest.TestCase):
    """The panel in a hair curves object's data tab, with its settings on
    the Curves data-block."""

    def test_draws_every_setting_but_children_with_and_without_a_surface(self):
        scenes.empty_scene()
        scalp = scenes.hair_scalp("Scalp")
        curves = bpy.data.objects.new("Hair", bpy.data.hair_curves.new("Hair"))
        bpy.context.scene.collection.objects.link(curves)
        context = type("Context", (), {"object": curves})()
        self.assertTrue(panel.STRANDLOOM_PT_curves_strips.poll(context))
        self.assertEqual(panel.STRANDLOOM_PT_curves_strips.bl_context, "data")
        self.assertFalse(panel.STRANDLOOM_PT_curves_strips.poll(type("Context", (), {"object": scalp})()))
        hair = settings.hair_settings(curves.data)
        for surface in (None, scalp):
            curves.data.surface = surface
            with self.subTest(surface=surface):
                host = type("Panel", (), {"layout": LayoutRecorder()})()
                panel.STRANDLOOM_PT_curves_strips.draw(host, context)
                members = {member for data, member in host.layout.drawn if data == hair}
                left_out = {"use_children"} | (set() if surface else {"column_group", "row_group", "keep_group"})
                self.assertEqual(members, {s.name for s in settings.SETTINGS} - left_out)

    def test_the_operator_refuses_curves_without_a_surface(self):
        scenes.empty_scene()
        curves = bpy.data.objects.new("Hair", bpy.data.hair_curves.new("Hair"))
        bpy.context.scene.collection.objects.link(curves)
        bpy.context.view_layer.objects.active = curves
        self.assertRegex(operator_error() or "", "no surface")


class ErrorReportTest(unittest.TestCase):
    """Requests that cannot be made end in the operator's error report."""

    def setUp(self):
        scenes.empty_scene()
        self.addCleanup(library.use_library_file, scenes.LIBRARY)

    def activate(self, obj):
        bpy.context.view_layer.objects.active = obj

    def test_a_scalp_without_hair(self):
        bpy.ops.mesh.primitive_uv_sphere_add()
        self.assertIn("has no hair particle system", operator_error())
        bpy.ops.object.empty_add()
        self.assertIn("is not a mesh object", operator_error())

    def test_a_library_that_does_not_load(self):
        self.activate(scenes.hair_scalp("Scalp"))
        with tempfile.TemporaryDirectory() as folder:
            cases = (
                (pathlib.Path(folder) / "absent.so", "strandloom library not found"),
                (pathlib.Path(folder) / "text.so", "cannot load the strandloom library"),
            )
            (pathlib.Path(folder) / "text.so").write_text("not a library")
            for path, message in cases:
                with self.subTest(path=path.name):
                    library.use_library_file(str(path))
                    self.assertIn(message, operator_error())
        self.assertNotIn("Scalp_strips", bpy.data.objects, "no strip object without a library")

    def test_a_host_version_not_served(self):
        self.activate(scenes.hair_scalp("Scalp"))
        served = library.host_version
        self.addCleanup(setattr, library, "host_version", served)
        library.host_version = lambda: 299
        library.use_library_file(scenes.LIBRARY)
        self.assertIn("does not serve Blender 2.99", operator_error())

    def test_the_scalp_as_its_own_strip_object(self):
        scalp = scenes.hair_scalp("Scalp")
        with self.assertRaisesRegex(request.RequestError, "cannot hold the strips of its own hair"):
            strandloom.hair_to_strips(scalp, strip_object=scalp)
        with self.assertRaisesRegex(TypeError, "unknown strandloom settings"):
            strandloom.hair_to_strips(scalp, width=1.0)


class ZipTest(unittest.TestCase):
    def test_the_zip_holds_the_package_and_the_library(self):
        self.assertTrue(ADDON_ZIP.is_file(), f"{ADDON_ZIP} is missing: make addon writes it")
        names = set(zipfile.ZipFile(ADDON_ZIP).namelist())
        package = {f"strandloom/{p.name}" for p in (scenes.REPO / "addon/strandloom").glob("*.py")}
        self.assertLessEqual(package | {"strandloom/libstrandloom64.so"}, names)
        self.assertFalse(any("__pycache__" in name for name in names))

    def test_the_zip_installs_and_loads_its_library(self):
        with tempfile.TemporaryDirectory() as folder:
            passed, report = run_blender(HERE / "zip_install_check.py", {
                "BLENDER_USER_SCRIPTS": str(pathlib.Path(folder) / "scripts"),
                "BLENDER_USER_CONFIG": str(pathlib.Path(folder) / "config"),
                "STRANDLOOM_ADDON_ZIP": str(ADDON_ZIP)})
        self.assertTrue(passed, report)


class ExtensionTest(unittest.TestCase):
    """The extension package, which Blender installs from 4.2 on."""

    def test_the_package_names_the_platforms_of_its_libraries(self):
        self.assertTrue(EXTENSION_ZIP.is_file(), f"{EXTENSION_ZIP} is missing: make addon writes it")
        archive = zipfile.ZipFile(EXTENSION_ZIP)
        names = set(archive.namelist())
        self.assertLessEqual({"blender_manifest.toml", "__init__.py", "libstrandloom64.so"}, names)
        manifest = archive.read("blender_manifest.toml").decode()
        platforms = {"libstrandloom64.so": '"linux-x64"', "strandloom64.dll": '"windows-x64"'}
        for library, platform in platforms.items():
            self.assertEqual(library in names, platform in manifest, library)

    def test_the_package_installs_and_loads_its_library(self):
        if bpy.app.version < (4, 2, 0):
            self.skipTest("Blender installs extension packages from 4.2 on")
        with tempfile.TemporaryDirectory() as folder:
            passed, report = run_blender(HERE / "extension_install_check.py", {
                "BLENDER_USER_RESOURCES": folder, "STRANDLOOM_EXTENSION_ZIP": str(EXTENSION_ZIP)})
        self.assertTrue(passed, report)


class LibraryStripsTest(unittest.TestCase):
    def test_strips_in_blender(self):
        passed, report = run_blender(HERE / "strips_check.py")
        self.assertTrue(passed, report)
        print(report[-4000:])


class HairCurvesStripsTest(unittest.TestCase):
    def test_hair_curves_become_strips(self):
        passed, report = run_blender(HERE / "curves_check.py")
        self.assertTrue(passed, report)
        print(report[-4000:])


class HairTruthTest(unittest.TestCase):
    def test_strips_as_an_artist_meets_them(self):
        passed, report = run_blender(HERE / "hair_truth_check.py")
        self.assertTrue(passed, report)
        print(report[-4000:])


class LibraryRemovalTest(unittest.TestCase):
    def test_close_hair_removal_in_blender(self):
        passed, report = run_blender(HERE / "removal_check.py")
        self.assertTrue(passed, report)


class LibraryHierarchyTest(unittest.TestCase):
    def test_hierarchy_in_blender(self):
        passed, report = run_blender(HERE / "hierarchy_check.py")
        self.assertTrue(passed, report)
        print(report[-4000:])


class LibraryRollTest(unittest.TestCase):
    """Bone rolls and pose quaternions by this Blender's own routines (roll_check.py)."""

    def test_rolls_in_blender(self):
        passed, report = run_blender(HERE / "roll_check.py")
        self.assertTrue(passed, report)
        print(report[-2000:])


class CommandLineImportTest(unittest.TestCase):
    """The command line's .glb and OBJ in Blender's own importers."""

    def test_cards_import_with_their_counts(self):
        passed, report = run_blender(HERE / "cli_import_check.py")
        self.assertTrue(passed, report)


class AddonBehaviourTest(unittest.TestCase):
    """Children, whole widths, Update, following the head, settings with the
    hair, materials and the shipped zip (addon_behaviour_check.py)."""

    def test_the_add_on_in_blender(self):
        passed, report = run_blender(HERE / "addon_behaviour_check.py")
        self.assertTrue(passed, report)


class LibraryMeshTest(unittest.TestCase):
    def test_mesh_queries_in_blender(self):
        passed, report = run_blender(HERE / "mesh_check.py")
        self.assertTrue(passed, report)
        print(report[-4000:])


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
