/*
 * Adds a read-only message field to the worker's progress dialog and lets the worker write into it
 * through the GUI thread.
 */
#include "installer/installfortschritt.h"

#include "common/guithread.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "installer/installation.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace klav {

InstallFortschritt::InstallFortschritt(QWidget* owner, Bearbeiten& lauf)
    : BearbeitDialog(owner, lauf, QtString(Text(txt::InstallationTitel))) {
    feld_ = MitId(new QPlainTextEdit(this), installdlg::Meldungen);
    feld_->setReadOnly(true);
    feld_->setLineWrapMode(QPlainTextEdit::NoWrap);
    feld_->setMinimumSize(520, 240);
    FuegeEin(feld_);
}

void InstallFortschritt::Meldungstext(const std::string& text) {
    ImGuiThread([&] {
        // The text goes in at the end wherever the user has put the cursor. insertText adds no
        // line break of its own, so a message that arrives in pieces stays on one line.
        QTextCursor c = feld_->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(QtString(text));
        feld_->setTextCursor(c);
        feld_->ensureCursorVisible();
    });
}

} // namespace klav
