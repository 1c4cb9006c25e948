// The program's pictures live in Qt resources of a static library, which the
// linker keeps only when they are registered explicitly.
#pragma once

namespace klav {

void LadeRessourcen();

} // namespace klav
