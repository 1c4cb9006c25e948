#include "tools/werkzeugdialog.h"

#include "common/guithread.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "score/kvd.h"
#include "tools/transponieren.h"
#include "workspace/ausgabe.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace klav {

namespace {
QPushButton* Knopf(QWidget* eltern, const char* text, int id) {
    return MitId(new QPushButton(QtMnemonik(text), eltern), id);
}
} // namespace

WerkzeugDialog::WerkzeugDialog(QWidget* owner, AUSGABE& job, const QString& titel, Arbeit a)
    : QDialog(owner), arbeit(std::move(a)), job_(job), ui_(this) {
    setWindowTitle(titel);
    auto* layout = new QVBoxLayout(this);
    inhalt_ = new QVBoxLayout;
    layout->addLayout(inhalt_);
    auto* knoepfe = new QHBoxLayout;
    okKnopf_ = Knopf(this, "~Ok", 1);
    okKnopf_->setDefault(true);
    auto* abbruch = Knopf(this, "~Abbruch", 2);
    auto* hilfe = Knopf(this, "~Hilfe", 3);
    hilfe->setEnabled(false); // the help window comes with the shell
    knoepfe->addWidget(okKnopf_);
    knoepfe->addWidget(abbruch);
    knoepfe->addWidget(hilfe);
    layout->addLayout(knoepfe);
    connect(okKnopf_, &QPushButton::clicked, this, [this] { ok(); });
    connect(abbruch, &QPushButton::clicked, this, [this] { abbrechen(); });
    job_.window = &ui_;
}

WerkzeugDialog::~WerkzeugDialog() {
    StoppeJob(&job_);
    WarteAufWorker();
}

void WerkzeugDialog::ok() {
    okKnopf_->setEnabled(false);
    if (!Uebernehmen()) {
        abbrechen();
        return;
    }
    job_.document->SetzeVeraendert();
    gestartet_ = true;
    worker_ = std::thread([this] {
        arbeit(&job_, &ui_);
        fertig_.store(true);
        // The worker's "~Abbruch" for the dialog, which ends it if still open.
        SpaeterImGuiThread(this, [this] {
            if (isVisible()) abbrechen();
        });
    });
}

void WerkzeugDialog::abbrechen() {
    StoppeJob(&job_);
    QDialog::reject();
}

void WerkzeugDialog::reject() {
    abbrechen();
}

void WerkzeugDialog::WarteAufWorker() {
    if (!worker_.joinable()) return;
    // The worker may still want a message box on this thread.
    while (!fertig_.load()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker_.join();
}

} // namespace klav
