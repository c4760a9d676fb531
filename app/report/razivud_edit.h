#pragma once

#include "report/razivud_report.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elvane {

class ElvaneApp;

// The state of the "Razivud's Edits" button below a result: which reading and language it
// belongs to, whether the report is being made, and what became of the last one.
class RazivudButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QVariant cast READ cast WRITE setCast NOTIFY castChanged)
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString savedPath READ savedPath NOTIFY messageChanged)

public:
    explicit RazivudButtonState(QObject* parent = nullptr);

    // The app whose data gives the lens phrases and whose report service makes the reports.
    ElvaneApp* app() const { return _app; }
    void setApp(ElvaneApp* app);
    QString kind() const { return _kind; }
    void setKind(const QString& kind);
    QVariant cast() const { return QVariant::fromValue(_cast); }
    void setCast(const QVariant& cast);
    void setCast(CastPtr cast);
    // Empty while there is no cast.
    QString key() const { return _key; }
    bool busy() const { return _busy; }
    QString message() const { return _message; }
    // Where this reading's report was saved; empty until one was.
    QString savedPath() const { return _savedPath; }

    // The report of the current cast in the current language; nothing without a cast or an app.
    std::optional<ElvaneRazivud> report() const;

    // Hands the report to the service; the button is busy until the service answers. Does
    // nothing while busy or without a cast.
    Q_INVOKABLE void open();
    // Opens the saved report again in the system's viewer, or its folder in the file manager.
    Q_INVOKABLE void openSaved();
    Q_INVOKABLE void showSavedInFolder();

signals:
    void appChanged();
    void kindChanged();
    void castChanged();
    void keyChanged();
    void busyChanged();
    void messageChanged();

private:
    void refreshKey();
    void setBusy(bool busy);
    void setMessage(const QString& message, const QString& savedPath = {});
    QCoro::Task<> _open(ElvaneRazivud report, quint64 generation);

    ElvaneApp* _app = nullptr;
    QString _kind = QStringLiteral("ramal");
    CastPtr _cast;
    QString _key;
    bool _busy = false;
    QString _message;
    QString _savedPath;
    // Counts the keys this state has had, so that an answer for an earlier one is dropped.
    quint64 _generation = 0;
};

} // namespace elvane
