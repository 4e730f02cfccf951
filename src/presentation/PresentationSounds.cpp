/*
 * Forwards the whoosh request; calling an empty std::function would throw.
 */
#include "presentation/PresentationSounds.h"

namespace Kestrel {

void PresentationSounds::Whoosh() {
    if (whoosh) whoosh();
}

}  // namespace Kestrel
