# Compiler flags shared by every target of the project.
add_library(quorvel_flags INTERFACE)
target_compile_options(quorvel_flags INTERFACE -Wall -Wextra -Werror)
# Headers are included from the project root ("engine/raster.h"), so no folder sees another's
# files by accident and only platform/ targets get the windowing headers.
target_include_directories(quorvel_flags INTERFACE ${PROJECT_SOURCE_DIR})

option(QUORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(QUORVEL_SANITIZE)
  target_compile_options(quorvel_flags INTERFACE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(quorvel_flags INTERFACE -fsanitize=address,undefined)
endif()
