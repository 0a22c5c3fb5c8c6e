#!/usr/bin/env bash
# The names a built library exports must be exactly the names marked built in
# the export list: nothing missing, nothing extra.
set -eu
binary=$1 list=$2 dump=$3
expected=$(awk '!/^#/ && $2 == "built" { print $1 }' "$list" | LC_ALL=C sort)
case "$binary" in
  *.dll)
    actual=$("$dump" -p "$binary" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
             sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\] //p' | LC_ALL=C sort) ;;
  *)
    actual=$("$dump" -D --defined-only "$binary" | awk '$2 ~ /^[TDBRVW]$/ { print $3 }' | LC_ALL=C sort) ;;
esac
if [ "$expected" != "$actual" ]; then
  echo "export table of $binary differs from $list:"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
echo "export table of $(basename "$binary"): $(printf '%s\n' "$actual" | wc -l) names as listed"
