# velmora_forbid_link_cycles()
# Fails the configuration when the project's libraries link each other in a
# circle. CMake accepts such a circle between static libraries (it repeats
# them on the link line), so nothing else would show one: the libraries could
# then no longer be built, tested or read one layer at a time. Called once,
# after every target is defined.
#
# The graph is that of the libraries' direct links (PUBLIC and PRIVATE) among
# the libraries made in this project; JUCE's and the system's do not count.
function(velmora_forbid_link_cycles)
  # Every library target defined in the project's folders.
  set(folders ${PROJECT_SOURCE_DIR})
  set(libraries "")
  while(folders)
    list(POP_FRONT folders folder)
    get_directory_property(subfolders DIRECTORY ${folder} SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endwhile()

  # Each library's links to the others.
  foreach(library IN LISTS libraries)
    get_target_property(links ${library} LINK_LIBRARIES)
    set(own "")
    foreach(link IN LISTS links)
      if(link IN_LIST libraries AND NOT link STREQUAL library)
        list(APPEND own ${link})
      endif()
    endforeach()
    set(links_of_${library} ${own})
  endforeach()

  # Take away the libraries that link none of those left, as long as there
  # are any: whatever remains lies on a circle or links into one.
  set(left ${libraries})
  set(progress TRUE)
  while(progress)
    set(progress FALSE)
    set(still "")
    foreach(library IN LISTS left)
      set(blocked FALSE)
      foreach(link IN LISTS links_of_${library})
        if(link IN_LIST left)
          set(blocked TRUE)
          break()
        endif()
      endforeach()
      if(blocked)
        list(APPEND still ${library})
      else()
        set(progress TRUE)
      endif()
    endforeach()
    set(left ${still})
  endwhile()

  if(NOT left)
    return()
  endif()

  # Walk from one of them along links that stay among them until a library
  # comes round again: that stretch is a circle.
  list(GET left 0 library)
  set(path "")
  while(NOT library IN_LIST path)
    list(APPEND path ${library})
    foreach(link IN LISTS links_of_${library})
      if(link IN_LIST left)
        set(library ${link})
        break()
      endif()
    endforeach()
  endwhile()
  list(FIND path ${library} start)
  list(SUBLIST path ${start} -1 circle)
  list(APPEND circle ${library})
  list(JOIN circle " -> " shown)
  message(FATAL_ERROR "The project's libraries link each other in a circle: ${shown}. "
                      "Move what the lower library needs from the higher one below it, or hand it over at run time.")
endfunction()
