#pragma once

#include <QCoro/QCoroTask>
#include <QLocalServer>
#include <QObject>
#include <chrono>
#include <memory>

namespace elvane {

// One running app per preferences file: two apps on one file would each save their own
// readings over the other's. The first start holds a lock beside the file and listens on a
// local socket named after the file; a later start asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // How a start came to run.
    enum Claim {
        Held, // the lock is this process's, for as long as the claim lives
        WithoutLock, // no lock can be made beside the file (a read-only folder): the socket alone
        Unanswered, // another process holds the lock but did not answer in time: it must not be
                    // written over
    };

    // How long a later start waits for the holder: to listen after taking the lock, or to let
    // it go when it is ending.
    static constexpr std::chrono::milliseconds kPatience { 5000 };

    // Claims `preferencesPath` for this process. Gives the claim, held until it is destroyed;
    // or null once another process on the file has said it comes to the front. A holder that
    // does not say so within `patience` still gives a claim, as Unanswered.
    static QCoro::Task<std::unique_ptr<SingleInstance>> claim(
        QString preferencesPath, std::chrono::milliseconds patience = kPatience);

    // The local socket's name for a preferences file: the same for every spelling of its path.
    static QString serverName(const QString& preferencesPath);

    explicit SingleInstance(const QString& preferencesPath);
    ~SingleInstance() override;

    Claim how() const { return _how; }
    // Whether this run may write the preferences file.
    bool mayWrite() const { return _how != Unanswered; }

signals:
    // Another start on the same preferences asked for this app's window.
    void activationRequested();

private:
    class Lock;

    void listen();
    void answer(QLocalSocket* socket);

    std::unique_ptr<Lock> _lock;
    QString _name;
    QLocalServer _server;
    Claim _how = Held;
};

} // namespace elvane
