# The real core against the dtusim program on a pseudo-terminal and a loopback port.
foreach(suite serial reading writing tcp poll)
  dtu_test(test_integration_${suite} integration/test_${suite}_integration.cpp
           support/dtusimprocess.h link/linkrig.h integration/toolrig.h integration/simvalues.h
           integration/serialbench.h)
  target_link_libraries(test_integration_${suite} PRIVATE dtu_session)
  add_dependencies(test_integration_${suite} dtusim)
endforeach()

dtu_test(test_integration_centre integration/test_centre_integration.cpp support/dtusimprocess.h)
target_link_libraries(test_integration_centre PRIVATE dtu_session)
add_dependencies(test_integration_centre dtusim dtuctl)

# dtuctl batch with several units at once, each in a process of its own.
dtu_test(test_integration_batch integration/test_batch_integration.cpp support/dtusimprocess.h
         cli/schemacheck.h)
target_link_libraries(test_integration_batch PRIVATE Qt6::Core)
add_dependencies(test_integration_batch dtusim dtuctl)

# The Ansible collection dtuconf.dtu installed from its built tarball, played against three
# simulated units over TCP: dtu_info, dtu_apply in check mode, a run that changes them after a
# backup, a run that finds nothing to change, the refused tasks, and no password on any command
# line. Skipped (77) where ansible-core is not installed.
add_test(NAME test_ansible_playbooks
         COMMAND bash ${PROJECT_SOURCE_DIR}/integrations/ansible/tests/run-playbooks.sh
                 $<TARGET_FILE:dtuctl> $<TARGET_FILE:dtusim> ${PROJECT_SOURCE_DIR}/examples
                 ${DTU_COLLECTION_TARBALL})
set_tests_properties(test_ansible_playbooks PROPERTIES
  ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8"
  SKIP_RETURN_CODE 77
  TIMEOUT 600)

# The collection's source as ansible-test's offline sanity tests, pycodestyle, pylint and
# yamllint see it; each skipped (77) where its tool is missing.
foreach(tool ansible-test pycodestyle pylint yamllint)
  string(REPLACE "-" "_" name ${tool})
  add_test(NAME test_ansible_lint_${name}
           COMMAND bash ${PROJECT_SOURCE_DIR}/integrations/ansible/tests/lint.sh ${tool}
                   ${PROJECT_SOURCE_DIR}/integrations/ansible)
  set_tests_properties(test_ansible_lint_${name} PROPERTIES
    ENVIRONMENT "LANG=C.UTF-8;LC_ALL=C.UTF-8"
    SKIP_RETURN_CODE 77
    TIMEOUT 300)
endforeach()
