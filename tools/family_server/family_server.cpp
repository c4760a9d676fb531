/*
 * Runs an HTTP or HTTPS server on the local machine that answers from a sample folder and can
 * replace, delay or spoil its answers. Each GET or POST goes to Impl::handle, which records it,
 * looks for a set answer, otherwise asks SampleRoutes, and passes the result to send. The caller's
 * thread and the server's threads share the answers, the records, the log callback and the stop
 * flag under one mutex. An object can be started once: the server object is kept after stop, so a
 * later start returns false.
 */
#include "family_server.h"

#include "sample_routes.h"
#include "self_signed.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

namespace elvane::tools {

namespace fs = std::filesystem;

namespace {

// Turns "a%20b" into "a b". A "%" without two hex digits after it is kept as it stands, and so is
// "+". Bytes above 127 are put back one by one, which restores multi-byte UTF-8 characters.
std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The casts matter: isxdigit is undefined for a negative value, which a plain char above
        // 127 can be.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(uint8_t(text[i + 1]))
            && std::isxdigit(uint8_t(text[i + 2]))) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits before decoding, so an encoded "&" or "=" inside a value does not act as a separator.
// "app=x&&lang=hi&flag" gives app with x, lang with hi, and flag with an empty value; "a=b=c" is
// cut at the first "=" only.
std::vector<std::pair<std::string, std::string>> queryItems(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> items;
    std::istringstream parts(query);
    for (std::string part; std::getline(parts, part, '&');) {
        if (part.empty())
            continue;
        const auto equals = part.find('=');
        items.emplace_back(percentDecoded(part.substr(0, equals)),
            equals == std::string::npos ? std::string() : percentDecoded(part.substr(equals + 1)));
    }
    return items;
}

// A malformed sequence (a lead byte followed by no continuation) inside the first string.
std::string withBrokenUtf8(std::string body)
{
    // Right after the quote, the bytes land inside a JSON string, so the encoding is the one thing
    // that is wrong with the document. Text without a quote gets them at its end.
    const auto quote = body.find('"');
    body.insert(quote == std::string::npos ? body.size() : quote + 1, "\xC3\x28");
    return body;
}

// HTTP allows no body with these statuses. Sending one would leave bytes that the client could
// take for the start of the next answer on the same connection.
bool hasNoBody(int status)
{
    return status == 204 || status == 304 || (status >= 100 && status < 200);
}

} // namespace

struct FamilyServer::Impl {
    Options options;
    fs::path root;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::string certificatePem;

    // Guards the members from `stopping` to `log`. The others are set before the listening thread
    // starts, and SampleRoutes has a lock of its own.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, Answer> answers;
    std::optional<Answer> defaultAnswer;
    std::vector<RecordedRequest> requests;
    std::function<void(const RecordedRequest&, int)> log;
    std::unique_ptr<SampleRoutes> routes;

    // Sleeps for `ms` unless the server stops first; false when it stopped.
    bool pause(int ms)
    {
        // The wait releases the mutex, so other requests go on meanwhile. The condition is tested
        // before sleeping as well, so a pause begun after the stop returns false at once.
        std::unique_lock lock(mutex);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }

    std::string baseUrl() const
    {
        return (options.https ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port);
    }

    void handle(const httplib::Request& request, httplib::Response& response)
    {
        // The query is cut from the raw target because request.path no longer contains it. Its
        // undecoded form is kept next to the decoded items.
        RecordedRequest record { request.method, request.path, {}, {}, {}, request.body };
        const auto mark = request.target.find('?');
        if (mark != std::string::npos)
            record.query = request.target.substr(mark + 1);
        record.queryItems = queryItems(record.query);
        for (const auto& [name, value] : request.headers)
            record.headers.emplace_back(name, value);

        Answer answer;
        {
            // The request is recorded before any delay, so a caller can see it while the answer is
            // still waiting. The answer is copied, so a later setAnswer does not alter one already
            // under way.
            std::lock_guard lock(mutex);
            requests.push_back(record);
            const auto own = answers.find(request.path);
            if (own != answers.end())
                answer = own->second;
            else if (defaultAnswer)
                answer = *defaultAnswer;
        }
        if (answer.delayMs > 0 && !pause(answer.delayMs)) {
            response.status = 503;
            return;
        }
        // A set body replaces the folder's lookup altogether. Without one, the folder's reply is
        // kept and only adjusted: a status of 500 alone still sends the sample file's content.
        Reply reply = answer.body ? Reply { 200, *answer.body, answer.contentType } : routes->answer(request);
        if (answer.status != 0)
            reply.status = answer.status;
        if (answer.fault == BodyFault::NotUtf8)
            reply.body = withBrokenUtf8(std::move(reply.body));
        // Comes after the status and the fault have been applied, since either could otherwise
        // leave a body with a status such as 204.
        if (hasNoBody(reply.status))
            reply.body.clear();
        send(reply, answer, response);

        std::function<void(const RecordedRequest&, int)> logger;
        {
            // The callback is copied and called outside the lock, so it may itself call requests()
            // or setLog() without a deadlock.
            std::lock_guard lock(mutex);
            logger = log;
        }
        if (logger)
            logger(record, reply.status);
    }

    void send(const Reply& reply, const Answer& answer, httplib::Response& response)
    {
        response.status = reply.status;
        // The providers below run after handle has returned and its reply is gone, so they share
        // ownership of the body.
        auto body = std::make_shared<std::string>(reply.body);
        // The order of the branches decides when several settings are given: truncation wins over
        // chunks, and chunks win over a plain dribble. A chunked answer still pauses for dribbleMs
        // before each chunk.
        if (answer.fault == BodyFault::Truncated) {
            response.set_content_provider(
                body->size(), reply.contentType, [body](size_t, size_t, httplib::DataSink& sink) {
                    sink.write(body->data(), body->size() / 2);
                    return false; // the connection closes before the announced length
                });
        } else if (answer.chunked) {
            response.set_chunked_content_provider(reply.contentType,
                [this, body, gap = answer.dribbleMs](size_t offset, httplib::DataSink& sink) {
                    // The offset counts the bytes already sent. A body of 5000 bytes goes out as
                    // 4096 and 904, and the third call ends the stream with done().
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    if (gap > 0 && !pause(gap))
                        return false;
                    return sink.write(body->data() + offset, std::min<size_t>(4096, body->size() - offset));
                });
        } else if (answer.dribbleMs > 0) {
            const int gap = answer.dribbleMs;
            response.set_content_provider(body->size(), reply.contentType,
                [this, body, gap](size_t offset, size_t length, httplib::DataSink& sink) {
                    // A body of 40 bytes takes three pauses and goes out as 16, 16 and 8. A stop
                    // during a pause breaks off the transfer.
                    if (!pause(gap))
                        return false;
                    return sink.write(body->data() + offset, std::min<size_t>(16, length));
                });
        } else if (!body->empty()) {
            response.set_content(*body, reply.contentType);
        }
    }
};

FamilyServer::FamilyServer(Options options)
    : _impl(std::make_unique<Impl>())
{
    _impl->options = std::move(options);
    // Made absolute here, so a later change of the working directory does not move the sample
    // folder.
    _impl->root = fs::absolute(_impl->options.root).lexically_normal();
}

FamilyServer::~FamilyServer()
{
    stop();
}

bool FamilyServer::start(int port)
{
    auto& impl = *_impl;
    if (impl.server)
        return false;
    if (impl.options.https) {
        const auto identity = makeSelfSignedIdentity();
        if (!identity)
            return false;
        impl.server = std::make_unique<httplib::SSLServer>(identity->certificate.get(), identity->key.get());
        impl.certificatePem = identity->certificatePem;
    } else {
        impl.server = std::make_unique<httplib::Server>();
    }
    if (!impl.server->is_valid())
        return false;
    // Short keep-alive, so that stopping never waits long for an idle client connection.
    impl.server->set_keep_alive_timeout(1);
    const auto handler = [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.handle(request, response);
    };
    impl.server->Get(".*", handler);
    impl.server->Post(".*", handler);

    // Binding comes before listening, so that the real port is known when port 0 was asked for.
    // SampleRoutes needs it below for the base URL it writes into JSON files.
    impl.port = port == 0 ? impl.server->bind_to_any_port("127.0.0.1")
                          : (impl.server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (impl.port <= 0)
        return false;
    impl.routes = std::make_unique<SampleRoutes>(impl.root, impl.baseUrl());
    impl.stopping = false;
    // Shared, because the thread goes on using it after start has returned. It also ends the wait
    // below if listening fails at once and is_running() never becomes true.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    impl.thread = std::thread([&impl, ended] {
        impl.server->listen_after_bind();
        *ended = true;
    });
    // A stop that came before the loop runs would be lost, and the loop would never end.
    while (!impl.server->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !*ended;
}

// The flag is set and the sleepers are woken before the server is stopped; otherwise the join
// would last as long as the longest delay. The destructor may call this again after an explicit
// stop, as a joined thread is no longer joinable.
void FamilyServer::stop()
{
    auto& impl = *_impl;
    {
        std::lock_guard lock(impl.mutex);
        impl.stopping = true;
    }
    impl.wake.notify_all();
    if (impl.server)
        impl.server->stop();
    if (impl.thread.joinable())
        impl.thread.join();
}

std::string FamilyServer::baseUrl() const
{
    return _impl->baseUrl();
}

std::string FamilyServer::certificatePem() const
{
    return _impl->certificatePem;
}

// The path is compared with the request's path without its query. A second answer for the same
// path replaces the first.
void FamilyServer::setAnswer(const std::string& path, Answer answer)
{
    std::lock_guard lock(_impl->mutex);
    _impl->answers[path] = std::move(answer);
}

void FamilyServer::setDefaultAnswer(Answer answer)
{
    std::lock_guard lock(_impl->mutex);
    _impl->defaultAnswer = std::move(answer);
}

std::vector<RecordedRequest> FamilyServer::requests() const
{
    std::lock_guard lock(_impl->mutex);
    return _impl->requests;
}

// requests() returns a copy, so moving elements out of it leaves the server's own records intact.
std::vector<RecordedRequest> FamilyServer::requestsTo(const std::string& path) const
{
    std::vector<RecordedRequest> matching;
    for (auto& request : requests()) {
        if (request.path == path)
            matching.push_back(std::move(request));
    }
    return matching;
}

// The callback runs on the server's threads and may be entered by several at once, so it must
// protect what it shares.
void FamilyServer::setLog(std::function<void(const RecordedRequest&, int status)> log)
{
    std::lock_guard lock(_impl->mutex);
    _impl->log = std::move(log);
}

} // namespace elvane::tools
