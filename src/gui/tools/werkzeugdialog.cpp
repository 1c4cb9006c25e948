#include "tools/werkzeugdialog.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "score/kvd.h"
#include "tools/transponieren.h"
#include "workspace/ausgabe.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace klav {

namespace {
QPushButton* Knopf(QWidget* eltern, const char* text, int id) {
    return MitId(new QPushButton(QtMnemonik(text), eltern), id);
}
} // namespace

WerkzeugDialog::WerkzeugDialog(QWidget* owner, AUSGABE& job, const QString& titel, int hilfePanel,
                               Arbeit a)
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
    knoepfe->addWidget(okKnopf_);
    knoepfe->addWidget(abbruch);
    knoepfe->addWidget(hilfe);
    layout->addLayout(knoepfe);
    connect(okKnopf_, &QPushButton::clicked, this, [this] { ok(); });
    connect(abbruch, &QPushButton::clicked, this, [this] { abbrechen(); });
    connect(hilfe, &QPushButton::clicked, this,
            [this, hilfePanel] { emit hilfeAngefordert(hilfePanel); });
    // The worker's "~Abbruch" for the dialog, which ends it if still open.
    connect(
        this, &WerkzeugDialog::workerBeendet, this,
        [this] {
            if (isVisible()) abbrechen();
        },
        Qt::QueuedConnection);
}

WerkzeugDialog::~WerkzeugDialog() {
    stopp_.store(true);
    WarteAufWorker();
}

void WerkzeugDialog::ok() {
    okKnopf_->setEnabled(false);
    if (!Uebernehmen()) {
        abbrechen();
        return;
    }
    job_.document->SetzeVeraendert();
    bild_ = Schnappschuss(job_);
    gestartet_ = true;
    worker_ = std::thread([this, parameter = job_.parameter, mode = job_.mode] {
        arbeit(
            bild_, parameter, mode, [this] { return !stopp_.load(); }, &ui_);
        fertig_.store(true);
        emit workerBeendet();
    });
}

void WerkzeugDialog::abbrechen() {
    stopp_.store(true);
    QDialog::reject();
}

void WerkzeugDialog::reject() {
    abbrechen();
}

void WerkzeugDialog::WarteAufWorker() {
    if (!worker_.joinable()) return;
    // The worker may still want a message box or the clipboard on this thread. The
    // user's input waits meanwhile (a message box takes it in its own modal loop), so
    // nothing edits or replaces the document before the voices are written back.
    if (!fertig_.load()) {
        QEventLoop schleife;
        connect(this, &WerkzeugDialog::workerBeendet, &schleife, &QEventLoop::quit);
        if (!fertig_.load()) schleife.exec(QEventLoop::ExcludeUserInputEvents);
    }
    worker_.join();
    bild_.SchreibeZurueck(*job_.document);
}

} // namespace klav
