#pragma once

#include "utils/json_text.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace elvane {

struct ReportResult {
    bool ok = false;
    QString path; // where the report went, when ok
    QString reason; // what failed, translated, when not ok
};

// The edited-report service: turns a reading's report document into a report for the user.
// An interface so that a network service can take the embedded one's place.
class ReportService {
public:
    virtual ~ReportService() = default;
    virtual QCoro::Task<ReportResult> deliver(const Json& document, const QString& fileName) = 0;
};

// Shows a saved file in the system's viewer for its type.
class FileViewer {
public:
    virtual ~FileViewer() = default;
    // True when an application took the file.
    virtual bool open(const QString& path) = 0;
};

class DesktopFileViewer final : public FileViewer {
public:
    bool open(const QString& path) override;
};

// Records the files it is asked to open and opens none; for tests.
class RecordingFileViewer final : public FileViewer {
public:
    bool open(const QString& path) override
    {
        opened << path;
        return answer;
    }

    QStringList opened;
    bool answer = true;
};

// The embedded service: draws the document as a PDF, saves it in a folder under the given
// file name (numbered "name (2).pdf" and on rather than overwriting) and opens it. No network.
class PdfReportService final : public ReportService {
public:
    // `viewer` must outlive the service.
    PdfReportService(QString folder, FileViewer& viewer);

    // ELVANE_REPORTS_DIR when set, else the user's documents folder.
    static QString defaultFolder();

    QCoro::Task<ReportResult> deliver(const Json& document, const QString& fileName) override;

private:
    QString _folder;
    FileViewer& _viewer;
};

// Records what it is handed and answers as told; holds its answer until release() when
// `hold` is set, so a test can look at a report while it is being made.
class FakeReportService final : public QObject, public ReportService {
    Q_OBJECT

public:
    struct Call {
        Json document;
        QString fileName;
    };

    QCoro::Task<ReportResult> deliver(const Json& document, const QString& fileName) override;
    void release();

    QList<Call> calls;
    ReportResult answer { true, QStringLiteral("/reports/report.pdf"), {} };
    bool hold = false;

signals:
    void released();
};

// The service the report button uses: the embedded PDF service on the desktop viewer.
ReportService& defaultReportService();

} // namespace elvane
