# fx_library(NAME [AUTOMOC] [RECURSE] [EXCLUDE file.cpp ...] LINKS ...)
# One static library built from every .cpp of the calling folder (and of
# its sub-folders with RECURSE), except the files named in EXCLUDE
# (relative to the folder: a program's main beside its library).
function(fx_library name)
  cmake_parse_arguments(ARG "AUTOMOC;RECURSE" "" "LINKS;EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    set(_glob GLOB_RECURSE)
  else()
    set(_glob GLOB)
  endif()
  file(${_glob} _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(${_glob} _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.def)
  foreach(_excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  if(NOT _src)
    return()  # a folder whose code has not arrived yet
  endif()
  add_library(${name} STATIC ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(ARG_AUTOMOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  _fx_unity(${name})
  _fx_pch(${name} "${ARG_LINKS}" OFF)
endfunction()

# fx_test(NAME [GUI] [RECURSE] LINKS ...)
# One GoogleTest executable from every .cpp of the calling folder (and of
# its sub-folders with RECURSE), each test registered with CTest. GUI
# tests get a QApplication and the CTest label "gui".
function(fx_test name)
  cmake_parse_arguments(ARG "GUI;RECURSE" "" "LINKS" ${ARGN})
  if(ARG_RECURSE)
    set(_glob GLOB_RECURSE)
  else()
    set(_glob GLOB)
  endif()
  file(${_glob} _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  if(ARG_GUI)
    target_compile_definitions(${name} PRIVATE FX_TEST_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(FX_TEST_OPTIMIZE)
    target_compile_options(${name} PRIVATE -O${FX_TEST_OPTIMIZE})
  endif()
  fx_test_paths(${name} FX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # GUI tests draw in the program's own faces, as the program does.
  if(ARG_GUI AND TARGET fx_faces)
    fx_test_paths(${name} FX_FACES_DIR="${FX_FACES_DIR}")
    add_dependencies(${name} fx_faces)
  endif()
  _fx_unity(${name})
  set(_pch_links ${ARG_LINKS})
  if(ARG_GUI)
    list(APPEND _pch_links Qt6::Widgets)
  endif()
  _fx_pch(${name} "${_pch_links}" ON)
  # GUI tests carry the label "gui", so that a run can leave them out
  # (ctest -LE '^gui$'), as the sanitizer tree does.
  # The print service points at nothing (the test main sets the same):
  # no test reaches a printer of the machine.
  set(_fx_no_print "CUPS_SERVER=${CMAKE_BINARY_DIR}/no-print-server/cups.sock")
  set(_labels)
  if(ARG_GUI)
    set(_labels LABELS gui)
  endif()
  if(FX_TEST_PER_CASE)
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${_fx_no_print}" TIMEOUT 120 ${_labels})
  else()
    # One CTest test for the whole executable: one process start instead of
    # one per case, which is what a sanitized run mostly spends its time on.
    # With FX_TEST_SHARDS=N, N tests that each run every Nth case (the
    # sanitizer tree's): the cases of a long executable run side by side
    # instead of alone at the end of a parallel run. The executables with
    # more test files start first (COST), for the same reason.
    list(LENGTH _src _cost)
    if(FX_TEST_SHARDS GREATER 1)
      math(EXPR _last "${FX_TEST_SHARDS} - 1")
      foreach(_shard RANGE ${_last})
        add_test(NAME ${name}.${_shard} COMMAND ${name})
        set_tests_properties(${name}.${_shard} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${_fx_no_print};GTEST_TOTAL_SHARDS=${FX_TEST_SHARDS};GTEST_SHARD_INDEX=${_shard}"
          TIMEOUT 900 COST ${_cost} ${_labels})
      endforeach()
    else()
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${_fx_no_print}" TIMEOUT 900 COST ${_cost}
                                              ${_labels})
    endif()
  endif()
endfunction()

# fx_test_paths(TARGET NAME="value" ...)
# Defines each NAME (a path of this tree: the test data, a program the
# tests run) only in those sources of TARGET that use it, directly or
# through a header of tests/ that does. A definition that holds an
# absolute path differs between clones of the tree, and ccache finds no
# file compiled with it: on the rest of the test's files it would cost
# every fresh clone (CI's) a full compile of them. A file that starts to
# use one of the names is found when CMake next runs (cmake -S . -B build).
function(fx_test_paths target)
  get_target_property(_srcs ${target} SOURCES)
  file(GLOB_RECURSE _headers ${PROJECT_SOURCE_DIR}/tests/*.h)
  foreach(_def ${ARGN})
    string(REGEX REPLACE "=.*" "" _name "${_def}")
    # The headers that use NAME, and those that include one of them.
    set(_carriers)
    foreach(_h ${_headers})
      file(STRINGS ${_h} _uses REGEX "${_name}")
      if(_uses)
        list(APPEND _carriers ${_h})
      endif()
    endforeach()
    set(_grew TRUE)
    while(_grew)
      set(_grew FALSE)
      foreach(_h ${_headers})
        if(NOT _h IN_LIST _carriers)
          _fx_includes_any(${_h} "${_carriers}" _yes)
          if(_yes)
            list(APPEND _carriers ${_h})
            set(_grew TRUE)
          endif()
        endif()
      endforeach()
    endwhile()
    foreach(_s ${_srcs})
      file(STRINGS ${_s} _uses REGEX "${_name}")
      _fx_includes_any(${_s} "${_carriers}" _yes)
      if(_uses OR _yes)
        set_property(SOURCE ${_s} APPEND PROPERTY COMPILE_DEFINITIONS "${_def}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Sets OUT to TRUE when FILE has an #include "..." of one of HEADERS (by
# file name).
function(_fx_includes_any file headers out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT headers)
    return()
  endif()
  file(STRINGS ${file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(_h ${headers})
    get_filename_component(_n ${_h} NAME)
    foreach(_i ${_includes})
      if(_i MATCHES "[\"/]${_n}\"")
        set(${out} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
endfunction()

# Precompiled headers (-DFX_PCH=ON; the sanitizer tree builds with them).
#
# Most of the time clang takes for a file of this tree, a unity batch
# included, goes to reading the headers it starts with: Qt's, GoogleTest's
# and the model's. With FX_PCH each target reads them once, into a
# precompiled header its files start from. The headers are named in angle
# brackets, by their path in the tree, so that no absolute path of the
# clone is written into a file. A file that forgets an include of one of
# them still compiles here; the tree without precompiled headers (the first
# one CI builds) finds it.
function(_fx_pch target links is_test)
  if(NOT FX_PCH)
    return()
  endif()
  set(_headers <algorithm> <functional> <memory> <vector>
      <QByteArray> <QDateTime> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant>)
  set(_gui FALSE)
  set(_model FALSE)
  foreach(_lib ${links})
    if(_lib MATCHES "^(Qt6::Widgets|fx_views|fx_reports|fx_judo|fx_station)$")
      set(_gui TRUE)
    endif()
    if(_lib MATCHES "^(fx_model|fx_state|fx_hostlink|fx_views|fx_reports|fx_judo|fx_station|fx_drawdata|fx_drawdesigner|fx_sample)$")
      set(_model TRUE)
    endif()
  endforeach()
  if(target STREQUAL "fx_model")
    set(_model TRUE)
  endif()
  if(_model)
    list(APPEND _headers <model/tournament/tournament.h>)
  endif()
  if(_gui)
    list(APPEND _headers <QApplication> <QDialog> <QPainter> <QWidget>)
  endif()
  if(is_test)
    list(APPEND _headers <gmock/gmock.h> <gtest/gtest.h>)
    if("Qt6::Test" IN_LIST links)
      list(APPEND _headers <QTest>)
    endif()
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
endfunction()

# Unity builds (-DFX_UNITY=ON; CI builds with them).
#
# The files of one folder of a library or a test are compiled together,
# up to FX_UNITY_BATCH at a time, in one file that includes them: the
# headers they share (the model's above all) are read and instantiated once
# a batch instead of once a file. The batches are made when the folder's
# CMakeLists.txt has been read, so that the files fx_test_paths gives
# definitions of their own stay out of them and compile alone, as do files
# with a Q_OBJECT of their own (moc must see them).
#
# A batch includes its files by their path in the tree ("model/x.cpp"),
# not by an absolute one, so that ccache finds a batch compiled in another
# clone.
#
# What a file keeps to itself (an unnamed namespace, a static function)
# must not have the name of something in another file of its folder: CI's
# unity build says so with a redefinition error. A file that uses a header
# only an earlier file of its batch includes compiles here; CI's
# scripts/check_alone.py finds it in the libraries and programs.
set(FX_UNITY_BATCH 8 CACHE STRING "Largest number of files in a batch of a unity build")

function(_fx_unity target)
  if(FX_UNITY)
    # A deferred call reads its arguments when it runs: name the target now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _fx_unity_batches [[${target}]])")
  endif()
endfunction()

function(_fx_unity_batches target)
  get_target_property(_srcs ${target} SOURCES)
  set(_sources)
  set(_dirs)
  foreach(_s ${_srcs})
    set(_alone TRUE)
    if(_s MATCHES "\\.cpp$" AND IS_ABSOLUTE "${_s}")
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_s})
      get_source_file_property(_defs ${_s} COMPILE_DEFINITIONS)
      file(STRINGS ${_s} _moc REGEX "Q_OBJECT|Q_GADGET")
      if(NOT _rel MATCHES "^\\.\\." AND NOT _defs AND NOT _moc)
        set(_alone FALSE)
      endif()
    endif()
    if(_alone)
      list(APPEND _sources ${_s})
    else()
      get_filename_component(_dir ${_rel} DIRECTORY)
      string(MAKE_C_IDENTIFIER "${_dir}" _key)
      list(APPEND _dirs ${_key})
      list(APPEND _in_${_key} ${_rel})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  foreach(_key ${_dirs})
    list(LENGTH _in_${_key} _n)
    if(_n EQUAL 1)
      list(APPEND _sources ${PROJECT_SOURCE_DIR}/${_in_${_key}})
      continue()
    endif()
    # Batches of about equal size, none above FX_UNITY_BATCH.
    math(EXPR _batches "(${_n} + ${FX_UNITY_BATCH} - 1) / ${FX_UNITY_BATCH}")
    math(EXPR _per "(${_n} + ${_batches} - 1) / ${_batches}")
    set(_i 0)
    set(_batch 0)
    set(_content "")
    foreach(_rel ${_in_${_key}})
      string(APPEND _content "#include \"${_rel}\"\n")
      math(EXPR _i "${_i} + 1")
      math(EXPR _left "${_i} % ${_per}")
      if(_left EQUAL 0 OR _i EQUAL _n)
        set(_file ${CMAKE_CURRENT_BINARY_DIR}/fx_unity/${target}_${_key}_${_batch}.cpp)
        file(CONFIGURE OUTPUT ${_file} CONTENT "${_content}" @ONLY)
        list(APPEND _sources ${_file})
        math(EXPR _batch "${_batch} + 1")
        set(_content "")
      endif()
    endforeach()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_sources})
endfunction()
