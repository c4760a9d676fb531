#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace elvane::tools {

// How an answer is spoiled on purpose.
enum class BodyFault {
    None,
    Truncated, // announces the whole length, sends half, then closes the connection
    NotUtf8, // a malformed UTF-8 sequence inside the body
};

// What the server answers for a path instead of (or on top of) what its folder holds.
struct Answer {
    int status = 0; // 0: the status the folder gives
    std::optional<std::string> body; // instead of the folder's file
    std::string contentType = "application/json; charset=utf-8";
    int delayMs = 0; // before anything is sent
    int dribbleMs = 0; // between chunks of 16 bytes of the body
    BodyFault fault = BodyFault::None;
    bool chunked = false; // sent in chunks without announcing its length
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query; // as sent, still encoded
    std::vector<std::pair<std::string, std::string>> queryItems; // decoded, in the order sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// The family server's endpoints on 127.0.0.1, served from a folder:
//   GET  /static/<file>                     root/static/<file> ("{{base}}" in JSON replaced)
//   GET  /static/updates/<name>.zip         root/updates/<name>/ packed as a ZIP archive
//   GET  /api/v1/help/app/<app>             root/api/help/<app>.json
//   POST /api/v1/help/ask                   root/api/help/ask.json for a JSON question
//   POST /api/v1/help/ticket                {"ok": true, "ticket_id": n} for a JSON ticket
//   GET  /api/v1/apps/placements?app=&lang= root/api/placements/<app>.<lang>.json or <app>.json
// Every request is recorded. Thread-safe: the server answers on threads of its own.
class FamilyServer {
public:
    struct Options {
        std::string root; // the folder of sample files
        bool https = false; // with a self-signed certificate made at start
    };

    explicit FamilyServer(Options options);
    ~FamilyServer();
    FamilyServer(const FamilyServer&) = delete;
    FamilyServer& operator=(const FamilyServer&) = delete;

    // Listens on 127.0.0.1; port 0 takes a free one. False when it cannot.
    bool start(int port = 0);
    // Ends waits of slow answers at once and stops listening.
    void stop();

    // "http://127.0.0.1:<port>" or "https://...", without a trailing slash.
    std::string baseUrl() const;
    // The certificate of an HTTPS server in PEM form, for clients to trust; empty for HTTP.
    std::string certificatePem() const;

    // An answer for one exact path, or for every path without one of its own.
    void setAnswer(const std::string& path, Answer answer);
    void setDefaultAnswer(Answer answer);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;

    // Called after each answer, on the server's thread; for the program's request log.
    void setLog(std::function<void(const RecordedRequest&, int status)> log);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace elvane::tools
