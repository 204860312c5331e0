#!/usr/bin/env bash
# Installs a built tree into a temporary prefix, checks that everything a desktop needs is in its
# place and that the installed program answers, then uninstalls and checks that only the
# installed files went: a school's database beside them, or in the data folder, stays.
#   tests/scripts/install-and-uninstall.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$prefix" "$data"' EXIT
id=com.tidewrangle.VevuDivize

cmake --install "$build" --prefix "$prefix" > /dev/null
expected=(
  "bin/vevudivize"
  "share/vevudivize/TIPOFDAY.TXT"
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  "share/icons/hicolor/48x48/apps/$id.png"
  "share/icons/hicolor/256x256/apps/$id.png"
)
for f in "${expected[@]}"; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
version=$("$prefix/bin/vevudivize" --version)
[ "$version" = "vevudivize 1.0.3" ] || { echo "the installed program says: $version"; exit 1; }

# A school's data, beside the installed files and in the user's data folder.
echo "school" > "$prefix/share/vevudivize/vevudivize.mdb"
mkdir -p "$data/vevudivize" && echo "school" > "$data/vevudivize/vevudivize.mdb"

cmake --build "$build" --target uninstall > /dev/null
for f in "${expected[@]}"; do
  [ ! -e "$prefix/$f" ] || { echo "left after uninstall: $f"; exit 1; }
done
[ -f "$prefix/share/vevudivize/vevudivize.mdb" ] || { echo "uninstall removed a database"; exit 1; }
[ -f "$data/vevudivize/vevudivize.mdb" ] || { echo "uninstall removed the data folder"; exit 1; }
echo "install and uninstall passed"
