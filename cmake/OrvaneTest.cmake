# orvane_add_test(<name> SOURCES <cpp...> LIBS <targets...> [GUI] [LABELS <l...>]
#                 [WRAPPER <command>])
#
# One QtTest executable run by CTest. GUI tests run on the offscreen platform.
# A wrapper runs the test inside whatever it sets up; its exit code 77 means
# the test was skipped.
function(orvane_add_test name)
  cmake_parse_arguments(ARG "GUI" "WRAPPER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvane_options Qt6::Test ${ARG_LIBS})
  # Tables of cases read better with plain literals; casts from runtime
  # char pointers stay forbidden.
  target_compile_options(${name} PRIVATE -UQT_NO_CAST_FROM_ASCII -DQT_RESTRICTED_CAST_FROM_ASCII)
  add_test(NAME ${name} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  set(labels ${ARG_LABELS})
  if(ARG_GUI)
    list(APPEND labels gui)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()
