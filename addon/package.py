"""Writes the installable add-on zip: the strandloom package with the built
libraries inside it, where the add-on loads them from.

    python3 addon/package.py OUT.zip LIBRARY [LIBRARY...]

Libraries that do not exist are left out, with a line saying so; at least
one must exist."""

import pathlib
import sys
import zipfile

PACKAGE = pathlib.Path(__file__).resolve().parent / "strandloom"


def package_files():
    return sorted(p for p in PACKAGE.rglob("*.py") if "__pycache__" not in p.parts)


def built_libraries(libraries, writer):
    """The libraries that exist; a line for each that does not, and an end
    when none does. `writer` names the package in those lines."""
    present = [pathlib.Path(p) for p in libraries if pathlib.Path(p).is_file()]
    for missing in sorted(set(libraries) - {str(p) for p in present}):
        print(f"{writer}: {missing} is not built, left out")
    if not present:
        sys.exit(f"{writer}: no built library to ship")
    return present


def main(out, libraries):
    present = built_libraries(libraries, "addon")
    out = pathlib.Path(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for source in package_files():
            archive.write(source, pathlib.Path("strandloom") / source.relative_to(PACKAGE))
        for library in present:
            archive.write(library, pathlib.Path("strandloom") / library.name)
    print(f"addon: wrote {out} with " + ", ".join(p.name for p in present))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
