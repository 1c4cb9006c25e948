#include "tools/guithread.h"

#include <QCoreApplication>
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

// Lives on the GUI thread, made with the application so that no worker has to make
// it; its signal, emitted by a worker, reaches the GUI thread through Qt's queue,
// which allocates the queued call itself.
class Wecker : public QObject {
    Q_OBJECT
  public:
    Wecker() { connect(this, &Wecker::wecke, this, &arbeiteAb, Qt::QueuedConnection); }
  signals:
    void wecke();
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
    emit wecker->wecke();
    std::unique_lock<std::mutex> l(sperre);
    erledigt.wait(l, [&] { return arbeit.fertig; });
}

} // namespace klav

#include "guithread.moc"
