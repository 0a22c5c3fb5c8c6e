"""Installs the add-on zip the way a user does (Preferences > Add-ons >
Install) and checks that it enables and loads the library shipped inside it.
Run by test_addon.py with BLENDER_USER_SCRIPTS and BLENDER_USER_CONFIG set
to an empty folder, and STRANDLOOM_ADDON_ZIP naming the zip."""

import os
import pathlib

import addon_utils
import bpy

bpy.ops.preferences.addon_install(filepath=os.environ["STRANDLOOM_ADDON_ZIP"])
bpy.ops.preferences.addon_enable(module="strandloom")
loaded, enabled = addon_utils.check("strandloom")
assert loaded and enabled, "the installed add-on is not enabled"
assert hasattr(bpy.ops.strandloom, "hair_to_strips"), "the operator is not registered"

import strandloom  # noqa: E402

installed = pathlib.Path(os.environ["BLENDER_USER_SCRIPTS"]).resolve() / "addons/strandloom"
assert pathlib.Path(strandloom.__file__).resolve().parent == installed, strandloom.__file__
library = strandloom.library.load()
assert pathlib.Path(library.path).resolve() == installed / strandloom.library.library_file_name(), library.path
print("installed and loaded", library.path)
