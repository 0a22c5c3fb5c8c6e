"""The native strandloom library: found next to the add-on, loaded once with
ctypes, told which Blender build hosts it, and its exports declared by their
UTF-8 names."""

import ctypes
import os
import sys

import bpy

_u64 = ctypes.c_uint64
_i32 = ctypes.c_int32
_f32 = ctypes.c_float
_i32p = ctypes.POINTER(ctypes.c_int32)

# Export name: (result type, argument types). Host records travel as their
# addresses (as_pointer()), flags as 32-bit ints.
EXPORTS = {
    "iΔ宿主版本": (_i32, [_i32]),
    "iΔ线程数": (_i32, [_i32]),
    "Δ灬G": (None, []),
    "Δinit状态发0": (None, [_u64, _u64]),
    "Δ〇G": (None, [_u64]),
    "Δ凷V发": (_u64, [_u64]),
    "uΔ曲线毛发": (_u64, [_u64, ctypes.POINTER(_f32), _i32, _i32p, _i32]),
    "bΔ放曲线毛发": (_i32, [_u64]),
    "fΔ创建粒子毛发1": (_f32, [_u64, _u64]),
    "iΔ毛点数Max": (_i32, [_u64, _u64, _i32]),
    "ΔΔ毛发权seg": (None, [_u64, _u64, _u64, _i32]),
    "ΔΔ毛发权栋数": (None, [_u64, _u64, _u64, _i32]),
    "Δ毛发点数面数2": (None, [_u64, _u64, _u64, _i32]),
    "bΔV毛序V检测ξ面lastG是空0": (_i32, [_u64]),
    "Δ初始化V毛序V检测ξ面lastG3": (None, [_i32, _u64, _u64]),
    "Δ毛得最近头皮面ξlast3_0": (None, [_u64, _u64, _u64, _i32, _u64, _f32, _i32]),
    "ΔΔ毛发构建点面4": (None, [_u64, _u64, _u64, _u64, _i32, _i32, _i32p, _i32p, ctypes.POINTER(_i32p),
                          _i32p, _i32p, _i32p, _i32p]),
    "Δ应用点线面": (None, [_u64, _u64]),
    "SetUV": (None, [_u64, _u64]),
    "Δ创建渐变材质": (None, [_u64, _u64, _i32, _u64]),
}


class LibraryError(RuntimeError):
    """The library cannot serve this Blender: missing, unloadable, incomplete
    or built for other host versions."""


def library_file_name():
    return "strandloom64.dll" if sys.platform == "win32" else "libstrandloom64.so"


def shipped_library_path():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), library_file_name())


def host_version():
    """The running Blender as the library counts versions: 3.4 is 304."""
    major, minor = bpy.app.version[:2]
    return major * 100 + minor


def host_threads():
    """Blender's own thread count: the render settings' threads, which follow
    `blender -t N` and a fixed count in the render panel; 0 (the machine's
    threads) without a scene."""
    scene = getattr(bpy.context, "scene", None)
    return scene.render.threads if scene is not None else 0


class Library:
    """The loaded library with its exports as attributes, selected for the
    running host build."""

    def __init__(self, path):
        if not os.path.isfile(path):
            raise LibraryError(f"strandloom library not found: {path}")
        try:
            self._dll = ctypes.CDLL(path)
        except OSError as error:
            raise LibraryError(f"cannot load the strandloom library {path}: {error}") from error
        self.path = path
        missing = [name for name in EXPORTS if not self._declare(name)]
        if missing:
            raise LibraryError(f"the strandloom library {path} lacks " + ", ".join(missing))
        version = host_version()
        if self.export("iΔ宿主版本")(version) != 1:
            major, minor = divmod(version, 100)
            raise LibraryError(f"the strandloom library does not serve Blender {major}.{minor}")

    def _declare(self, name):
        try:
            function = getattr(self._dll, name)
        except AttributeError:
            return False
        function.restype, function.argtypes = EXPORTS[name]
        return True

    def export(self, name):
        return getattr(self._dll, name)


_library_path = None
_loaded = None


def use_library_file(path):
    """Loads the library from `path` instead of the shipped file (for running
    from a source tree); None goes back to the shipped file."""
    global _library_path, _loaded
    _library_path = path
    _loaded = None


def load():
    """The library, loaded on first use. A failure is not remembered, so that
    a library put in place later is found by the next request."""
    global _loaded
    if _loaded is None:
        _loaded = Library(_library_path or shipped_library_path())
    return _loaded
