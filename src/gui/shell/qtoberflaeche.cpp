/*
 * Answers the core's requests by wrapping the Qt work in ImGuiThread, which hands the result back
 * to the caller; the lambdas can therefore capture arguments by reference. Dialogs and message
 * boxes take their parent from eigner(), asked inside the lambda because it queries widgets.
 * Timers are kept by id in timer_ and report through TimerAbgelaufen, while the recall menu and
 * save-as requests go to hooks set from outside.
 */
#include "shell/qtoberflaeche.h"
#include "midi/importeinstellungen.h"

#include "common/bearbeitdialog.h"
#include "common/guithread.h"
#include "common/meldungsbox.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "midi/midiimportdlg.h"
#include "shell/befehle.h"
#include "shell/hilfe.h"
#include "shell/inipfaddialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace klav {

namespace {

// Builds the name filters from a pattern such as "*.MID", the specific one first and "all files"
// second. The ending picks the description: MusicXML, MIDI, or KVD for everything else.
QStringList filterListe(const QString& muster) {
    if (muster.endsWith(QLatin1String(".musicxml"), Qt::CaseInsensitive)) {
        // Plain, compressed and the older extension of plain files.
        QStringList m;
        for (const char* e : {"*.musicxml", "*.mxl", "*.xml"})
            m << QtString(FilterOhneGrossKlein(e));
        return {QtString(Text(txt::FilterMusicXml)) + QStringLiteral(" (") +
                    m.join(QLatin1Char(' ')) + QLatin1Char(')'),
                QtString(Text(txt::FilterAlle)) + QStringLiteral(" (*)")};
    }
    QString beschreibung = muster.endsWith(QLatin1String(".MID"), Qt::CaseInsensitive)
                               ? QtString(Text(txt::FilterMidi))
                               : QtString(Text(txt::FilterKvd));
    return {beschreibung + QStringLiteral(" (") +
                QtString(FilterOhneGrossKlein(StdString(muster))) + QLatin1Char(')'),
            QtString(Text(txt::FilterAlle)) + QStringLiteral(" (*)")};
}

} // namespace

QtOberflaeche::QtOberflaeche(QWidget* besitzer) : QObject(besitzer), besitzer_(besitzer) {}

// A modal widget comes first because it blocks input to the windows under it. besitzer_ is a
// QPointer and turns null when its widget is destroyed, so the result can be null.
QWidget* QtOberflaeche::eigner() const {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    return besitzer_ ? besitzer_->window() : nullptr;
}

Antwort QtOberflaeche::Nachricht(int textId, const std::string& text, Symbol symbol, Knoepfe k) {
    return ImGuiThread([&] { return ZeigeMeldung(eigner(), textId, text, symbol, k); });
}

// Qt stacks override cursors, so each call with true needs its own call with false before the
// normal cursor returns.
void QtOberflaeche::Wartezeiger(bool an) {
    ImGuiThread([&] {
        if (an)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

void QtOberflaeche::StarteTimer(int id, unsigned long ms) {
    ImGuiThread([&] {
        // A reference into the map: a new id yields a null entry, which is filled here. The signal
        // is connected only on creation, so starting an id again restarts its period without
        // doubling the signal.
        QTimer*& t = timer_[id];
        if (!t) {
            t = new QTimer(this);
            connect(t, &QTimer::timeout, this, [this, id] { emit TimerAbgelaufen(id); });
        }
        // QTimer takes an int, so longer periods are capped: 3000000000 ms becomes 2147483647
        // instead of turning negative.
        t->start(static_cast<int>(ms > 0x7fffffffUL ? 0x7fffffffUL : ms));
    });
}

void QtOberflaeche::StoppeTimer(int id) {
    ImGuiThread([&] {
        auto it = timer_.find(id);
        // The stopped timer stays in the map for the next start; an unknown id is ignored.
        if (it != timer_.end()) it->second->stop();
    });
}

bool QtOberflaeche::TimerLaeuft(int id) const {
    auto it = timer_.find(id);
    return it != timer_.end() && it->second->isActive();
}

// Gives 0 for an id that was never started, but the last period for one that is merely stopped.
int QtOberflaeche::TimerPeriode(int id) const {
    auto it = timer_.find(id);
    return it == timer_.end() ? 0 : it->second->interval();
}

void QtOberflaeche::SetzeFensterTitel(const std::string& titel) {
    ImGuiThread([&] {
        // The placeholder shows the window-modified mark after the name.
        if (besitzer_) besitzer_->window()->setWindowTitle(QtString(titel) + QStringLiteral("[*]"));
    });
}

void QtOberflaeche::ZeigeStatus(const std::string& text) {
    // A worker reports what it wrote: carried to the GUI thread like every other call.
    ImGuiThread([&] { emit Status(QtString(text)); });
}

std::optional<std::string> QtOberflaeche::FrageIniPfad(const std::string& vorgabe) {
    return ImGuiThread([&]() -> std::optional<std::string> {
        IniPfadDialog dlg(QtString(vorgabe), eigner());
        VerbindeHilfe(&dlg);
        dlg.exec();
        return StdString(dlg.pfad());
    });
}

void QtOberflaeche::SetzeRecallMenu(const RECALL& liste) {
    ImGuiThread([&] {
        if (beiRecallMenu) beiRecallMenu(liste);
    });
}

int QtOberflaeche::SichernAlsDialog(KVD& dok) {
    // Without a hook the answer is 0.
    return ImGuiThread([&] { return beiSichernAls ? beiSichernAls(dok) : 0; });
}

void QtOberflaeche::SchliesseFenster(Fenster fenster, bool mitOk) {
    // Synchronous: the editors write back into the document while it still exists.
    ImGuiThread([&] {
        // The cast is unchecked, so the handle must really point to a QWidget. Null is allowed and
        // does nothing.
        auto* w = static_cast<QWidget*>(fenster);
        if (auto* d = qobject_cast<QDialog*>(w); d && mitOk)
            d->done(QDialog::Accepted);
        else if (w)
            w->close();
    });
}

bool QtOberflaeche::ZeigeBearbeitung(Bearbeiten& lauf, bool modal) {
    return ImGuiThread([&] { return ZeigeBearbeitungsDialog(eigner(), lauf, modal); });
}

bool QtOberflaeche::FrageMIDIImport(MIDIIMPORT& einstellungen, DYNAMIK& dynamik) {
    return ImGuiThread([&] { return ZeigeMIDIImportDialog(eigner(), einstellungen, dynamik); });
}

std::optional<std::string> QtOberflaeche::FrageDatei(int titelId, const std::string& vorgabe,
                                                     bool sichern) {
    // The default may be a pattern or a file name. "*.MID" only sets the filter, while
    // "/a/lied.KVD" gives the filter "*.KVD" and preselects that file. An empty optional means the
    // user cancelled.
    return ImGuiThread([&]() -> std::optional<std::string> {
        QFileInfo info(QtString(vorgabe));
        QString name = info.fileName();
        bool muster = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
        QFileDialog dlg(eigner(), QtString(Text(titelId)));
        SetzeId(&dlg, titelId);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setOption(QFileDialog::HideNameFilterDetails);
        dlg.setAcceptMode(sichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(sichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("OK"));
        QString filter = muster ? name : QStringLiteral("*.") + info.suffix();
        // A name without a suffix, such as "lied", yields just "*." and falls back to the KVD
        // filter.
        if (filter == QLatin1String("*.")) filter = QStringLiteral("*.KVD");
        dlg.setNameFilters(filterListe(filter));
        const bool musicxml = filter.endsWith(QLatin1String(".musicxml"), Qt::CaseInsensitive);
        if (sichern && musicxml) {
            // An export: the dialog asks before it overwrites a file.
            dlg.setDefaultSuffix(QStringLiteral("musicxml"));
        } else if (sichern) {
            // Qt appends this only to a name typed without a suffix, so "lied" comes back as
            // "lied.KVD".
            dlg.setDefaultSuffix(QStringLiteral("KVD"));
            // The document asks itself (500) before it overwrites a file.
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
        }
        dlg.setDirectory(info.absolutePath());
        if (!muster) dlg.selectFile(info.absoluteFilePath());
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
        return StdString(dlg.selectedFiles().front());
    });
}

} // namespace klav
