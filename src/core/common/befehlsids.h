// The command ids of the main window and its pop-up menus. Menu texts are the
// string-table texts of the same id; the routing table is shell/befehle.
#pragma once

namespace klav::cmd {

// Menu bar: file.
constexpr int Datei = 110;
constexpr int Neu = 111;
constexpr int Laden = 112;
constexpr int Sichern = 113;
constexpr int SichernAls = 114;
constexpr int Import = 115;
constexpr int ImportKlav1 = 116;
constexpr int ImportMidi = 117;
constexpr int ImportExtern = 118;
constexpr int ImportAufnahme = 119; // posted when the external recording ends
constexpr int Export = 120;
constexpr int ExportTyp0 = 121;
constexpr int ExportTyp2 = 122;
constexpr int Beenden = 123;
constexpr int Recall1 = 124;
constexpr int Recall5 = 128;

// Menu bar: piece.
constexpr int Stueck = 130;
constexpr int StueckEinstellungen = 131;
constexpr int Erstellen = 132;
constexpr int Ausgabe = 135;
constexpr int ExternSpieler = 136;
constexpr int TexBildschirm = 137;
constexpr int TexDrucker = 138;
constexpr int TexGraphikdatei = 139;

// Menu bar: MusiXTeX.
constexpr int MusiXTeX = 160;
constexpr int TexErzeugen = 161;
constexpr int TexEditieren = 163;
constexpr int TexSetzen = 164;
constexpr int Latex1 = 165;
constexpr int Latex1Taste = 166;
constexpr int Musixflx = 167;
constexpr int MusixflxTaste = 168;
constexpr int Latex2 = 169;
constexpr int Latex2Taste = 170;
constexpr int TexAnsehen = 171;
constexpr int TexDrucken = 172;
constexpr int TexGraphikExport = 173;

// Menu bar: settings and help.
constexpr int Optionen = 150;
constexpr int OptionenMenue = 180;
constexpr int Positionen = 181;
constexpr int IniPfad = 182;
constexpr int Hilfe = 183;
constexpr int HilfeIndex = 184;
constexpr int HilfeAllgemein = 185;
constexpr int HilfeHilfe = 186;
constexpr int HilfeTasten = 187;
constexpr int Produktinfo = 188;

// Keys for the editors of the selection.
constexpr int TastTextEditor = 190;
constexpr int TastGraphikEditor = 191;
constexpr int TastLiedEditor = 192;

// One item per sequencer device.
constexpr int InternSpieler = 700;
constexpr int InternSpielerEnde = 955;

// The pop-up menus.
constexpr int PopupStueck = 1000;
constexpr int PopupEintrag = 1001;
constexpr int Oeffnen = 1010;
constexpr int GraphikEditor = 1011;
constexpr int TextEditor = 1012;
constexpr int LiedEditor = 1013;
constexpr int Einstellungen = 1014;
constexpr int ErstellenEintrag = 1015;
constexpr int NeuerSatz = 1016;
constexpr int NeueStimme = 1017;
constexpr int Loeschen = 1020;
constexpr int Werkzeuge = 1021;
constexpr int Oktave = 1022;
constexpr int Transponieren = 1023;
constexpr int Abstaende = 1024;
constexpr int TaktstricheRechnen = 1025;
constexpr int TaktstricheLoeschen = 1026;
constexpr int Texter = 1027;
constexpr int Teilen = 1028;
constexpr int Pausen = 1029;
constexpr int ExportAuswahl = 1031;
constexpr int ExportAuswahlTyp0 = 1032;
constexpr int ExportAuswahlTyp2 = 1033;
constexpr int AusgabeAuswahl = 1034;
constexpr int ExternSpielerAuswahl = 1035;
constexpr int TexBildschirmAuswahl = 1036;
constexpr int TexDruckerAuswahl = 1037;
constexpr int TexGraphikdateiAuswahl = 1038;
constexpr int MusiXTeXAuswahl = 1039;
constexpr int TexErzeugenAuswahl = 1040;
constexpr int Ansicht = 1041;
constexpr int GrosseIcons = 1042;
constexpr int KleineIcons = 1043;
constexpr int InternSpielerAuswahl = 1700;
constexpr int InternSpielerAuswahlEnde = 1955;

} // namespace klav::cmd
