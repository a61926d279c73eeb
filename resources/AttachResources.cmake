# SPDX-License-Identifier: MIT
# Attaches the identity resources to plavora in a section of its own after every link; a new
# container relinks the program. Included by the folder that defines plavora, after
# resources/: CMake takes a target's post-build steps only in that folder.
if(NOT CMAKE_OBJCOPY)
  message(FATAL_ERROR "objcopy (binutils) is needed to attach the resources to the program")
endif()

add_dependencies(plavora plavora_resources)
set_property(TARGET plavora APPEND PROPERTY LINK_DEPENDS ${PLAVORA_RESOURCES})
add_custom_command(TARGET plavora POST_BUILD
  COMMAND ${CMAKE_OBJCOPY} --add-section .plavora.rsrc=${PLAVORA_RESOURCES} $<TARGET_FILE:plavora>
  COMMENT "Attaching the identity resources to plavora"
  VERBATIM)
