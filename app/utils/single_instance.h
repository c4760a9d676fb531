#pragma once

#include <QCoro/QCoroTask>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

namespace elvane {

// One running app per preferences file: two apps on one file would each save their own
// readings over the other's. The first start holds a lock beside the file and listens on a
// local socket named after the file; a later start asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Claims `preferencesPath` for this process. Gives the claim, held until it is destroyed;
    // or null when another process holds it and has been asked to come to the front. Where no
    // lock can be made at all (a read-only folder), the claim is given without one: nothing can
    // be saved there either.
    static QCoro::Task<std::unique_ptr<SingleInstance>> claim(QString preferencesPath);

    // The local socket's name for a preferences file: the same for every spelling of its path.
    static QString serverName(const QString& preferencesPath);

    explicit SingleInstance(const QString& preferencesPath);
    ~SingleInstance() override;

signals:
    // Another start on the same preferences asked for this app's window.
    void activationRequested();

private:
    void listen();
    void answer(QLocalSocket* socket);

    QLockFile _lock;
    QString _name;
    QLocalServer _server;
};

} // namespace elvane
