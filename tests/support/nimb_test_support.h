#pragma once

#include "family_server.h"
#include "link/nimb_api.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace elvane::testing {

template <typename T> struct Outcome {
    std::optional<T> value; // set when the task has finished
};

template <typename T> QCoro::Task<> driveInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    outcome->value = co_await std::move(task);
}

// Starts a task; await() collects its result.
template <typename T> std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    driveInto(std::move(task), outcome);
    return outcome;
}

template <typename T>
std::optional<T> await(const std::shared_ptr<Outcome<T>>& outcome, int timeoutMs = 20000)
{
    if (!QTest::qWaitFor([&] { return outcome->value.has_value(); }, timeoutMs))
        return std::nullopt;
    return outcome->value;
}

// Starts a task and runs the event loop until it has finished, for at most `timeoutMs`.
// The result is absent when the task did not finish in time.
template <typename T> std::optional<T> finish(QCoro::Task<T> task, int timeoutMs = 20000)
{
    return await(start(std::move(task)), timeoutMs);
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file's bytes, or "<missing>".
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QCoro::Task<bool> asBool(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return true;
}

// Whether a task without result finished within `timeoutMs`.
inline bool finished(QCoro::Task<> task, int timeoutMs = 20000)
{
    return finish(asBool(std::move(task)), timeoutMs).value_or(false);
}

// A family client that also trusts a test server's own certificate and can shorten every
// time-out, so that a slow answer can be tried in little time.
class TrustingNimbApi final : public NimbApi {
public:
    QList<QSslCertificate> trusted;
    double timeoutScale = 1.0;

protected:
    void prepare(QNetworkRequest& request) const override
    {
        if (trusted.isEmpty())
            return;
        auto ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(trusted);
        request.setSslConfiguration(ssl);
    }
    std::chrono::milliseconds timeoutFor(std::chrono::milliseconds nominal) const override
    {
        return std::chrono::milliseconds(qint64(double(nominal.count()) * timeoutScale));
    }
};

// A family server on a free port of 127.0.0.1 serving `root` (an empty folder by default).
struct LocalFamily {
    explicit LocalFamily(bool https = false, const QString& root = {})
        : https(https)
    {
        tools::FamilyServer::Options options;
        options.root = (root.isEmpty() ? folder.path() : root).toStdString();
        options.https = https;
        server = std::make_unique<tools::FamilyServer>(options);
        started = server->start(0);
        if (started)
            configure(api);
    }

    QString base() const { return QString::fromStdString(server->baseUrl()); }

    // Another family client pointed at this server that trusts its certificate, for a test app.
    std::unique_ptr<TrustingNimbApi> makeApi() const
    {
        auto made = std::make_unique<TrustingNimbApi>();
        configure(*made);
        return made;
    }

    QTemporaryDir folder;
    std::unique_ptr<tools::FamilyServer> server;
    bool https = false;
    bool started = false;
    TrustingNimbApi api; // a client of this server for the test's own calls

private:
    void configure(TrustingNimbApi& client) const
    {
        client.setBaseUrl(base());
        if (https)
            client.trusted = QSslCertificate::fromData(QByteArray::fromStdString(server->certificatePem()));
    }
};

inline tools::Answer answerWith(std::string body, int status = 0)
{
    tools::Answer answer;
    answer.body = std::move(body);
    answer.status = status;
    return answer;
}

inline tools::Answer answerStatus(int status)
{
    tools::Answer answer;
    answer.status = status;
    return answer;
}

} // namespace elvane::testing
