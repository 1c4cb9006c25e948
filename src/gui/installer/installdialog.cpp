/*
 * Builds the installation form from the given defaults, keeps its choices consistent while the
 * user edits, and turns them into one InstallAuswahl for the free function klav::Installiere. Two
 * handlers do the checking: the source text decides whether TeX Live can be installed at all, and
 * the TeX choice decides whether the two extra packages can be ticked. The dialog closes only when
 * the installation reports success; otherwise it stays open with the entries as they are.
 */
#include "installer/installdialog.h"

#include "common/qttext.h"
#include "common/ressourcen.h"
#include "common/steuerid.h"
#include "common/texte.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace klav {

namespace {

// Greatest number of characters in a directory field. QLineEdit cuts a longer text to this length,
// including a default passed in by the caller.
constexpr int FeldLaenge = 250;

QLineEdit* feld(QWidget* eltern, int id, const std::string& text) {
    auto* f = MitId(new QLineEdit(QtString(text), eltern), id);
    f->setMaxLength(FeldLaenge);
    f->setMinimumWidth(360);
    return f;
}

// Works for check boxes and radio buttons alike, as both take a text and a parent and can be
// checked. The state is set before the constructor connects any signal, so no handler runs on a
// half-built dialog.
template <class K> K* knopf(QWidget* eltern, int id, const char* text, bool an) {
    auto* k = MitId(new K(QtMnemonik(text), eltern), id);
    k->setChecked(an);
    return k;
}

// One trailing "/" removed; the field shows the shortened text.
std::string gekuerzt(QLineEdit* f) {
    std::string text = OhneSchraegstrich(f->text().toStdString());
    f->setText(QtString(text));
    return text;
}

} // namespace

InstallDialog::InstallDialog(const InstallVorgabe& vorgabe, QWidget* parent) : QDialog(parent) {
    LadeRessourcen();
    SetzeId(this, installdlg::Dialog);
    setWindowTitle(QtString(Text(txt::InstallationTitel)));
    setWindowIcon(QIcon(QStringLiteral(":/klavaro/icons/100.png")));

    auto* orte = new QFormLayout;
    quelle_ = feld(this, installdlg::Quelle, vorgabe.quelle);
    ziel_ = feld(this, installdlg::Ziel, vorgabe.ziel);
    texZiel_ = feld(this, installdlg::TexZiel, vorgabe.texZiel);
    orte->addRow(QStringLiteral("Quellaufwerk:"), quelle_);
    orte->addRow(QStringLiteral("Klavaro:"), ziel_);
    orte->addRow(QStringLiteral("TeX-Paket:"), texZiel_);

    auto* aktionen = new QGroupBox(this);
    auto* aktionenLayout = new QVBoxLayout(aktionen);
    programm_ = knopf<QCheckBox>(aktionen, installdlg::Programm, "Klavaro installieren", true);
    konfigurieren_ =
        knopf<QCheckBox>(aktionen, installdlg::Konfigurieren, "Klavaro konfigurieren", true);
    objekte_ = knopf<QCheckBox>(aktionen, installdlg::Objekte,
                                "Objekte auf Arbeitsoberfläche anlegen", true);
    for (QWidget* w : {static_cast<QWidget*>(programm_), static_cast<QWidget*>(konfigurieren_),
                       static_cast<QWidget*>(objekte_)})
        aktionenLayout->addWidget(w);

    // The three radio buttons exclude each other because they share this group box as parent. The
    // check boxes in the same box are not part of that exclusion.
    auto* tex = new QGroupBox(this);
    auto* texLayout = new QVBoxLayout(tex);
    texInstallieren_ =
        knopf<QRadioButton>(tex, installdlg::TexInstallieren, "TeX Live installieren", false);
    texVorhanden_ =
        knopf<QRadioButton>(tex, installdlg::TexVorhanden, "TeX Live bereits installiert", true);
    anderesTex_ = knopf<QRadioButton>(tex, installdlg::AnderesTex,
                                      "anderes TeX-System bereits installiert", false);
    texDoku_ =
        knopf<QCheckBox>(tex, installdlg::TexDoku, "Klavaro Dokumentation installieren", false);
    musixTex_ = knopf<QCheckBox>(tex, installdlg::MusixTex, "MusiXTeX installieren", false);
    // The casts give the list a single element type; radio buttons and check boxes mixed in one
    // braced list would not compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(texInstallieren_),
                       static_cast<QWidget*>(texVorhanden_), static_cast<QWidget*>(anderesTex_),
                       static_cast<QWidget*>(texDoku_), static_cast<QWidget*>(musixTex_)})
        texLayout->addWidget(w);

    auto* installieren =
        MitId(new QPushButton(QtMnemonik("~Installieren"), this), installdlg::Installieren);
    installieren->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(orte);
    layout->addWidget(aktionen);
    layout->addWidget(tex);
    layout->addWidget(installieren, 0, Qt::AlignHCenter);

    // One change of choice runs the handler twice, once for the button that loses its mark and
    // once for the one that gains it. That does no harm, as the handler recomputes everything from
    // the current state.
    for (QRadioButton* r : {texInstallieren_, texVorhanden_, anderesTex_})
        connect(r, &QRadioButton::toggled, this, [this] { texWahlGeaendert(); });
    // What the user types; the trimming of "~Installieren" changes no choice.
    connect(quelle_, &QLineEdit::textEdited, this, [this] { quelleGeaendert(); });
    connect(installieren, &QPushButton::clicked, this, [this] { Installiere(); });
    // Filling the fields emitted no textEdited and the radio buttons were set before they were
    // connected, so both handlers are called once by hand to bring the enabled states in line with
    // the defaults.
    quelleGeaendert();
    texWahlGeaendert();
}

// The choice is expressed as the control id of the checked button. "TeX Live bereits installiert"
// is the fallback, so the result is valid even if no button were checked.
uint16_t InstallDialog::texWahl() const {
    if (texInstallieren_->isChecked()) return installdlg::TexInstallieren;
    if (anderesTex_->isChecked()) return installdlg::AnderesTex;
    return installdlg::TexVorhanden;
}

// Disabling a box does not clear it, so an earlier tick is still there when the choice allows the
// extras again.
void InstallDialog::texWahlGeaendert() {
    bool moeglich = TexZusaetzeMoeglich(texWahl());
    texDoku_->setEnabled(moeglich);
    musixTex_->setEnabled(moeglich);
}

// "TeX Live installieren" only when the source brings a TeX system.
void InstallDialog::quelleGeaendert() {
    // Runs on each edit of the source. A disabled radio button can stay checked, so the choice has
    // to be moved away explicitly; checking texVorhanden_ unchecks the other and triggers
    // texWahlGeaendert. The choice does not jump back when a later text names a source with the
    // archive.
    bool da = TexArchivDa(quelle_->text().toStdString());
    texInstallieren_->setEnabled(da);
    if (!da && texInstallieren_->isChecked()) texVorhanden_->setChecked(true);
}

void InstallDialog::Installiere() {
    InstallAuswahl auswahl;
    auswahl.job.sourceDir = gekuerzt(quelle_);
    auswahl.job.editorTarget = gekuerzt(ziel_);
    auswahl.job.texTarget = gekuerzt(texZiel_);
    auswahl.job.installProgram = programm_->isChecked();
    auswahl.job.texChoice = texWahl();
    auswahl.job.installTexDocs = texDoku_->isChecked();
    auswahl.job.installMusixTeX = musixTex_->isChecked();
    auswahl.konfigurieren = konfigurieren_->isChecked();
    auswahl.objekte = objekte_->isChecked();
    // The qualifier is required: inside the class the plain name means this method, which hides
    // the free function.
    if (klav::Installiere(&ui_, auswahl, entpacker, objekte)) accept();
}

} // namespace klav
