# Read by CTest after the discovered tests of test_drux_drivers (sanitizer
# builds): the state sweeps' rows (from both bases) and the warm sweep's
# get 1,500 s of host time.
foreach(name IN LISTS test_drux_drivers_TESTS)
  if(name MATCHES "^Records/((Warm)?StateSweep(Pairs)?|WarmSweep)\\.")
    set_tests_properties("${name}" PROPERTIES TIMEOUT 1500)
  endif()
endforeach()
