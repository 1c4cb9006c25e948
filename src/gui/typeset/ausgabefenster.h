// The output window of a text program (sessions 321, 322, 324, 327): what it prints as it
// comes (errors in red), then its exit status; "~Stoppen" ends it. One window per program.
#pragma once

#include "common/sitzungen.h"

#include <QPointer>
#include <QStringDecoder>
#include <QWidget>

#include <map>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace klav {

class AusgabeFenster : public QWidget {
    Q_OBJECT
  public:
    AusgabeFenster(ProgrammHandle h, const std::string& titel, QWidget* eltern = nullptr);
    ProgrammHandle Handle() const { return handle_; }
    bool Laeuft() const { return laeuft_; }
    void Ausgabe(const std::string& text, bool fehler);
    void Beendet(const ProzessErgebnis& e);
    QString Text() const;

  protected:
    // Closing the window of a running program ends the program: none runs on unseen.
    void closeEvent(QCloseEvent* e) override;

  private:
    ProgrammHandle handle_;
    bool laeuft_ = true;
    QStringDecoder aus_{QStringDecoder::Utf8}, fehler_{QStringDecoder::Utf8};
    QPlainTextEdit* text_;
    QLabel* status_;
    QPushButton* stoppen_;
};

// Shows every text program started from a record in its own output window, as long as it
// lives (the main window owns it).
class SitzungsFenster : public QObject, public SitzungsAnzeige {
    Q_OBJECT
  public:
    explicit SitzungsFenster(QWidget* eltern);
    ~SitzungsFenster() override;
    AusgabeFenster* Fenster(ProgrammHandle h) const;

    void Begonnen(ProgrammHandle h, const std::string& titel) override;
    void Ausgabe(ProgrammHandle h, const std::string& text, bool fehler) override;
    void Beendet(ProgrammHandle h, const ProzessErgebnis& e) override;

  signals:
    void fensterGeoeffnet(AusgabeFenster* f);

  private:
    void oeffne(ProgrammHandle h, const std::string& titel);
    QWidget* eltern_;
    std::map<ProgrammHandle, QPointer<AusgabeFenster>> fenster_;
};

} // namespace klav
