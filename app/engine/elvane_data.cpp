#include "elvane_data.h"

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "utils/assets.h"

namespace elvane {

namespace {

const QString kDataPath = QStringLiteral("assets/data/elvane.json");

QStringList topicsOf(const Json& section)
{
    QStringList topics;
    const Json& list = member(section, "topics");
    if (!list.is_array())
        return topics;
    for (const auto& topic : list)
        topics.append(textOf(topic));
    return topics;
}

Lens lensOf(const Json& section)
{
    Lens lens;
    const Json& phrases = member(section, "lens");
    if (!phrases.is_object())
        return lens;
    for (const auto& [topic, phrase] : phrases.items()) {
        if (!phrase.is_null())
            lens.insert(QString::fromStdString(topic), textOf(phrase));
    }
    return lens;
}

} // namespace

std::string ElvaneData::rowsKey(const Json& rows)
{
    std::string key;
    for (const auto& row : rows) {
        if (!key.empty())
            key += ',';
        key += textOfUtf8(row);
    }
    return key;
}

std::shared_ptr<const ElvaneData> ElvaneData::fromJson(const Json& top, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!top.is_object())
        return fail(QStringLiteral("the top level is not a JSON object"));
    const Json& tarot = member(top, "tarot");
    const Json& ramal = member(top, "ramal");
    if (!tarot.is_object())
        return fail(QStringLiteral("\"tarot\" is missing or not an object"));
    if (!ramal.is_object())
        return fail(QStringLiteral("\"ramal\" is missing or not an object"));
    const Json& figures = member(ramal, "figures");
    if (!figures.is_array())
        return fail(QStringLiteral("\"ramal\".\"figures\" is missing or not a list"));

    auto data = std::make_shared<ElvaneData>();
    data->tarot = tarot;
    data->ramal = ramal;
    data->_ramalLens = lensOf(ramal);
    data->_tarotLens = lensOf(tarot);
    int index = 0;
    for (const auto& figure : figures) {
        if (!figure.is_object())
            return fail(QStringLiteral("figure %1 is not an object").arg(index + 1));
        const Json& rows = member(figure, "rows");
        if (!rows.is_array())
            return fail(QStringLiteral("figure %1 has no \"rows\" list").arg(index + 1));
        data->figuresByRows[rowsKey(rows)] = figure; // a later duplicate replaces the earlier
        ++index;
    }
    for (int pattern = 0; pattern < 16; ++pattern) {
        std::array<int, 4> rows {};
        for (int bit = 0; bit < 4; ++bit)
            rows[size_t(bit)] = (pattern >> (3 - bit)) & 1 ? 2 : 1;
        const Json rowsJson(rows);
        auto it = data->figuresByRows.find(rowsKey(rowsJson));
        if (it == data->figuresByRows.end())
            continue;
        Json& castFigure = data->_castFigures[size_t(pattern)];
        castFigure = it->second;
        castFigure["rows"] = rowsJson;
    }
    return data;
}

QCoro::Task<ElvaneData::Loaded> ElvaneData::load(const AssetReader& assets)
{
    ElvaneApp& app = ElvaneApp::current();
    if (auto instance = app.dataOrNull())
        co_return Loaded { instance, {} };

    const auto bytes = assets.read(kDataPath);
    if (!bytes)
        co_return Loaded { nullptr,
            fill(t(QStringLiteral("The file {path} is missing or cannot be read.")), { { QStringLiteral("path"), kDataPath } }) };
    const auto top = parseJson(*bytes, jsonLimits::dataFile);
    if (!top)
        co_return Loaded { nullptr, fill(t(QStringLiteral("The file {path} is not valid JSON.")), { { QStringLiteral("path"), kDataPath } }) };
    QString error;
    auto data = fromJson(*top, &error);
    if (!data)
        co_return Loaded { nullptr, fill(t(QStringLiteral("The file {path} is broken: {reason}.")),
            { { QStringLiteral("path"), kDataPath }, { QStringLiteral("reason"), error } }) };
    app.setData(data);
    co_return Loaded { data, {} };
}

const Json* ElvaneData::figureFor(const std::array<int, 4>& rows) const
{
    int pattern = 0;
    for (int row : rows) {
        if (row != 1 && row != 2)
            return nullptr;
        pattern = pattern * 2 + (row - 1);
    }
    const Json& castFigure = _castFigures[size_t(pattern)];
    return castFigure.is_null() ? nullptr : &castFigure;
}

QStringList ElvaneData::ramalTopics() const
{
    return topicsOf(ramal);
}

QStringList ElvaneData::tarotTopics() const
{
    return topicsOf(tarot);
}

} // namespace elvane
