# The cast benchmark compares the physics world with a general-purpose collision
# library (Debian's libbullet-dev). Only the benchmark links it; the engine never does.
pkg_check_modules(QM_BULLET QUIET bullet)
if(QM_BULLET_FOUND)
  target_include_directories(quillmoth_bench SYSTEM PRIVATE ${QM_BULLET_INCLUDE_DIRS})
  target_link_libraries(quillmoth_bench PRIVATE BulletCollision LinearMath)
  target_compile_definitions(quillmoth_bench PRIVATE QM_HAVE_BULLET=1)
else()
  message(STATUS "bullet not found: the cast comparison benchmark runs without it")
endif()
