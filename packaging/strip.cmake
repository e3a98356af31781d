# Run by CPack on the staged tree before it packs it: CPack's own strip keeps the compiler's
# .comment and .note sections, which Debian's tools take out of every packaged binary.
file(GLOB_RECURSE _binaries LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/voskara" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/voskara")
if(NOT _binaries)
  message(FATAL_ERROR "no voskara binary under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(_binary IN LISTS _binaries)
  execute_process(COMMAND "${CPACK_STRIP}" --remove-section=.comment --remove-section=.note
                          --strip-unneeded "${_binary}"
                  RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "strip failed on ${_binary}")
  endif()
endforeach()
