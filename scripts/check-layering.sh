#!/usr/bin/env bash
# Checks that the source folders depend on each other only downwards:
#   store, platform, imaging  <  widgets, printing, shell  <  the feature folders  <  app
# and that no feature folder includes another feature's window (a class derived from a Qt
# window class); features reach each other's windows through the hand-offs of shell/HandOffs.h.
#   scripts/check-layering.sh [SRC_DIR]     checks SRC_DIR (default: src), exit 1 on a violation
#   scripts/check-layering.sh --self-test   shows that a wrong include is caught
set -euo pipefail

features="customers courses dives sites equipment staff office settings"

rank() {
  case "$1" in
    store|platform|imaging) echo 0 ;;
    widgets|printing|shell) echo 1 ;;
    app) echo 3 ;;
    *)
      for f in $features; do
        if [ "$1" = "$f" ]; then echo 2; return; fi
      done
      echo -1 ;;
  esac
}

is_feature() {
  for f in $features; do
    if [ "$1" = "$f" ]; then return 0; fi
  done
  return 1
}

is_window() {
  grep -qE 'class[[:space:]]+[A-Za-z_0-9]+[^;{]*:[^;{]*public[[:space:]]+Q(Widget|Dialog|MainWindow|Frame)\b' "$1"
}

check() {
  local src="$1" problems=0
  while IFS= read -r -d '' file; do
    local rel="${file#"$src"/}"
    local folder="${rel%%/*}"
    local own
    own=$(rank "$folder")
    [ "$own" -ge 0 ] || continue
    while IFS= read -r included; do
      local target="${included%%/*}"
      local theirs
      theirs=$(rank "$target")
      [ "$theirs" -ge 0 ] || continue
      if [ "$theirs" -gt "$own" ]; then
        echo "$rel includes $included: $folder may not depend on $target"
        problems=$((problems + 1))
      elif is_feature "$folder" && is_feature "$target" && [ "$folder" != "$target" ] &&
           [ -f "$src/$included" ] && is_window "$src/$included"; then
        echo "$rel includes $included: another feature's window is reached through a hand-off"
        problems=$((problems + 1))
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
  [ "$problems" -eq 0 ]
}

self_test() {
  local tmp
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' RETURN
  mkdir -p "$tmp/store" "$tmp/shell" "$tmp/customers" "$tmp/courses"
  printf '#include "store/Db.h"\n' > "$tmp/shell/Ok.cpp"
  printf '#pragma once\n' > "$tmp/store/Db.h"
  printf '#pragma once\nclass frmCourses : public QWidget {};\n' > "$tmp/courses/frmCourses.h"
  printf '#pragma once\nclass CourseRunStore {};\n' > "$tmp/courses/CourseRunStore.h"
  printf '#include "courses/CourseRunStore.h"\n' > "$tmp/customers/Uses.cpp"
  if ! check "$tmp" > /dev/null; then
    echo "self-test: a clean tree was refused"; return 1
  fi
  printf '#include "shell/Workspace.h"\n' > "$tmp/store/Wrong.cpp"
  if check "$tmp" > /dev/null; then
    echo "self-test: store including shell went unnoticed"; return 1
  fi
  rm "$tmp/store/Wrong.cpp"
  printf '#include "courses/frmCourses.h"\n' > "$tmp/customers/Wrong.cpp"
  if check "$tmp" > /dev/null; then
    echo "self-test: a feature including another feature's window went unnoticed"; return 1
  fi
  echo "self-test passed"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
else
  check "${1:-$(dirname "$0")/../src}"
fi
