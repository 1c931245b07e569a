# All third-party libraries come from Debian packages (tools/install-deps.sh installs them).
# They are gathered into one interface target so that every unit sees the same configuration.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(FREETYPE2 REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# libstb-dev ships the stb implementations (stb_image, stb_vorbis, ...) compiled in libstb.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_path(CEREAL_INCLUDE_DIR cereal/cereal.hpp REQUIRED)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)

add_library(ossivane_deps INTERFACE)
target_include_directories(ossivane_deps SYSTEM INTERFACE
    ${RAPIDJSON_INCLUDE_DIR} ${CEREAL_INCLUDE_DIR} ${GLM_INCLUDE_DIR})
target_compile_definitions(ossivane_deps INTERFACE GLM_FORCE_SILENT_WARNINGS GLEW_NO_GLU)
# libimgui is a static archive whose GLFW back end calls GLFW, so it must come before GLFW on the link line.
target_link_libraries(ossivane_deps INTERFACE
    PkgConfig::IMGUI PkgConfig::GLFW3 PkgConfig::GLEW PkgConfig::FREETYPE2 PkgConfig::OPENAL PkgConfig::STB
    OpenGL::GL Threads::Threads ${CMAKE_DL_LIBS})
