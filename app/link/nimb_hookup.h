#pragma once

#include "link/nimb_link.h"

#include <functional>

namespace elvane {

using NimbLinkSource = std::function<QCoro::Task<NimbLinkIn>()>;

// Called once by the root at start: sets this app's profile hook and follows the link that
// started the app, switching the home shell to Tarot (0) or Ramal / Prashna (1). Returns at
// once. `link` is for tests; the app follows the initial link.
void hookUpNimb(std::function<void(int)> showSection, NimbLinkSource link = initialNimbLink);

} // namespace elvane
