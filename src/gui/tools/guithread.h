// Running a piece of work on the GUI thread from a worker and waiting for it.
#pragma once

#include <functional>
#include <type_traits>

namespace klav {

// Runs f on the GUI thread and waits for it (directly when called there). The work
// and its end pass through a lock of our own, not only through Qt's queue, so that
// what f wrote is ordered before the waiting thread reads it also for the thread
// checker, which does not see into Qt.
void AufGuiThread(const std::function<void()>& f);

// The same for work with a result.
template <class F> auto AufGuiThreadMit(F&& f) -> decltype(f()) {
    if constexpr (std::is_void_v<decltype(f())>) {
        AufGuiThread(std::function<void()>(std::forward<F>(f)));
    } else {
        decltype(f()) ergebnis{};
        AufGuiThread([&] { ergebnis = f(); });
        return ergebnis;
    }
}

} // namespace klav
