// The behaviour every settings page shares. A page edits the record it is given:
// commands 1 and 2 both store the page's fields into it, "~Widerrufen" (30) shows the
// record again, "~Standard" (31) the built-in defaults, "~Hilfe" (32) asks for the
// page's help panel. The Escape key is swallowed (and announced, for a notebook that
// closes on it); a close request of the page acts as command 2.
#pragma once

#include <QWidget>

#include <type_traits>
#include <utility>

class QHBoxLayout;
class QPushButton;

namespace klav {

class EinstellungsSeite : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Ok = 1;
    static constexpr int Abbruch = 2;
    static constexpr int Widerrufen = 30;
    static constexpr int Standard = 31;
    static constexpr int Hilfe = 32;

    EinstellungsSeite(int hilfePanel, QWidget* parent);

    // Commands 1, 2, 30, 31 and 32; other ids do nothing.
    void Befehl(int id);
    // Enables or disables the page's fields and its "~Widerrufen" and "~Standard";
    // "~Hilfe" stays enabled.
    void SetzeAktiv(bool an);
    int hilfePanel() const { return hilfePanel_; }

  signals:
    // "~Hilfe": the creator of the page connects it to the help window.
    void hilfeAngefordert(int panel);
    // Escape was pressed inside the page; it does not end the page itself.
    void escapeGedrueckt();

  protected:
    // The row of the buttons 30, 31 and 32 for the page's layout.
    QHBoxLayout* Knopfzeile();
    virtual void ZeigeRecord() = 0;
    virtual void ZeigeStandard() = 0;
    virtual void Speichere() = 0;
    // The fields' part of SetzeAktiv; by default every control of the page.
    virtual void AktiviereFelder(bool an);

    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    int hilfePanel_;
    QPushButton* widerrufen_ = nullptr;
    QPushButton* standard_ = nullptr;
};

// Whether R brings its built-in defaults as R::Standard().
template <class R, class = void> struct HatStandard : std::false_type {};
template <class R> struct HatStandard<R, std::void_t<decltype(R::Standard())>> : std::true_type {};

// A page over a record type R; the page shows a record with Zeige and stores its
// fields with Uebernimm. "~Standard" shows R::Standard() where R has one; a page over
// a record without one says what its defaults are in ZeigeStandard. The record must
// outlive the page, which changes it only when it stores.
template <class R> class RecordSeite : public EinstellungsSeite {
  public:
    RecordSeite(R& record, int hilfePanel, QWidget* parent)
        : EinstellungsSeite(hilfePanel, parent), record_(record) {}
    R& record() const { return record_; }
    virtual void Zeige(const R& r) = 0;
    virtual void Uebernimm(R& r) = 0;

  protected:
    void ZeigeRecord() override { Zeige(record_); }
    void ZeigeStandard() override {
        if constexpr (HatStandard<R>::value) Zeige(R::Standard());
    }
    void Speichere() override { Uebernimm(record_); }

    R& record_;
};

} // namespace klav
