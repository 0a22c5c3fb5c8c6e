# Saves a file whose DNA block describes the records the library reads, as the
# running Blender lays them out: a mesh with a UV map and a vertex group that
# grows particle hair with interpolated children, and a hair-curves object on
# it. Runs inside Blender or in a Python with the bpy module:
#
#   blender -b --factory-startup --python tools/save_layout_file.py -- OUT.blend
#   build/bpy-4.5/bin/python tools/save_layout_file.py OUT.blend
import sys

import bpy

out = sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else sys.argv[1]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.mesh.primitive_uv_sphere_add()
scalp = bpy.context.object
scalp.vertex_groups.new(name="columns")
modifier = scalp.modifiers.new("hair", "PARTICLE_SYSTEM")
settings = modifier.particle_system.settings
settings.type, settings.count, settings.hair_step = "HAIR", 10, 4
settings.child_type, settings.rendered_child_count = "INTERPOLATED", 2
# The viewport's child count was renamed in 4.0.
setattr(settings, "child_percent" if hasattr(settings, "child_percent") else "child_nbr", 2)
curves = bpy.data.hair_curves.new("hair") if hasattr(bpy.data, "hair_curves") else None
if curves is not None:
    curves.surface = scalp
    bpy.context.collection.objects.link(bpy.data.objects.new("hair", curves))
bpy.ops.wm.save_as_mainfile(filepath=out)
