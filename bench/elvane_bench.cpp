// Prints the engine and history figures, one "name: value unit" a line.

#include "elvane_app.h"
#include "engine/elvane.h"
#include "family_server.h"
#include "link/nimb_api.h"
#include "link/nimb_content.h"
#include "store/history.h"
#include "utils/assets.h"
#include "utils/preferences.h"
#include "utils/save_worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace elvane;

namespace {

// Median of `rounds` timings, each the mean over `batch` calls, in microseconds.
double medianMicros(int rounds, int batch, const std::function<void()>& call)
{
    std::vector<double> samples;
    samples.reserve(size_t(rounds));
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < batch; ++i)
            call();
        samples.push_back(double(timer.nsecsElapsed()) / batch / 1000.0);
    }
    std::nth_element(samples.begin(), samples.begin() + rounds / 2, samples.end());
    return samples[size_t(rounds / 2)];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    AppServices services;
    services.preferences = std::make_unique<JsonFilePreferences>(dir.filePath("app-preferences.json"));
    ElvaneApp app(std::move(services));
    const auto loaded = QCoro::waitFor(ElvaneData::load(ResourceAssets()));
    if (!loaded.data) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.error));
        return 1;
    }
    const ElvaneData& data = *loaded.data;
    // Names given on the command line pick the figures to measure; none measures all.
    const QStringList only = application.arguments().mid(1);
    auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); };

    if (wanted("ramal_cast"))
        std::printf("ramal_cast: %.2f us\n",
            medianMicros(201, 200, [&] { (void)ramalCast(data, "Will it rain?", "Travel"); }));
    if (wanted("tarot_cast"))
        std::printf("tarot_cast: %.2f us\n",
            medianMicros(201, 200, [&] { (void)tarotCast(data, "Will it rain?", "Travel"); }));
    if (wanted("content_stall")) {
        // The longest the event loop waits while one content refresh fetches, checks and stores
        // as much as a refresh may take: two files of nearly the largest size, from a local
        // family server. A 1 ms timer notes every gap between its turns.
        tools::FamilyServer::Options options;
        options.root = dir.path().toStdString();
        tools::FamilyServer server(options);
        if (!server.start(0))
            return 1;
        const std::string base = "/static/app-content/elvane/";
        Json files = Json::object();
        for (const std::string name : { "a.json", "b.json" }) {
            const std::string body = "{\"pad\":\"" + std::string(16 * 1024 * 1024 - 64, 'x') + "\"}";
            files[name] = { { "v", kElvaneBuild + 1 }, { "path", name }, { "bytes", body.size() } };
            tools::Answer answer;
            answer.body = body;
            server.setAnswer(base + name, answer);
        }
        tools::Answer manifest;
        manifest.body = Json { { "files", files } }.dump();
        server.setAnswer(base + "manifest.json", manifest);
        NimbApi api;
        if (!api.setBaseUrl(QString::fromStdString(server.baseUrl())))
            return 1;
        JsonFilePreferences store(dir.filePath("content-preferences.json"));
        NimbContent content(
            api, [&] { return &store; }, dir.filePath("content"));
        qint64 longest = 0;
        QElapsedTimer gap;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, gap.restart()); });
        gap.start();
        tick.start();
        const int stored = QCoro::waitFor(content.refresh());
        tick.stop();
        if (stored != 2)
            return 1;
        std::printf("content_stall: %lld ms\n", static_cast<long long>(longest));
    }

    if (!wanted("history_add"))
        return 0;

    JsonFilePreferences preferences(dir.filePath("preferences.json"));
    History history(&preferences);
    for (int i = 0; i < History::kMaxEntries; ++i)
        QCoro::waitFor(i % 2 ? history.add("ramal", Cast::ramal(*ramalCast(data, "Q", "General")))
                             : history.add("tarot", Cast::tarot(*tarotCast(data, "Q", "General"))));
    const Json cast = *ramalCast(data, "Will it rain?", "Travel");
    // What a cast costs the screen once made: read once, then saved.
    std::printf("history_add: %.3f ms\n",
        medianMicros(101, 1, [&] { QCoro::waitFor(history.add("ramal", Cast::ramal(cast))); }) / 1000.0);
    // What one save of that file costs on its own, flushed to the disk: the part of adding a
    // reading that the save worker keeps off the UI thread.
    preferences.flush();
    QFile saved(dir.filePath("preferences.json"));
    if (!saved.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray content = saved.readAll();
    const QString copy = dir.filePath("durable.json");
    std::printf("durable_save: %.3f ms\n", medianMicros(21, 1, [&] {
        (void)replaceFileDurably(copy, std::string_view(content.constData(), size_t(content.size())));
    }) / 1000.0);
    return 0;
}
