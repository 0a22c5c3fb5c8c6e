"""The "Hair to Strips" operator on the active object's active hair system."""

import bpy

from . import request, settings

# What to do instead, in the modes where the hair cannot be made into strips.
MODE_ADVICE = {
    'EDIT_MESH': "leave Edit Mode (Tab) to make strips: the hair is read in Object Mode or Particle Edit",
}
OTHER_MODE_ADVICE = "go back to Object Mode or Particle Edit to make strips"


class STRANDLOOM_OT_hair_to_strips(bpy.types.Operator):
    """Make the active hair system into polygon strips on its strip object"""

    bl_idname = "strandloom.hair_to_strips"
    bl_label = "Hair to Strips"
    bl_options = {'REGISTER', 'UNDO'}

    @classmethod
    def poll(cls, context):
        # Anything short of an active object is reported by execute, which
        # tells the user what is missing.
        if context.mode in {'OBJECT', 'PARTICLE'}:
            return True
        cls.poll_message_set(MODE_ADVICE.get(context.mode, OTHER_MODE_ADVICE))
        return False

    def invoke(self, context, _event):
        # The redo panel starts from the hair's settings; a change there is
        # written back to them by execute.
        try:
            hair = request.strip_settings(context.object, request.hair_system(context.object))
        except request.RequestError:
            return self.execute(context)
        for name in settings.REDO_SETTINGS:
            setattr(self, name, getattr(hair, name))
        return self.execute(context)

    def execute(self, context):
        scalp = context.object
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


STRANDLOOM_OT_hair_to_strips.__annotations__ = {name: settings.BY_NAME[name].prop for name in settings.REDO_SETTINGS}

CLASSES = (STRANDLOOM_OT_hair_to_strips,)

register, unregister = bpy.utils.register_classes_factory(CLASSES)
