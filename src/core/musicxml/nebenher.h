// Independent pieces of work (the parts of a score) spread over the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace klav {

// Calls arbeit(k) once for every k in 0..anzahl-1, on the calling thread and up to
// one helper thread per further core; returns when all calls have returned. Each
// call must touch only what belongs to its k. umfang is about how many bytes of text
// the whole work reads or writes: a helper is started only for every quarter MiB of
// it, since for a small file starting threads costs more than they save.
void JedesNebenher(std::size_t anzahl, std::size_t umfang,
                   const std::function<void(std::size_t)>& arbeit);

} // namespace klav
