# Shared compile settings and helpers for every Orvale target.

add_library(orvale_options INTERFACE)
target_compile_options(orvale_options INTERFACE -Wall -Wextra)
if(ORVALE_WERROR)
  target_compile_options(orvale_options INTERFACE -Werror)
  # emcc's own link-time warnings (settings, exports, the preloaded package) count too.
  if(EMSCRIPTEN)
    target_link_options(orvale_options INTERFACE -Werror)
  endif()
endif()
# g++ 12 reports impossible overlaps inside std::string's inlined copies at -O2/-O3 (a known false
# positive of that release); it says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(orvale_options INTERFACE -Wno-restrict)
endif()
if(ORVALE_SANITIZE)
  # float-cast-overflow is not part of "undefined": without it a float converted to an integer it
  # does not fit (inf, NaN, 1e20 to int32) goes unreported and only shows where the garbage lands.
  set(ORVALE_SANITIZERS address,undefined,float-cast-overflow)
  target_compile_options(orvale_options INTERFACE -fsanitize=${ORVALE_SANITIZERS} -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(orvale_options INTERFACE -fsanitize=${ORVALE_SANITIZERS})
endif()
if(ORVALE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ORVALE_FUZZ needs clang with libFuzzer: configure with CC=clang CXX=clang++")
  endif()
  # Coverage for the fuzzer in every library; the harnesses themselves link -fsanitize=fuzzer.
  target_compile_options(orvale_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
target_include_directories(orvale_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(orvale_options INTERFACE ORVALE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

if(EMSCRIPTEN)
  # Header-only Debian libraries are reached through a folder of symlinks: never -I/usr/include.
  set(ORVALE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${ORVALE_WEB_INCLUDE})
  foreach(lib nlohmann stb)
    if(EXISTS /usr/include/${lib} AND NOT EXISTS ${ORVALE_WEB_INCLUDE}/${lib})
      file(CREATE_LINK /usr/include/${lib} ${ORVALE_WEB_INCLUDE}/${lib} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(orvale_options INTERFACE ${ORVALE_WEB_INCLUDE})
else()
  target_include_directories(orvale_options INTERFACE /usr/include/stb)
endif()

# orvale_glob_sources(VAR dir...) collects the .cpp files of the given folders (not recursive).
function(orvale_glob_sources out)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${files})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# orvale_library(name sources...): a static library; an empty folder still gives a linkable target.
function(orvale_library name)
  set(srcs ${ARGN})
  if(NOT srcs)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "// no sources yet\n")
    endif()
    set(srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs})
endfunction()
