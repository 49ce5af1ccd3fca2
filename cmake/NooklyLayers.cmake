# One CMake library per layer of cmake/Layers.cmake, each linking only the layers below it; the
# build fails when a source includes a folder above its own (cmake/CheckLayers.cmake). Besides
# the libraries (nookly_<folder>, "/" as "_"): platform/pdf/ is the module nookly-pdf, opened by
# platform/ at the first PDF; shell/main.cpp is the executable nookly; decoder/ the program
# nookly-decoder.
#
# Sources are picked up by folder, so a new class needs no edit here. Nothing below widgets/
# but platform/ui/ links QtWidgets.

# nookly_layer(<target> <folder> LINKS <targets below>)
function(nookly_layer target folder)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/shell/main.cpp)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  set_property(GLOBAL APPEND PROPERTY NOOKLY_LAYER_SOURCES ${sources})
endfunction()

find_package(ZLIB REQUIRED)

nookly_layer(nookly_platform platform LINKS Qt6::Core Qt6::Gui Qt6::Svg Qt6::Concurrent)
target_include_directories(nookly_platform PUBLIC ${PROJECT_SOURCE_DIR})
# libheif and QtPdf are opened when the first HEIC or PDF file needs them, never linked: with
# their own dependencies they added milliseconds to every start (platform/HeifDecoding.h,
# platform/PdfModule.h). libheif's header still declares what is looked up.
target_include_directories(nookly_platform PRIVATE $<TARGET_PROPERTY:PkgConfig::HEIF,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(nookly_platform PRIVATE PkgConfig::STB ZLIB::ZLIB)
add_library(nookly-pdf MODULE ${PROJECT_SOURCE_DIR}/platform/pdf/PdfPages.cpp ${PROJECT_SOURCE_DIR}/platform/PdfModule.h)
target_include_directories(nookly-pdf PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(nookly-pdf PRIVATE Qt6::Core Qt6::Gui Qt6::Pdf)
# Beside the executables of the build tree (the application, its decoder, tests, benchmarks),
# where platform/PdfRendering.cpp looks first; named without the "lib" prefix, as no linker
# ever looks for it.
set_target_properties(nookly-pdf PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
target_compile_definitions(nookly_platform PUBLIC QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_BEFORE=0x060000)
file(GLOB _ts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/translations/*.ts)
if(_ts)
  qt_add_translations(nookly_platform TS_FILES ${_ts} RESOURCE_PREFIX /i18n LUPDATE_OPTIONS -no-obsolete)
endif()

nookly_layer(nookly_platform_ui platform/ui LINKS nookly_platform Qt6::Widgets Qt6::DBus Qt6::Network)
target_link_libraries(nookly_platform_ui PRIVATE PkgConfig::XCB)

nookly_layer(nookly_library library LINKS nookly_platform)
nookly_layer(nookly_export export LINKS nookly_library)
nookly_layer(nookly_vectorize vectorize LINKS nookly_library nookly_tracer)

nookly_layer(nookly_widgets widgets LINKS nookly_library nookly_platform_ui)
# The windows' glyphs and the application icon, our own drawings, under :/symbols/ and :/appicon/.
file(GLOB _symbols CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/symbols/*.svg)
qt_add_resources(nookly_widgets nookly_symbols PREFIX /symbols BASE ${PROJECT_SOURCE_DIR}/resources/symbols
                 FILES ${_symbols})
qt_add_resources(nookly_widgets nookly_appicon PREFIX /appicon BASE ${PROJECT_SOURCE_DIR}/resources/appicon
                 FILES ${PROJECT_SOURCE_DIR}/resources/appicon/AppIcon.svg)

nookly_layer(nookly_views views LINKS nookly_widgets nookly_export)
nookly_layer(nookly_export_ui export/ui LINKS nookly_widgets nookly_export)
nookly_layer(nookly_vectorize_ui vectorize/ui LINKS nookly_widgets nookly_vectorize)
nookly_layer(nookly_shell shell LINKS nookly_views nookly_export_ui nookly_vectorize_ui)

add_executable(nookly ${PROJECT_SOURCE_DIR}/shell/main.cpp)
target_link_libraries(nookly PRIVATE nookly_shell)
target_compile_definitions(nookly_shell PRIVATE NOOKLY_VERSION="${PROJECT_VERSION}")

# Untrusted vector files are opened in this program, found beside the application (build tree)
# or in ../libexec/nookly (installed).
add_executable(nookly-decoder ${PROJECT_SOURCE_DIR}/decoder/main.cpp)
target_link_libraries(nookly-decoder PRIVATE nookly_platform)
add_dependencies(nookly-decoder nookly-pdf)
add_dependencies(nookly nookly-decoder nookly-pdf)

# The layering, checked at every build that touches a source.
get_property(_layer_sources GLOBAL PROPERTY NOOKLY_LAYER_SOURCES)
file(GLOB_RECURSE _tracer_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tracer/*.cpp ${PROJECT_SOURCE_DIR}/tracer/*.h)
set(_layer_stamp ${CMAKE_BINARY_DIR}/layers.checked)
add_custom_command(OUTPUT ${_layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${_layer_stamp}
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake ${_layer_sources} ${_tracer_sources}
          ${PROJECT_SOURCE_DIR}/shell/main.cpp ${PROJECT_SOURCE_DIR}/decoder/main.cpp
  COMMENT "Checking that every folder includes only the layers below it")
add_custom_target(nookly_layers ALL DEPENDS ${_layer_stamp})
add_dependencies(nookly nookly_layers)

# Demo icons are found beside the executable, never through the working folder.
file(GLOB _demo CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/demo/*)
add_custom_target(nookly_demo_icons ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/demo
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_demo} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/demo
  DEPENDS ${_demo}
  COMMENT "Copying demo icons")
add_dependencies(nookly nookly_demo_icons)

# `cmake --install`: the executable and its decoder, its demo icons (found through
# ../share/nookly/demo), and the icon and desktop entry by which a freedesktop desktop lists
# and starts it.
include(GNUInstallDirs)
install(TARGETS nookly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS nookly-decoder RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/nookly)
install(TARGETS nookly-pdf LIBRARY DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/nookly)
install(FILES ${_demo} DESTINATION ${CMAKE_INSTALL_DATADIR}/nookly/demo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/appicon/AppIcon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME nookly.svg)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/nookly.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
