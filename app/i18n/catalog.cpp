/*
 * Turns catalogue JSON into lookup tables in two steps: catalogueTables parses and checks the
 * whole, catalogueTable converts one language. parseCatalog does both for every language at once.
 */
#include "catalog.h"

namespace elvane {

std::optional<Json> catalogueTables(const QByteArray& json)
{
    auto tables = parseJson(json, jsonLimits::catalogue);
    if (!tables || !tables->is_object())
        return std::nullopt;
    // All tables are checked before one is converted, so a caller can convert single ones later
    // without meeting a non-object.
    for (const auto& [code, table] : tables->items()) {
        if (!table.is_object())
            return std::nullopt;
    }
    return tables;
}

QHash<QString, QString> catalogueTable(const Json& table)
{
    QHash<QString, QString> texts;
    texts.reserve(qsizetype(table.size()));
    for (const auto& [english, translation] : table.items())
        texts.insert(QString::fromStdString(english), textOf(translation));
    return texts;
}

Catalog parseCatalog(const QByteArray& json)
{
    const auto tables = catalogueTables(json);
    if (!tables)
        return {};
    Catalog catalog;
    for (const auto& [code, table] : tables->items())
        catalog.insert(QString::fromStdString(code), catalogueTable(table));
    return catalog;
}

} // namespace elvane
