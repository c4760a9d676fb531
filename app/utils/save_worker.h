#pragma once

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace elvane {

// Replaces `path` with `content` so that it survives a crash or a power cut: a new file of
// our own naming beside it (`path` + kSavingInfix + six characters), flushed to the disk,
// renamed over `path`, then the folder flushed. False when any step fails; `path` is then as
// it was.
bool replaceFileDurably(const QString& path, std::string_view content);
inline constexpr QLatin1String kSavingInfix { ".saving-" };

// Saves successive contents of one file on a thread of its own, in order. A content still
// waiting when a newer one comes is dropped for it: each content is the whole file, so only
// the newest matters. Flushing to the disk takes milliseconds, far too long for the UI thread.
class SaveWorker {
public:
    explicit SaveWorker(QString path);
    ~SaveWorker(); // finishes what is waiting
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    // Queues `content`; gives back a used text whose memory the caller can fill next time.
    std::string save(std::string content);
    // Waits until nothing is waiting or being written; false when the last save failed.
    bool flush();
    // Hears whether each save reached the disk, on the worker's thread; empty to stop hearing.
    void setListener(std::function<void(bool saved)> listener);

private:
    void run();

    const QString _path;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::string _waiting;
    bool _hasWaiting = false;
    bool _writing = false;
    bool _stopping = false;
    bool _lastSaved = true;
    std::string _used;
    std::function<void(bool)> _listener;
    std::thread _thread; // last, so it starts once the rest is made
};

} // namespace elvane
