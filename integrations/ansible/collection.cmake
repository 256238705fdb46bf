# The Ansible collection dtuconf.dtu, built by ansible-galaxy from this folder into its tarball
# (offline: the collection has no dependencies) and unpacked beside it, so the package carries
# both: the tarball for `ansible-galaxy collection install`, the tree for ANSIBLE_COLLECTIONS_PATH.
# Included from packaging/, which installs them.
set(DTU_COLLECTION_SOURCE ${CMAKE_CURRENT_LIST_DIR})
file(STRINGS ${DTU_COLLECTION_SOURCE}/galaxy.yml version_line REGEX "^version: ")
string(REGEX REPLACE "^version: *" "" DTU_COLLECTION_VERSION "${version_line}")
set(DTU_COLLECTION_DIR ${CMAKE_BINARY_DIR}/ansible)
# The tests install the collection from here too.
set(DTU_COLLECTION_TARBALL ${DTU_COLLECTION_DIR}/dtuconf-dtu-${DTU_COLLECTION_VERSION}.tar.gz
    CACHE INTERNAL "the built Ansible collection")

find_program(ANSIBLE_GALAXY ansible-galaxy)
if(NOT ANSIBLE_GALAXY)
  message(WARNING "ansible-galaxy not found: no Ansible collection (apt install ansible-core)")
  return()
endif()

file(GLOB_RECURSE collection_sources CONFIGURE_DEPENDS ${DTU_COLLECTION_SOURCE}/plugins/*.py
     ${DTU_COLLECTION_SOURCE}/meta/*.yml)
set(stage ${DTU_COLLECTION_DIR}/stage)
set(tree ${DTU_COLLECTION_DIR}/ansible_collections/dtuconf/dtu)
add_custom_command(OUTPUT ${DTU_COLLECTION_TARBALL}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${tree}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/plugins ${tree}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${DTU_COLLECTION_SOURCE}/plugins ${stage}/plugins
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${DTU_COLLECTION_SOURCE}/meta ${stage}/meta
  COMMAND ${CMAKE_COMMAND} -E copy ${DTU_COLLECTION_SOURCE}/galaxy.yml ${DTU_COLLECTION_SOURCE}/README.md
          ${DTU_COLLECTION_SOURCE}/COPYING ${stage}
  # ansible-galaxy keeps its own files under ANSIBLE_HOME: the build folder's, not the user's.
  COMMAND ${CMAKE_COMMAND} -E env ANSIBLE_HOME=${DTU_COLLECTION_DIR}/home
          ANSIBLE_LOCAL_TEMP=${DTU_COLLECTION_DIR}/home/tmp
          ${ANSIBLE_GALAXY} collection build --force --output-path ${DTU_COLLECTION_DIR} ${stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${tree} ${CMAKE_COMMAND} -E tar xzf ${DTU_COLLECTION_TARBALL}
  DEPENDS ${collection_sources} ${DTU_COLLECTION_SOURCE}/galaxy.yml ${DTU_COLLECTION_SOURCE}/README.md
          ${DTU_COLLECTION_SOURCE}/COPYING
  COMMENT "Building the Ansible collection dtuconf.dtu"
  VERBATIM)
add_custom_target(ansible_collection ALL DEPENDS ${DTU_COLLECTION_TARBALL})
