# The folders of one ctest run, from the tests' environment: TMPDIR, Qt's
# runtime folder (XDG_RUNTIME_DIR) and the pids the run's processes noted
# (VENDRA_TEST_PIDS; a note reads "counters" for a process that ran without
# MONGOC_DISABLE_SHM), all in one run folder.
#   cmake -DRUNS=<folder of the runs> -DMODE=prepare -P tmpdir.cmake
#     makes them empty (the runtime folder owner-only, as Qt wants it) and
#     removes the folders of runs whose ctest is gone;
#   cmake -DMODE=check -P tmpdir.cmake
#     fails, naming them, when the tests left anything in TMPDIR or their
#     processes left libmongoc's shared counters (/dev/shm/mongoc-<pid>),
#     and removes the run's folders and those counters.
set(TMP "$ENV{TMPDIR}")
set(RUNTIME "$ENV{XDG_RUNTIME_DIR}")
set(PIDS "$ENV{VENDRA_TEST_PIDS}")
if(NOT TMP OR NOT RUNTIME OR NOT PIDS)
  message(FATAL_ERROR "tmpdir.cmake: run with the tests' environment (TMPDIR, XDG_RUNTIME_DIR, VENDRA_TEST_PIDS)")
endif()
get_filename_component(RUN "${TMP}" DIRECTORY)
set(SHM "/dev/shm")
if(MODE STREQUAL "prepare")
  file(GLOB _runs LIST_DIRECTORIES true "${RUNS}/*")
  foreach(_r ${_runs})
    get_filename_component(_pid "${_r}" NAME)
    if(NOT _r STREQUAL RUN AND NOT EXISTS "/proc/${_pid}")
      file(REMOVE_RECURSE "${_r}")
    endif()
  endforeach()
  file(REMOVE_RECURSE "${TMP}" "${RUNTIME}" "${PIDS}")
  file(MAKE_DIRECTORY "${TMP}" "${RUNTIME}" "${PIDS}")
  file(CHMOD "${RUNTIME}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(TOUCH "${RUN}/prepared")
elseif(MODE STREQUAL "check")
  set(_failure "")
  file(GLOB _left RELATIVE "${TMP}" "${TMP}/*")
  if(_left)
    list(SORT _left)
    list(JOIN _left "\n  " _names)
    string(APPEND _failure "The tests left in ${TMP} (a folder made by QTemporaryDir "
                           "is named after its program):\n  ${_names}\n")
  endif()
  # Counters older than the run belong to some earlier process of that pid;
  # only a process noted as running without MONGOC_DISABLE_SHM could make
  # them (others' processes take the same pids while the run goes on).
  file(TIMESTAMP "${RUN}/prepared" _since "%s" UTC)
  file(GLOB _pids RELATIVE "${PIDS}" "${PIDS}/*")
  set(_shm "")
  foreach(_pid ${_pids})
    file(READ "${PIDS}/${_pid}" _note)
    if(NOT _note MATCHES "^counters")
      continue()
    endif()
    set(_f "${SHM}/mongoc-${_pid}")
    if(EXISTS "${_f}")
      file(TIMESTAMP "${_f}" _made "%s" UTC)
      if(NOT _since OR _made GREATER_EQUAL _since)
        list(APPEND _shm "${_f}")
      endif()
    endif()
  endforeach()
  if(_shm)
    list(SORT _shm)
    list(JOIN _shm "\n  " _names)
    string(APPEND _failure "Processes of the tests left libmongoc's shared counters (is MONGOC_DISABLE_SHM "
                           "in their environment?):\n  ${_names}\n")
    file(REMOVE ${_shm})
  endif()
  file(REMOVE_RECURSE "${RUN}")
  if(_failure)
    message(FATAL_ERROR "${_failure}")
  endif()
else()
  message(FATAL_ERROR "tmpdir.cmake: MODE is prepare or check")
endif()
