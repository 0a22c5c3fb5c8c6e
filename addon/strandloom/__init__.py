"""Hair to Strips: particle hair and hair curves made into polygon strips
(hair cards) by the native strandloom library shipped beside this package."""

bl_info = {
    "name": "Strandloom Hair Strips",
    "author": "strandloom developers",
    "version": (1, 0, 0),
    "blender": (3, 4, 0),
    "location": "Properties > Particles (or a hair curves object's Data) > Hair Strips",
    "description": "Makes particle hair and hair curves into polygon strips (cards)",
    "doc_url": "https://github.com/strandloom/strandloom#the-blender-add-on",
    "tracker_url": "https://github.com/strandloom/strandloom#reporting-problems",
    "category": "Object",
}

from . import library, materials, operators, panel, request, settings  # noqa: E402  (bl_info comes first)
from .request import RequestError, hair_to_strips  # noqa: E402,F401  (the scripting interface)

_MODULES = (settings, request, operators, panel)


def register():
    for module in _MODULES:
        module.register()


def unregister():
    for module in reversed(_MODULES):
        module.unregister()
