#pragma once

#include "utils/json_text.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elvane {

// One entry of a "buttons", "cards" or "slider" item. Its texts are taken as they are, blanks
// and all.
struct NimbPlaceEntry {
    Q_GADGET
    QML_VALUE_TYPE(nimbPlaceEntry)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(bool ghost MEMBER ghost)
    Q_PROPERTY(bool hasImage MEMBER hasImage)
    Q_PROPERTY(QUrl picture MEMBER picture)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString text MEMBER text)

public:
    QString label;
    QString url;
    bool ghost = false; // an outlined button rather than a filled one
    bool hasImage = false; // "img" is not empty: the card is a picture card, even one that fails
    QUrl picture; // "img" when it may be loaded (http or https), else empty
    QString icon;
    QString title;
    QString text;
};

// A placement item from the feed, read once into what its views show.
struct NimbPlace {
    Q_GADGET
    QML_VALUE_TYPE(nimbPlace)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString pos MEMBER pos)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(bool coloured MEMBER coloured)
    Q_PROPERTY(QColor bg1 MEMBER bg1)
    Q_PROPERTY(QColor bg2 MEMBER bg2)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QUrl picture MEMBER picture)
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(QString alt MEMBER alt)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString until MEMBER until)
    Q_PROPERTY(QString after MEMBER after)
    Q_PROPERTY(QString by MEMBER by)
    Q_PROPERTY(QVariantList entries MEMBER entries)

public:
    // The item's members as text, trimmed, except "pos", which is kept exactly as stored.
    static NimbPlace from(const Json& item);

    QString id;
    QString pos; // "top", "bottom", "popup", or anything else for an item never shown
    // How it is drawn: "image", "video", "countdown", "buttons", "cards" (also for "slider"),
    // "quote", or "notice" for any other type.
    QString kind;
    bool coloured = false; // a valid "bg1": the item draws its own gradient
    QColor bg1;
    QColor bg2; // "bg1" again when "bg2" is no colour
    QColor foreground; // on the item's own background only: "color", or white when it is no colour
    QString title;
    QString text;
    QString label;
    QString url;
    QUrl picture; // "src" when it may be loaded (http or https), else empty
    QString link;
    QString alt;
    QString caption;
    QString until;
    QString after;
    QString by;
    // NimbPlaceEntry values: the object entries of "items"; for "buttons" only those with a label.
    QVariantList entries;
};

// The object elements of a list, in order; any other value gives none.
QList<Json> _list(const Json& value);

// "#" and six hexadecimal digits as an opaque colour; any other value gives none.
std::optional<QColor> _hex(const QString& text);
std::optional<QColor> _hex(const Json& value);

// A picture address that may be loaded: http or https, in any case, nothing hidden in it.
QUrl nimbPictureUrl(const QString& address);

// The address an item's link opens, or nothing for one that must not be opened: only https,
// http, tel and mailto, compared without regard to case. The address is trimmed first; a control
// character anywhere, or a scheme that is not one plain word, opens nothing, so no scheme can
// hide behind characters that a browser would drop.
std::optional<QUrl> nimbLinkToOpen(const QString& address);

// The calendar date at UTC+05:30 of an instant, as yyyy-MM-dd.
QString nimbToday(qint64 nowMs);

// What the shown items are, of `items` without those whose id is in `closed`, in feed order.
struct NimbPlacesShown {
    QList<NimbPlace> top;
    QList<NimbPlace> bottom;
    QList<NimbPlace> popups; // only the first is shown; the next takes its place when it closes
};
NimbPlacesShown nimbPlacesShown(const QList<NimbPlace>& items, const QSet<QString>& closed);

// The instant a countdown counts to: "until" in India Standard Time to the minute, else "until"
// as an ISO-8601 date and time of its own (local time without an offset), else none.
std::optional<QDateTime> nimbCountdownTarget(const QString& until);

// The countdown line at `nowMs`: "1d 2h 3m", "5h 0m"…, or `after` without a target or once it
// has passed.
QString nimbCountdownText(const QString& until, const QString& after, qint64 nowMs);
// How long the countdown line may wait before it is drawn again: its half-minute tick, or less
// when the target comes first, so that the after text shows at the target itself.
qint64 nimbCountdownWait(const QString& until, qint64 nowMs);

} // namespace elvane
