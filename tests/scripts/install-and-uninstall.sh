#!/usr/bin/env bash
# Installs a built tree into a temporary prefix, checks that everything a desktop needs is in its
# place, starts the installed program as the desktop's menu would and checks where it keeps the
# school, then uninstalls and checks that only the installed files went: a school's database
# beside them, or in the data folder, stays. The build tree's own install manifest (that of a
# real install from it) is left as it was.
#   tests/scripts/install-and-uninstall.sh BUILD_DIR
set -euo pipefail
build="$1"
root=$(mktemp -d)
home=$(mktemp -d)
saved=$(mktemp -d)
manifest="$build/install_manifest.txt"
[ ! -e "$manifest" ] || cp -p "$manifest" "$saved/"
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -e "$saved/install_manifest.txt" ]; then
    cp -p "$saved/install_manifest.txt" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$root" "$home" "$saved"
}
trap cleanup EXIT
id=com.tidewrangle.VevuDivize

# A prefix with a blank and a non-ASCII letter, as a home folder may have.
prefix="$root/Öztürk apps"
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

# The launcher starts the installed program by its full path, whatever PATH holds.
launcher="$prefix/share/applications/$id.desktop"
exec_line=$(grep '^Exec=' "$launcher")
[ "$exec_line" = "Exec=\"$prefix/bin/vevudivize\"" ] || { echo "the launcher says: $exec_line"; exit 1; }
desktop-file-validate "$launcher"
grep -qxF "$launcher" "$manifest" || { echo "the launcher is not in the install manifest"; exit 1; }

# Started from the menu (its own bin folder as working folder, a bare PATH), the installed
# program keeps the school in the user's data folder, and writes nothing beside itself.
data="$home/data"
(
  cd "$prefix/bin"
  exec env -i HOME="$home" XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$home/config" \
       XDG_RUNTIME_DIR="$home" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
       ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/vevudivize"
) > "$home/program.log" 2>&1 &
program_pid=$!
school="$data/vevudivize/vevudivize.mdb"
for _ in $(seq 1 600); do
  [ -s "$school" ] && break
  kill -0 "$program_pid" 2>/dev/null || { echo "the installed program ended:"; cat "$home/program.log"; exit 1; }
  sleep 0.1
done
[ -s "$school" ] || { echo "no school in $school:"; cat "$home/program.log"; exit 1; }
[ "$(head -c 15 "$school")" = "SQLite format 3" ] || { echo "$school is not a database"; exit 1; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
beside=$(ls -A "$prefix/bin")
[ "$beside" = "vevudivize" ] || { echo "written beside the program: $beside"; exit 1; }

# A school's data, beside the installed files and in the user's data folder.
echo "school" > "$prefix/share/vevudivize/vevudivize.mdb"

cmake --build "$build" --target uninstall > /dev/null
for f in "${expected[@]}"; do
  [ ! -e "$prefix/$f" ] || { echo "left after uninstall: $f"; exit 1; }
done
[ -f "$prefix/share/vevudivize/vevudivize.mdb" ] || { echo "uninstall removed a database"; exit 1; }
[ -s "$school" ] || { echo "uninstall removed the data folder"; exit 1; }
echo "install and uninstall passed"
