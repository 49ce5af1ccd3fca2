# The layers of the application, as CMake targets that link only downward:
#   nookly_tracer (standard library only) <- nookly_core (QtCore, QtGui) <- nookly_ui (QtWidgets) <- nookly
#
# Sources are picked up by folder so that a new class needs no edit here:
#   <folder>/*.cpp     logic that never includes QtWidgets  -> nookly_core
#   <folder>/ui/*.cpp  windows, sheets, menus, tray         -> nookly_ui
#   views/*.cpp        the main window's views               -> nookly_ui
#   app/main.cpp       the entry point                       -> nookly
#   app/decoder/       the vector-file decoder process        -> nookly-decoder

set(_core_dirs platform app export vectorize)
set(_core_sources)
set(_ui_sources)
foreach(dir IN LISTS _core_dirs)
  file(GLOB _c CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  file(GLOB _u CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/ui/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/ui/*.h)
  list(APPEND _core_sources ${_c})
  list(APPEND _ui_sources ${_u})
endforeach()
list(REMOVE_ITEM _core_sources ${PROJECT_SOURCE_DIR}/app/main.cpp)
file(GLOB _views CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/views/*.cpp ${PROJECT_SOURCE_DIR}/views/*.h)
list(APPEND _ui_sources ${_views})

add_library(nookly_core STATIC ${_core_sources})
target_include_directories(nookly_core PUBLIC ${PROJECT_SOURCE_DIR})
find_package(ZLIB REQUIRED)
target_link_libraries(nookly_core PUBLIC nookly_tracer Qt6::Core Qt6::Gui Qt6::Svg Qt6::Pdf Qt6::Concurrent
                                  PRIVATE PkgConfig::HEIF ZLIB::ZLIB)
target_compile_definitions(nookly_core PUBLIC QT_NO_KEYWORDS QT_DISABLE_DEPRECATED_BEFORE=0x060000)

file(GLOB _ts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/translations/*.ts)
if(_ts)
  qt_add_translations(nookly_core TS_FILES ${_ts} RESOURCE_PREFIX /i18n LUPDATE_OPTIONS -no-obsolete)
endif()
file(GLOB _qrc CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*.qrc)
if(_qrc)
  target_sources(nookly_core PRIVATE ${_qrc})
endif()

add_library(nookly_ui STATIC ${_ui_sources})
target_link_libraries(nookly_ui PUBLIC nookly_core Qt6::Widgets Qt6::DBus Qt6::Network PRIVATE PkgConfig::XCB)

# The windows' glyphs, our own drawings, under :/symbols/.
file(GLOB _symbols CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/symbols/*.svg)
qt_add_resources(nookly_ui nookly_symbols PREFIX /symbols BASE ${PROJECT_SOURCE_DIR}/resources/symbols FILES ${_symbols})
qt_add_resources(nookly_ui nookly_appicon PREFIX /appicon BASE ${PROJECT_SOURCE_DIR}/resources/appicon
                 FILES ${PROJECT_SOURCE_DIR}/resources/appicon/AppIcon.svg)

add_executable(nookly ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(nookly PRIVATE nookly_ui)
target_compile_definitions(nookly PRIVATE NOOKLY_VERSION="${PROJECT_VERSION}")

# Untrusted vector files are opened in this program, found beside the application (build tree)
# or in ../libexec/nookly (installed).
add_executable(nookly-decoder ${PROJECT_SOURCE_DIR}/app/decoder/main.cpp)
target_link_libraries(nookly-decoder PRIVATE nookly_core)
add_dependencies(nookly nookly-decoder)

include(GNUInstallDirs)
install(TARGETS nookly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS nookly-decoder RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/nookly)

# Demo icons are found beside the executable, never through the working folder.
file(GLOB _demo CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/demo/*)
add_custom_target(nookly_demo_icons ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/demo
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_demo} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/demo
  DEPENDS ${_demo}
  COMMENT "Copying demo icons")
add_dependencies(nookly nookly_demo_icons)

# `cmake --install`: the executable, its demo icons (found through ../share/nookly/demo), and the
# icon and desktop entry by which a freedesktop desktop lists and starts it.
include(GNUInstallDirs)
install(TARGETS nookly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_demo} DESTINATION ${CMAKE_INSTALL_DATADIR}/nookly/demo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/appicon/AppIcon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME nookly.svg)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/nookly.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
