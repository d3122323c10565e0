# Precompiled headers (-DFX_PCH=ON; CI builds with them).
#
# The Qt, standard library and GoogleTest headers that most files include
# are compiled once per kind of target into a precompiled header that the
# targets of that kind reuse (REUSE_FROM). Each kind has a small object
# library of its own, fx_pch_<kind>, that owns the header; it links only
# what its kind may see, so a GUI-free library never gets a QtGui or
# QtWidgets header through its precompiled header:
#
#   core          QtCore and the standard library: common, xml, archive,
#                 model, hostlink and the tools that use no GUI
#   gui           core with QtGui: platform and the asset generator
#   widgets       gui with QtWidgets: judo, station and their programs
#   test_core     core with GoogleTest: the tests of the GUI-free libraries
#   test_widgets  widgets with GoogleTest: the GUI tests
#
# With GCC they pay off when little debug information is made (CI's
# -DFX_DEBUG_INFO=none): with full debug information a file compiled with
# the precompiled header takes about as long as one without, so the
# developer's default build has them off.
#
# Only headers outside the project go in: the project's own headers change
# too often for that. A file must still include what it uses; a tree built
# with -DFX_PCH=OFF shows where one does not.
#
# ccache caches both the precompiled headers and the files compiled with
# them when its sloppiness allows it (see the top CMakeLists.txt).
option(FX_PCH "Precompile the most used Qt, standard library and GoogleTest headers" OFF)

# Kept small on purpose: GCC loads the whole header into every file that
# uses it (<QString> alone is some 90 MB), so a header that only a few
# files include costs the others more than it saves those few.
set(_fx_pch_std
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <string>
  <utility> <vector>)
set(_fx_pch_qtcore <QtGlobal> <QByteArray> <QList> <QString> <QStringList>)
set(_fx_pch_qtgui <QColor> <QImage> <QPainter>)
set(_fx_pch_qtwidgets <QApplication> <QWidget>)
set(_fx_pch_test <gtest/gtest.h>)

set(_fx_pch_headers_core ${_fx_pch_std} ${_fx_pch_qtcore})
set(_fx_pch_links_core Qt6::Core)
set(_fx_pch_headers_gui ${_fx_pch_headers_core} ${_fx_pch_qtgui})
set(_fx_pch_links_gui Qt6::Gui)
set(_fx_pch_headers_widgets ${_fx_pch_headers_gui} ${_fx_pch_qtwidgets})
set(_fx_pch_links_widgets Qt6::Widgets)
set(_fx_pch_headers_test_core ${_fx_pch_headers_core} ${_fx_pch_test})
set(_fx_pch_links_test_core Qt6::Core GTest::gtest)
set(_fx_pch_headers_test_widgets ${_fx_pch_headers_widgets} ${_fx_pch_test})
set(_fx_pch_links_test_widgets Qt6::Widgets GTest::gtest)

# fx_use_pch(TARGET KIND)
# Compiles TARGET with the precompiled header of KIND (one of the kinds
# above), making that header's owner on first use.
function(fx_use_pch target kind)
  if(NOT FX_PCH)
    return()
  endif()
  if(NOT DEFINED _fx_pch_headers_${kind})
    message(FATAL_ERROR "fx_use_pch: no precompiled header of kind '${kind}'")
  endif()
  set(_owner fx_pch_${kind})
  if(NOT TARGET ${_owner})
    if(kind MATCHES "^(gui|widgets|test_widgets)$")
      find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
    endif()
    set(_src ${PROJECT_BINARY_DIR}/fx_pch/${_owner}.cpp)
    if(NOT EXISTS ${_src})
      file(WRITE ${_src} "// The owner of the precompiled header ${_owner}.\n")
    endif()
    add_library(${_owner} OBJECT ${_src})
    target_link_libraries(${_owner} PRIVATE ${_fx_pch_links_${kind}})
    set(_headers)
    foreach(_h ${_fx_pch_headers_${kind}})
      list(APPEND _headers "$<$<COMPILE_LANGUAGE:CXX>:${_h}>")
    endforeach()
    target_precompile_headers(${_owner} PRIVATE ${_headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${_owner})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # ccache hashes the precompiled header only when the preprocessor
    # names it, which GCC does with -fpch-preprocess.
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()
