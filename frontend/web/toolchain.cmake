# The web build's toolchain: the emscripten package's own CMake platform file, plus what the
# host lends the web build. EMSCRIPTEN_ROOT names another emscripten than Debian's.
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(SQUISH_EMSCRIPTEN_ROOT $ENV{EMSCRIPTEN_ROOT})
else()
  set(SQUISH_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include(${SQUISH_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The JSON library is header-only, so the host's copy serves; find_package looks only inside the
# emscripten sysroot, so it is pointed at a package file of ours (see cmake/).
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/cmake CACHE PATH "The host's JSON headers, for the web build")

# Every source of the web build, the engine's and the game's too, sees the C++20 pieces the
# toolchain's library lacks (libcxx_fills.h). Its library has only <experimental/coroutine>
# (platform/base/coroutine.h picks it), which its compiler calls deprecated.
set(CMAKE_CXX_FLAGS_INIT "-include ${CMAKE_CURRENT_LIST_DIR}/libcxx_fills.h -Wno-deprecated-experimental-coroutine")

# Debian keeps the JavaScript modules the linker's optimiser needs (acorn) in /usr/share/nodejs,
# where Debian's node looks; a node installed by other means only looks there when told.
if(EXISTS /usr/share/nodejs/acorn)
  set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
endif()
