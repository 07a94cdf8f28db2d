# orvane_shared_library(<target> NAMESPACE <Ns> PACKAGE <Pkg> HEADERS <h...> SOURCES <cpp...>)
#
# A plain C++ shared library with an export header, hidden visibility,
# VERSION/SOVERSION, install rules and a CMake package config, so that
# other projects can find_package(<Pkg>) and link <Ns>::<target>.
function(orvane_shared_library target)
  cmake_parse_arguments(ARG "" "NAMESPACE;PACKAGE" "HEADERS;SOURCES" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES} ${ARG_HEADERS})
  add_library(${ARG_NAMESPACE}::${target} ALIAS ${target})
  string(TOUPPER ${target} upper)
  generate_export_header(${target} BASE_NAME ${upper}
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${target}/${target}_export.h)
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:orvane_options>)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

  install(TARGETS ${target} EXPORT ${ARG_PACKAGE}Targets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/${target}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/include/${target}/${target}_export.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${target})

  set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${ARG_PACKAGE})
  install(EXPORT ${ARG_PACKAGE}Targets NAMESPACE ${ARG_NAMESPACE}::
    DESTINATION ${config_dir})
  set(PACKAGE_NAME ${ARG_PACKAGE})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake
    INSTALL_DESTINATION ${config_dir})
  write_basic_package_version_file(
    ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}Config.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/${ARG_PACKAGE}ConfigVersion.cmake
    DESTINATION ${config_dir})
endfunction()
