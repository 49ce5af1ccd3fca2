# The layers, bottom to top: the one list that the layer check (CheckLayers.cmake), the test
# programs (tests/CMakeLists.txt) and the README's table follow. Folders joined by "|" form one
# layer and must not include each other.
set(NOOKLY_LAYERS
  "tracer"
  "platform"
  "platform/ui|platform/pdf"
  "library"
  "export|vectorize"
  "widgets"
  "views|export/ui|vectorize/ui"
  "shell"
  "decoder")
# From this layer up, and in any ui/ folder, code draws windows and links QtWidgets.
set(NOOKLY_FIRST_WINDOWED_LAYER "widgets")
