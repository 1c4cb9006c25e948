/*
 * Runs a worker thread beside a Qt dialog and settles when the dialog may end. The constructor
 * enters the dialog in the run and StarteWorker starts the thread; the worker's texts, progress,
 * commands and messages are then carried to the GUI thread, so the flags that decide the end are
 * touched only there. Button, Escape and close box merely ask the run to cancel. The dialog ends
 * once the worker has sent BefehlEnde and no message box is open, and the destructor joins the
 * thread.
 */
#include "common/bearbeitdialog.h"

#include "common/guithread.h"
#include "common/qttext.h"
#include "common/steuerid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace klav {

namespace {

QLabel* wertFeld(QWidget* eltern, int id) {
    auto* feld = MitId(new QLabel(eltern), id);
    feld->setMinimumWidth(220);
    return feld;
}

} // namespace

BearbeitDialog::BearbeitDialog(QWidget* owner, Bearbeiten& lauf, const QString& titel)
    : QDialog(owner), lauf_(lauf) {
    SetzeId(this, static_cast<int>(lauf.dialogId));
    setWindowTitle(titel);
    abbruch_ = MitId(new QPushButton(QtMnemonik("~Abbruch"), this), bearbeitdlg::Abbruch);
    abbruch_->setAutoDefault(false);
    connect(abbruch_, &QPushButton::clicked, this, [this] { abbrechen(); });
    inhalt_ = new QVBoxLayout(this);
    inhalt_->addWidget(abbruch_, 0, Qt::AlignHCenter);
    // Both are set before StarteWorker can be called: the worker finds its dialog in the run, and
    // clearing the mark later could lose a cancel.
    lauf_.cancelled.store(0);
    lauf_.dialogWindow = this;
}

void BearbeitDialog::FuegeEin(QLayout* teil) {
    // The button stays the last item, so count() - 1 is the place just above it: with two parts
    // in, count() is 3 and the new part gets index 2.
    inhalt_->insertLayout(inhalt_->count() - 1, teil);
}

void BearbeitDialog::FuegeEin(QWidget* teil) {
    inhalt_->insertWidget(inhalt_->count() - 1, teil);
}

BearbeitDialog::BearbeitDialog(QWidget* owner, Bearbeiten& lauf)
    : BearbeitDialog(owner, lauf, QString::fromUtf8("Bearbeitung läuft")) {
    auto* felder = new QGridLayout;
    titel_ = wertFeld(this, bearbeitdlg::Titel);
    komponist_ = wertFeld(this, bearbeitdlg::Komponist);
    satz_ = wertFeld(this, bearbeitdlg::Satz);
    felder->addWidget(new QLabel(QStringLiteral("Titel:"), this), 0, 0);
    felder->addWidget(titel_, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Komponist:"), this), 1, 0);
    felder->addWidget(komponist_, 1, 1);
    felder->addWidget(new QLabel(QStringLiteral("Satz:"), this), 2, 0);
    felder->addWidget(satz_, 2, 1);

    auto* rahmen = new QGroupBox(this);
    auto* rahmenLayout = new QVBoxLayout(rahmen);
    fortschritt_ = wertFeld(rahmen, bearbeitdlg::Fortschritt);
    rahmenLayout->addWidget(fortschritt_);
    FuegeEin(felder);
    FuegeEin(rahmen);
}

BearbeitDialog::~BearbeitDialog() {
    // The worker uses the run and this dialog, so dialogWindow is cleared only after the join. The
    // join blocks the GUI thread; the worker must ask nothing of it any more.
    if (worker_.joinable()) worker_.join();
    lauf_.dialogWindow = nullptr;
}

void BearbeitDialog::StarteWorker() {
    // Assigning to a std::thread that is still joinable would terminate the program.
    if (worker_.joinable()) return;
    worker_ = std::thread(&Bearbeiten::starter, static_cast<void*>(&lauf_));
}

void BearbeitDialog::SetzeTexte(const std::string& titel, const std::string& komponist,
                                const std::string& satz) {
    // A dialog of another form has none of these labels; the three are created together, so one
    // check is enough.
    if (!titel_) return;
    ImGuiThread([&] {
        titel_->setText(QtString(titel));
        komponist_->setText(QtString(komponist));
        satz_->setText(QtString(satz));
    });
}

void BearbeitDialog::Fortschritt(int prozent) {
    if (!fortschritt_) return;
    ImGuiThread(
        [&] { fortschritt_->setText(QtString(FortschrittsText(prozent, lauf_.barWidth))); });
}

void BearbeitDialog::Befehl(int id) {
    ImGuiThread([&] {
        if (id == BefehlAbbruch) {
            abbrechen();
        } else if (id == BefehlEnde) {
            workerFertig_ = true;
            beendeWennMoeglich();
        }
    });
}

Antwort BearbeitDialog::DialogMeldungen::Nachricht(int textId, const std::string& text,
                                                   Symbol symbol, Knoepfe knoepfe) {
    return ImGuiThread([&] {
        // The worker's end can be reported while a box is open. Befehl then finds the count at 1
        // and leaves the dialog, the box's parent, standing; after the answer the count is 0 and
        // the call below makes up for the end.
        ++dialog_.offeneMeldungen_;
        Antwort antwort = ZeigeMeldung(&dialog_, textId, text, symbol, knoepfe);
        --dialog_.offeneMeldungen_;
        dialog_.beendeWennMoeglich();
        return antwort;
    });
}

void BearbeitDialog::abbrechen() {
    lauf_.HebeAbbruch(&meldungen_, [this] { abbruch_->setEnabled(false); });
}

// The worker has ended and no message box of the dialog is still waiting for an answer.
void BearbeitDialog::beendeWennMoeglich() {
    if (!workerFertig_ || offeneMeldungen_ > 0 || beendet_) return;
    // Set before done, so that a later Escape or close request no longer counts as a cancel.
    beendet_ = true;
    done(0);
}

// QDialog's own reject would end the dialog while the worker is still running.
void BearbeitDialog::reject() {
    if (!beendet_) abbrechen();
}

void BearbeitDialog::closeEvent(QCloseEvent* e) {
    if (beendet_) {
        e->accept();
        return;
    }
    e->ignore();
    // The cancel waits until the close event has been dealt with, so nothing it shows runs inside
    // that event.
    SpaeterImGuiThread(this, [this] { abbrechen(); });
}

bool ZeigeBearbeitungsDialog(QWidget* owner, Bearbeiten& lauf, bool modal) {
    if (modal) {
        BearbeitDialog dialog(owner, lauf);
        dialog.StarteWorker();
        dialog.exec();
        // Read before the dialog's destructor joins the worker at the end of this block.
        return !lauf.abgebrochen();
    }
    // Here owner is not used. The run must outlive the dialog, whose destructor still writes to
    // it.
    auto* dialog = new BearbeitDialog(nullptr, lauf);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->show();
    dialog->StarteWorker();
    return true;
}

Oberflaeche* MeldungenVon(Bearbeiten& b, Oberflaeche* ui) {
    Oberflaeche* m = b.dialogWindow ? b.dialogWindow->Meldungen() : nullptr;
    return m ? m : ui;
}

} // namespace klav
