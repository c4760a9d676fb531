#include "report_service.h"

#include "engine/words.h"
#include "i18n/i18n.h"
#include "report/report_pdf.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace elvane {

namespace {

// Enough numbered names for any real folder, and a bound on the search.
constexpr int kMaxNumber = 9999;

// A name that stays inside the folder: no separators, no drive or stream prefix, no "..".
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// "name.pdf", then "name (2).pdf", "name (3).pdf"...
QString numberedName(const QString& name, int number)
{
    if (number == 1)
        return name;
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    return stem + QStringLiteral(" (") + QString::number(number) + QLatin1Char(')')
        + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// The reasons are few and short: the user needs to know where saving failed, not how.
ReportResult notWritten(const QString& path)
{
    return { false, {},
        fill(t(QStringLiteral(ELVANE_TR_NOOP("{path} could not be written"))),
            { { QStringLiteral("path"), QDir::toNativeSeparators(path) } }) };
}

// Creates the first free numbered file and writes the bytes into it; an existing file is
// never opened for writing, even if another program creates it in the meantime.
ReportResult saveNew(const QDir& folder, const QString& fileName, const QByteArray& bytes)
{
    for (int number = 1; number <= kMaxNumber; ++number) {
        const QString path = folder.filePath(numberedName(fileName, number));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            return notWritten(path);
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            return notWritten(path);
        }
        file.close();
        return { true, path, {} };
    }
    return notWritten(folder.filePath(fileName));
}

} // namespace

PdfReportService::PdfReportService(QString folder, UrlLauncher& launcher)
    : _folder(std::move(folder))
    , _launcher(launcher)
{
}

QString PdfReportService::defaultFolder()
{
    const QString overridden = qEnvironmentVariable("ELVANE_REPORTS_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QCoro::Task<ReportResult> PdfReportService::deliver(const Json& document, const QString& fileName)
{
    // Copies, because the caller's values need not outlive the first suspension.
    const Json report = document;
    const QString name = fileName;

    // One turn of the event loop, so the busy button is drawn before the page is laid out.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));

    const QDir folder(QDir::cleanPath(QDir(_folder).absolutePath()));
    // The name is ours, but a name with a path in it must still not leave the folder.
    if (!isPlainFileName(name))
        co_return notWritten(folder.path() + QLatin1Char('/') + name);
    if (!folder.mkpath(QStringLiteral(".")))
        co_return notWritten(folder.path());

    const auto bytes = renderReportPdf(report);
#ifdef ELVANE_NO_PDF_DRAWING
    if (!bytes)
        co_return ReportResult { false, {},
            t(QStringLiteral(ELVANE_TR_NOOP("this build of the app cannot draw PDFs"))) };
#else
    if (!bytes)
        co_return ReportResult { false, {}, t(QStringLiteral(ELVANE_TR_NOOP("the PDF could not be drawn"))) };
#endif

    ReportResult result = saveNew(folder, name, *bytes);
    if (result.ok)
        result.opened = _launcher.open(QUrl::fromLocalFile(result.path)); // saved either way
    co_return result;
}

} // namespace elvane
