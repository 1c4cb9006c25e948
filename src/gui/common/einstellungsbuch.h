// The behaviour every settings notebook shares: its pages sit on tabs (a tab of
// several pages turns them with arrows under the line "Seite %d von %d"); "~Ok",
// "~Abbruch" and the close button all close it, and closing always makes every page
// store what it shows. The notebook's position is kept under its profile key.
#pragma once

#include <QDialog>

#include <initializer_list>
#include <string>
#include <vector>

class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace klav {

class EinstellungsSeite;

// "Seite %d von %d" of the string table filled in.
QString SeiteVonText(int seite, int von);

// Several pages behind one tab, turned with the arrows beside their page line.
class SeitenStapel : public QWidget {
    Q_OBJECT
  public:
    SeitenStapel(std::initializer_list<EinstellungsSeite*> seiten, QWidget* parent = nullptr);
    void ZeigeSeite(int i);
    int seite() const;
    QLabel* seitenzeile() const { return zeile_; }

  private:
    QStackedWidget* stapel_;
    QLabel* zeile_;
    QToolButton* zurueck_;
    QToolButton* vor_;
};

class EinstellungsBuch : public QDialog {
    Q_OBJECT
  public:
    // id: the dialog id; okText and abbruchText: the string ids of its two buttons;
    // schluessel: the profile key of its position.
    EinstellungsBuch(int id, const QString& titel, int okText, int abbruchText,
                     std::string schluessel, QWidget* owner);
    ~EinstellungsBuch() override;

    QTabWidget* notizbuch() const { return buch_; }
    // Every page in the order they store.
    const std::vector<EinstellungsSeite*>& seiten() const { return seiten_; }
    void done(int ergebnis) override;

  signals:
    void hilfeAngefordert(int panel);

  protected:
    // A tab of one page, or of a SeitenStapel of several; the pages become the
    // notebook's. The tab's index.
    int NeuerReiter(const QString& text, std::initializer_list<EinstellungsSeite*> seiten);
    // The same on a tab of its own row: a major tab whose pages sit on minor tabs.
    int NeuerReiter(QTabWidget* reihe, const QString& text,
                    std::initializer_list<EinstellungsSeite*> seiten);
    // A major tab holding a row of minor tabs.
    QTabWidget* NeueReihe(const QString& text);
    // A page the notebook shows in its own way (one window on several tabs).
    void NimmSeite(EinstellungsSeite* seite);
    // After every page has stored, once, before the position is stored.
    virtual void Uebernommen() {}
    void keyPressEvent(QKeyEvent* e) override;
    // The stored position is taken when the notebook first shows, its pages built.
    void showEvent(QShowEvent* e) override;

    // Whether Escape closes the notebook (as "~Abbruch") or is swallowed.
    bool escapeSchliesst_ = true;

  private:
    QTabWidget* buch_;
    std::vector<EinstellungsSeite*> seiten_;
    std::string schluessel_;
    bool gespeichert_ = false;
    bool platziert_ = false;
};

} // namespace klav
