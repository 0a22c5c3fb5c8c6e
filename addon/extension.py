"""Writes the add-on as an extension package, the form Blender 4.2 and later
install (Edit > Preferences > Get Extensions > Install from Disk): the
package's files with the built libraries at the top of the zip, beside a
blender_manifest.toml that names the platforms whose library it carries.

    python3 addon/extension.py OUT.zip LIBRARY [LIBRARY...]

Libraries that do not exist are left out; at least one must exist."""

import ast
import pathlib
import sys
import zipfile

from package import PACKAGE, built_libraries, package_files

# The platform each library file serves, in the manifest's names.
PLATFORMS = {"libstrandloom64.so": "linux-x64", "strandloom64.dll": "windows-x64"}


def bl_info():
    """The legacy add-on's bl_info, read from the package without importing
    it (it imports bpy)."""
    tree = ast.parse((PACKAGE / "__init__.py").read_text(encoding="utf-8"))
    for node in tree.body:
        if isinstance(node, ast.Assign) and any(getattr(t, "id", None) == "bl_info" for t in node.targets):
            return ast.literal_eval(node.value)
    raise SystemExit("extension: no bl_info in the package")


def toml_text(value):
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"') + '"'


def manifest(info, platforms):
    description = info["description"]
    lines = [
        'schema_version = "1.0.0"',
        'id = "strandloom"',
        "version = " + toml_text(".".join(str(n) for n in info["version"])),
        "name = " + toml_text(info["name"]),
        # The tagline is at most 64 characters and ends without a full stop.
        "tagline = " + toml_text(description[:64].rstrip(". ")),
        "maintainer = " + toml_text(info["author"]),
        'type = "add-on"',
        "website = " + toml_text(info["doc_url"]),
        'tags = ["Object", "Mesh"]',
        'blender_version_min = "4.2.0"',
        'license = ["SPDX:GPL-3.0-or-later"]',
        "platforms = [" + ", ".join(toml_text(p) for p in platforms) + "]",
    ]
    return "\n".join(lines) + "\n"


def main(out, libraries):
    present = built_libraries(libraries, "extension")
    unknown = [p.name for p in present if p.name not in PLATFORMS]
    if unknown:
        sys.exit("extension: no platform for " + ", ".join(unknown))
    out = pathlib.Path(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("blender_manifest.toml", manifest(bl_info(), [PLATFORMS[p.name] for p in present]))
        for source in package_files():
            archive.write(source, source.relative_to(PACKAGE))
        for library in present:
            archive.write(library, library.name)
    print(f"extension: wrote {out} with " + ", ".join(p.name for p in present))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
