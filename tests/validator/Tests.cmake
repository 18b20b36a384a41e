# The exact reference of a span walked in turn, as the three-hour check
# walks it, against the reference worked out sample by sample.
dorvane_test_program(exact_span_tests validator/ExactSpanTest.cpp)
target_link_libraries(exact_span_tests PRIVATE dorvane_validator GTest::gtest_main)

# The validator against plug-ins that take their process down: natively,
# each fault in turn (ValidateCommandTest.cpp); under Wine, the .aex that
# crashes, whose death the validator must name in Windows' terms.
if(TARGET validate_command_tests)
    target_compile_definitions(validate_command_tests PRIVATE
        DORVANE_CRASHING_PLUGIN_PATH="$<TARGET_FILE:DorvanePlantedFault3>"
        DORVANE_HANGING_PLUGIN_PATH="$<TARGET_FILE:DorvanePlantedFault4>"
        DORVANE_THROWING_PLUGIN_PATH="$<TARGET_FILE:DorvanePlantedFault5>"
        DORVANE_EXITING_PLUGIN_PATH="$<TARGET_FILE:DorvanePlantedFault6>")
    add_dependencies(validate_command_tests
        DorvanePlantedFault3 DorvanePlantedFault4 DorvanePlantedFault5 DorvanePlantedFault6)
    # Under the sanitizers a crash is reported, then turned into an abort.
    if(DORVANE_SANITIZE)
        target_compile_definitions(validate_command_tests PRIVATE DORVANE_CRASHES_ABORT)
    endif()
endif()

# Built with mingw-w64 alone: the Visual Studio build, on a hosted runner,
# has not been tried with it.
if(MINGW AND TARGET dorvane-host)
    add_library(DorvanePlantedCrash MODULE validator/PlantedFaultPlugin.cpp "${DORVANE_WINDOWS_RESOURCE_SCRIPT}")
    target_link_libraries(DorvanePlantedCrash PRIVATE hostapi)
    target_compile_definitions(DorvanePlantedCrash PRIVATE DORVANE_PLANTED_FAULT=3
                               DORVANE_REAL_PLUGIN_PATH="$<TARGET_FILE:Dorvane>")
    set_target_properties(DorvanePlantedCrash PROPERTIES PREFIX "" SUFFIX ".aex")
    target_link_options(DorvanePlantedCrash PRIVATE -static -static-libgcc -static-libstdc++)
    dorvane_warnings(DorvanePlantedCrash)
    add_dependencies(DorvanePlantedCrash Dorvane DorvaneRegistration)
    add_test(NAME dorvane_host_survives_a_crashing_plugin
        COMMAND dorvane-host --validate --level 3 --seed 1 --plugin "$<TARGET_FILE:DorvanePlantedCrash>")
    # The levels before the press pass, the press fails naming the access
    # violation and the last host call, and the run ends with its summary.
    set_tests_properties(dorvane_host_survives_a_crashing_plugin PROPERTIES
        PASS_REGULAR_EXPRESSION
        "commands\\.render-32bpc  passed.*\npress\\.fresh-layer  FAILED[^\n]*crashed: 0xC0000005 \\(access violation\\); last host call: AEGP_AddKeyframes in PF_Cmd_USER_CHANGED_PARAM.*\n9 passed, 3 failed")
endif()
