/*
 * Edits the two texts of a movement in a dialog with two tabs and writes them back when it closes.
 * The pages work directly on the movement: LiedtextSeite holds a pointer to a stored text, fills
 * its field from it in Widerrufen and writes to it in Uebernimm. LiedtextEditor keeps copies of
 * both texts from the time of opening, and done compares the stored texts with them to decide
 * whether the document counts as changed.
 */
#include "editors/liedtexteditor.h"

#include "common/befehlsids.h"
#include "common/fensterlage.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "editors/liedtext.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "shell/hilfepanels.h"
#include "workspace/fensterregister.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace klav {

LiedtextSeite::LiedtextSeite(std::optional<std::string>* feld, QWidget* parent)
    : QWidget(parent), feld_(feld) {
    SetzeId(this, 15002);
    auto* l = new QVBoxLayout(this);
    text_ = new QPlainTextEdit;
    SetzeId(text_, 15003);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->addWidget(text_, 1);
    auto* knoepfe = new QHBoxLayout;
    auto* widerrufen = new QPushButton(QText(txt::SeiteWiderrufen));
    SetzeId(widerrufen, 30);
    auto* hilfe = new QPushButton(QText(txt::SeiteHilfe));
    SetzeId(hilfe, 32);
    for (QPushButton* k : {widerrufen, hilfe}) {
        // Push buttons in a dialog are auto-default, so Enter could press Widerrufen and throw
        // away what was typed.
        k->setAutoDefault(false);
        knoepfe->addWidget(k);
    }
    knoepfe->addStretch(1);
    l->addLayout(knoepfe);
    connect(widerrufen, &QPushButton::clicked, this, &LiedtextSeite::Widerrufen);
    connect(hilfe, &QPushButton::clicked, this,
            [this] { emit hilfeAngefordert(hilfepanel::Liedtexteditor); });
    Widerrufen();
}

// Also gives the page its first content. A missing field or an empty optional leaves the page
// blank.
void LiedtextSeite::Widerrufen() {
    text_->clear();
    if (feld_ && *feld_) text_->setPlainText(QString::fromStdString(**feld_));
}

bool LiedtextSeite::Uebernimm() {
    return feld_ && UebernimmLiedtext(*feld_, text_->toPlainText().toStdString());
}

LiedtextEditor::LiedtextEditor(KVD* dok, int satz, Oberflaeche* ui, QWidget* owner)
    : QDialog(owner), dok_(dok), satz_(satz), ui_(ui) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetzeId(this, 15000);
    setWindowTitle("Liedtexteditor");
    setModal(false);
    SATZ* s = dok_ ? dok_->HoleSatz(satz_) : nullptr;
    if (dok_) FensterVon(dok_).lyricsEditorWindow = static_cast<QWidget*>(this);
    const bool gespeichert = StelleFensterlageWieder(this, ui_, ini::PosLiedtext);
    // Copied before the pages can write anything, so that done has the opening state to compare
    // with.
    if (s) {
        altNotentext_ = s->noteText;
        altStrophentext_ = s->verseText;
    }
    auto* l = new QVBoxLayout(this);
    notizbuch_ = new QTabWidget;
    SetzeId(notizbuch_, 15001);
    // The pages keep pointers into the movement, so it has to stay where it is until done has
    // called Uebernimm.
    seiten_[0] = new LiedtextSeite(s ? &s->noteText : nullptr);
    seiten_[1] = new LiedtextSeite(s ? &s->verseText : nullptr);
    notizbuch_->addTab(seiten_[0], QText(txt::SeiteNotentext));
    notizbuch_->addTab(seiten_[1], QText(txt::SeiteStrophentext));
    for (LiedtextSeite* seite : seiten_)
        connect(seite, &LiedtextSeite::hilfeAngefordert, this, &LiedtextEditor::hilfeAngefordert);
    l->addWidget(notizbuch_, 1);
    if (!gespeichert) {
        resize(520, 420);
        ZentriereAuf(this);
    }
    QApplication::restoreOverrideCursor();
}

LiedtextEditor::~LiedtextEditor() {
    // Covers deletion without a preceding done, so the register does not keep a pointer to a dead
    // window.
    if (!geschlossen_) FensterGeschlossen(dok_, static_cast<QWidget*>(this));
}

// The texts are written before the comparison and the window is unregistered after it. The flag
// lets this happen once; a further call goes straight to QDialog::done.
void LiedtextEditor::done(int ergebnis) {
    if (!geschlossen_) {
        geschlossen_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        seiten_[0]->Uebernimm();
        seiten_[1]->Uebernimm();
        SATZ* s = dok_ ? dok_->HoleSatz(satz_) : nullptr;
        if (s && (s->noteText != altNotentext_ || s->verseText != altStrophentext_))
            dok_->SetzeVeraendert();
        SchliesseSchritt(dok_, cmd::LiedEditor);
        if (dok_) {
            FensterGeschlossen(dok_, static_cast<QWidget*>(this));
            dok_->SetzeSatzOffen(satz_, false);
        }
        SichereFensterlage(this, ui_, ini::PosLiedtext);
        QApplication::restoreOverrideCursor();
    }
    QDialog::done(ergebnis);
}

LiedtextEditor* OeffneLiedtextEditor(KVD* dok, int satz, Oberflaeche* ui, QWidget* owner) {
    if (!dok || !dok->HoleSatz(satz)) return nullptr;
    // Marked open here and released in done, so the two calls have to stay paired.
    dok->SetzeSatzOffen(satz, true);
    auto* f = new LiedtextEditor(dok, satz, ui, owner);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

} // namespace klav
