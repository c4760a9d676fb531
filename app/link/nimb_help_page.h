#pragma once

#include "link/nimb_help.h"
#include "utils/gadget_list_model.h"

#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace elvane {

class ElvaneApp;

// One topic card.
struct NimbHelpTopicRow {
    Q_GADGET
    QML_VALUE_TYPE(nimbHelpTopicRow)
    Q_PROPERTY(elvane::NimbHelpTopic topic MEMBER topic)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(bool expanded MEMBER expanded)

public:
    NimbHelpTopic topic;
    // Where the card's open or closed state is remembered: the id and whether it is focused,
    // so a topic that becomes focused starts afresh, open.
    QString key;
    bool expanded = false;
};

// One question asked on the page and what came back.
struct NimbHelpChat {
    Q_GADGET
    QML_VALUE_TYPE(nimbHelpChat)
    Q_PROPERTY(QString question MEMBER question)
    Q_PROPERTY(bool answered MEMBER answered)
    Q_PROPERTY(QString answer MEMBER answer)
    Q_PROPERTY(QStringList sourceIds MEMBER sourceIds)
    Q_PROPERTY(QStringList sourceTitles MEMBER sourceTitles)

public:
    QString question;
    bool answered = false;
    QString answer; // the server's text without its "**" marks, or the page's own message
    // The help topics the answer points to, each an id and a title at the same place.
    QStringList sourceIds;
    QStringList sourceTitles;
};

// Whether a "Phone or email" entry can be answered: a phone number (digits with blanks, "+",
// "-", "." or brackets between them, seven digits at least) or an e-mail address (one "@" with
// a dotted domain after it, nothing blank).
bool nimbIsReachableContact(const QString& contact);

// Which field of the contact form a problem is about.
enum class NimbContactField { None, Contact, Message };

// What keeps a ticket from being sent: the field at fault and the message that names it.
struct NimbContactProblem {
    NimbContactField field = NimbContactField::None;
    QString text; // translated; empty when nothing is wrong
};
NimbContactProblem nimbContactProblem(const QString& contact, const QString& message);

// What the help page holds while it is open: the topics (saved or built in, then fresh), the
// search, the topic opened from an answer, the questions asked and whether one is waiting.
// Made with the page and gone with it; an answer that comes after that is dropped.
class NimbHelpPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(elvane::GadgetListModel* topics READ topics CONSTANT)
    Q_PROPERTY(elvane::GadgetListModel* chats READ chats CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY offlineChanged)
    Q_PROPERTY(QString offlineNotice READ offlineNotice NOTIFY offlineChanged)
    Q_PROPERTY(bool noMatches READ noMatches NOTIFY shownChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString focusId READ focusId NOTIFY focusIdChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(bool contactAtFault READ contactAtFault NOTIFY problemChanged)
    Q_PROPERTY(bool messageAtFault READ messageAtFault NOTIFY problemChanged)

public:
    explicit NimbHelpPageState(QObject* parent = nullptr);
    ~NimbHelpPageState() override;

    ElvaneApp* app() const { return _app; }
    void setApp(ElvaneApp* app);
    // The cards shown, one NimbHelpTopicRow each.
    GadgetListModel* topics() { return &_shown; }
    // The questions, newest first, one NimbHelpChat each.
    GadgetListModel* chats() { return &_chats; }
    // True from the start of the load until the server's topics are in or have failed.
    bool refreshing() const { return _refreshing; }
    // The last refresh failed: the saved or built-in topics are shown.
    bool offline() const { return !_offlineNotice.isEmpty(); }
    // Why the fresh topics are missing, translated: no connection, or a server that failed.
    QString offlineNotice() const { return _offlineNotice; }
    // The search has words and no topic holds them all.
    bool noMatches() const;
    QString query() const { return _query; }
    void setQuery(const QString& query);
    QString focusId() const { return _focus.value_or(QString()); }
    bool busy() const { return _busy; }
    // A ticket is on its way; the contact form waits for its outcome.
    bool sending() const { return _sending; }
    // What the contact form says is wrong (a field, or a ticket that failed), else empty.
    QString problem() const { return _problem.text; }
    bool contactAtFault() const { return _problem.field == NimbContactField::Contact; }
    bool messageAtFault() const { return _problem.field == NimbContactField::Message; }

    // Shows the saved or built-in topics, then the fresh ones. The page starts it once made.
    Q_INVOKABLE void load();
    // Asks a question; false (and nothing sent) when it is blank or another one is waiting.
    Q_INVOKABLE bool ask(const QString& question);
    // Puts the topic an answer points to first and open, and shows every topic.
    Q_INVOKABLE void openSource(const QString& id);
    // Remembers a card opened or closed.
    Q_INVOKABLE void setExpanded(const QString& key, bool expanded);
    // Sends a support ticket; the message saying what is wrong instead, when something is
    // (then nothing is sent), else empty. The outcome comes as a short message; ticketSent
    // follows a ticket the server took, and after any other outcome the form keeps its text.
    Q_INVOKABLE QString sendTicket(const QString& name, const QString& contact, const QString& message);
    // The form was changed or opened afresh: what it said is wrong no longer holds.
    Q_INVOKABLE void clearProblem();
    // Opens the family's web help centre in the browser.
    Q_INVOKABLE void openHelpCenter();

    void classBegin() override { }
    void componentComplete() override { load(); }

signals:
    void appChanged();
    void refreshingChanged();
    void offlineChanged();
    void queryChanged();
    void focusIdChanged();
    void busyChanged();
    void sendingChanged();
    void shownChanged();
    void problemChanged();
    void ticketSent();

private:
    QCoro::Task<> _load();
    QCoro::Task<> _ask(QString question);
    QCoro::Task<> _sendTicket(Json ticket);
    void setTopics(const NimbHelpTopics& topics);
    void refreshShown();
    void setChats();
    void setOfflineNotice(const QString& notice);
    void setBusy(bool busy);
    void setSending(bool sending);
    void setProblem(NimbContactProblem problem);

    ElvaneApp* _app = nullptr;
    bool _loading = false;
    bool _refreshing = false;
    QList<NimbHelpTopic> _all;
    QString _offlineNotice;
    QString _query;
    std::optional<QString> _focus;
    QList<NimbHelpChat> _chatList;
    bool _busy = false;
    bool _sending = false;
    NimbContactProblem _problem;
    QHash<QString, bool> _expanded;
    GadgetListModel _shown;
    GadgetListModel _chats;
};

} // namespace elvane
