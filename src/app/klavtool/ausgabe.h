// The text form of a document: one line per record.
#pragma once

#include <cstdio>

namespace klav {

class KVD;

void SchreibeDokument(const KVD& dok, std::FILE* aus);

} // namespace klav
