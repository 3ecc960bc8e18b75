# The temporary folder the tests run with (TMPDIR), and Qt's runtime folder.
#   cmake -DTMP=<folder> -DRUNTIME=<folder> -DMODE=prepare -P tmpdir.cmake
#     empties both (the runtime folder owner-only, as Qt wants it);
#   cmake -DTMP=<folder> -DMODE=check -P tmpdir.cmake
#     fails, naming them, when the tests left anything in TMP.
if(MODE STREQUAL "prepare")
  file(REMOVE_RECURSE "${TMP}" "${RUNTIME}")
  file(MAKE_DIRECTORY "${TMP}" "${RUNTIME}")
  file(CHMOD "${RUNTIME}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
elseif(MODE STREQUAL "check")
  file(GLOB _left RELATIVE "${TMP}" "${TMP}/*")
  if(_left)
    list(SORT _left)
    list(JOIN _left "\n  " _names)
    message(FATAL_ERROR "The tests left in ${TMP} (a folder made by QTemporaryDir "
                        "is named after its program):\n  ${_names}")
  endif()
else()
  message(FATAL_ERROR "tmpdir.cmake: MODE is prepare or check")
endif()
