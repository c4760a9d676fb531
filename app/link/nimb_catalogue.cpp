// The family catalogue built into the app: what the apps page lists until a registry from the
// family server has been applied. Rows carry no install data, so no update is offered from it.

#include "nimb_apps.h"
#include "nimb_link_text.h"

namespace elvane {

namespace {

// Builds a catalogue entry from seven C strings. They share one type, so the compiler cannot
// notice two that are swapped: the order is id, name, emoji, scheme, package, about, section.
// Members not set here keep the defaults of NimbApp.
NimbApp row(const char* id, const char* name, const char* emoji, const char* scheme, const char* package,
    const char* about, const char* section)
{
    NimbApp app;
    // The texts are decoded as UTF-8 because the rows hold emoji and long dashes. This relies on
    // narrow literals being compiled as UTF-8; a Latin-1 reading would turn the four bytes of "🧩"
    // into four separate characters.
    app.id = QString::fromUtf8(id);
    app.name = QString::fromUtf8(name);
    app.emoji = QString::fromUtf8(emoji);
    app.scheme = QString::fromUtf8(scheme);
    app.package = QString::fromUtf8(package);
    // The web folder is taken from the id, not from the scheme or the name. For "kalendo",
    // NimbApp::webUrl then asks for "/static/kalendo/". A row whose folder differs from its id
    // would need a parameter of its own.
    app.web = app.id;
    app.about = QString::fromUtf8(about);
    app.section = QString::fromUtf8(section);
    return app;
}

} // namespace

// Gives the list that NimbFamily::apps falls back to until setApps has taken a list that is not
// empty. It must keep at least one row, because setApps ignores empty lists and so the catalogue
// in force is never empty either.
const QList<NimbApp>& builtInNimbApps()
{
    // Keep the ids unique: nimbAppById walks the list in order and returns the first match, so a
    // second row with the same id could not be found by it. Rows of one section are not all
    // adjacent either: "sabha" is "social" but follows the "business" rows, and "safar" returns to
    // "general" at the end.
    static const QList<NimbApp> apps {
        row("talven", "TALVEN", "🧩", "talvenhub", "app.talven.hub",
            ELVANE_RT_NOOP("All TALVEN apps in one place — find, update and connect them."), "general"),
        row("kalendo", "Kalendo", "📅", "kalendo", "app.talven.kalendo",
            ELVANE_RT_NOOP("Indian calendar with festivals, tithis and reminders in your language."),
            "general"),
        row("mirel", "Mirel", "📝", "mirel", "app.talven.mirel",
            ELVANE_RT_NOOP("Notes and checklists that stay on your device."), "general"),
        row("bavo", "Bavo", "💬", "bavo", "app.talven.bavo",
            ELVANE_RT_NOOP("Chat with family and friends, even on a slow connection."), "social"),
        row("sendra", "Sendra", "✉️", "sendra", "app.talven.sendra",
            ELVANE_RT_NOOP("Simple mail for your own address, easy to read in your language."), "social"),
        row("fotali", "Fotali", "📷", "fotali", "app.talven.fotali",
            ELVANE_RT_NOOP("Keep photos and short videos and share them with the people you choose."),
            "social"),
        row("elvane", "Elvane", "🔮", "vovoredada", "app.talven.elvane",
            ELVANE_RT_NOOP(
                "Tarot cards and Ramal / Prashna — ask a question, read the answer. Works offline."),
            "occult"),
        row("jyotil", "Jyotil", "🪐", "jyotil", "app.talven.jyotil",
            ELVANE_RT_NOOP("Birth charts, dashas and daily transits for astrologers and their clients."),
            "occult"),
        row("ankora", "Ankora", "🔢", "ankora", "app.talven.ankora",
            ELVANE_RT_NOOP("Numerology of names, birth dates, mobile and vehicle numbers."), "occult"),
        row("muhurto", "Muhurto", "🕉️", "muhurto", "app.talven.muhurto",
            ELVANE_RT_NOOP("Auspicious times for weddings, travel, purchases and new work."), "occult"),
        row("milano", "Milano", "💞", "milano", "app.talven.milano",
            ELVANE_RT_NOOP("Kundli matching with guna milan and dosha checks for marriage."), "occult"),
        row("hastra", "Hastra", "✋", "hastra", "app.talven.hastra",
            ELVANE_RT_NOOP("Palm reading guide that explains each line with pictures."), "occult"),
        row("vastel", "Vastel", "🧭", "vastel", "app.talven.vastel",
            ELVANE_RT_NOOP("Vaastu check of a plot or home from its length, breadth and facing."), "vaastu"),
        row("dishaa", "Dishaa", "🧲", "dishaa", "app.talven.dishaa",
            ELVANE_RT_NOOP("Compass that lays the sixteen Vaastu zones over your floor plan."), "vaastu"),
        row("grihu", "Grihu", "🏡", "grihu", "app.talven.grihu",
            ELVANE_RT_NOOP("Plan rooms, doors and colours of a new home the Vaastu way."), "vaastu"),
        row("khatavo", "Khatavo", "📒", "khatavo", "app.talven.khatavo",
            ELVANE_RT_NOOP("Credit book for shops — note dues and send payment reminders."), "business"),
        row("stokri", "Stokri", "📦", "stokri", "app.talven.stokri",
            ELVANE_RT_NOOP("Stock and orders for small shops, with low-stock alerts."), "business"),
        row("billu", "Billu", "🧾", "billu", "app.talven.billu",
            ELVANE_RT_NOOP("Bills and GST invoices from your phone, shared as PDF."), "business"),
        row("bahira", "Bahira", "📊", "bahira", "app.talven.bahira",
            ELVANE_RT_NOOP("Daily sales, expenses and simple books for a small trade."), "business"),
        row("sabha", "Sabha", "👥", "sabha", "app.talven.sabha",
            ELVANE_RT_NOOP("Groups for your community, society or class, with notices and polls."), "social"),
        row("safar", "Safar", "🚗", "safar", "app.talven.safar",
            ELVANE_RT_NOOP("Vehicle papers, service dates and fuel log in one place."), "general"),
    };
    // The reference stays valid until the program's statics are destroyed. The list is built
    // during the first call and shared by later ones, so callers pay for no copy.
    return apps;
}

} // namespace elvane
