/*
 * Turns one parsed HTTP request into a reply, reading the sample folder afresh each time, so an
 * edited sample shows on the next request. `answer` picks the route; the file routes end in
 * `fromFile`, which fills the placeholders in JSON, and a default `Reply` is the 404 for whatever
 * finds nothing. The ticket counter is the one value that changes between requests, so only
 * `ticket` takes the mutex.
 */
#include "sample_routes.h"

#include "update_signing.h"
#include "zip_folder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace elvane::tools {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only the input stream is tested: an empty file sets the fail bit of `bytes`, not of `in`,
    // and so still counts as read.
    return in ? std::optional(bytes.str()) : std::nullopt;
}

// A path below `root` for a request path, or nothing when it would lead outside.
std::optional<fs::path> inside(const fs::path& root, const std::string& relative)
{
    // `relative_path` drops a leading slash, which would otherwise make the join discard `root`.
    const fs::path joined = (root / fs::path(relative).relative_path()).lexically_normal();
    // Whole components are compared, so `s/static-old/a` does not count as below `s/static`.
    // `root` must already be in normal form, as only the joined path is normalised here.
    const auto [end, unused] = std::mismatch(root.begin(), root.end(), joined.begin(), joined.end());
    if (end != root.end() || relative.find("..") != std::string::npos)
        return std::nullopt;
    return joined;
}

bool isPlainName(const std::string& text)
{
    static const std::regex plain("[A-Za-z0-9_-]+");
    return std::regex_match(text, plain);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
    // again. `from` must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

SampleRoutes::SampleRoutes(fs::path root, std::string baseUrl)
    : _root(std::move(root))
    , _baseUrl(std::move(baseUrl))
{
}

// Fills in what the registry announces about each sample update archive, as the archive is
// served: "{{sha256:NAME}}" and "{{sig:NAME}}" inside strings, and "{{size:NAME}}" with its
// quotes as a number. The signature is the test key's, over the statement of the app and build
// the sample's name "APP-BUILD" gives.
static void sealSamples(std::string& text, const fs::path& updates)
{
    // Group 1 is the name in a size token, whose quotes belong to the match so that a bare number
    // takes their place; groups 2 and 3 are the kind and name of the other tokens.
    static const std::regex token(
        "\"\\{\\{size:([A-Za-z0-9_.-]+)\\}\\}\"|\\{\\{(sha256|sig):([A-Za-z0-9_.-]+)\\}\\}");
    // Built apart because the match iterators point into `text`, which must stay unchanged until
    // the loop ends.
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), token);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        out += text.substr(last, size_t(match.position()) - last);
        last = size_t(match.position() + match.length());
        const std::string name = match[1].matched ? match[1].str() : match[3].str();
        const auto folder = inside(updates, name);
        if (!folder || !fs::is_directory(*folder)) {
            out += match.str();
            continue;
        }
        // Each token packs the folder again; size, digest and signature fit each other and the
        // served archive because `zipFolder` repeats the same bytes.
        const std::string archive = zipFolder(*folder);
        // A sample is named "APP-BUILD", which is what its signature binds it to.
        const size_t dash = name.rfind('-');
        // The last dash splits the name: `my-app-12` gives app `my-app` and build 12. Without a
        // dash the whole name is the app and the build is 0.
        const std::string appId = dash == std::string::npos ? name : name.substr(0, dash);
        const long long build = dash == std::string::npos ? 0 : std::atoll(name.c_str() + dash + 1);
        if (match[1].matched)
            out += std::to_string(archive.size());
        else if (match[2].str() == "sha256")
            out += sealArchive(archive, appId, build).sha256Hex;
        else
            out += sealArchive(archive, appId, build).signatureBase64;
    }
    out += text.substr(last);
    text = std::move(out);
}

Reply SampleRoutes::fromFile(const fs::path& path) const
{
    auto bytes = readFile(path);
    if (!bytes)
        return {};
    if (path.extension() == ".json") {
        replaceAll(*bytes, "{{base}}", _baseUrl);
        sealSamples(*bytes, _root / "updates");
        return { 200, *bytes };
    }
    return { 200, *bytes, path.extension() == ".zip" ? "application/zip" : "application/octet-stream" };
}

Reply SampleRoutes::answer(const httplib::Request& request)
{
    const std::string& path = request.path;
    std::smatch match;
    if (request.method == "GET") {
        // Tried before the general static route, which shares its prefix. Without such a folder
        // control falls through, and a real file `static/updates/NAME.zip` can still answer.
        static const std::regex update("^/static/updates/([A-Za-z0-9_.-]+)\\.zip$");
        if (std::regex_match(path, match, update)) {
            const auto folder = inside(_root / "updates", match[1].str());
            if (folder && fs::is_directory(*folder))
                return { 200, zipFolder(*folder), "application/zip" };
        }
        if (path.rfind("/static/", 0) == 0) {
            const auto file = inside(_root / "static", path.substr(8));
            return file ? fromFile(*file) : Reply {};
        }
        static const std::regex help("^/api/v1/help/app/([^/]+)$");
        if (std::regex_match(path, match, help))
            return isPlainName(match[1].str()) ? fromFile(_root / "api/help" / (match[1].str() + ".json"))
                                               : Reply {};
        if (path == "/api/v1/apps/placements")
            return placements(request);
    }
    if (request.method == "POST" && path == "/api/v1/help/ask")
        return ask(request);
    if (request.method == "POST" && path == "/api/v1/help/ticket")
        return ticket(request);
    return {};
}

Reply SampleRoutes::placements(const httplib::Request& request) const
{
    const std::string app = request.get_param_value("app");
    const std::string lang = request.get_param_value("lang");
    if (!isPlainName(app) || !isPlainName(lang))
        return { 400, R"({"ok":false,"error":"app and lang are required"})" };
    const fs::path folder = _root / "api/placements";
    // The file for the language wins: app `x` with lang `hi` tries `x.hi.json`, then `x.json`.
    // Having neither is no error but an empty list.
    for (const auto& name : { app + "." + lang + ".json", app + ".json" }) {
        if (fs::is_regular_file(folder / name))
            return fromFile(folder / name);
    }
    return { 200, R"({"ok":true,"items":[]})" };
}

Reply SampleRoutes::ask(const httplib::Request& request) const
{
    // With exceptions turned off, malformed JSON gives a discarded value, which is no object and
    // so gets the 400.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.value("question", nlohmann::json()).is_string())
        return { 400, R"({"error":"a question is required"})" };
    return fromFile(_root / "api/help/ask.json");
}

Reply SampleRoutes::ticket(const httplib::Request& request)
{
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    const auto filled = [&](const char* key) {
        return body.is_object() && body.contains(key) && body[key].is_string()
            && !body[key].get<std::string>().empty();
    };
    if (!filled("message") || !filled("contact"))
        return { 400, R"({"ok":false,"error":"a message and a contact are required"})" };
    // Locked after the checks, so a refused ticket uses up no number; the first accepted one gets
    // 1000, the next 1001.
    std::lock_guard lock(_mutex);
    return { 200, nlohmann::json { { "ok", true }, { "ticket_id", _nextTicket++ } }.dump() };
}

} // namespace elvane::tools
