# quidlet_warnings(target): the project's warning set, errors when QUIDLET_WERROR is on.
function(quidlet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # g++ 12 warns -Wrestrict inside libstdc++'s own string concatenation
  # ("x" + std::string) at -O2: a compiler fault (GCC bug 105329), not ours.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QUIDLET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
