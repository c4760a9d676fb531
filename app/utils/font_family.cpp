/*
 * Renames a font family by overwriting characters inside the font's name table. The table
 * directory leads to the "name" table, whose records lead to the strings, and each string is
 * searched and patched in place. Sizes and offsets are checked against the data before the bytes
 * they point to are touched.
 */
#include "font_family.h"

#include <QtEndian>

namespace elvane {

namespace {

quint16 u16(const char* at)
{
    return qFromBigEndian<quint16>(at);
}
quint32 u32(const char* at)
{
    return qFromBigEndian<quint32>(at);
}

// Replaces `from` by `to` wherever it occurs in text[0, size); `wide` texts hold each
// character in two bytes, high byte first (the Unicode and Windows platforms).
void replaceIn(char* text, qsizetype size, QByteArrayView from, QByteArrayView to, bool wide)
{
    const qsizetype step = wide ? 2 : 1;
    const qsizetype span = from.size() * step;
    for (qsizetype at = 0; at + span <= size; at += step) {
        bool same = true;
        for (qsizetype i = 0; same && i < from.size(); ++i)
            same = (!wide || text[at + i * 2] == 0) && text[at + i * step + step - 1] == from[i];
        if (!same)
            continue;
        for (qsizetype i = 0; i < to.size(); ++i)
            text[at + i * step + step - 1] = to[i];
        // Together with the loop's own step this continues right behind the replaced text: 14 wide
        // characters span 28 bytes, 26 here and 2 there.
        at += span - step;
    }
}

} // namespace

QByteArray withFamilyRenamed(QByteArray font, QByteArrayView from, QByteArrayView to)
{
    // Equal lengths keep every stored offset and length valid. The 12 bytes are the font header,
    // followed by 16 for each table record.
    if (from.isEmpty() || from.size() != to.size() || font.size() < 12)
        return font;
    const char* bytes = font.constData();
    const quint16 tableCount = u16(bytes + 4);
    if (font.size() < 12 + qsizetype(tableCount) * 16)
        return font;

    for (quint16 table = 0; table < tableCount; ++table) {
        const char* record = bytes + 12 + table * 16;
        if (QByteArrayView(record, 4) != "name")
            continue;
        const qsizetype start = u32(record + 8);
        const qsizetype length = u32(record + 12);
        if (start + length > font.size() || length < 6)
            return font;
        // If the bytes are shared, this makes a copy and `bytes` and `record` stay with the old
        // one, so from here on everything goes through `name`.
        char* name = font.data() + start; // detaches once, before any change
        const qsizetype count = u16(name + 2);
        const qsizetype storage = u16(name + 4);
        if (6 + count * 12 > length || storage > length)
            return font;
        for (qsizetype i = 0; i < count; ++i) {
            const char* entry = name + 6 + i * 12;
            const quint16 platform = u16(entry);
            const qsizetype size = u16(entry + 8);
            const qsizetype offset = storage + u16(entry + 10);
            // Skips only a string that reaches past the table; the other names are still changed.
            if (offset + size > length)
                continue;
            replaceIn(name + offset, size, from, to, platform == 0 || platform == 3);
        }
        return font;
    }
    return font;
}

} // namespace elvane
