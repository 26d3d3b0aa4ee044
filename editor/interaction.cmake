# Menus, the message line, sounds, patterns, the screen swap, file-name entry
# and the UI hooks: the editor's interaction with the user. Included by the
# editor's CMakeLists.txt.
target_sources(orv_editor PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/message_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/patterns.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_name_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ui_hooks_install.cpp)

orvandel_add_test(interaction_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/interaction_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/menus_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/message_sound_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/patterns_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/file_name_entry_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/level_io_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/session_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/interaction_tests/window_events_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tests/editor_fixture.cpp
    LIBS orv_editor orv_platform_headless orv_testutil)
