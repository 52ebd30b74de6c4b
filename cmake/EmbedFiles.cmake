# velmoria_embed_files(TARGET <target> NAMESPACE <ns> HEADER <name.hpp> FILES <f>...)
# Compiles each file into the target as `std::string_view <ns>::<stem>` (stem with non-identifier
# characters turned into underscores), declared in the generated header <name.hpp>.
function(velmoria_embed_files)
  cmake_parse_arguments(ARG "" "TARGET;NAMESPACE;HEADER" "FILES" ${ARGN})
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  get_filename_component(header_stem "${ARG_HEADER}" NAME_WE)
  set(header "${out_dir}/${ARG_HEADER}")
  set(source "${out_dir}/${header_stem}.cpp")
  set(abs_files "")
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(abs "${file}" ABSOLUTE)
    list(APPEND abs_files "${abs}")
  endforeach()
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND "${CMAKE_COMMAND}" -DHEADER=${header} -DSOURCE=${source} -DNAMESPACE=${ARG_NAMESPACE}
            "-DFILES=${abs_files}" -P "${PROJECT_SOURCE_DIR}/cmake/embed_files_generate.cmake"
    DEPENDS ${abs_files} "${PROJECT_SOURCE_DIR}/cmake/embed_files_generate.cmake"
    COMMENT "Embedding ${ARG_HEADER}"
    VERBATIM)
  # The target may live in another directory, where this rule is not visible: drive it through a
  # custom target of this directory and tell the target's directory that the files are generated.
  string(MAKE_C_IDENTIFIER "embed_${ARG_TARGET}_${header_stem}" generator)
  add_custom_target(${generator} DEPENDS "${header}" "${source}")
  add_dependencies(${ARG_TARGET} ${generator})
  set_source_files_properties("${source}" "${header}" TARGET_DIRECTORY ${ARG_TARGET} PROPERTIES GENERATED TRUE)
  target_sources(${ARG_TARGET} PRIVATE "${source}" "${header}")
  target_include_directories(${ARG_TARGET} PUBLIC "${out_dir}")
endfunction()
