#include "nimb_hookup.h"

namespace elvane {

namespace {

QCoro::Task<> followLink(std::function<void(int)> showSection, NimbLinkSource link)
{
    const NimbLinkIn in = co_await link();
    if (in.target == QLatin1String("tarot"))
        showSection(0);
    else if (in.target == QLatin1String("ramal"))
        showSection(1);
}

} // namespace

void hookUpNimb(std::function<void(int)> showSection, NimbLinkSource link)
{
    setNimbProfileOf([] { return NimbProfile {}; }); // this app keeps no profile details of its own
    followLink(std::move(showSection), std::move(link)); // runs on by itself; nothing waits for it
}

} // namespace elvane
