# What cmake --install lays out, under the usual GNU folders of the prefix:
#   bin/lumora
#   lib/lumora/          Lumora.cvx64, lumora-media.so, and Lumora.pdf, a
#                        link to the manual: the Help button looks for it
#                        beside the plug-in
#   share/man/man1/lumora.1
#   share/doc/lumora/    Lumora.pdf, CHANGELOG.md, README.md
#   share/bash-completion/completions/lumora, share/zsh/vendor-completions/
#   _lumora, share/fish/vendor_completions.d/lumora.fish
# lumora finds lib/lumora from its own folder (host/project/program_files.h),
# so the tree works under any prefix and staged under DESTDIR. The Debian
# package (./run package) is the same tree under /usr.
set(LUMORA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/lumora)
# Where docs/ writes the manual and the man page.
get_target_property(plugin_folder Lumora LIBRARY_OUTPUT_DIRECTORY)
get_target_property(host_folder lumora RUNTIME_OUTPUT_DIRECTORY)

install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS Lumora lumora_media LIBRARY DESTINATION ${LUMORA_INSTALL_PRIVATE_LIBDIR})
install(FILES ${host_folder}/lumora.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${plugin_folder}/Lumora.pdf ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${LUMORA_INSTALL_DOCDIR})
# A relative link, so that it holds wherever the tree is put.
file(RELATIVE_PATH LUMORA_MANUAL_FROM_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR}/lumora
     ${CMAKE_INSTALL_PREFIX}/${LUMORA_INSTALL_DOCDIR}/Lumora.pdf)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install)
file(CREATE_LINK ${LUMORA_MANUAL_FROM_LIBDIR} ${PROJECT_BINARY_DIR}/install/Lumora.pdf SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/install/Lumora.pdf DESTINATION ${LUMORA_INSTALL_PRIVATE_LIBDIR})

# The completion scripts, written by the built lumora from its command table.
set(LUMORA_COMPLETION_DIR ${PROJECT_BINARY_DIR}/completion)
set(LUMORA_COMPLETIONS
    "bash|lumora|${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions"
    "zsh|_lumora|${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions"
    "fish|lumora.fish|${CMAKE_INSTALL_DATAROOTDIR}/fish/vendor_completions.d")
set(completion_files)
foreach(entry IN LISTS LUMORA_COMPLETIONS)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 shell)
  list(GET entry 1 name)
  list(GET entry 2 folder)
  set(file ${LUMORA_COMPLETION_DIR}/${shell}/${name})
  add_custom_command(
    OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMORA_COMPLETION_DIR}/${shell}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:lumora> "-DARGUMENTS=completion;${shell}"
            -DOUTPUT=${file} -P ${PROJECT_SOURCE_DIR}/cmake/write_output.cmake
    DEPENDS lumora ${PROJECT_SOURCE_DIR}/cmake/write_output.cmake
    COMMENT "Writing the ${shell} completion script"
    VERBATIM)
  list(APPEND completion_files ${file})
  install(FILES ${file} DESTINATION ${folder})
endforeach()
add_custom_target(lumora_completion ALL DEPENDS ${completion_files})

# The Debian package: build/lumora_VERSION_ARCH.deb. Its dependencies on
# shared libraries are read from the binaries by dpkg-shlibdeps; only what no
# binary links is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION
    "A docked audio player with a queue drawer, mood filters and a visualiser\n"
    "for pages made with a web-site builder (the plug-in Lumora.cvx64), and the\n"
    "lumora command, which keeps projects, imports music, edits the player's\n"
    "settings and publishes pages with web versions of lossless tracks.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Lumora maintainers <maintainers@lumora.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The icon font is read as a file; fc-list finds it, xdg-open opens the
# manual, and Qt's image plug-ins read covers in WebP and TIFF.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-font-awesome")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fontconfig, xdg-utils, qt6-image-formats-plugins")
include(CPack)
