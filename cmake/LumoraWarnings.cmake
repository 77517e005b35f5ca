# The compiler warnings of the project's own targets, set on each target
# (PRIVATE) rather than for the whole tree, so that they never reach code
# the build takes from elsewhere. LUMORA_WERROR turns them into errors; CI
# builds with it on.
option(LUMORA_WERROR "Treat the project's compiler warnings as errors" OFF)

set(LUMORA_WARNINGS -Wall -Wextra -Wpedantic)
if(LUMORA_WERROR)
  list(APPEND LUMORA_WARNINGS -Werror)
endif()

# Every target that compiles C++ in DIR and the folders below it.
function(lumora_add_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE ${LUMORA_WARNINGS})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    lumora_add_warnings(${subdir})
  endforeach()
endfunction()
