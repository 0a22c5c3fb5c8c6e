"""The "Hair to Strips" operator on the active object's active hair system."""

import bpy

from . import request, settings

# What to do instead, in the modes where the hair cannot be made into strips.
MODE_ADVICE = {
    'EDIT_MESH': "leave Edit Mode (Tab) to make strips: the hair is read in Object Mode or Particle Edit",
}
OTHER_MODE_ADVICE = "go back to Object Mode or Particle Edit to make strips"


class STRANDLOOM_OT_hair_to_strips(bpy.types.Operator):
    """Make the active hair system (or hair curves object) into polygon strips on its strip object"""

    bl_idname = "strandloom.hair_to_strips"
    bl_label = "Hair to Strips"
    bl_options = {'REGISTER', 'UNDO'}

    @classmethod
    def poll(cls, context):
        # Anything short of an active object is reported by execute, which
        # tells the user what is missing.
        if context.mode in {'OBJECT', 'PARTICLE'}:
            return True
        # Sculpting hair curves keeps their points where the build reads them.
        if context.mode == 'SCULPT_CURVES':
            return True
        cls.poll_message_set(MODE_ADVICE.get(context.mode, OTHER_MODE_ADVICE))
        return False

    def invoke(self, context, _event):
        # The redo panel starts from the hair's settings; a change there is
        # written back to them by execute.
        try:
            obj = context.object
            if obj is not None and obj.type == 'CURVES':
                hair = settings.hair_settings(obj.data)
            else:
                hair = request.strip_settings(obj, request.hair_system(obj))
        except request.RequestError:
            return self.execute(context)
        for name in settings.REDO_SETTINGS:
            setattr(self, name, getattr(hair, name))
        return self.execute(context)

    def execute(self, context):
        scalp = context.object
        if scalp is not None and scalp.type == 'CURVES':
            return self.execute_curves(scalp)
        try:
            system = request.hair_system(scalp)
            request.loaded_library()
            strip = request.strip_of(scalp, system) or request.new_strip(scalp, system)
            given = {name: getattr(self, name) for name in settings.REDO_SETTINGS
                     if self.properties.is_property_set(name)}
            settings.apply(system.settings, **given)
            result = request.build(scalp, system, strip)
        except request.RequestError as error:
            self.report({'ERROR'}, str(error))
            return {'CANCELLED'}
        self.report({'INFO'}, result.summary())
        return {'FINISHED'}

    def execute_curves(self, curves_object):
        try:
            request.curves_surface(curves_object)
            request.loaded_library()
            strip = request.curves_strip_of(curves_object) or request.new_curves_strip(curves_object)
            given = {name: getattr(self, name) for name in settings.REDO_SETTINGS
                     if self.properties.is_property_set(name)}
            settings.apply(curves_object.data, **given)
            result = request.build_curves(curves_object, strip)
        except request.RequestError as error:
            self.report({'ERROR'}, str(error))
            return {'CANCELLED'}
        self.report({'INFO'}, result.summary())
        return {'FINISHED'}


STRANDLOOM_OT_hair_to_strips.__annotations__ = {name: settings.BY_NAME[name].prop for name in settings.REDO_SETTINGS}

CLASSES = (STRANDLOOM_OT_hair_to_strips,)

register, unregister = bpy.utils.register_classes_factory(CLASSES)
