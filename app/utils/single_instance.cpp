#include "single_instance.h"

#include <QCoro/QCoroLocalSocket>
#include <QCoro/QCoroTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace elvane {

using namespace std::chrono_literals;

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
const QByteArray kDone = QByteArrayLiteral("done\n");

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

// A lock of the operating system on the lock file's handle. It dies with the process that
// holds it, however that process ends, so a file left behind (empty, half written, naming a
// dead process or one that now belongs to another program) never shuts anyone out: only a
// live holder keeps others off. The file names the holder's pid for whoever looks, nothing
// more; it stays when the lock goes, since removing it would race with the next start.
class SingleInstance::Lock {
public:
    enum Outcome {
        Taken,
        Busy, // a live process holds it
        Impossible, // no lock file can be made or opened
    };

    explicit Lock(QString path)
        : _path(std::move(path))
    {
    }
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    Outcome take();

private:
    QString _path;
#ifdef Q_OS_WIN
    HANDLE _handle = INVALID_HANDLE_VALUE;
#else
    int _fd = -1;
#endif
};

#ifdef Q_OS_WIN
SingleInstance::Lock::~Lock()
{
    if (_handle != INVALID_HANDLE_VALUE)
        CloseHandle(_handle);
}

SingleInstance::Lock::Outcome SingleInstance::Lock::take()
{
    if (_handle != INVALID_HANDLE_VALUE)
        return Taken;
    const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(_path).utf16()),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Impossible;
    OVERLAPPED start {};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
        const bool busy = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(handle);
        return busy ? Busy : Impossible;
    }
    _handle = handle;
    const QByteArray pid = QByteArray::number(qint64(GetCurrentProcessId())) + '\n';
    DWORD written = 0;
    if (WriteFile(handle, pid.constData(), DWORD(pid.size()), &written, nullptr))
        SetEndOfFile(handle);
    return Taken;
}
#else
SingleInstance::Lock::~Lock()
{
    if (_fd >= 0)
        ::close(_fd);
}

SingleInstance::Lock::Outcome SingleInstance::Lock::take()
{
    if (_fd >= 0)
        return Taken;
    const int fd = ::open(QFile::encodeName(_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Impossible;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Busy : Impossible;
    }
    _fd = fd;
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) < 0)
        qWarning("Elvane could not write its pid into %s", qPrintable(_path));
    return Taken;
}
#endif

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
    : _lock(std::make_unique<Lock>(preferencesPath + QStringLiteral(".lock")))
    , _name(serverName(preferencesPath))
{
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = _server.nextPendingConnection())
            answer(socket);
    });
}

SingleInstance::~SingleInstance() = default;

QCoro::Task<std::unique_ptr<SingleInstance>> SingleInstance::claim(
    QString preferencesPath, std::chrono::milliseconds patience)
{
    QDir().mkpath(QFileInfo(preferencesPath).absolutePath());
    auto instance = std::make_unique<SingleInstance>(preferencesPath);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Lock::Outcome lock = instance->_lock->take();
        if (lock == Lock::Taken) {
            instance->listen();
            co_return instance;
        }
        if (co_await askToActivate(instance->_name))
            co_return std::unique_ptr<SingleInstance>();
        if (lock == Lock::Impossible) {
            // No lock file can be made, most often because the folder takes no file at all (the
            // store then finds that nothing can be saved): the socket alone keeps a second
            // window off the file.
            instance->_how = WithoutLock;
            instance->listen();
            co_return instance;
        }
        // The holder has not begun to listen yet, is ending, or hangs.
        if (std::chrono::steady_clock::now() >= giveUp) {
            qWarning("Elvane already runs on %s but does not answer", qPrintable(preferencesPath));
            instance->_how = Unanswered;
            co_return instance;
        }
        co_await QCoro::sleepFor(100ms);
    }
}

void SingleInstance::listen()
{
    if (_server.listen(_name))
        return;
    // A socket left by a process that died: with the lock, no one else can be listening on it;
    // without one, no one answered on it just now.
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
