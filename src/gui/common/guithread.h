// Running code on the GUI thread, the only thread that may touch a widget: "sent"
// (the caller waits for the result there) or "posted" (queued, the caller goes on).
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace klav {

// True on the thread of the application object (and when there is none yet).
bool AufGuiThread();

namespace detail {
// Runs f on the GUI thread and returns when it has run; directly on that thread.
void SendeAnGui(const std::function<void()>& f);
} // namespace detail

// Runs f on the GUI thread and waits for it there; called on the GUI thread it runs
// at once, so it never waits for itself. Returns f's result.
template <class F> auto ImGuiThread(F&& f) -> std::invoke_result_t<F&> {
    using Ergebnis = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<Ergebnis>) {
        detail::SendeAnGui([&f] { f(); });
    } else {
        std::optional<Ergebnis> ergebnis;
        detail::SendeAnGui([&] { ergebnis.emplace(f()); });
        return std::move(*ergebnis);
    }
}

// Queues f for the GUI thread's event loop and returns at once, also on the GUI
// thread itself (f then runs after the current event). f is dropped when kontext
// has been destroyed before it runs.
void SpaeterImGuiThread(QObject* kontext, std::function<void()> f);

// A window's queue of work for the GUI thread, for threads that report to it (a
// device's player thread, the end of a started program): the work passes through a
// lock of our own and only a knock through Qt's queue, so the thread checker sees the
// hand-over. What is still queued when the box goes is dropped.
class GuiPostfach : public QObject {
    Q_OBJECT
  public:
    explicit GuiPostfach(QObject* eltern);
    ~GuiPostfach() override;
    // From any thread; returns at once. Only while the box exists.
    void Lege(std::function<void()> f);
    // The same for a thread that may report after the box has gone: from then on what
    // it hands in is dropped.
    std::function<void(std::function<void()>)> Adresse();

  signals:
    void geklopft();

  private:
    struct Zugang {
        std::mutex sperre;
        GuiPostfach* fach = nullptr;
    };
    void arbeiteAb();
    std::mutex sperre_;
    std::deque<std::function<void()>> arbeit_;
    std::shared_ptr<Zugang> zugang_;
};

} // namespace klav
