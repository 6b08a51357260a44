# Window, rendering, sound and device libraries of the engine (Debian packages, found
# through pkg-config). Everything that links the engine gets them: the game, the
# executable, the tests and the benchmarks. Tests never initialise SDL; linking it is harmless.
pkg_check_modules(QM_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer SDL2_ttf SDL2_image epoxy)
# Dear ImGui and the single-header image writers ship as their own pkg-config modules.
pkg_check_modules(QM_IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(QM_STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(quillmoth_engine PUBLIC PkgConfig::QM_SDL PkgConfig::QM_IMGUI PkgConfig::QM_STB)
