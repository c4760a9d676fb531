/*
 * Makes new casts as JSON from random choices and the divination data. A Ramal chart draws only
 * its four mothers and derives the other twelve figures from them; a Tarot draw takes three
 * different cards, each upright or reversed. Both then compose an English reading and give nothing
 * rather than a partial cast when the data falls short. All randomness goes through secureChoice,
 * which takes it from the current ElvaneApp, so an app must exist before anything is cast.
 */
#include "elvane.h"

#include "elvane_app.h"
#include "engine/random_source.h"
#include "i18n/i18n.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace elvane {

namespace {

// Unicode's default lower case, the same on every locale; scripts without case stay as they are.
std::string lower(const std::string& text)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // pass for ASCII. Pure ASCII text then skips the conversion to QString and back.
    const bool ascii
        = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        return QString::fromStdString(text).toLower().toStdString();
    std::string lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lowered;
}

// Joins the pieces into one text with a single allocation.
std::string joined(std::initializer_list<std::string_view> pieces)
{
    // The views may point into temporaries made in the caller's argument list. Those live until
    // the calling expression ends, and the result is a copy, so nothing refers to them afterwards.
    size_t size = 0;
    for (auto piece : pieces)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (auto piece : pieces)
        text.append(piece);
    return text;
}

std::string lensOf(const Lens& lens, const QString& topic)
{
    // A topic without a phrase still gives a readable sentence: the reading then says "For your
    // question".
    const auto entry = lens.constFind(topic);
    return entry == lens.constEnd() ? std::string("your question") : utf8(entry.value());
}

} // namespace

int secureChoice(int n)
{
    Q_ASSERT(n >= 1);
    return ElvaneApp::current().random().choice(n);
}

// Adds the dots row by row and keeps only odd or even: 1+1 and 2+2 are even and give 2, 1+2 is odd
// and gives 1. So 1,2,1,1 and 1,1,2,1 add up to 2,1,1,2.
Figure _add(const Figure& a, const Figure& b)
{
    Figure sum {};
    for (size_t i = 0; i < 4; ++i)
        sum[i] = a[i] == b[i] ? 2 : 1;
    return sum;
}

std::optional<Json> ramalCast(const ElvaneData& data, const QString& question, const QString& topic)
{
    std::array<Figure, 4> mothers {};
    for (auto& mother : mothers) {
        // Sixteen separate choices, one for each row, make all sixteen figures equally likely for
        // each mother.
        for (int& row : mother)
            row = secureChoice(2) == 0 ? 1 : 2;
    }
    std::array<Figure, 4> daughters {};
    for (size_t i = 0; i < 4; ++i) {
        // The daughters are the mothers read across: daughter 0 takes the top row of mothers 0 to
        // 3 in turn, daughter 1 their second rows, and so on.
        for (size_t j = 0; j < 4; ++j)
            daughters[i][j] = mothers[j][i];
    }
    const std::array<Figure, 4> nieces {
        _add(mothers[0], mothers[1]),
        _add(mothers[2], mothers[3]),
        _add(daughters[0], daughters[1]),
        _add(daughters[2], daughters[3]),
    };
    const Figure rightWitness = _add(nieces[0], nieces[1]);
    const Figure leftWitness = _add(nieces[2], nieces[3]);
    // Each mother row enters this sum twice, once through the mothers and once through the
    // daughters. The Judge's dots therefore add up to an even number, and only eight of the
    // sixteen figures can come up here.
    const Figure judge = _add(rightWitness, leftWitness);
    const Figure reconciler = _add(judge, mothers[0]);

    bool missing = false;
    // A failed lookup sets the shared flag and gives null, so several figures can be copied before
    // one check. The flag is never cleared, and each batch of copies needs a check after it.
    auto copyOf = [&](const Figure& figure) -> Json {
        const Json* record = data.figureFor(figure);
        if (!record) {
            missing = true;
            return Json();
        }
        return *record;
    };

    Json judgeCopy = copyOf(judge);
    Json rightCopy = copyOf(rightWitness);
    Json leftCopy = copyOf(leftWitness);
    // Checked before the Judge's fields are read, so that a missing record cannot put the word
    // "null" into the reading.
    if (missing)
        return std::nullopt;

    // These texts, and the advice below, are taken out now because judgeCopy is moved into the
    // cast further down and can't be read after that.
    const std::string verdict = textOfUtf8(member(judgeCopy, "verdict"));
    const std::string yesno = textOfUtf8(member(judgeCopy, "yesno"));
    const std::string reading = joined(
        { "The Judge is ", textOfUtf8(member(judgeCopy, "name")), " (", textOfUtf8(member(judgeCopy, "en")),
            ") \u2014 ", textOfUtf8(member(judgeCopy, "reading")), " For ", lensOf(data.ramalLens(), topic),
            ", the elvane's verdict is ", lower(verdict), ". The Right Witness (",
            textOfUtf8(member(rightCopy, "name")), ") shows the matter as it now stands; the Left Witness (",
            textOfUtf8(member(leftCopy, "name")), ") shows where it is heading." });
    Json advice = member(judgeCopy, "advice");

    auto listOf = [&](const std::array<Figure, 4>& figures) {
        Json list = Json::array();
        list.get_ref<Json::array_t&>().reserve(figures.size());
        for (const auto& figure : figures)
            list.push_back(copyOf(figure));
        return list;
    };

    Json cast = Json::object();
    // Room for fourteen entries covers the thirteen keys set below, so the object doesn't grow
    // step by step.
    cast.get_ref<Json::object_t&>().reserve(14);
    cast["question"] = utf8(question.trimmed());
    cast["topic"] = utf8(topic);
    cast["mothers"] = listOf(mothers);
    cast["daughters"] = listOf(daughters);
    cast["nieces"] = listOf(nieces);
    cast["right_witness"] = std::move(rightCopy);
    cast["left_witness"] = std::move(leftCopy);
    cast["judge"] = std::move(judgeCopy);
    cast["reconciler"] = copyOf(reconciler);
    // The second check covers the mothers, daughters, nieces and reconciler, which were looked up
    // after the first one.
    if (missing)
        return std::nullopt;
    cast["verdict"] = verdict;
    cast["yesno"] = yesno;
    cast["reading"] = reading;
    cast["advice"] = std::move(advice);
    return cast;
}

std::optional<Json> tarotCast(const ElvaneData& data, const QString& question, const QString& topic)
{
    const Json& cards = member(data.tarot, "cards");
    const Json& positions = member(data.tarot, "positions");
    // With fewer than three cards the last draw would ask secureChoice for a number out of none,
    // which breaks its precondition.
    if (!cards.is_array() || cards.size() < 3 || !positions.is_array() || positions.size() < 3)
        return std::nullopt;

    std::vector<size_t> remaining(cards.size());
    for (size_t i = 0; i < remaining.size(); ++i)
        remaining[i] = i;

    std::array<size_t, 3> picked {};
    std::array<bool, 3> reversed {};
    // Draws without putting back: the chosen index leaves the list, so no card comes twice. With
    // five cards, choosing place 1 twice picks card 1 and then card 2, since 0,2,3,4 remain after
    // the first draw.
    for (size_t draw = 0; draw < 3; ++draw) {
        const auto at = size_t(secureChoice(int(remaining.size())));
        picked[draw] = remaining[at];
        remaining.erase(remaining.begin() + std::ptrdiff_t(at));
        reversed[draw] = secureChoice(2) == 1;
    }

    // Only the third card, the outcome, decides verdict and yes or no; the first two affect just
    // the reading text.
    const Json& outcome = cards[picked[2]];
    const Json& tone = member(outcome, "tone");
    if (!tone.is_number())
        return std::nullopt;
    // The fraction is dropped toward zero before the orientation turns the sign.
    double whole = std::trunc(tone.get<double>());
    // A tone of -1.9 becomes -1 and, reversed, 1, which is Favourable. A tone of 0.7 becomes 0 and
    // is Balanced either way, as minus zero is neither above nor below zero.
    if (reversed[2])
        whole = -whole;
    const char* verdict = whole > 0 ? ELVANE_TR_NOOP("Favourable")
        : whole < 0                 ? ELVANE_TR_NOOP("Challenging")
                                    : ELVANE_TR_NOOP("Balanced");
    const char* yesno = whole > 0 ? ELVANE_TR_NOOP("Yes")
        : whole < 0               ? ELVANE_TR_NOOP("No")
                                  : ELVANE_TR_NOOP("Maybe");

    Json drawn = Json::array();
    for (size_t draw = 0; draw < 3; ++draw) {
        const Json& record = cards[picked[draw]];
        Json card = Json::object();
        card["name"] = member(record, "name");
        card["roman"] = member(record, "roman");
        card["position"] = textOfUtf8(positions[draw]);
        card["reversed"] = reversed[draw];
        // The meaning is fixed here by the orientation, so the reading below and later readers of
        // the cast needn't choose again.
        card["meaning"] = member(record, reversed[draw] ? "reversed" : "upright");
        drawn.push_back(std::move(card));
    }

    // Composed from the finished cards, so it must come before drawn is moved into the cast.
    const std::string reading = joined({ "For ", lensOf(data.tarotLens(), topic),
        ": the situation is coloured by ", textOfUtf8(drawn[0]["name"]), " (",
        textOfUtf8(drawn[0]["meaning"]), "). The cards advise ", textOfUtf8(drawn[1]["name"]), " \u2014 ",
        textOfUtf8(drawn[1]["meaning"]), ". The likely outcome, ", textOfUtf8(drawn[2]["name"]),
        reversed[2] ? " reversed" : "", ", points to ", textOfUtf8(drawn[2]["meaning"]),
        ". Overall the reading is ", lower(verdict), "." });

    Json cast = Json::object();
    cast["question"] = utf8(question.trimmed());
    cast["topic"] = utf8(topic);
    cast["cards"] = std::move(drawn);
    cast["verdict"] = verdict;
    cast["yesno"] = yesno;
    cast["reading"] = reading;
    return cast;
}

} // namespace elvane
