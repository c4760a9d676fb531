// Any bytes through the help topics' way in: the server's document as decoded, each topic as the
// page reads it, and the saved copy, which must always give some topics to show.

#include "link/nimb_help_topics.h"

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace elvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const NimbHelpTopics topics = _decode(text);
    for (const auto& topic : topics) {
        if (!topic.is_object())
            std::abort();
        NimbHelpTopic::fromJson(topic);
    }

    // A refresh keeps the decoded list re-encoded; read back, it is the same list.
    if (!topics.isEmpty() && size < 1024 * 1024) {
        const auto again = _decode(nimbHelpTopicsText(topics));
        if (again != topics)
            std::abort();
    }

    const NimbHelpTopics saved = nimbHelpTopicsFromSaved(QString::fromUtf8(text.data(), qsizetype(size)));
    if (saved.isEmpty())
        std::abort();
    return 0;
}
