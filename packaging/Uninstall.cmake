# Removes the files listed in the install manifest, and nothing else: the school's database,
# beside the program or in the user's data folder, was never installed and so stays.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: ${MANIFEST} is missing (the program was not installed "
                      "from this build).")
endif()
# Read as UTF-8: by default only ASCII runs are read, and a prefix such as "~/Öztürk" would be
# cut short at its first letter outside ASCII.
file(STRINGS "${MANIFEST}" installed ENCODING UTF-8)
foreach(file IN LISTS installed)
  if(file MATCHES "\\.mdb$")
    message(WARNING "Left alone: ${file}")
  elseif(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
