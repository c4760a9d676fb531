# The reading report: the report document, the embedded PDF report service and the button's state.
get_filename_component(_elvane_report_app "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
target_sources(elvane_app PRIVATE
    ${_elvane_report_app}/widgets/razivud_report.h ${_elvane_report_app}/widgets/razivud_report.cpp
    ${_elvane_report_app}/utils/report_pdf.h ${_elvane_report_app}/utils/report_pdf.cpp
    ${_elvane_report_app}/utils/report_service.h ${_elvane_report_app}/utils/report_service.cpp
    ${_elvane_report_app}/screens/razivud_edit.h ${_elvane_report_app}/screens/razivud_edit.cpp
)
