"""Runs one of the Blender test scripts in a Python whose bpy module is a
later Blender release, as `blender -b --factory-startup --python-exit-code 1
--python SCRIPT` runs it in Blender itself:

    build/bpy-4.5/bin/python tests/blender/run_in_bpy.py tests/blender/test_addon.py

The module keeps the process from ending when its exit handlers wait on
threads it started, so the run ends here, with the script's exit status,
once the output is written."""

import os
import runpy
import sys
import traceback

import bpy

script = sys.argv[1]
sys.argv = [script] + sys.argv[2:]
bpy.ops.wm.read_factory_settings(use_empty=False)
status = 0
try:
    runpy.run_path(script, run_name="__main__")
except SystemExit as end:
    status = end.code if isinstance(end.code, int) else (0 if end.code is None else 1)
except BaseException:
    traceback.print_exc()
    status = 1
sys.stdout.flush()
sys.stderr.flush()
os._exit(status)
