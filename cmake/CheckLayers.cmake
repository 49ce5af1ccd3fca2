# Fails when a source includes a folder of a layer above its own, or a sibling folder of its
# own layer, so the layering of cmake/NooklyLayers.cmake cannot decay.
# Run as: cmake -DSOURCE_DIR=<tree> [-DSTAMP=<file touched on success>] -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

# Bottom to top; folders joined by "|" form one layer and must not include each other.
set(_layers
  "tracer"
  "platform"
  "platform/ui|platform/pdf"
  "library"
  "export|vectorize"
  "widgets"
  "views|export/ui|vectorize/ui"
  "shell"
  "decoder")

set(_folders)
set(_rank 0)
foreach(layer IN LISTS _layers)
  string(REPLACE "|" ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    list(APPEND _folders ${folder})
    set(_rank_of_${folder} ${_rank})
  endforeach()
  math(EXPR _rank "${_rank} + 1")
endforeach()
# Longest first, so "export/ui/X.h" belongs to export/ui and not to export.
list(SORT _folders COMPARE STRING ORDER DESCENDING)

# The layer folder that holds `path` (relative to the tree), or "" for none.
function(_folder_of path out)
  foreach(folder IN LISTS _folders)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${folder}/")
      # Only the folder itself and the tracer's own subfolders count: export/ui/ is its own layer.
      string(SUBSTRING "${path}" ${n} -1 rest)
      if(folder STREQUAL "tracer" OR NOT rest MATCHES "/")
        set(${out} ${folder} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(_violations)
foreach(folder IN LISTS _folders)
  if(folder STREQUAL "tracer")
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/tracer/*.h ${SOURCE_DIR}/tracer/*.cpp)
  else()
    file(GLOB sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  endif()
  foreach(source IN LISTS sources)
    _folder_of("${source}" own)
    if(NOT own STREQUAL folder)
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      _folder_of("${included}" target)
      if(target STREQUAL "" OR target STREQUAL own)
        continue()
      endif()
      if(NOT _rank_of_${target} LESS _rank_of_${own})
        list(APPEND _violations "${source} includes ${included} (${target}/ is not below ${own}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_violations)
  list(JOIN _violations "\n  " text)
  message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
