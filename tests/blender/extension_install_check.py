"""Installs the add-on's extension package as Blender 4.2 and later install
one from disk, and checks that it enables and loads the library shipped in
it. Run by test_addon.py in a Blender of its own with BLENDER_USER_RESOURCES
set to an empty folder and STRANDLOOM_EXTENSION_ZIP naming the package."""

import os
import pathlib
import sys

import addon_utils
import bpy

bpy.ops.extensions.package_install_files(filepath=os.environ["STRANDLOOM_EXTENSION_ZIP"], repo="user_default",
                                         enable_on_install=True)
module = "bl_ext.user_default.strandloom"
loaded, enabled = addon_utils.check(module)
assert loaded and enabled, "the installed extension is not enabled"
assert hasattr(bpy.ops.strandloom, "hair_to_strips"), "the operator is not registered"

extension = sys.modules[module]
installed = pathlib.Path(extension.__file__).resolve().parent
assert installed.is_relative_to(pathlib.Path(os.environ["BLENDER_USER_RESOURCES"]).resolve()), installed
library = extension.library.load()
assert pathlib.Path(library.path).resolve() == installed / extension.library.library_file_name(), library.path
print("installed and loaded", library.path)
