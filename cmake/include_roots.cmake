# include_root(target name dir): `target` publishes its headers as "name/..."
# through an include root of its own, a build-tree directory that holds only
# the link `name` -> `dir`. A target then reaches the headers of exactly the
# libraries it links, and an include of any other folder fails to build
# (which the source tree as an include root would let through).
function(include_root target name dir)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
