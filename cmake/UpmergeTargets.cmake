# Per-target warning and sanitizer flags, so nothing leaks into third-party code.
function(upmerge_target_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                           $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
                                           # GCC 12 misreports std::string concatenation at -O2+.
                                           $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(UPMERGE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(UPMERGE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(UPMERGE_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()

# The folder src/<folder> as the static library upmerge_<folder>, made of its .cpp files but those
# matching EXCLUDE (a regular expression). scripts/check_layers.sh holds the one table of which
# folder may use which: the library links the folders that table gives it (--deps), and before it
# compiles, the build checks the folder's includes against the table, so a wrong include fails the
# build. The check runs again whenever a file of the folder or the script changes.
function(upmerge_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXCLUDE" "")
  set(name upmerge_${folder})
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  set(checker ${PROJECT_SOURCE_DIR}/scripts/check_layers.sh)

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.hpp ${dir}/*.cpp ${dir}/*.cc
       ${dir}/*.inl)
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc)$")
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  upmerge_target_flags(${name})

  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layers)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${folder}.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND bash ${checker} ${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files} ${checker}
    COMMENT "Checking the includes of src/${folder} against the layers"
    VERBATIM)
  add_custom_target(${name}_layers DEPENDS ${stamp})
  add_dependencies(${name} ${name}_layers)

  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${checker})
  execute_process(COMMAND bash ${checker} --deps ${folder} OUTPUT_VARIABLE deps
                  RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/check_layers.sh has no layer for src/${folder}")
  endif()
  separate_arguments(deps UNIX_COMMAND "${deps}")
  foreach(dep IN LISTS deps)
    target_link_libraries(${name} PUBLIC upmerge_${dep})
  endforeach()
endfunction()
