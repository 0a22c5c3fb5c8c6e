"""The "Hair to Strips" operator on the active object's active hair system."""

import bpy

from . import request


class STRANDLOOM_OT_hair_to_strips(bpy.types.Operator):
    """Make the active hair system into polygon strips on its strip object"""

    bl_idname = "strandloom.hair_to_strips"
    bl_label = "Hair to Strips"
    bl_options = {'REGISTER', 'UNDO'}

    @classmethod
    def poll(cls, context):
        # Anything short of an active object is reported by execute, which
        # tells the user what is missing.
        return context.mode in {'OBJECT', 'PARTICLE'}

    def execute(self, context):
        scalp = context.object
        try:
            system = request.hair_system(scalp)
            request.loaded_library()
            strip = request.strip_of(scalp, system) or request.new_strip(scalp, system)
            result = request.build(scalp, system, strip)
        except request.RequestError as error:
            self.report({'ERROR'}, str(error))
            return {'CANCELLED'}
        self.report({'INFO'}, result.summary())
        return {'FINISHED'}


CLASSES = (STRANDLOOM_OT_hair_to_strips,)

register, unregister = bpy.utils.register_classes_factory(CLASSES)
