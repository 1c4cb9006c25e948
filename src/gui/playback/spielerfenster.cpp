/*
 * Shows the internal MIDI player and passes clicks and volume changes on to a MidiSpieler, which
 * gets the window itself to call back for texts, button states, timers and animation. setzt_ marks
 * changes that come from the player, so that they are not sent back to it as input. SpielerBefehl
 * is the way in: it checks the job, closes the old window of the same document and device,
 * converts the music under a modal progress dialog and opens a new window. Closing runs through
 * done, which stops the player before the window goes.
 */
#include "playback/spielerfenster.h"

#include "common/bearbeitdialog.h"
#include "common/fensterlage.h"
#include "common/guithread.h"
#include "common/hilferuf.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "midi/exportauftrag.h"
#include "midi/midi_exp.h"
#include "score/kvd.h"
#include "shell/hilfepanels.h"
#include "workspace/ausgabe.h"
#include "workspace/fensterregister.h"

#include <QDial>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace klav {

namespace sp = spieler;

namespace {
// Each tick swaps the picture, so a full blink takes two ticks, 200 ms.
constexpr int AnimationMs = 100;
} // namespace

SpielerFenster::SpielerFenster(Spielplan plan, Oberflaeche* ui, QWidget* parent)
    : QDialog(parent), ui_(ui), geraet_(plan.geraet) {
    SetzeId(this, 7100);
    setWindowTitle(QtOhneMnemonik(Text(txt::SpielerFensterTitel)));
    setWindowIcon(QIcon(QStringLiteral(":/klavaro/icons/100.png")));
    // The window deletes itself once done has closed it, so it has to be created with new, and a
    // pointer kept elsewhere ends with it.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* felder = new QGridLayout;
    int zeile = 0;
    for (auto [id, name] : {std::pair{sp::Titel, "Titel:"}, std::pair{sp::Komponist, "Komponist:"},
                            std::pair{sp::SatzTitel, ""}}) {
        auto* f = MitId(new QLineEdit(this), id);
        f->setReadOnly(true);
        felder_[id] = f;
        felder->addWidget(new QLabel(QtString(name), this), zeile, 0);
        felder->addWidget(f, zeile++, 1);
    }

    QStyle* s = style();
    // Also enters the button in knoepfe_, where the callbacks look it up by id. A two-state button
    // has already flipped when its click reaches Befehl; SetzeGedrueckt then sets the state the
    // player wants.
    auto knopf = [&](int id, QStyle::StandardPixmap bild, bool zweiStufen = false) {
        auto* k = MitId(new QToolButton(this), id);
        k->setIcon(s->standardIcon(bild));
        k->setIconSize(QSize(28, 28));
        k->setCheckable(zweiStufen);
        k->setAutoRaise(false);
        knoepfe_[id] = k;
        connect(k, &QToolButton::clicked, this, [this, id] {
            if (!setzt_) spieler_->Befehl(id);
        });
        return k;
    };
    // "|<<" is the start, as on every player; the movements go up and down the list.
    auto* band = new QHBoxLayout;
    band->addWidget(knopf(sp::VorigerSatz, QStyle::SP_ArrowUp));
    band->addWidget(knopf(sp::Anfang, QStyle::SP_MediaSkipBackward));
    band->addWidget(knopf(sp::Zurueck, QStyle::SP_MediaSeekBackward));
    band->addWidget(knopf(sp::Spielen, QStyle::SP_MediaPlay));
    band->addWidget(knopf(sp::Pause, QStyle::SP_MediaPause, true));
    band->addWidget(knopf(sp::Stop, QStyle::SP_MediaStop));
    band->addWidget(knopf(sp::Vor, QStyle::SP_MediaSeekForward));
    band->addWidget(knopf(sp::NaechsterSatz, QStyle::SP_ArrowDown));
    band->addSpacing(12);
    band->addWidget(knopf(sp::Ton, QStyle::SP_MediaVolume, true));
    // One string holds all tool tips, parted by "|", in the order of reihe; a change to one order
    // needs the same change to the other. If the string has fewer parts, the remaining buttons get
    // no tip.
    const QStringList namen = QtString(Text(txt::SpielerKnopfNamen)).split(QLatin1Char('|'));
    const int reihe[] = {sp::VorigerSatz, sp::Anfang, sp::Zurueck,       sp::Spielen, sp::Pause,
                         sp::Stop,        sp::Vor,    sp::NaechsterSatz, sp::Ton};
    for (std::size_t i = 0; i < std::size(reihe); ++i)
        if (static_cast<qsizetype>(i) < namen.size()) knoepfe_[reihe[i]]->setToolTip(namen[i]);
    dial_ = MitId(new QDial(this), sp::Lautstaerke);
    dial_->setRange(0, 100);
    dial_->setSingleStep(1);
    dial_->setPageStep(10);
    dial_->setNotchesVisible(true);
    dial_->setFixedSize(56, 56);
    band->addWidget(dial_);
    // Connected after the range is set, because spieler_ does not exist yet. valueChanged also
    // fires for setValue, hence the test of setzt_.
    connect(dial_, &QDial::valueChanged, this, [this](int wert) {
        if (!setzt_) spieler_->Lautstaerke(wert);
    });

    status_ = MitId(new QLabel(this), sp::Status);
    zeit_ = MitId(new QLabel(this), sp::Zeit);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    zeit_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* zeilen = new QHBoxLayout;
    zeilen->addWidget(status_, 1);
    zeilen->addWidget(zeit_, 2);

    auto* ende = MitId(new QPushButton(QText(txt::SpielerEnde), this), sp::Ende);
    auto* hilfe = MitId(new QPushButton(QText(txt::KnopfHilfe), this), sp::Hilfe);
    // Keeps Enter from pressing a button here, which could close the window in the middle of a
    // piece.
    ende->setAutoDefault(false);
    hilfe->setAutoDefault(false);
    connect(ende, &QPushButton::clicked, this, [this] { done(sp::Ende); });
    connect(hilfe, &QPushButton::clicked, this,
            [] { HilfeMsg(HilfeAnfrage::Panel, hilfepanel::InternerSpieler); });
    // Without a sound output the synthesizer plays into a file the user chooses.
    inDatei_ = MitId(new QPushButton(QText(txt::SpielerInDatei), this), sp::InDatei);
    inDatei_->setToolTip(QtString(Text(txt::SpielerInDateiTipp)));
    inDatei_->setAutoDefault(false);
    inDatei_->setEnabled(false);
    connect(inDatei_, &QPushButton::clicked, this, &SpielerFenster::waehleKlangdatei);
    auto* unten = new QHBoxLayout;
    unten->addWidget(ende);
    unten->addWidget(hilfe);
    unten->addStretch();
    unten->addWidget(inDatei_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(felder);
    layout->addLayout(band);
    layout->addLayout(zeilen);
    layout->addLayout(unten);

    postfach_ = new GuiPostfach(this);
    animation_ = new QTimer(this);
    animation_->setInterval(AnimationMs);
    connect(animation_, &QTimer::timeout, this, [this] {
        // The play button blinks while it plays.
        bild_ ^= 1;
        knoepfe_[sp::Spielen]->setIcon(
            style()->standardIcon(bild_ ? QStyle::SP_MediaVolume : QStyle::SP_MediaPlay));
    });

    // The key contains the device, so each device has its own stored position. Without one the
    // window is centred on its parent.
    if (!StelleFensterlageWieder(this, ui_, PlayerPositionSchluessel(geraet_)))
        ZentriereAuf(this, parent);
    // Created last, since its callbacks use the widgets, the mailbox and the animation timer made
    // above. The plan is moved away here; later code uses geraet_, copied from it at the start.
    spieler_ = std::make_unique<MidiSpieler>(std::move(plan), *this, ui_);
    spieler_->Oeffne();
}

SpielerFenster::~SpielerFenster() {
    // Covers a window destroyed without done, for instance along with its parent. After done this
    // is the second call, so Beende has to bear being called twice.
    spieler_->Beende();
}

// Null for an id that has no tool button; SetzeAktiv and SetzeGedrueckt rely on this to pass over
// such ids.
QToolButton* SpielerFenster::knopf(int id) const {
    auto it = knoepfe_.find(id);
    return it == knoepfe_.end() ? nullptr : it->second;
}

QString SpielerFenster::text(int id) const {
    if (id == sp::Status) return status_->text();
    if (id == sp::Zeit) return zeit_->text();
    auto it = felder_.find(id);
    return it == felder_.end() ? QString() : it->second->text();
}

void SpielerFenster::ZeigeText(int id, const std::string& text) {
    if (id == sp::Status)
        status_->setText(QtString(text));
    else if (id == sp::Zeit)
        zeit_->setText(QtString(text));
    else if (auto it = felder_.find(id); it != felder_.end())
        it->second->setText(QtString(text));
}

void SpielerFenster::waehleKlangdatei() {
    QFileDialog dlg(this, QtOhneMnemonik(Text(txt::SpielerInDatei)).remove(QStringLiteral("...")));
    SetzeId(&dlg, txt::SpielerInDatei);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({QStringLiteral("*.wav")});
    dlg.setDefaultSuffix(QStringLiteral("wav"));
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui_, v);
    dlg.setDirectory(QtString(v.exchangeDir()));
    // The bare name is proposed within the directory set just before.
    dlg.selectFile(QStringLiteral("klavaro.wav"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    spieler_->SpieleInDatei(StdString(dlg.selectedFiles().front()));
}

void SpielerFenster::SetzeAktiv(int id, bool an) {
    if (id == sp::InDatei)
        inDatei_->setEnabled(an);
    else if (id == sp::Lautstaerke)
        dial_->setEnabled(an);
    else if (QToolButton* k = knopf(id))
        k->setEnabled(an);
}

// For the sound button, pressed means the sound is on. Its picture changes here and not on the
// click, so it follows the player's answer.
void SpielerFenster::SetzeGedrueckt(int id, bool gedrueckt) {
    if (QToolButton* k = knopf(id)) {
        setzt_ = true;
        k->setChecked(gedrueckt);
        if (id == sp::Ton)
            k->setIcon(style()->standardIcon(gedrueckt ? QStyle::SP_MediaVolume
                                                       : QStyle::SP_MediaVolumeMuted));
        setzt_ = false;
    }
}

void SpielerFenster::SetzeLautstaerke(int wert) {
    // setValue emits valueChanged before it returns; without the mark the player would receive its
    // own volume as a new input.
    setzt_ = true;
    dial_->setValue(wert);
    setzt_ = false;
}

void SpielerFenster::Animiere(bool an) {
    if (an) {
        animation_->start();
        return;
    }
    animation_->stop();
    // The timer may stop on either picture, so the play symbol is put back and the next blinking
    // starts from it.
    bild_ = 0;
    knoepfe_[sp::Spielen]->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
}

void SpielerFenster::StarteTimer(int id, unsigned long ms) {
    // A reference, so that the timer made on first use is kept in timer_ and serves later starts
    // of the same id. It repeats until StoppeTimer; starting it while it runs begins the interval
    // anew.
    QTimer*& t = timer_[id];
    if (!t) {
        t = new QTimer(this);
        // The pauses between movements are heard: they keep to the millisecond.
        t->setTimerType(Qt::PreciseTimer);
        connect(t, &QTimer::timeout, this, [this, id] { spieler_->Timer(id); });
    }
    t->start(static_cast<int>(ms));
}

void SpielerFenster::StoppeTimer(int id) {
    if (QTimer* t = timer_[id]) t->stop();
}

void SpielerFenster::Nachreichen(std::function<void()> f) {
    postfach_->Lege(std::move(f));
}

void SpielerFenster::done(int r) {
    // "~Ende", Escape and closing: the device closes, its files go, its settings stay.
    spieler_->Beende();
    // Position and signal come while the window still exists: beendet lets the document's window
    // register drop it before QDialog::done leads to its deletion.
    SichereFensterlage(this, ui_, PlayerPositionSchluessel(geraet_));
    emit beendet(this);
    QDialog::done(r);
}

void SchliesseSpielerFenster(KVD* dok, int geraet) {
    // Device 0 stands for the standard sequencer.
    if (geraet == 0) geraet = HoleSequencer().standard;
    DokumentFenster& eintrag = FensterVon(dok);
    const auto i = static_cast<std::size_t>(geraet);
    // Device 2 in an empty list gives three slots, 0 to 2. An empty slot yields null in the cast
    // below and nothing is closed.
    if (eintrag.playerWindows.size() <= i) eintrag.playerWindows.resize(i + 1);
    if (auto* alt = qobject_cast<SpielerFenster*>(static_cast<QWidget*>(eintrag.playerWindows[i])))
        alt->done(sp::Ende);
}

SpielerFenster* SpielerBefehl(QWidget* owner, const AUSGABE& auftrag) {
    if (!PruefeExportAuftrag(auftrag.window, auftrag)) return nullptr;
    AUSGABE job = auftrag;
    // Resolved once in the copy, so that closing, plan and slot use the same number: with standard
    // 2, a job for device 0 becomes one for device 2.
    if (job.device == 0) job.device = static_cast<uint8_t>(HoleSequencer().standard);
    KVD* dok = job.document;
    // This call also makes the list long enough for the unchecked playerWindows[job.device] below.
    // The old window is gone even if the conversion is then cancelled.
    SchliesseSpielerFenster(dok, job.device);

    struct Lauf {
        MidiAuftrag auftrag;
        Bearbeiten lauf;
    } l{NimmMidiAuftrag(job), {}};
    l.lauf.iconId = 403;
    l.lauf.barWidth = 23;
    // The worker holds a pointer into l on this stack frame, so the dialog must not return while
    // the worker still runs.
    const MidiAuftrag* m = &l.auftrag;
    l.lauf.worker = [m](Bearbeiten& b) { return MidiExport2Thread(b, *m); };
    if (!ZeigeBearbeitungsDialog(owner, l.lauf, true)) return nullptr;

    auto* f = new SpielerFenster(BaueSpielplan(*dok, job, job.device), auftrag.window, owner);
    // Stored as QWidget* because SchliesseSpielerFenster reads the slot back as that type.
    FensterVon(dok).playerWindows[job.device] = static_cast<QWidget*>(f);
    // Captures the bare document pointer: the window has to be closed before its document is
    // deleted.
    QObject::connect(f, &SpielerFenster::beendet, f, [dok](SpielerFenster* w) {
        FensterGeschlossen(dok, static_cast<QWidget*>(w));
    });
    f->show();
    return f;
}

} // namespace klav
