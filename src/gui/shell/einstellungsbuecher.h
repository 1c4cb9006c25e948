// The settings notebooks of the piece (1100), a movement (1150) and a voice (1201):
// the general page with the inheritance flags, which grey the block pages at once,
// and the pages of the embedded settings. Closing always stores every page, puts the
// working copies back into the document and marks it modified.
#pragma once

#include "common/einstellungsbuch.h"
#include "tools/fensteroberflaeche.h"
#include "workspace/einstellungsbuch.h"

#include <array>
#include <memory>

class QTabWidget;
class QWidget;

namespace klav {

class DynamikSeite;
class InstrumentSeite;
class KanalReglerSeite;
class LayoutSeite;
class MusicTeXSeite;
class ReglerOptionenSeite;
class SatzSeite;
class SeitenStapel;
class StimmeSeite;
class StueckSeite;
class SystemeSeite;
enum class Block;

// What the piece and the movement notebook share: the systems and dynamics pages,
// the 16 channel sections showing the same two pages, and the controllers page.
class KlangBuch : public EinstellungsBuch {
    Q_OBJECT
  public:
    KlangBuch(int id, int titel, QWidget* owner);
    ~KlangBuch() override;

    SystemeSeite* systeme() const { return systeme_; }
    DynamikSeite* dynamik() const { return dynamik_; }
    InstrumentSeite* instrument() const { return instrument_; }
    KanalReglerSeite* kanalRegler() const { return regler_; }
    ReglerOptionenSeite* reglerOptionen() const { return optionen_; }
    SeitenStapel* kanalStapel() const { return kanalStapel_; }
    // The tab of channel c (0..15) in the row that holds the channels.
    int kanalReiter(int c) const { return ersterKanal_ + c; }
    QTabWidget* kanalReihe() const { return kanalReihe_; }

  protected:
    // reihe: the dynamics, the channels and the controllers on a major tab of their own
    // with minor tabs; else all on the notebook's tabs.
    void BaueKlang(SYSTEME& systeme, DYNAMIK& dynamik, KANAL_EINST& kanaele, bool reihe = false);
    // A flag of the general page: the block's pages grey while another level's apply.
    void Folge(Block block, bool benutzt);

  private:
    void zeigeKanal(int reiter);

    FensterOberflaeche ui_;
    SystemeSeite* systeme_ = nullptr;
    DynamikSeite* dynamik_ = nullptr;
    InstrumentSeite* instrument_ = nullptr;
    KanalReglerSeite* regler_ = nullptr;
    ReglerOptionenSeite* optionen_ = nullptr;
    SeitenStapel* kanalStapel_ = nullptr;
    QTabWidget* kanalReihe_ = nullptr;
    std::array<QWidget*, 16> kanalReiter_{};
    int ersterKanal_ = 0;
};

class StueckNotizbuch : public KlangBuch {
    Q_OBJECT
  public:
    StueckNotizbuch(KVD& dok, QWidget* owner = nullptr);
    StueckSeite* allgemein() const { return allgemein_; }
    MusicTeXSeite* musicTeX() const { return musicTeX_; }
    LayoutSeite* seitenLayout() const { return layout_; }

  protected:
    void Uebernommen() override;

  private:
    KVD& dok_;
    StueckBuch buch_;
    StueckSeite* allgemein_;
    MusicTeXSeite* musicTeX_;
    LayoutSeite* layout_;
};

class SatzNotizbuch : public KlangBuch {
    Q_OBJECT
  public:
    SatzNotizbuch(KVD& dok, int satz, QWidget* owner = nullptr);
    SatzSeite* allgemein() const { return allgemein_; }

  protected:
    void Uebernommen() override;

  private:
    KVD& dok_;
    SatzBuch buch_;
    SatzSeite* allgemein_;
};

class StimmeNotizbuch : public EinstellungsBuch {
    Q_OBJECT
  public:
    StimmeNotizbuch(KVD& dok, int satz, int stimme, QWidget* owner = nullptr);
    StimmeSeite* allgemein() const { return allgemein_; }
    DynamikSeite* dynamik() const { return dynamik_; }

  protected:
    void Uebernommen() override;

  private:
    KVD& dok_;
    StimmeBuch buch_;
    StimmeSeite* allgemein_;
    DynamikSeite* dynamik_;
};

// Opens a notebook modally (with the help connected); 1 after it closed.
int ZeigeStueckEinstellungen(QWidget* owner, KVD& dok);
int ZeigeSatzEinstellungen(QWidget* owner, KVD& dok, int satz);
int ZeigeStimmeEinstellungen(QWidget* owner, KVD& dok, int satz, int stimme);

} // namespace klav
