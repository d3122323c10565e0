# Packs the pictures fxassets made into the picture archive.
#   cmake -DFXARCHIVE=... -DPICTURES=DIR -DARCHIVE=FILE -P pack_archive.cmake
# Every entry of DIR/entries.txt goes in with the gzip kind, in that order,
# under its name with backslashes ("flag/NED.wmf" is stored as
# "flag\NED.wmf"). The archive is built under a temporary name and renamed
# at the end, so an interrupted build leaves no half archive behind.
file(STRINGS "${PICTURES}/entries.txt" _entries)
set(_partial "${ARCHIVE}.partial")
file(REMOVE "${_partial}")
foreach(_entry IN LISTS _entries)
  execute_process(
    COMMAND "${FXARCHIVE}" add "${_partial}" --kind gzip --name "${_entry}" "${PICTURES}/${_entry}"
    RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    file(REMOVE "${_partial}")
    message(FATAL_ERROR "fxarchive could not add ${_entry}")
  endif()
endforeach()
file(RENAME "${_partial}" "${ARCHIVE}")
