# Helpers shared by the layer, tool, test and benchmark folders.
include(GoogleTest)
set_property(GLOBAL PROPERTY TRYZONE_LAYER_TARGETS "")

# tryzone_add_layer(NAME [DEPS layer...] [LIBS target...])
# One static library per src/ folder, from every .cpp below it.
function(tryzone_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A layer whose folder holds only headers so far still links.
    set(sources ${CMAKE_BINARY_DIR}/empty_layer.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(tz_${name} STATIC ${sources})
  target_include_directories(tz_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(tz_${name} PUBLIC tz_${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(tz_${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TRYZONE_LAYER_TARGETS tz_${name})
endfunction()

# Links every layer library built so far, rescanned so that seams installed at start-up resolve.
function(tryzone_link_all_layers target)
  get_property(layers GLOBAL PROPERTY TRYZONE_LAYER_TARGETS)
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${layers}>")
  foreach(layer IN LISTS layers)
    get_target_property(libs ${layer} LINK_LIBRARIES)
    if(libs)
      target_link_libraries(${target} PRIVATE ${libs})
    endif()
  endforeach()
endfunction()

# tryzone_add_tests(LABEL [NAME name] [LAYERS layer...] [SKIP file...]) from every .cpp in the
# calling folder but the skipped ones (sources of a library the folder declares for itself).
# Tests run headless, in their own working folder under the build tree. NAME (the label by default)
# names the executable <name>_tests and its working folder.
function(tryzone_add_tests label)
  cmake_parse_arguments(ARG "ALL_LAYERS" "NAME" "LAYERS;LIBS;SKIP" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(skipped IN LISTS ARG_SKIP)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${skipped})
  endforeach()
  set(name ${label})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  set(exe ${name}_tests)
  # Every test executable shares the plumbing for running programs and temporary folders.
  add_executable(${exe} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/program_run.cpp)
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  if(ARG_ALL_LAYERS)
    tryzone_link_all_layers(${exe})
  else()
    foreach(layer IN LISTS ARG_LAYERS)
      # A layer whose folder has not landed yet is skipped rather than breaking the build.
      if(TARGET tz_${layer})
        target_link_libraries(${exe} PRIVATE tz_${layer})
      endif()
    endforeach()
  endif()
  target_link_libraries(${exe} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  target_compile_definitions(${exe} PRIVATE
    TRYZONE_BUILD_DIR="${CMAKE_BINARY_DIR}"
    TRYZONE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    TRYZONE_DATA_DIR="${CMAKE_BINARY_DIR}/data"
    TRYZONE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set(workdir ${CMAKE_BINARY_DIR}/test_work/${name})
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${workdir}
    # One executable's tests share a working folder, so they take turns; others still run side by side.
    PROPERTIES LABELS ${label} ENVIRONMENT "TRYZONE_PLATFORM=headless" RESOURCE_LOCK test_work_${name}
    DISCOVERY_TIMEOUT 60)
endfunction()

# tryzone_add_tool(NAME [LAYERS ...]) from every .cpp in the calling folder.
function(tryzone_add_tool name)
  cmake_parse_arguments(ARG "ALL_LAYERS" "" "LAYERS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tools)
  if(ARG_ALL_LAYERS)
    tryzone_link_all_layers(${name})
  else()
    foreach(layer IN LISTS ARG_LAYERS)
      if(TARGET tz_${layer})
        target_link_libraries(${name} PRIVATE tz_${layer})
      endif()
    endforeach()
  endif()
  if(ARG_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  endif()
endfunction()
