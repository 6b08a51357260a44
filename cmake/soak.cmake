# The soak (tests/soak/): random play over every scene, as a program of its own so that
# scripts/soak can run it far longer than CI does. CTest runs it with the CI budget.
file(GLOB QM_SOAK_SOURCES CONFIGURE_DEPENDS tests/soak/*.cpp)
add_executable(quillmoth_soak ${QM_SOAK_SOURCES})
target_include_directories(quillmoth_soak PRIVATE tests)
target_link_libraries(quillmoth_soak PRIVATE quillmoth_game)
set(QM_SOAK_CI_STEPS 120000 CACHE STRING "Physics steps the soak CTest plays over all scenes")
add_test(NAME soak COMMAND quillmoth_soak --steps ${QM_SOAK_CI_STEPS} --out ${CMAKE_BINARY_DIR})
set_tests_properties(soak PROPERTIES TIMEOUT 900)
