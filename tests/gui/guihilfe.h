// Helpers of the GUI tests: a private home and configuration directory with a
// recorded profile, and an answerer for the modal dialogs the program opens.
#pragma once

#include "common/inifile.h"
#include "common/oberflaeche.h"
#include "common/verzeichnisse.h"
#include "playback/sequencer.h"
#include "typeset/programme.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace klav::test {

// The title as the window shows it: the modified mark in place of its placeholder.
inline QString sichtbarerTitel(const QWidget& w) {
    QString t = w.windowTitle();
    return t.replace(QStringLiteral("[*]"), w.isWindowModified() ? QStringLiteral("*") : QString());
}

// A profile dialog that answers with a fixed directory.
class FesterIniPfad : public Oberflaeche {
  public:
    explicit FesterIniPfad(std::string p) : pfad_(std::move(p)) {}
    Antwort Nachricht(int, const std::string&, Symbol, Knoepfe) override { return Antwort::Ok; }
    std::optional<std::string> FrageIniPfad(const std::string&) override { return pfad_; }

  private:
    std::string pfad_;
};

// An interface that notes the message ids and answers Cancel; the profile dialog
// answers with profil.
class Meldungen : public Oberflaeche {
  public:
    Antwort Nachricht(int id, const std::string&, Symbol, Knoepfe) override {
        ids.push_back(id);
        return Antwort::Abbruch;
    }
    std::optional<std::string> FrageIniPfad(const std::string&) override { return profil; }
    std::vector<int> ids;
    std::string profil;
};

// The settings notebooks that creating a movement or voice opens at once. While
// this is set, GuiUmgebung closes them with "~Ok" as a user would who only wanted
// the new record, and an Antworter leaves them alone; a test of the notebooks
// clears it and answers them itself.
inline bool& NotizbuecherSchliessen() {
    static bool an = true;
    return an;
}
inline bool IstNotizbuch(const QWidget* w) {
    const QString n = w->objectName();
    return n == QLatin1String("1100") || n == QLatin1String("1150") || n == QLatin1String("1201");
}

// HOME and XDG_CONFIG_HOME in a temporary directory. With profil, the profile
// directory is recorded and the first-start records exist, so no dialog opens.
// A machine without any MIDI device for as long as it lives.
struct OhneGeraete {
    OhneGeraete() {
        SetzeGeraeteQuelle([] { return SequencerListe{}; });
    }
    ~OhneGeraete() { SetzeGeraeteQuelle({}); }
};

class GuiUmgebung {
  public:
    explicit GuiUmgebung(bool profil = true) {
        schliesser_.setInterval(5);
        QObject::connect(&schliesser_, &QTimer::timeout, [] {
            QWidget* w = QApplication::activeModalWidget();
            if (!NotizbuecherSchliessen() || !w || !IstNotizbuch(w)) return;
            QWidget* eigner = w->parentWidget();
            static_cast<QDialog*>(w)->accept();
            // The window manager gives the owner back its focus; offscreen nobody does.
            if (eigner) QApplication::setActiveWindow(eigner->window());
        });
        schliesser_.start();
        heim = dir.path() + QStringLiteral("/home");
        QDir().mkpath(heim);
        QDir().mkpath(dir.path() + QStringLiteral("/config"));
        qputenv("HOME", heim.toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        if (!profil) return;
        QDir().mkpath(heim + QStringLiteral("/Klavaro"));
        FesterIniPfad ui((heim + QStringLiteral("/Klavaro")).toStdString());
        IniPfadDlg(&ui, nullptr);
        SchreibeIniMusicTeX(&ui, MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir()));
        SchreibeIniRTMidi(&ui, PROG_PAR::StandardRTMidi());
    }
    QString pfad(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString dokumente() const { return heim + QStringLiteral("/Klavaro/KVD2"); }

    QTemporaryDir dir;
    QString heim;

  private:
    QTimer schliesser_;
};

// Answers the modal dialogs as they open, in order. Every dialog seen is recorded
// by its object name (the string or dialog id); one that nobody expected is
// cancelled so a test never hangs.
class Antworter : public QObject {
  public:
    using Handler = std::function<void(QWidget*)>;

    Antworter() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { pruefe(); });
        timer_.start();
    }
    void dann(Handler h) { handler_.push_back(std::move(h)); }
    // A message box answered with a button.
    void knopf(QMessageBox::StandardButton k) {
        dann([k](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                if (QAbstractButton* b = box->button(k)) return b->click();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        });
    }
    // A file dialog answered with a file, or cancelled for "".
    void datei(const QString& pfad, QString* verzeichnis = nullptr, QStringList* filter = nullptr) {
        dann([=](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            if (!d) return;
            if (verzeichnis) *verzeichnis = d->directory().absolutePath();
            if (filter) *filter = d->nameFilters();
            if (pfad.isEmpty()) return d->reject();
            d->selectFile(pfad);
            static_cast<QDialog*>(d)->accept();
        });
    }
    bool fertig() const { return handler_.empty(); }
    // The dialogs seen but those that end by themselves, which a short run may end
    // before they are seen.
    QStringList beantwortet() const {
        QStringList l;
        for (const QString& d : gesehen)
            if (!uebergehen.contains(d)) l << d;
        return l;
    }

    QStringList gesehen;
    QStringList unerwartet;
    // Dialogs (by object name) that end by themselves, such as the progress dialog.
    QStringList uebergehen;

  private:
    void pruefe() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == letzter_) return;
        if (NotizbuecherSchliessen() && IstNotizbuch(w)) return;
        letzter_ = w;
        gesehen << w->objectName();
        if (uebergehen.contains(w->objectName())) return;
        if (handler_.empty()) {
            unerwartet << w->objectName();
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            return;
        }
        Handler h = std::move(handler_.front());
        handler_.pop_front();
        h(w);
    }

    QTimer timer_;
    std::deque<Handler> handler_;
    QPointer<QWidget> letzter_;
};

} // namespace klav::test
