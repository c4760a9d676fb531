/*
 * Drives the help page: it checks the contact form and runs three kinds of request (topics,
 * questions, tickets) as coroutines that nobody awaits. The public calls raise a flag before
 * starting their coroutine, and the coroutine lowers it when the reply is in. After every co_await
 * it checks that the page state still exists, as the page may have closed meanwhile. Topics,
 * search, focus and remembered card states meet in refreshShown, which rebuilds all rows.
 */
#include "nimb_help_page.h"

#include "elvane_app.h"
#include "i18n/i18n.h"
#include "link/nimb_api.h"
#include "link/nimb_family.h"
#include "link/nimb_link_text.h"
#include "link/url_launcher.h"
#include "utils/messages.h"

#include <QPointer>
#include <QRegularExpression>

namespace elvane {

namespace {

// For the id "faq" this gives "help-faq-true" while focused and "help-faq-false" otherwise, two
// separate entries in _expanded.
QString keyOf(const QString& id, bool focused)
{
    return QStringLiteral("help-") + id + QLatin1Char('-')
        + (focused ? QLatin1String("true") : QLatin1String("false"));
}

} // namespace

// The "@" alone picks the test, so an entry that holds one is never tried as a phone number.
bool nimbIsReachableContact(const QString& contact)
{
    const QString text = contact.trimmed();
    if (text.contains(QLatin1Char('@'))) {
        // Enough to catch a slip of the keyboard; the server's reply is what proves an address.
        static const QRegularExpression email(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"),
            QRegularExpression::UseUnicodePropertiesOption);
        return email.match(text).hasMatch();
    }
    // With the Unicode option \d also takes digits of other scripts, as isDigit does below, so a
    // number in Devanagari digits passes both the pattern and the count.
    static const QRegularExpression phone(
        QStringLiteral(R"(^\+?[\d\s().\-]+$)"), QRegularExpression::UseUnicodePropertiesOption);
    if (!phone.match(text).hasMatch())
        return false;
    // The pattern accepts separators in any number, even alone, so the digits are counted apart:
    // "12-34-56" matches but has only six digits and is refused.
    int digits = 0;
    for (const QChar c : text)
        digits += c.isDigit() ? 1 : 0;
    return digits >= 7;
}

// Stops at the first problem, contact before message, so with both blank only the contact field is
// marked. The default result has an empty text, which is what sendTicket tests.
NimbContactProblem nimbContactProblem(const QString& contact, const QString& message)
{
    const QString missing = rt(QStringLiteral("Please write your message and a phone number or email."));
    if (contact.trimmed().isEmpty())
        return { NimbContactField::Contact, missing };
    if (!nimbIsReachableContact(contact))
        return { NimbContactField::Contact,
            rt(QStringLiteral(
                "“Phone or email”: write a phone number (at least 7 digits) or an email address.")) };
    if (message.trimmed().isEmpty())
        return { NimbContactField::Message, missing };
    return {};
}

NimbHelpPageState::NimbHelpPageState(QObject* parent)
    : QObject(parent)
    , _shown(NimbHelpTopicRow::staticMetaObject)
    , _chats(NimbHelpChat::staticMetaObject)
{
}

NimbHelpPageState::~NimbHelpPageState() = default;

void NimbHelpPageState::setApp(ElvaneApp* app)
{
    if (app == _app)
        return;
    _app = app;
    emit appChanged();
}

void NimbHelpPageState::setQuery(const QString& query)
{
    if (query == _query)
        return;
    _query = query;
    // Rebuilt before queryChanged goes out, so a handler of that signal already finds the rows for
    // the new text.
    refreshShown();
    emit queryChanged();
}

void NimbHelpPageState::load()
{
    // _loading is never lowered again, so one page state loads its topics once. A call made before
    // the app is set leaves it false, and a later call can still load.
    if (_loading || !_app)
        return;
    _loading = true;
    _refreshing = true;
    emit refreshingChanged();
    _load(); // not awaited: the page follows it through its topics and offline
}

QCoro::Task<> NimbHelpPageState::_load()
{
    // The pointer lives in the coroutine's frame and turns null when the page state is deleted, so
    // it must be tested after each wait before any member is touched.
    QPointer<NimbHelpPageState> self(this);
    NimbFamily& family = _app->family();
    const NimbHelpTopics saved = co_await nimbHelpSaved(family);
    if (!self)
        co_return;
    setTopics(saved);
    const NimbHelpFresh fresh = co_await nimbHelpFetch(family);
    if (!self)
        co_return;
    if (fresh.topics)
        setTopics(*fresh.topics);
    // Without fresh topics the saved ones set above stay, and the notice gives the reason. An
    // empty notice is what makes offline() false.
    if (fresh.topics)
        setOfflineNotice({});
    else if (!fresh.reached)
        setOfflineNotice(rt(QStringLiteral("No internet — showing the help saved on this device.")));
    else
        setOfflineNotice(
            rt(QStringLiteral("Could not load the latest help — showing the help saved on this device.")));
    // Lowered last, so topics and notice are settled when the page sees the refresh end.
    _refreshing = false;
    emit refreshingChanged();
}

// Query and focus are left alone, so a search typed during the fetch goes on filtering the fresh
// list.
void NimbHelpPageState::setTopics(const NimbHelpTopics& topics)
{
    _all.clear();
    for (const auto& topic : topics)
        _all.append(NimbHelpTopic::fromJson(topic));
    refreshShown();
}

void NimbHelpPageState::refreshShown()
{
    QList<NimbHelpTopicRow> rows;
    for (const auto& topic : nimbHelpShown(_all, _query, _focus)) {
        const bool focused = _focus && topic.id == *_focus;
        QString key = keyOf(topic.id, focused);
        // A key without a remembered state falls back to `focused`: a topic opened from an answer
        // starts open even if its card was closed before, as that was stored under the other key.
        const bool expanded = _expanded.value(key, focused);
        rows.append({ topic, std::move(key), expanded });
    }
    _shown.setValues(rows);
    emit shownChanged();
}

bool NimbHelpPageState::noMatches() const
{
    // A query of blanks has no search words, so an empty list does not count as a failed search
    // then.
    return _shown.count() == 0 && !nimbHelpSearchWords(_query).isEmpty();
}

void NimbHelpPageState::openSource(const QString& id)
{
    const bool refocused = _focus != id;
    _focus = id;
    if (refocused)
        emit focusIdChanged();
    // setQuery returns early when the text is unchanged, so with no search to clear the new focus
    // would never reach the rows without this rebuild.
    if (_query.isEmpty()) {
        refreshShown();
        return;
    }
    setQuery({});
}

void NimbHelpPageState::setExpanded(const QString& key, bool expanded)
{
    _expanded.insert(key, expanded);
    refreshShown();
}

bool NimbHelpPageState::ask(const QString& question)
{
    const QString trimmed = question.trimmed();
    if (trimmed.isEmpty() || _busy || !_app)
        return false;
    _chatList.prepend(NimbHelpChat { trimmed, false, {}, {}, {} });
    setChats();
    // Raised before _ask starts, because a coroutine runs at once up to its first suspension;
    // raised afterwards, it could overwrite the false set by an answer already in.
    setBusy(true);
    _ask(trimmed); // not awaited: the chat is filled in when the answer comes
    return true;
}

QCoro::Task<> NimbHelpPageState::_ask(QString question)
{
    QPointer<NimbHelpPageState> self(this);
    Json request = Json::object();
    request["app"] = utf8(kNimbAppId);
    request["question"] = utf8(question);
    request["lang"] = utf8(appLang().toText());
    const NimbHelpPosted posted
        = co_await nimbHelpPost(_app->family(), QStringLiteral("ask"), std::move(request));
    if (!self)
        co_return;
    const std::optional<Json>& result = posted.answer;
    setBusy(false);
    // Only one question waits at a time, and it is the newest.
    NimbHelpChat& chat = _chatList.first();
    chat.answered = true;
    // The offline notice above already says the help shown is the saved copy.
    if (!result && !posted.reached) {
        chat.answer = rt(QStringLiteral("No internet — the question could not be sent."));
    } else if (!result) {
        chat.answer = rt(QStringLiteral("No answer came — please try again."));
    } else if (member(*result, "_status") == 429) {
        chat.answer = rt(QStringLiteral("Too many requests — please try again later."));
    } else {
        // "Press **Save**" becomes "Press Save".
        chat.answer = nimbHelpText(*result, "answer").remove(QStringLiteral("**"));
        const Json& sources = member(*result, "sources");
        if (sources.is_array()) {
            for (const auto& source : sources) {
                if (!source.is_object())
                    continue;
                // Both lists grow in the same step, with an empty text for a missing member, so
                // that an index means the same source in each.
                chat.sourceIds << nimbHelpText(source, "id");
                chat.sourceTitles << nimbHelpText(source, "title");
            }
        }
    }
    setChats();
}

void NimbHelpPageState::setChats()
{
    _chats.setValues(_chatList);
}

QString NimbHelpPageState::sendTicket(const QString& name, const QString& contact, const QString& message)
{
    if (_sending)
        return {}; // the ticket on its way answers for this press too
    NimbContactProblem problem = nimbContactProblem(contact, message);
    // Copied out first, since the move below gives the text away.
    const QString said = problem.text;
    // Done for good input too: it clears the last failure, so the same failure coming again is a
    // change and is signalled.
    setProblem(std::move(problem));
    if (!said.isEmpty() || !_app)
        return said;
    Json ticket = Json::object();
    ticket["app"] = utf8(kNimbAppId);
    // The name is not checked above, so a blank one goes out as an empty text.
    ticket["name"] = utf8(name.trimmed());
    ticket["contact"] = utf8(contact.trimmed());
    ticket["message"] = utf8(message.trimmed());
    setSending(true);
    _sendTicket(std::move(ticket)); // not awaited: the outcome comes as a short message
    return {};
}

QCoro::Task<> NimbHelpPageState::_sendTicket(Json ticket)
{
    QPointer<NimbHelpPageState> self(this);
    const auto result = co_await _post(_app->family(), QStringLiteral("ticket"), std::move(ticket));
    if (!self)
        co_return;
    setSending(false);
    // Without an answer this stays null, which is neither an integer nor 429 and so ends in the
    // general failure message.
    const Json status = result ? member(*result, "_status") : Json();
    // An error status is a failure whatever its body claims.
    const bool taken = result && status.is_number_integer() && status.get<int>() >= 200
        && status.get<int>() < 300 && member(*result, "ok") == true;
    // Status 200 with "ok" true gets here; 200 with "ok" false and 500 with "ok" true both go on
    // to the failure message.
    if (taken) {
        _app->messages().show(
            rt(QStringLiteral("Thank you — we will reply on your phone or email. Ticket no."))
            + QLatin1Char(' ') + nimbHelpText(*result, "ticket_id"));
        emit ticketSent();
        co_return;
    }
    const QString said = status == 429 ? rt(QStringLiteral("Too many requests — please try again later."))
                                       : rt(QStringLiteral("Could not send — please try again."));
    // Said in the form, which stays open with what was typed, ready to be sent again; a snack
    // bar too would queue each failed try in front of the thanks for the one that went.
    setProblem({ NimbContactField::None, said });
}

void NimbHelpPageState::clearProblem()
{
    setProblem({});
}

// Field and text are compared together because one signal serves the message and both at-fault
// flags.
void NimbHelpPageState::setProblem(NimbContactProblem problem)
{
    if (problem.field == _problem.field && problem.text == _problem.text)
        return;
    _problem = std::move(problem);
    emit problemChanged();
}

void NimbHelpPageState::setSending(bool sending)
{
    if (sending == _sending)
        return;
    _sending = sending;
    emit sendingChanged();
}

void NimbHelpPageState::openHelpCenter()
{
    if (_app)
        openOrTell(_app->launcher(), _app->messages(), _app->family().api().url(QStringLiteral("/help/")));
}

// Compares the text, not just whether there is one, so a change from one reason to the other is
// signalled too.
void NimbHelpPageState::setOfflineNotice(const QString& notice)
{
    if (notice == _offlineNotice)
        return;
    _offlineNotice = notice;
    emit offlineChanged();
}

void NimbHelpPageState::setBusy(bool busy)
{
    if (busy == _busy)
        return;
    _busy = busy;
    emit busyChanged();
}

} // namespace elvane
