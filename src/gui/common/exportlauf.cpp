#include "common/exportlauf.h"

#include "common/bearbeitdialog.h"

#include <QApplication>
#include <QEventLoop>

namespace klav {

namespace {
QDialog* dialogVon(ExportLauf* l) {
    return l ? dynamic_cast<QDialog*>(l->lauf.dialogWindow) : nullptr;
}
} // namespace

bool ExportLaeufe::Starte(QWidget* owner, std::unique_ptr<ExportLauf> lauf) {
    if (laufend_) {
        QApplication::beep();
        return false;
    }
    ExportLauf* roh = lauf.release();
    ZeigeBearbeitungsDialog(owner, roh->lauf, false);
    QDialog* dialog = dialogVon(roh);
    if (!dialog) {
        // No dialog came up: the run has ended already.
        delete roh;
        return true;
    }
    laufend_ = roh;
    QObject::connect(dialog, &QObject::destroyed, [this, roh] {
        if (laufend_ == roh) laufend_ = nullptr;
        delete roh;
    });
    return true;
}

void ExportLaeufe::Warte() {
    QDialog* dialog = dialogVon(laufend_);
    if (!dialog) return;
    // The dialog is shown until the worker has ended it.
    if (dialog->isVisible()) {
        QEventLoop schleife;
        QObject::connect(dialog, &QDialog::finished, &schleife, &QEventLoop::quit);
        schleife.exec();
    }
    // Joins the worker; the run goes with the dialog.
    delete dialog;
}

} // namespace klav
