cmake_policy(SET CMP0057 NEW) # IN_LIST
# Installs the built application into a fresh prefix and checks that everything a desktop needs
# is where it looks: the executable, the demo icons it finds through ../share/nookly/demo, the
# icon and a valid desktop entry. Run as: cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

foreach(expected bin/nookly libexec/nookly/nookly-decoder libexec/nookly/nookly-pdf.so share/applications/nookly.desktop
                 share/icons/hicolor/scalable/apps/nookly.svg)
  if(NOT EXISTS ${PREFIX}/${expected})
    message(FATAL_ERROR "not installed: ${expected}")
  endif()
endforeach()
# libheif and QtPdf are opened at the first HEIC or PDF file, never linked: linked, they slowed
# every start.
find_program(READELF readelf)
if(READELF)
  execute_process(COMMAND ${READELF} -d ${PREFIX}/bin/nookly OUTPUT_VARIABLE dynamic RESULT_VARIABLE read)
  if(NOT read EQUAL 0)
    message(FATAL_ERROR "readelf cannot read bin/nookly")
  endif()
  if(dynamic MATCHES "libheif|libQt6Pdf")
    message(FATAL_ERROR "bin/nookly links libheif or QtPdf, which it opens only when a file needs them")
  endif()
endif()

file(GLOB demos ${PREFIX}/share/nookly/demo/demo*)
list(LENGTH demos count)
if(count LESS 1)
  message(FATAL_ERROR "no demo icons under share/nookly/demo")
endif()

file(STRINGS ${PREFIX}/share/applications/nookly.desktop entry)
foreach(line "Exec=nookly" "Icon=nookly" "Type=Application")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/nookly.desktop RESULT_VARIABLE valid)
  if(NOT valid EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate rejects the desktop entry")
  endif()
endif()
# The installed executable finds its demo icons under share, and its decoder and PDF module under
# libexec: its self-test loads and exports them (the PDF demo icon through both).
execute_process(COMMAND ${CMAKE_COMMAND} -E env TESSELKO_SMOKE=1 QT_QPA_PLATFORM=offscreen --unset=DISPLAY
                        HOME=${PREFIX}/home XDG_CONFIG_HOME=${PREFIX}/home/.config XDG_DATA_HOME=${PREFIX}/home/.local/share
                        ${PREFIX}/bin/nookly
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_QUIET TIMEOUT 90)
if(NOT ran EQUAL 0 OR NOT out MATCHES "SMOKE SmokeFirst OK")
  message(FATAL_ERROR "the installed application's self-test failed (${ran}):\n${out}")
endif()
message(STATUS "installed: ${count} demo icons, executable, icon and desktop entry")
