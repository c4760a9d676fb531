#pragma once

#include "link/url_launcher.h"
#include "utils/json_text.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace elvane {

struct ReportResult {
    bool ok = false;
    QString path; // where the report went, when ok
    QString reason; // what failed, translated, when not ok
    bool opened = true; // false when saved but no program took the file
};

// The edited-report service: turns a reading's report document into a report for the user.
// An interface so that a network service can take the embedded one's place.
class ReportService {
public:
    virtual ~ReportService() = default;
    virtual QCoro::Task<ReportResult> deliver(const Json& document, const QString& fileName) = 0;
};

// The embedded service: draws the document as a PDF, saves it in a folder under the given
// file name (numbered "name (2).pdf" and on rather than overwriting) and opens it. No network.
class PdfReportService final : public ReportService {
public:
    // `launcher` opens the saved file in the system's viewer; it must outlive the service.
    PdfReportService(QString folder, UrlLauncher& launcher);

    // ELVANE_REPORTS_DIR when set, else the user's documents folder.
    static QString defaultFolder();

    QCoro::Task<ReportResult> deliver(const Json& document, const QString& fileName) override;

private:
    QString _folder;
    UrlLauncher& _launcher;
};

} // namespace elvane
