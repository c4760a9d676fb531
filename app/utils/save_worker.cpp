#include "save_worker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace elvane {

namespace {

bool flushToDisk(QFile& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()))) != 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Renames `from` over `to` in one step.
bool renameOver(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    // Write-through returns once the rename is on the disk: Windows has no folder to flush.
    return MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(from).utf16()),
               reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(to).utf16()),
               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
        != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// A rename lives in the folder: until the folder is on the disk, a power cut may bring back
// the old name, or on some file systems an empty file under the new one.
bool flushFolderOf(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    const int folder
        = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return false;
    const bool flushed = ::fsync(folder) == 0;
    ::close(folder);
    return flushed;
#endif
}

} // namespace

bool replaceFileDurably(const QString& path, std::string_view content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString written;
    {
        QTemporaryFile file(path + kSavingInfix + QStringLiteral("XXXXXX"));
        if (!file.open())
            return false;
        // The new file takes the old one's permission bits: a file the user shares with their
        // group, or keeps private, stays so after every save.
        if (QFile::exists(path) && !file.setPermissions(QFile::permissions(path)))
            return false;
        if (file.write(content.data(), qint64(content.size())) != qint64(content.size())
            || !flushToDisk(file))
            return false;
        // A temporary file keeps its handle open until the object goes, even after close();
        // Windows refuses to rename a file that is still open, so let go of it first.
        file.setAutoRemove(false);
        written = file.fileName();
    }
    if (!renameOver(written, path)) {
        QFile::remove(written);
        return false;
    }
    return flushFolderOf(path);
}

SaveWorker::SaveWorker(QString path)
    : _path(std::move(path))
    , _thread([this] { run(); })
{
}

SaveWorker::~SaveWorker()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

std::string SaveWorker::save(std::string content)
{
    {
        std::lock_guard lock(_mutex);
        std::swap(_waiting, content); // `content` now holds a dropped older one, if any
        _hasWaiting = true;
        if (content.capacity() < _used.capacity())
            std::swap(content, _used);
    }
    _wake.notify_one();
    content.clear();
    return content;
}

bool SaveWorker::flush()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_hasWaiting && !_writing; });
    return _lastSaved;
}

void SaveWorker::setListener(std::function<void(bool saved)> listener)
{
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
}

void SaveWorker::run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _hasWaiting || _stopping; });
        if (!_hasWaiting)
            return; // stopping, with everything saved
        std::string content = std::move(_waiting);
        _hasWaiting = false;
        _writing = true;
        lock.unlock();
        const bool saved = replaceFileDurably(_path, content);
        lock.lock();
        _writing = false;
        _lastSaved = saved;
        // Under the lock, so that once setListener({}) returns nobody hears any more.
        if (_listener)
            _listener(saved);
        if (content.capacity() > _used.capacity())
            _used = std::move(content);
        _idle.notify_all();
    }
}

} // namespace elvane
