"""The strip settings in the Particles tab of the Properties editor, beside
the hair system they are built from and kept with (on its ParticleSettings),
and in the data tab of a hair curves object (kept on its Curves)."""

import bpy

from . import request, settings

# Panel sections: a heading and the readable names of its settings.
SECTIONS = (
    ("Strips", ("points_per_hair", "columns", "closed", "use_children")),
    ("Width", ("root_width", "middle_width", "tip_width", "width_exponent", "root_extension")),
    ("Shape", ("bow", "random_sides", "smooth_sides")),
    ("Thinning", ("angle_thinning", "thinning_angle", "remove_close_hairs", "removal_distance")),
    ("Texture", ("uv_scale",)),
)
VERTEX_GROUPS = ("column_group", "row_group", "keep_group")
# A setting drawn only while the switch before it is on.
ENABLED_BY = {"thinning_angle": "angle_thinning", "removal_distance": "remove_close_hairs"}


def draw_settings(layout, hair, applies, left_out=()):
    """The settings in their sections; a setting is greyed while its switch
    is off or where `applies` says it does nothing."""
    for heading, names in SECTIONS:
        column = layout.column(heading=heading)
        for name in names:
            if name in left_out:
                continue
            sub = column.row()
            switch = ENABLED_BY.get(name)
            sub.active = (switch is None or bool(getattr(hair, switch))) and applies(name)
            sub.prop(hair, name)


def draw_vertex_groups(layout, hair, scalp):
    column = layout.column(heading="Weights")
    for name in VERTEX_GROUPS:
        column.prop_search(hair, name, scalp, "vertex_groups")


class StripsPanel:
    """What both strip panels share: they sit in the Properties editor."""
    bl_label = "Hair Strips"
    bl_space_type = 'PROPERTIES'
    bl_region_type = 'WINDOW'


class STRANDLOOM_PT_hair_strips(StripsPanel, bpy.types.Panel):
    bl_context = "particle"

    @classmethod
    def poll(cls, context):
        system = context.particle_system
        return system is not None and system.settings.type == 'HAIR'

    def draw(self, context):
        layout = self.layout
        layout.use_property_split = True
        scalp = context.object
        system = context.particle_system
        strip = request.strip_of_drawn(scalp, system)
        text = "Hair to Strips" if strip is None else "Update Strips"
        layout.operator("strandloom.hair_to_strips", text=text, icon='OUTLINER_OB_MESH')
        if strip is not None:
            record = strip.strandloom_strip
            kind = "child" if record.children else "parent"
            layout.label(text=f"Strip object: {strip.name} ({record.hairs} {kind} hairs)")
        hair = settings.hair_settings(system.settings)
        has_children = system.settings.child_type != 'NONE'
        draw_settings(layout, hair, lambda name: name != "use_children" or has_children)
        draw_vertex_groups(layout, hair, scalp)


class STRANDLOOM_PT_curves_strips(StripsPanel, bpy.types.Panel):
    bl_context = "data"

    @classmethod
    def poll(cls, context):
        obj = context.object
        return obj is not None and obj.type == 'CURVES'

    def draw(self, context):
        layout = self.layout
        layout.use_property_split = True
        curves_object = context.object
        scalp = curves_object.data.surface
        if scalp is None or scalp.type != 'MESH':
            layout.label(text="Set the scalp mesh as Surface to make strips", icon='INFO')
        strip = request.curves_strip_of(curves_object)
        row = layout.row()
        row.enabled = scalp is not None and scalp.type == 'MESH'
        row.operator("strandloom.hair_to_strips", text="Hair to Strips" if strip is None else "Update Strips",
                     icon='OUTLINER_OB_MESH')
        if strip is not None:
            layout.label(text=f"Strip object: {strip.name} ({strip.strandloom_strip.hairs} hairs)")
        hair = settings.hair_settings(curves_object.data)
        # Hair curves have no interpolated children: each curve is a hair.
        draw_settings(layout, hair, lambda name: True, left_out=("use_children",))
        if scalp is not None and scalp.type == 'MESH':
            draw_vertex_groups(layout, hair, scalp)


CLASSES = (STRANDLOOM_PT_hair_strips, STRANDLOOM_PT_curves_strips)

register, unregister = bpy.utils.register_classes_factory(CLASSES)
