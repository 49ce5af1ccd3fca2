# The layer check refuses an include of a higher layer and of a sibling of the same layer, and
# accepts includes of lower layers and of the file's own folder.
# Run as: cmake -DCHECK=<cmake/CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersTest.cmake
function(expect_check result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK} -P ${CHECK}
                  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
  if(result STREQUAL "pass" AND NOT code EQUAL 0)
    message(FATAL_ERROR "refused a sound tree:\n${err}")
  elseif(result STREQUAL "fail" AND code EQUAL 0)
    message(FATAL_ERROR "accepted ${ARGN}")
  endif()
endfunction()

function(tree)
  file(REMOVE_RECURSE ${WORK})
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 file)
    list(GET pair 1 included)
    file(WRITE ${WORK}/${file} "#include \"${included}\"\n")
  endforeach()
endfunction()

tree("export/ui/Sheet.cpp=export/Writer.h" "export/Writer.cpp=library/Model.h" "shell/Main.cpp=views/Window.h"
     "library/Model.cpp=library/Other.h" "tracer/stage/a.cpp=mirelund/b.h")
expect_check(pass)
tree("library/Model.cpp=shell/Window.h")
expect_check(fail "an include of a higher layer")
tree("export/Writer.cpp=vectorize/Bridge.h")
expect_check(fail "an include of a sibling in the same layer")
tree("platform/Image.cpp=platform/ui/Tray.h")
expect_check(fail "platform/ including its own ui/ folder")
tree("tracer/stage/a.cpp=platform/Image.h")
expect_check(fail "the tracer including the platform")
file(REMOVE_RECURSE ${WORK})
