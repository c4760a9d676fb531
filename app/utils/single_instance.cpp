#include "single_instance.h"

#include <QCoro/QCoroLocalSocket>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>

namespace elvane {

using namespace std::chrono_literals;

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kDone = QByteArrayLiteral("done\n");

// How long a later start waits for the first one: to listen after taking the lock, or to
// let it go when it is ending.
constexpr auto kPatience = 5s;

// Asks the process that listens on `name` to bring its window forward; true once it said so.
QCoro::Task<bool> askToActivate(const QString& name)
{
    QLocalSocket socket;
    auto io = qCoro(socket);
    if (!co_await io.connectToServer(name, QIODevice::ReadWrite, 1s))
        co_return false;
    socket.write(kActivate);
    QByteArray reply;
    while (reply.size() < kDone.size()) {
        const QByteArray more = co_await io.read(kDone.size() - reply.size(), 2s);
        if (more.isEmpty())
            co_return false;
        reply += more;
    }
    co_return reply == kDone;
}

} // namespace

QString SingleInstance::serverName(const QString& preferencesPath)
{
    const QFileInfo file(preferencesPath);
    // The folder exists by now; the file itself may not yet.
    QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = file.absolutePath();
    const QString canonical = folder + QLatin1Char('/') + file.fileName();
    const QByteArray hash
        = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    const QString name = QStringLiteral("elvane-") + QString::fromLatin1(hash);
#ifdef Q_OS_UNIX
    // In the user's own runtime folder, which no one else can enter.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QLatin1Char('/') + name;
#endif
    return name;
}

SingleInstance::SingleInstance(const QString& preferencesPath)
    : _lock(preferencesPath + QStringLiteral(".lock"))
    , _name(serverName(preferencesPath))
{
    _lock.setStaleLockTime(0); // held for the whole run; a lock of a process that died is found by its id
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server.nextPendingConnection())
            answer(socket);
    });
}

SingleInstance::~SingleInstance() = default;

QCoro::Task<std::unique_ptr<SingleInstance>> SingleInstance::claim(QString preferencesPath)
{
    QDir().mkpath(QFileInfo(preferencesPath).absolutePath());
    auto instance = std::make_unique<SingleInstance>(preferencesPath);
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        if (instance->_lock.tryLock(0)) {
            instance->listen();
            co_return instance;
        }
        if (instance->_lock.error() != QLockFile::LockFailedError)
            co_return instance;
        if (co_await askToActivate(instance->_name))
            co_return std::unique_ptr<SingleInstance>();
        // The holder has not begun to listen yet, or is ending: look again shortly.
        if (std::chrono::steady_clock::now() > giveUp) {
            qWarning("Elvane already runs on %s but does not answer", qPrintable(preferencesPath));
            co_return std::unique_ptr<SingleInstance>();
        }
        co_await QCoro::sleepFor(100ms);
    }
}

void SingleInstance::listen()
{
    if (_server.listen(_name))
        return;
    // A socket left by a process that died; the lock says no one else listens on it.
    if (_server.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(_name);
        _server.listen(_name);
    }
}

void SingleInstance::answer(QLocalSocket* socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Whoever connects says its piece at once or is dropped.
    QTimer::singleShot(2s, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->bytesAvailable() < kActivate.size())
            return;
        if (socket->read(kActivate.size()) == kActivate) {
            socket->write(kDone);
            emit activationRequested();
        }
        socket->disconnectFromServer();
    });
}

} // namespace elvane
