/*
 * Runs the TeX commands: shows the dialogs for the single steps, viewing, printing and graphic
 * export, or starts a program or the whole chain without one. TexBefehl chooses the path from the
 * command id. A dialog's constructor fills its widgets from the remembered choice and calls
 * abschluss last, which adds the file name and the buttons. Confirming passes the file name from
 * datei() to the virtual starte(), which copies the widgets into the remembered choice, where
 * there is one, and starts the program. The choices are function-local statics shared by
 * successive dialogs, and cancelling leaves them as they were.
 */
#include "typeset/texdialoge.h"

#include "common/bearbeit.h"
#include "common/befehlsids.h"
#include "common/hilferuf.h"
#include "common/oberflaeche.h"
#include "common/qttext.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "score/kvd.h"
#include "shell/hilfepanels.h"
#include "typeset/programme.h"
#include "typeset/texausgabe.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace klav {

namespace {

QString Q(const std::string& s) {
    return QtString(s);
}

// Returns the text as UTF-8 bytes. The length is passed along, so the string does not depend on a
// terminating zero.
std::string S(const QLineEdit* e) {
    const QByteArray b = e->text().toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The limit counts characters of the field, not bytes of the UTF-8 string that S returns. Setting
// it after the text also cuts a start text that is too long.
QLineEdit* Feld(QWidget* eltern, const char* name, const std::string& text, int laenge) {
    auto* e = new QLineEdit(Q(text), eltern);
    e->setObjectName(name);
    e->setMaxLength(laenge);
    return e;
}

// Radio buttons in a box, ids in the order of the texts, the chosen one checked.
QButtonGroup* Optionen(QWidget* eltern, QLayout* ziel, const char* name,
                       const std::vector<QString>& texte, int gewaehlt, int spalten = 1) {
    // The group belongs to the box and the box to the dialog, so callers keep plain pointers and
    // delete nothing.
    auto* box = new QGroupBox(eltern);
    box->setObjectName(name);
    auto* raster = new QGridLayout(box);
    auto* gruppe = new QButtonGroup(box);
    for (std::size_t i = 0; i < texte.size(); ++i) {
        auto* knopf = new QRadioButton(texte[i], box);
        knopf->setObjectName(QString::fromLatin1(name) + QString::number(i));
        gruppe->addButton(knopf, static_cast<int>(i));
        // Fills row by row: with two columns, option 5 lands in row 2, column 1.
        raster->addWidget(knopf, static_cast<int>(i) / spalten, static_cast<int>(i) % spalten);
    }
    // An id without a button leaves all options unchecked, and checkedId() is then -1 until the
    // user picks one.
    if (QAbstractButton* k = gruppe->button(gewaehlt)) k->setChecked(true);
    ziel->addWidget(box);
    return gruppe;
}

// The directories come first because the MUSICTEX defaults are built from the TeX file directory.
// The second read then works on those defaults. Nothing is cached, so each call reflects the
// settings of that moment.
MUSICTEX LiesMusicTeX(Oberflaeche* ui) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    MUSICTEX m = MUSICTEX::Standard(v.texFilesDir());
    HoleIniMusicTeX(ui, m);
    return m;
}

} // namespace

// Creates the outer layout at once, so that derived constructors can add their own rows through
// inhalt() before abschluss puts the file field and buttons below them.
TexDialog::TexDialog(int titelId, AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern)
    : QDialog(eltern), ui_(ui), auftrag_(auftrag), feld_(TexDateiFeldStart(auftrag)) {
    setWindowTitle(QtOhneMnemonik(Text(titelId)));
    inhalt_ = new QVBoxLayout(this);
}

// The option id is the distance from LageNormal, so the text ids must stay consecutive and in the
// order of the stored orientation. Orientation 3 shows the text LageNormal + 3.
QButtonGroup* TexDialog::ausrichtungen(int gewaehlt) {
    std::vector<QString> texte;
    for (int id = txt::LageNormal; id <= txt::LageHorizontal; ++id)
        texte.push_back(QtWoertlich(Text(id)));
    return Optionen(this, inhalt_, "lage", texte, gewaehlt, 2);
}

// To be called once, at the end of a derived constructor: rows added later would stand below the
// buttons, and before this call datei_ is null.
void TexDialog::abschluss(int dateiLabel, int okText, int laenge) {
    auto* zeile = new QFormLayout;
    datei_ = Feld(this, "dateiname", feld_.datei, laenge);
    // A name that the job does not let the user choose is still shown, but greyed.
    datei_->setEnabled(feld_.waehlbar);
    datei_->setMinimumWidth(320);
    zeile->addRow(QText(dateiLabel), datei_);
    inhalt_->addLayout(zeile);
    auto* knoepfe = new QDialogButtonBox(this);
    auto* ok = knoepfe->addButton(QText(okText), QDialogButtonBox::AcceptRole);
    ok->setObjectName("ok");
    ok->setDefault(true);
    auto* abbruch = knoepfe->addButton(QText(txt::KnopfAbbruch), QDialogButtonBox::RejectRole);
    abbruch->setObjectName("abbruch");
    auto* hilfe = knoepfe->addButton(QText(txt::KnopfHilfe), QDialogButtonBox::HelpRole);
    hilfe->setObjectName("hilfe");
    inhalt_->addWidget(knoepfe);
    // Runs only after construction, so the call reaches the derived starte(). datei() comes first
    // because it also updates the job. The dialog closes whatever handle comes back; the caller
    // can read it through Gestartet().
    connect(ok, &QPushButton::clicked, this, [this] {
        gestartet_ = starte(datei());
        accept();
    });
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(hilfe, &QPushButton::clicked, this,
            [this] { emit hilfeAngefordert(hilfepanel::Erzeugen); });
}

// Reads the widget only if the name is editable; otherwise the name from the constructor stands.
// This is more than a getter: the job is handed over for updating, so call it on confirmation
// only.
std::string TexDialog::datei() {
    if (datei_ && feld_.waehlbar) feld_.datei = S(datei_);
    return TexDateiFeldUebernehmen(auftrag_, feld_);
}

// The title is found by adding the step to SchrittTitel1, so the three title texts must be
// consecutive: step 2 uses SchrittTitel1 + 2.
TexSchrittDialog::TexSchrittDialog(int schritt, AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern)
    : TexDialog(txt::SchrittTitel1 + schritt, auftrag, ui, eltern), schritt_(schritt) {
    abschluss(txt::Dateiname, txt::KnopfSetzen, 259);
}

ProgrammHandle TexSchrittDialog::starte(const std::string& datei) {
    return StarteTexSchritt(ui_, schritt_, datei);
}

// Created with its default values on first use and returned by reference, so that starte() can
// change what the next dialog shows.
AnsehenWahl& AnsehenDialog::Gemerkt() {
    static AnsehenWahl gemerkt;
    return gemerkt;
}

AnsehenDialog::AnsehenDialog(AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern)
    : TexDialog(txt::AnsehenTitel, auftrag, ui, eltern) {
    const AnsehenWahl& w = Gemerkt();
    auto* seiten = new QFormLayout;
    start_ = Feld(this, "start", w.start, 4);
    ende_ = Feld(this, "ende", w.ende, 4);
    seiten->addRow(QText(txt::StartSeite), start_);
    seiten->addRow(QText(txt::EndeSeite), ende_);
    inhalt()->addLayout(seiten);
    lage_ = ausrichtungen(w.ausrichtung);
    abschluss(txt::Dateiname, txt::KnopfAnsehen, 259);
}

// The values are stored before the start, so they are remembered even when no program comes up.
ProgrammHandle AnsehenDialog::starte(const std::string& datei) {
    AnsehenWahl& w = Gemerkt();
    w.start = S(start_);
    w.ende = S(ende_);
    w.ausrichtung = lage_->checkedId();
    return StarteAnsehen(ui_, w, datei);
}

DruckWahl& DruckDialog::Gemerkt() {
    static DruckWahl gemerkt;
    return gemerkt;
}

DruckDialog::DruckDialog(AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern)
    : TexDialog(txt::DruckenTitel, auftrag, ui, eltern) {
    const DruckWahl& w = Gemerkt();
    auto* felder = new QFormLayout;
    exemplare_ = Feld(this, "exemplare", w.exemplare, 3);
    start_ = Feld(this, "start", w.start, 4);
    ende_ = Feld(this, "ende", w.ende, 4);
    felder->addRow(QText(txt::AnzahlExemplare), exemplare_);
    felder->addRow(QText(txt::StartSeite), start_);
    felder->addRow(QText(txt::EndeSeite), ende_);
    inhalt()->addLayout(felder);
    auto* zeile = new QHBoxLayout;
    // The remembered number is the position in this list: 0 all pages, 1 even, 2 odd. Reordering
    // the texts would change its meaning.
    seiten_ = Optionen(
        this, zeile, "seiten",
        {QText(txt::AlleSeiten), QText(txt::GeradeSeiten), QText(txt::UngeradeSeiten)}, w.seiten);
    // The printer buttons are labelled with the program names configured when the dialog opens;
    // only the index 0 or 1 is remembered, not the name.
    const MUSICTEX m = LiesMusicTeX(ui);
    drucker_ = Optionen(this, zeile, "drucker",
                        {QtWoertlich(m.programm(MUSICTEX::Drucker1).programName()),
                         QtWoertlich(m.programm(MUSICTEX::Drucker2).programName())},
                        w.drucker);
    inhalt()->addLayout(zeile);
    lage_ = ausrichtungen(w.ausrichtung);
    abschluss(txt::Dateiname, txt::KnopfDrucken, 259);
}

ProgrammHandle DruckDialog::starte(const std::string& datei) {
    DruckWahl& w = Gemerkt();
    w.exemplare = S(exemplare_);
    w.start = S(start_);
    w.ende = S(ende_);
    w.seiten = seiten_->checkedId();
    w.drucker = drucker_->checkedId();
    w.ausrichtung = lage_->checkedId();
    return StarteDrucken(ui_, w, datei);
}

GraphikWahl& GraphikDialog::Gemerkt() {
    static GraphikWahl gemerkt;
    return gemerkt;
}

// A separate flag, because an empty file name can also be a confirmed value and so cannot mean
// "not yet confirmed".
bool& GraphikDialog::GraphikDateiGemerkt() {
    static bool gemerkt = false;
    return gemerkt;
}

GraphikDialog::GraphikDialog(AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern)
    : TexDialog(txt::GraphikExportTitel, auftrag, ui, eltern) {
    const GraphikWahl& w = Gemerkt();
    // Copied by value, since the MUSICTEX it comes from is a temporary that ends with this
    // statement.
    const PROG_PAR graphik = LiesMusicTeX(ui).programm(MUSICTEX::Graphik);
    auto* felder = new QFormLayout;
    auto* aufloesung = new QLabel(QtString(graphik.programName()), this);
    aufloesung->setObjectName("aufloesung");
    felder->addRow(QText(txt::Aufloesung), aufloesung);
    seite_ = Feld(this, "seite", w.seite, 4);
    felder->addRow(QText(txt::GraphikSeite), seite_);
    inhalt()->addLayout(felder);
    lage_ = ausrichtungen(w.ausrichtung);
    auto* weitere = new QFormLayout;
    optionen_ = Feld(this, "optionen", w.optionen, 200);
    weitere->addRow(QText(txt::GraphikOptionen), optionen_);
    // Once a name was confirmed it wins, even for another document. Before that the document's
    // texBase is proposed, or nothing if the job has no document.
    const std::string datei = GraphikDateiGemerkt() ? w.graphikDatei
                              : auftrag.document    ? auftrag.document->texBase()
                                                    : std::string();
    graphik_ = Feld(this, "graphikdatei", datei, 255);
    weitere->addRow(QText(txt::GraphikDateiFeld), graphik_);
    inhalt()->addLayout(weitere);
    // dvipng writes PNG only: its format is shown and the others cannot be chosen.
    const bool png = GraphikNurPng(graphik);
    format_ = Optionen(this, inhalt(), "format",
                       {QText(txt::FormatPcx), QText(txt::FormatBmpOs2), QText(txt::FormatBmpWin),
                        QText(txt::FormatPng)},
                       png ? 3 : w.format);
    // Enables either PNG alone or the other three. With png false, i = 3 compares true with false
    // and is disabled, while 0 to 2 compare false with false and are enabled.
    for (int i = 0; i < 4; ++i)
        format_->button(i)->setEnabled((i == 3) == png);
    format_->button(3)->setVisible(png);
    abschluss(txt::TexDateiFeld, txt::KnopfGraphikExport, 255);
}

ProgrammHandle GraphikDialog::starte(const std::string& datei) {
    GraphikWahl& w = Gemerkt();
    w.seite = S(seite_);
    w.ausrichtung = lage_->checkedId();
    w.optionen = S(optionen_);
    w.graphikDatei = S(graphik_);
    GraphikDateiGemerkt() = true;
    // PNG is forced by the program rather than chosen, so it is not remembered. A format picked
    // earlier, say 1, is selected again once a program other than dvipng is configured.
    if (format_->checkedId() < 3) w.format = format_->checkedId();
    return StarteGraphik(ui_, w, datei);
}

namespace {

// The parent is appended as the last argument, so a dialog used here must take it in last place.
// The dialog lives on the stack and runs modally; help is connected before exec() because the call
// returns only when the dialog is closed.
template <class D, class... A> void Zeige(QWidget* eltern, A&&... argumente) {
    D dialog(std::forward<A>(argumente)..., eltern);
    VerbindeHilfe(&dialog);
    dialog.exec();
}

// The name a dialog would show at its opening, taken without changing the job.
std::string DateiDesAuftrags(const AUSGABE& a) {
    return TexDateiFeldStart(a).datei;
}

// Runs the chain up to the given target behind a progress run. An empty result from
// NimmKettenAuftrag ends the command before anything is started.
void EinSchritt(Oberflaeche* ui, AUSGABE& auftrag, TexZiel ziel) {
    auto k = NimmKettenAuftrag(ui, auftrag, ziel);
    if (!k) return;
    const KettenAuftrag& job = *k;
    TexKettenErgebnis e;
    // The worker holds job and e by reference; both are locals of this function and outlive the
    // run.
    Bearbeiten lauf;
    // TeX's own failure is told below, in its words; a cancel was told by the dialog.
    lauf.worker = [&job, &e](Bearbeiten& b) {
        KettenArbeiter(b, job, e);
        return true;
    };
    const bool fertig = lauf.bearbeite(ui);
    // Must precede the success test, or a cancelled run could be reported as a TeX failure. A
    // failure without a text below also ends silently, and NachDerKette is reached only after
    // success.
    if (!fertig || e.abgebrochen) return;
    if (!e.erfolg) {
        if (!e.fehler.empty())
            Melde(ui, txt::KetteFehler, Symbol::Fehler, Knoepfe::Ok, KettenFehlerText(e));
        return;
    }
    NachDerKette(ui, job);
}

} // namespace

void TexBefehl(QWidget* eltern, Oberflaeche* ui, AUSGABE& auftrag, int id) {
    switch (id) {
    case cmd::Latex1:
    case cmd::Musixflx:
    case cmd::Latex2:
        // Halving the offset gives the step: offsets 0, 2 and 4 from Latex1 become steps 0, 1 and
        // 2. The key commands below use the same spacing from Latex1Taste, so neither row of ids
        // may be renumbered freely.
        return Zeige<TexSchrittDialog>(eltern, (id - cmd::Latex1) / 2, auftrag, ui);
    case cmd::Latex1Taste:
    case cmd::MusixflxTaste:
    case cmd::Latex2Taste:
        // The keys skip the dialog, so the job's file name is used as it stands and the handle is
        // dropped.
        StarteTexSchritt(ui, (id - cmd::Latex1Taste) / 2, DateiDesAuftrags(auftrag));
        return;
    case cmd::TexAnsehen:
        return Zeige<AnsehenDialog>(eltern, auftrag, ui);
    case cmd::TexDrucken:
        return Zeige<DruckDialog>(eltern, auftrag, ui);
    case cmd::TexGraphikExport:
        return Zeige<GraphikDialog>(eltern, auftrag, ui);
    case cmd::TexEditieren:
        StarteEditor(ui, DateiDesAuftrags(auftrag));
        return;
    case cmd::TexBildschirm:
    case cmd::TexDrucker:
    case cmd::TexGraphikdatei:
    case cmd::TexBildschirmAuswahl:
    case cmd::TexDruckerAuswahl:
    case cmd::TexGraphikdateiAuswahl:
        return EinSchritt(ui, auftrag, ZielDesBefehls(id));
    default:
        return;
    }
}

} // namespace klav
