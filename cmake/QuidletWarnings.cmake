# quidlet_warnings(target): the project's warning set, errors when QUIDLET_WERROR is on.
function(quidlet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(QUIDLET_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
