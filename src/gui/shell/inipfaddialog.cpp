/*
 * Builds the dialog that asks for the directory of the profile: one field filled with vorgabe, an
 * OK and a help button. The caller runs it and then reads the field through pfad(); the help
 * button only emits a signal and leaves the dialog open.
 */
#include "shell/inipfaddialog.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "shell/hilfepanels.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace klav {

namespace {}

IniPfadDialog::IniPfadDialog(const QString& vorgabe, QWidget* parent) : QDialog(parent) {
    SetzeId(this, 4000);
    setWindowTitle(QtString(Text(txt::IniPfadTitel)));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QText(txt::IniPfadFeld), this);
    feld_ = MitId(new QLineEdit(vorgabe, this), 4001);
    // Also shortens a longer vorgabe, which is already in the field at this point.
    feld_->setMaxLength(259);
    feld_->setMinimumWidth(360);
    label->setBuddy(feld_);
    layout->addWidget(label);
    layout->addWidget(feld_);
    auto* knoepfe = new QDialogButtonBox(this);
    auto* ok = MitId(knoepfe->addButton(QText(txt::IniPfadOk), QDialogButtonBox::AcceptRole), 1);
    // Enter in the field thus presses OK.
    ok->setDefault(true);
    auto* hilfe =
        MitId(knoepfe->addButton(QText(txt::IniPfadHilfe), QDialogButtonBox::HelpRole), 32);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(hilfe, &QPushButton::clicked, this,
            [this] { emit hilfeAngefordert(hilfepanel::IniPfad); });
    layout->addWidget(knoepfe);
    // Of a fixed size, as it is laid out: a resizable frame draws a grip bar along
    // the bottom edge.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The text as typed, neither trimmed nor checked here; it may be empty.
QString IniPfadDialog::pfad() const {
    return feld_->text();
}

} // namespace klav
