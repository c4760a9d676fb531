#pragma once

#include "widgets/razivud_report.h"
#include "widgets/ui.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elvane {

class ElvaneData;
class ReportService;

// The state of the "Razivud's Edits" button below a result: which reading and language it
// belongs to, whether the report is being made, and what became of the last one.
class RazivudButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QVariant cast READ cast WRITE setCast NOTIFY castChanged)
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit RazivudButtonState(QObject* parent = nullptr);
    // For tests: the lens tables from `data` and the reports made by `service`; both outlive
    // the state.
    RazivudButtonState(const ElvaneData* data, ReportService* service, QObject* parent = nullptr);

    QString kind() const { return _kind; }
    void setKind(const QString& kind);
    QVariant cast() const { return QVariant::fromValue(_cast); }
    void setCast(const QVariant& cast);
    // Empty while there is no cast.
    QString key() const { return _key; }
    bool busy() const { return _busy; }
    QString message() const { return _message; }

    // The report of the current cast in the current language; nothing without a cast or data.
    std::optional<ElvaneRazivud> report() const;

    // Hands the report to the service; the button is busy until the service answers. Does
    // nothing while busy or without a cast.
    Q_INVOKABLE void open();

signals:
    void kindChanged();
    void castChanged();
    void keyChanged();
    void busyChanged();
    void messageChanged();

private:
    const ElvaneData* data() const;
    void refreshKey();
    void setBusy(bool busy);
    void setMessage(const QString& message);
    QCoro::Task<> _open(ElvaneRazivud report, quint64 generation);

    const ElvaneData* _data = nullptr;
    ReportService* _service = nullptr;
    QString _kind = QStringLiteral("ramal");
    CastRef _cast;
    QString _key;
    bool _busy = false;
    QString _message;
    // Counts the keys this state has had, so that an answer for an earlier one is dropped.
    quint64 _generation = 0;
};

} // namespace elvane
