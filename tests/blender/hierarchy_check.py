"""The hierarchy exports on Blender's own records: the cache built from real
scenes, the subtree records, child counts, subtree selection and the
property creation. Run by test_addon.py in a Blender of its own:

    blender -b --factory-startup --python-exit-code 1 --python tests/blender/hierarchy_check.py
"""

import ctypes
import pathlib
import sys
import unittest

import bpy

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import scenes  # noqa: E402

strandloom = scenes.register_addon()
from strandloom import library  # noqa: E402

_u64 = ctypes.c_uint64
_i32 = ctypes.c_int32
# Export name: (result type, argument types), beside those the add-on declares.
HIERARCHY_EXPORTS = {
    "凷o": (None, [_u64]),
    "ΔΔ灬父子层级SLIB": (None, []),
    "VoPushChild": (ctypes.POINTER(_u64), [ctypes.POINTER(_u64), _u64, _i32]),
    "显子数": (None, [_u64, _u64, _u64, ctypes.POINTER(_i32)]),
    "Θ": (None, [_u64, _u64, _i32, _i32, _i32, _i32, _i32]),
    "卩o": (_i32, [_u64]),
    "ΔΔ创建字典属性": (None, [_u64, _u64]),
}


def export(name):
    function = library.load().export(name)
    function.restype, function.argtypes = HIERARCHY_EXPORTS[name]
    return function


def empty(name, parent=None):
    obj = bpy.data.objects.new(name, None)
    obj.parent = parent
    bpy.context.scene.collection.objects.link(obj)
    return obj


class HierarchyInBlender(unittest.TestCase):
    def setUp(self):
        scenes.empty_scene()
        self.root = empty("root")
        self.a = empty("a", self.root)
        self.b = empty("b", self.root)
        self.a1 = empty("a1", self.a)
        bpy.context.view_layer.update()
        export("ΔΔ灬父子层级SLIB")()
        export("凷o")(bpy.context.as_pointer())

    def pushed(self, obj, deep):
        slot = (_u64 * 3)()
        export("VoPushChild")(slot, obj.as_pointer(), 1 if deep else 0)
        count = (slot[1] - slot[0]) // 32
        words = (_u64 * (4 * count)).from_address(slot[0]) if count else []
        return [words[4 * i] for i in range(count)]

    def test_subtree_records_follow_the_parents(self):
        deep = self.pushed(self.root, True)
        self.assertEqual(sorted(deep), sorted(o.as_pointer() for o in (self.a, self.b, self.a1)))
        self.assertEqual(deep[deep.index(self.a.as_pointer()) + 1], self.a1.as_pointer())
        self.assertEqual(sorted(self.pushed(self.root, False)), sorted(o.as_pointer() for o in (self.a, self.b)))

    def test_child_counts_see_viewport_hiding(self):
        self.b.hide_viewport = True
        counts = (_i32 * 2)()
        export("显子数")(self.root.as_pointer(), bpy.context.as_pointer(), 0, counts)
        self.assertEqual(list(counts), [2, 1])

    def test_subtree_selection_sets_the_hosts_selection(self):
        for obj in bpy.context.view_layer.objects:
            obj.select_set(False)
        self.b.hide_select = True
        export("Θ")(self.root.as_pointer(), bpy.context.as_pointer(), 1, 0, 0, 0, 0)
        self.assertTrue(self.a.select_get())
        self.assertTrue(self.a1.select_get())
        self.assertFalse(self.b.select_get())
        self.assertFalse(self.root.select_get())

    def test_live_objects_pass_the_sanity_test(self):
        self.assertEqual(export("卩o")(self.a1.as_pointer()), 1)

    def test_created_property_reads_in_blender(self):
        export("ΔΔ创建字典属性")(0, self.b.as_pointer())
        if bpy.app.version >= (5, 0, 0):
            # A group there keeps a map of its members that only Blender
            # builds: the library makes no property and says so.
            self.assertNotIn("ip属性", self.b.keys())
        else:
            self.assertEqual(self.b["ip属性"], 0)


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    if not result.wasSuccessful():
        raise SystemExit(1)
