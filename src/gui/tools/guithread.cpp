#include "tools/guithread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace klav {

namespace {

struct Arbeit {
    const std::function<void()>* f;
    bool fertig = false;
};

std::mutex sperre;
std::condition_variable erledigt;
std::deque<Arbeit*> warteschlange;

// On the GUI thread: everything handed over so far. A message box inside a piece of
// work runs a nested loop, which may take the next pieces meanwhile.
void arbeiteAb() {
    std::unique_lock<std::mutex> l(sperre);
    while (!warteschlange.empty()) {
        Arbeit* a = warteschlange.front();
        warteschlange.pop_front();
        l.unlock();
        (*a->f)();
        l.lock();
        a->fertig = true;
        erledigt.notify_all();
    }
}

// Lives on the GUI thread; an event posted to it takes the work handed over. It is
// made with the application, so no worker has to create it.
class Wecker : public QObject {
  protected:
    void customEvent(QEvent*) override { arbeiteAb(); }
};
Wecker* wecker = nullptr;

void erzeugeWecker() {
    wecker = new Wecker;
    QObject::connect(qApp, &QObject::destroyed, [] { wecker = nullptr; });
}
Q_COREAPP_STARTUP_FUNCTION(erzeugeWecker)

} // namespace

void AufGuiThread(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !wecker || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    Arbeit arbeit{&f};
    {
        std::lock_guard<std::mutex> l(sperre);
        warteschlange.push_back(&arbeit);
    }
    QCoreApplication::postEvent(wecker, new QEvent(QEvent::User));
    std::unique_lock<std::mutex> l(sperre);
    erledigt.wait(l, [&] { return arbeit.fertig; });
}

} // namespace klav
