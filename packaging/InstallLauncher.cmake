# Runs while installing: writes the launcher with its Exec line naming the installed program by
# its full path, and records the file in the install manifest so that uninstalling removes it.
# Given: launcher_source, bin_dir, data_dir, app_id; CMAKE_INSTALL_PREFIX is the prefix installed
# to, DESTDIR (when set) the staging root in front of it.
if(IS_ABSOLUTE "${bin_dir}")
  set(program "${bin_dir}/vevudivize")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${bin_dir}/vevudivize")
endif()
if(IS_ABSOLUTE "${data_dir}")
  set(applications "${data_dir}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${data_dir}/applications")
endif()

# A quoted argument of an Exec line escapes ", `, $ and \ with a backslash, and a desktop file's
# string escapes each backslash again; a literal % is written %%.
set(quoted "${program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")

file(READ "${launcher_source}" text)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=\"${quoted}\"" text "${text}")
set(target "$ENV{DESTDIR}${applications}/${app_id}.desktop")
message(STATUS "Installing: ${target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${applications}")
file(WRITE "${target}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
