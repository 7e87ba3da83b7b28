# The host's header-only JSON library for the web build. Its own package file would put all of
# the host's /usr/include on the compile line, where the host's C library headers would shadow
# emscripten's; this one shows the compiler the json folder alone, through a link in the build.
include(${CMAKE_CURRENT_LIST_DIR}/nlohmann_jsonConfigVersion.cmake)
set(_squishJsonStage ${CMAKE_BINARY_DIR}/host-headers)
if(NOT EXISTS ${_squishJsonStage}/nlohmann)
  file(MAKE_DIRECTORY ${_squishJsonStage})
  file(CREATE_LINK ${SQUISH_HOST_JSON_INCLUDE}/nlohmann ${_squishJsonStage}/nlohmann SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_squishJsonStage})
endif()
