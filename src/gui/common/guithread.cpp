#include "common/guithread.h"

#include <QCoreApplication>
#include <QThread>

namespace klav {

bool AufGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

namespace detail {
void SendeAnGui(const std::function<void()>& f) {
    if (AufGuiThread())
        f();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}
} // namespace detail

void SpaeterImGuiThread(QObject* kontext, std::function<void()> f) {
    QObject* ziel = kontext ? kontext : QCoreApplication::instance();
    QMetaObject::invokeMethod(ziel, std::move(f), Qt::QueuedConnection);
}

} // namespace klav
