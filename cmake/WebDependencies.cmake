# The libraries of the web build, from the wasm prefix that scripts/web.sh fills
# (CMAKE_FIND_ROOT_PATH points at it): Bullet through CMake's FindBullet module, SDL2 as a
# plain static library, and the header-only ones copied into its include folder. The names
# are the same targets the desktop build gets from its find_package calls.
find_package(Bullet REQUIRED)

find_path(SHAPES_WEB_INCLUDE glm/glm.hpp REQUIRED)
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SHAPES_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SHAPES_WEB_INCLUDE})

find_library(SHAPES_WEB_SDL2 SDL2 REQUIRED)
find_path(SHAPES_WEB_SDL2_INCLUDE SDL.h PATH_SUFFIXES SDL2 REQUIRED)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${SHAPES_WEB_SDL2}
  INTERFACE_INCLUDE_DIRECTORIES "${SHAPES_WEB_SDL2_INCLUDE};${SHAPES_WEB_INCLUDE}"
  # -I, not -isystem: it must come before the toolchain's own older SDL headers.
  IMPORTED_NO_SYSTEM ON)

# No threads in the browser build; the target exists so the libraries link the same way.
add_library(Threads::Threads INTERFACE IMPORTED)

# The content's JSON readers report bad files through exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
