# Debian packages (ZU_DEBIAN_PACKAGES; scripts/package-deb.sh): "cpack -G DEB" makes one package
# of each install component (cmake/ZuAttachInstall.cmake):
#   library      libzuattach1     the shared library and Mimes.ini, a conffile under /etc/zuattach
#   development  libzuattach-dev  the headers, the .so link, the static library, the CMake
#                                 package, zuattach.pc
#   tool         zuattach         the tool and what installs with it (tools/zuattach)
# Each ships copyright and changelog.gz in /usr/share/doc/<package>. The dependencies come from
# dpkg-shlibdeps, but for those of libzuattach-dev: the library of its version, and libssl-dev,
# whose libcrypto a static link needs (and zuattach.pc names).
if(NOT PROJECT_IS_TOP_LEVEL OR WIN32 OR NOT ZU_INSTALL)
  message(FATAL_ERROR "ZU_DEBIAN_PACKAGES needs a build of ZuAttach on its own, for Linux, with "
                      "ZU_INSTALL")
endif()
# The link beside the library names the conffile by its full path.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "ZU_DEBIAN_PACKAGES needs -DCMAKE_INSTALL_PREFIX=/usr, not "
                      "${CMAKE_INSTALL_PREFIX}")
endif()
# libzuattach1 is the shared library, and libzuattach-dev holds the static one.
if(NOT zu_shared OR NOT ZU_BUILD_STATIC)
  message(FATAL_ERROR "ZU_DEBIAN_PACKAGES needs both libraries: BUILD_SHARED_LIBS not OFF, and "
                      "ZU_BUILD_STATIC")
endif()

set(zu_debian_dir "${PROJECT_SOURCE_DIR}/packaging/debian")
# The changelog's latest entry names the version being packaged.
file(STRINGS "${zu_debian_dir}/changelog" zu_changelog_top LIMIT_COUNT 1)
if(NOT zu_changelog_top MATCHES "^zuattach \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog begins with '${zu_changelog_top}': add an "
                      "entry for ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${zu_debian_dir}/changelog")

# changelog.gz as Debian wants it: compressed at the highest level, without a time stamp.
find_program(ZU_GZIP gzip REQUIRED)
set(zu_changelog "${PROJECT_BINARY_DIR}/debian/changelog")
set(zu_changelog_gz "${zu_changelog}.gz")
add_custom_command(OUTPUT "${zu_changelog_gz}"
  COMMAND ${CMAKE_COMMAND} -E copy "${zu_debian_dir}/changelog" "${zu_changelog}"
  COMMAND "${ZU_GZIP}" -9nf "${zu_changelog}"
  DEPENDS "${zu_debian_dir}/changelog"
  VERBATIM)
add_custom_target(zu_debian_changelog ALL DEPENDS "${zu_changelog_gz}")

set(zu_packages library libzuattach1 development libzuattach-dev tool zuattach)
set(CPACK_COMPONENTS_ALL library development tool)
while(zu_packages)
  list(POP_FRONT zu_packages component package)
  string(TOUPPER "${component}" upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME "${package}")
  install(FILES "${zu_debian_dir}/copyright" "${zu_changelog_gz}"
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT ${component})
endwhile()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME zuattach)
set(CPACK_PACKAGE_CONTACT
    "ZuAttach maintainers <maintainers@users.noreply.c-seed-ebd72225.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE zuattach)
# dpkg-shlibdeps finds the tool's library in this build, never a copy the system may have, and
# reads which package it is in from the DEBIAN/shlibs of the folder it is in, the file that
# libzuattach1 ships as its shlibs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${PROJECT_BINARY_DIR}")
set(zu_shlibs "${PROJECT_BINARY_DIR}/DEBIAN/shlibs")
file(WRITE "${zu_shlibs}"
     "libzuattach ${PROJECT_VERSION_MAJOR} libzuattach1 (>= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# Each description's first line is the package's summary, the rest its extended description
# (cpack indents it), which begins with what ZuAttach is.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(zu_about "ZuAttach keeps and converts the attachment metadata of e-mail messages:
tag lists, attachment records and lists and their merge, a framed one-line
tag string embedded in message texts, a length-prefixed text form, a MIME
form, body texts derived from encoded lists, and an extension / MIME type
lookup in Mimes.ini.
")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# Mimes.ini is a file users may edit, which an upgrade keeps; the trigger has ldconfig run once
# after the packages of one apt run are in.
file(WRITE "${PROJECT_BINARY_DIR}/debian/conffiles" "${ZU_INSTALLED_MIMES_INI}\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    "${PROJECT_BINARY_DIR}/debian/conffiles;${zu_debian_dir}/triggers;${zu_shlibs}")
# cpack also writes a postinst and a postrm that run ldconfig, which the trigger makes
# redundant; it has no switch to leave them out, so lintian is told so.
install(FILES "${zu_debian_dir}/lintian-overrides/libzuattach1"
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" COMPONENT library)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "attachment metadata of e-mail messages (library)
${zu_about}
This package holds the shared library and its table of file-name extensions
and MIME types, /etc/zuattach/Mimes.ini, which users may edit.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libzuattach1 (= ${PROJECT_VERSION}), libssl-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "attachment metadata of e-mail messages (development)
${zu_about}
This package holds what building against the library needs: the C++
headers, among them the layer <zuattach/text.h> that returns texts as
std::string, the static library libzuattach.a, the CMake package
(find_package(ZuAttach), targets ZuAttach::zuattach and
ZuAttach::zuattach_static) and the pkg-config file zuattach.pc.")

set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION mail)
set(CPACK_DEBIAN_TOOL_DESCRIPTION "list and extract the attachments of e-mail messages
zuattach lists and extracts the attachments of e-mail messages: message
files, Maildirs with their Maildir++ folders, and mboxes, in parallel, as a
table or as JSON Lines, with SHA-256 hashes on request. It reads broken and
hostile mail as robust mail readers do, says what was damaged, and saves
attachments under names safe on every system without replacing a file.
.
It also converts the attachment lists of ZuAttach between their forms (tag
string, length-prefixed, MIME, JSON), shows, validates, formats, truncates
and merges them, and looks up MIME types.")

include(CPack)
