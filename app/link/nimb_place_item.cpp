/*
 * Turns the JSON items of the server into NimbPlace values and answers what a view needs to show
 * them. NimbPlace::from reads each member as text and replaces unusable types, colours and
 * addresses with fixed fallbacks, so an odd item still gives a place. nimbPlacesShown then sorts
 * the places by position, leaving out the closed ones. Picture and link addresses go through the
 * same scheme check with different lists, and the countdown functions share one reading of the
 * target time. Nothing here reads the clock: the current time is passed in.
 */
#include "nimb_place_item.h"

#include <QRegularExpression>
#include <algorithm>

namespace elvane {

namespace {

// A member's value written as text; an absent member, or null, gives "".
QString memberText(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    return value.is_null() ? QString() : textOf(value);
}

QString trimmedText(const Json& object, std::string_view key)
{
    return memberText(object, key).trimmed();
}

// "slider" is shown as "cards", and a type not listed, an empty one included, becomes "notice".
// The comparison is exact, so "Image" is a notice as well.
QString kindOf(const QString& type)
{
    static const QSet<QString> own { QStringLiteral("image"), QStringLiteral("video"),
        QStringLiteral("countdown"), QStringLiteral("buttons"), QStringLiteral("cards"),
        QStringLiteral("quote") };
    if (type == QLatin1String("slider"))
        return QStringLiteral("cards");
    return own.contains(type) ? type : QStringLiteral("notice");
}

// Finds tabs, line breaks and the other characters of the Unicode control category.
bool hasControlCharacter(const QString& text)
{
    return std::any_of(
        text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The scheme of an address written as one plain word (RFC 3986), lower-cased; empty when there
// is none or it is anything else.
QString plainScheme(const QString& address)
{
    static const QRegularExpression word(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*")));
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return {};
    const QString scheme = address.left(colon);
    return word.match(scheme).hasMatch() ? scheme.toLower() : QString();
}

// The address as a URL when its scheme is one of `allowed`.
std::optional<QUrl> urlWithScheme(const QString& address, std::initializer_list<QLatin1String> allowed)
{
    const QString text = address.trimmed();
    // Tested after trimming, so a line break at either end is forgiven while one inside refuses
    // the whole address.
    if (hasControlCharacter(text))
        return std::nullopt;
    const QString scheme = plainScheme(text);
    if (std::none_of(allowed.begin(), allowed.end(), [&](QLatin1String s) { return scheme == s; }))
        return std::nullopt;
    QUrl url(text, QUrl::TolerantMode);
    // The scheme was checked on the text, but the parsed URL is what gets used, so both must agree
    // or the check would say nothing about the result.
    if (!url.isValid() || url.scheme().toLower() != scheme)
        return std::nullopt;
    url.setScheme(scheme);
    return url;
}

NimbPlaceEntry entryFrom(const Json& entry)
{
    NimbPlaceEntry made;
    made.label = memberText(entry, "label");
    made.url = memberText(entry, "url");
    made.ghost = memberText(entry, "kind") == QLatin1String("ghost");
    const QString img = memberText(entry, "img");
    // Tells whether an image was named, not whether it can be loaded: with an address that is not
    // http or https this is true while picture stays empty.
    made.hasImage = !img.isEmpty();
    made.picture = nimbPictureUrl(img);
    made.icon = memberText(entry, "icon");
    made.title = memberText(entry, "title");
    made.text = memberText(entry, "text");
    return made;
}

} // namespace

NimbPlace NimbPlace::from(const Json& item)
{
    NimbPlace place;
    place.id = trimmedText(item, "id");
    place.pos = memberText(item, "pos");
    place.kind = kindOf(trimmedText(item, "type"));

    // bg1 decides whether the item has colours at all; without a valid one, bg2 and color are not
    // even read. With bg1 "#102030" and bg2 "red", both backgrounds become #102030, and a bad
    // color becomes white.
    if (const auto bg1 = _hex(trimmedText(item, "bg1"))) {
        place.coloured = true;
        place.bg1 = *bg1;
        place.bg2 = _hex(trimmedText(item, "bg2")).value_or(*bg1);
        place.foreground = _hex(trimmedText(item, "color")).value_or(QColor(Qt::white));
    }

    place.title = trimmedText(item, "title");
    place.text = trimmedText(item, "text");
    place.label = trimmedText(item, "label");
    place.url = trimmedText(item, "url");
    place.picture = nimbPictureUrl(trimmedText(item, "src"));
    place.link = trimmedText(item, "link");
    place.alt = trimmedText(item, "alt");
    place.caption = trimmedText(item, "caption");
    place.until = trimmedText(item, "until");
    place.after = trimmedText(item, "after");
    place.by = trimmedText(item, "by");

    // Tests the mapped kind, so a "slider" has its entries read here as well.
    if (place.kind == QLatin1String("buttons") || place.kind == QLatin1String("cards")) {
        const Json& entries = member(item, "items");
        if (entries.is_array()) {
            for (const Json& entry : entries) {
                if (!entry.is_object())
                    continue;
                NimbPlaceEntry made = entryFrom(entry);
                // A button without a label is dropped, while a card without one is kept.
                if (place.kind == QLatin1String("buttons") && made.label.isEmpty())
                    continue;
                place.entries.append(QVariant::fromValue(made));
            }
        }
    }
    return place;
}

QList<Json> _list(const Json& value)
{
    return objectsIn(value);
}

std::optional<QColor> _hex(const QString& text)
{
    // Anchored at both ends: a bare "$" would also match before a final line break.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9a-fA-F]{6}")));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The pattern has ensured six hex digits, so the conversion cannot fail. "#ff8000" gives
    // 0xff8000, and the added top byte makes it the opaque 0xffff8000.
    return QColor::fromRgb(QRgb(0xFF000000u | text.mid(1).toUInt(nullptr, 16)));
}

std::optional<QColor> _hex(const Json& value)
{
    return _hex(textOf(value));
}

// An address with another scheme or none, such as "/a.png", gives an empty URL.
QUrl nimbPictureUrl(const QString& address)
{
    return urlWithScheme(address, { QLatin1String("https"), QLatin1String("http") }).value_or(QUrl());
}

// Also lets phone and mail links through, which a picture cannot use; a scheme outside the list
// gives none.
std::optional<QUrl> nimbLinkToOpen(const QString& address)
{
    return urlWithScheme(address,
        { QLatin1String("https"), QLatin1String("http"), QLatin1String("tel"), QLatin1String("mailto") });
}

QString nimbToday(qint64 nowMs)
{
    constexpr qint64 kIndiaOffsetMs = 19800 * 1000LL; // 5 hours 30 minutes
    // Shifting the instant and then reading it as UTC gives the date in India whatever the
    // device's time zone. 66600000 ms is 18:30 UTC on the first day of the epoch; the shift makes
    // it 86400000, the start of the second day.
    return QDateTime::fromMSecsSinceEpoch(nowMs + kIndiaOffsetMs, Qt::UTC)
        .date()
        .toString(QStringLiteral("yyyy-MM-dd"));
}

NimbPlacesShown nimbPlacesShown(const QList<NimbPlace>& items, const QSet<QString>& closed)
{
    NimbPlacesShown shown;
    for (const NimbPlace& place : items) {
        // Places keep their order within each group, and one whose pos is none of the three is
        // left out.
        if (closed.contains(place.id))
            continue;
        if (place.pos == QLatin1String("top"))
            shown.top.append(place);
        else if (place.pos == QLatin1String("bottom"))
            shown.bottom.append(place);
        else if (place.pos == QLatin1String("popup"))
            shown.popups.append(place);
    }
    return shown;
}

std::optional<QDateTime> nimbCountdownTarget(const QString& until)
{
    // The text with seconds and the Indian offset added is tried first, so one ending in "T18:30"
    // means 18:30 in India, not on the device. A text that is valid only as it stands is read in
    // the second round.
    for (const QString& text : { until + QStringLiteral(":00+05:30"), until }) {
        const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (at.isValid())
            return at;
    }
    return std::nullopt;
}

QString nimbCountdownText(const QString& until, const QString& after, qint64 nowMs)
{
    const auto target = nimbCountdownTarget(until);
    if (!target)
        return after;
    const qint64 left = target->toMSecsSinceEpoch() - nowMs;
    if (left <= 0) // at the target the time is up, not "0h 0m" for one more tick
        return after;
    // Rounds down to whole minutes: 93780000 ms are 1563 minutes, shown as "1d 2h 3m", and
    // anything under a minute shows "0h 0m".
    const qint64 minutes = left / 60000;
    const qint64 days = minutes / (24 * 60);
    QString line = days > 0 ? QString::number(days) + QStringLiteral("d ") : QString();
    return line + QStringLiteral("%1h %2m").arg((minutes / 60) % 24).arg(minutes % 60);
}

qint64 nimbCountdownWait(const QString& until, qint64 nowMs)
{
    constexpr qint64 tick = 30000;
    const auto target = nimbCountdownTarget(until);
    if (!target)
        return tick;
    const qint64 left = target->toMSecsSinceEpoch() - nowMs;
    // Near the end the wait shrinks to the time left, 12000 ms for instance, so that it ends at
    // the target and not up to 30 seconds late. The result is never zero or negative, even once
    // the target has passed.
    return left > 0 ? std::min(tick, left) : tick;
}

} // namespace elvane
