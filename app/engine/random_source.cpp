/*
 * Draws numbers from the operating system's generator; n = 3 gives 0, 1 or 2.
 */
#include "random_source.h"

#include <QRandomGenerator>

namespace elvane {

int SecureRandomSource::choice(int n)
{
    return int(QRandomGenerator::system()->bounded(quint32(n)));
}

} // namespace elvane
