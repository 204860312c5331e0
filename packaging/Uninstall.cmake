# Removes the files listed in the install manifest, and nothing else: the school's database,
# beside the program or in the user's data folder, was never installed and so stays.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: ${MANIFEST} is missing (the program was not installed "
                      "from this build).")
endif()
file(STRINGS "${MANIFEST}" installed)
foreach(file IN LISTS installed)
  if(file MATCHES "\\.mdb$")
    message(WARNING "Left alone: ${file}")
  elseif(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
