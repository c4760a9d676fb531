# The family layer: family server client, app registry, links and profile sharing, family
# texts and content refresh. Included by app/CMakeLists.txt into the elvane_app library.

target_sources(elvane_app PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../utils/nimb_api.h ${CMAKE_CURRENT_LIST_DIR}/../utils/nimb_api.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_clock.h
    ${CMAKE_CURRENT_LIST_DIR}/nimb_shared_task.h
    ${CMAKE_CURRENT_LIST_DIR}/nimb_store.h ${CMAKE_CURRENT_LIST_DIR}/nimb_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_apps.h ${CMAKE_CURRENT_LIST_DIR}/nimb_apps.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_catalogue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_registry.h ${CMAKE_CURRENT_LIST_DIR}/nimb_registry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_content.h ${CMAKE_CURRENT_LIST_DIR}/nimb_content.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_link.h ${CMAKE_CURRENT_LIST_DIR}/nimb_link.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_link_text.h ${CMAKE_CURRENT_LIST_DIR}/nimb_link_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nimb_hookup.h ${CMAKE_CURRENT_LIST_DIR}/nimb_hookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/url_launcher.h ${CMAKE_CURRENT_LIST_DIR}/url_launcher.cpp
)

# The family text table, read once on first use from ":/link/assets/nimb_texts.json".
qt_add_resources(elvane_app "nimb_texts"
    PREFIX "/"
    BASE ${CMAKE_CURRENT_LIST_DIR}/..
    FILES ${CMAKE_CURRENT_LIST_DIR}/assets/nimb_texts.json
)
