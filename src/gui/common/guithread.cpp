#include "common/guithread.h"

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

bool AufGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

namespace detail {
// The work and its end pass through a lock of our own, not only through Qt's queue,
// so that what f wrote is ordered before the waiting thread reads it also for the
// thread checker, which does not see into Qt.
void SendeAnGui(const std::function<void()>& f) {
    if (AufGuiThread() || !wecker) {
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
} // namespace detail

void SpaeterImGuiThread(QObject* kontext, std::function<void()> f) {
    QObject* ziel = kontext ? kontext : QCoreApplication::instance();
    QMetaObject::invokeMethod(ziel, std::move(f), Qt::QueuedConnection);
}

GuiPostfach::GuiPostfach(QObject* eltern) : QObject(eltern), zugang_(std::make_shared<Zugang>()) {
    zugang_->fach = this;
    connect(this, &GuiPostfach::geklopft, this, &GuiPostfach::arbeiteAb, Qt::QueuedConnection);
}

GuiPostfach::~GuiPostfach() {
    std::lock_guard<std::mutex> l(zugang_->sperre);
    zugang_->fach = nullptr;
}

std::function<void(std::function<void()>)> GuiPostfach::Adresse() {
    std::shared_ptr<Zugang> z = zugang_;
    return [z](std::function<void()> f) {
        std::lock_guard<std::mutex> l(z->sperre);
        if (z->fach) z->fach->Lege(std::move(f));
    };
}

void GuiPostfach::Lege(std::function<void()> f) {
    {
        std::lock_guard<std::mutex> l(sperre_);
        arbeit_.push_back(std::move(f));
    }
    emit geklopft();
}

void GuiPostfach::arbeiteAb() {
    std::unique_lock<std::mutex> l(sperre_);
    while (!arbeit_.empty()) {
        std::function<void()> f = std::move(arbeit_.front());
        arbeit_.pop_front();
        l.unlock();
        f();
        l.lock();
    }
}

} // namespace klav

#include "guithread.moc"
