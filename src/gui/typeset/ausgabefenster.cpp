/*
 * Shows what running programs print, each program in a window of its own. SitzungsFenster
 * registers as the display of Sitzungen, keeps the windows by program handle and passes the
 * reports on to them in the GUI thread. The way back is short: the stop button, or closing the
 * window of a running program, asks Sitzungen to end that handle.
 */
#include "typeset/ausgabefenster.h"

#include "common/guithread.h"
#include "common/qttext.h"
#include "common/texte.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace klav {

AusgabeFenster::AusgabeFenster(ProgrammHandle h, const std::string& titel, QWidget* eltern)
    : QWidget(eltern, Qt::Window), handle_(h) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ausgabefenster");
    setWindowTitle(QtString(TextMit(txt::AusgabeTitel, titel)));
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("ausgabe");
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text_, 1);
    status_ = new QLabel(QtString(klav::Text(txt::ProgrammLaeuft)), this);
    status_->setObjectName("status");
    layout->addWidget(status_);
    auto* knoepfe = new QDialogButtonBox(this);
    stoppen_ = knoepfe->addButton(QText(txt::KnopfStoppen), QDialogButtonBox::ActionRole);
    stoppen_->setObjectName("stoppen");
    auto* schliessen =
        knoepfe->addButton(QText(txt::KnopfSchliessen), QDialogButtonBox::RejectRole);
    schliessen->setObjectName("schliessen");
    layout->addWidget(knoepfe);
    // Only asks for the end; the button and status line change when Beendet arrives.
    connect(stoppen_, &QPushButton::clicked, this, [this] { Sitzungen::Alle().Beende(handle_); });
    connect(schliessen, &QPushButton::clicked, this, &QWidget::close);
    resize(720, 420);
}

void AusgabeFenster::Ausgabe(const std::string& text, bool fehler) {
    // Each stream has its own decoder because a piece may end inside a UTF-8 character. The
    // decoder keeps the first byte of a split "ü" until the next piece of the same stream
    // completes it.
    QStringDecoder& decoder = fehler ? fehler_ : aus_;
    const QString teil = decoder.decode(QByteArrayView(text.data(), text.size()));
    // This is a copy of the cursor, so text goes to the end wherever the user has clicked or
    // selected.
    QTextCursor c = text_->textCursor();
    c.movePosition(QTextCursor::End);
    // A fresh format for each piece keeps the red of an error from running on into normal output.
    QTextCharFormat format;
    if (fehler) format.setForeground(Qt::darkRed);
    c.insertText(teil, format);
    text_->setTextCursor(c);
    text_->ensureCursorVisible();
}

void AusgabeFenster::Beendet(const ProzessErgebnis& e) {
    // From here on closeEvent no longer tries to end the program.
    laeuft_ = false;
    stoppen_->setEnabled(false);
    status_->setText(QtString(e.art == ProzessErgebnis::Signal
                                  ? TextMit(txt::ProgrammSignal, std::to_string(e.signal))
                                  : TextMit(txt::ProgrammStatus, std::to_string(e.status))));
}

QString AusgabeFenster::Text() const {
    return text_->toPlainText();
}

void AusgabeFenster::closeEvent(QCloseEvent* e) {
    if (laeuft_) Sitzungen::Alle().Beende(handle_);
    e->accept();
}

SitzungsFenster::SitzungsFenster(QWidget* eltern) : QObject(eltern), eltern_(eltern) {
    Sitzungen::Alle().SetzeAnzeige(this);
}

SitzungsFenster::~SitzungsFenster() {
    // Takes the pointer back, so that Sitzungen does not report to a destroyed object.
    Sitzungen::Alle().SetzeAnzeige(nullptr);
}

// Null for an unknown handle and also for a window already closed: it deletes itself on closing,
// which clears the QPointer while the map entry stays.
AusgabeFenster* SitzungsFenster::Fenster(ProgrammHandle h) const {
    auto it = fenster_.find(h);
    return it == fenster_.end() ? nullptr : it->second.data();
}

void SitzungsFenster::oeffne(ProgrammHandle h, const std::string& titel) {
    auto* f = new AusgabeFenster(h, titel, eltern_);
    fenster_[h] = f;
    f->show();
    emit fensterGeoeffnet(f);
}

void SitzungsFenster::Begonnen(ProgrammHandle h, const std::string& titel) {
    // Output is handed over after this, in order: the window exists before it arrives.
    if (AufGuiThread())
        oeffne(h, titel);
    else
        SpaeterImGuiThread(this, [this, h, titel] { oeffne(h, titel); });
}

void SitzungsFenster::Ausgabe(ProgrammHandle h, const std::string& text, bool fehler) {
    // The values are captured as copies because the caller's references may be gone when this
    // runs. Output for a closed window is dropped.
    SpaeterImGuiThread(this, [this, h, text, fehler] {
        if (AusgabeFenster* f = Fenster(h)) f->Ausgabe(text, fehler);
    });
}

void SitzungsFenster::Beendet(ProgrammHandle h, const ProzessErgebnis& e) {
    // Posted the same way as the output, so the status follows the text handed over before it.
    SpaeterImGuiThread(this, [this, h, e] {
        if (AusgabeFenster* f = Fenster(h)) f->Beendet(e);
    });
}

} // namespace klav
