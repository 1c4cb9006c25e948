// A window's position in the profile: its geometry and its maximised or minimised
// state under a position key (the FENSTERPOS record).
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <string>

class QWidget;

namespace klav {

class Oberflaeche;

// The frame rectangle placed fully on one of the screens' available areas (the first is
// the primary screen's): the area it covers most, the first when it covers none. It is
// moved only as far as it must and shrunk only where it is larger than the area; a
// rectangle that fits comes back as it is.
QRect AufDieFlaeche(const QRect& rahmen, const QList<QRect>& flaechen);
// Moves and, where it must, shrinks the window so that its frame lies on the screens'
// available areas (AufDieFlaeche); a frame that is not known yet is taken to be as
// wide as that of a window already shown.
void HalteAufDemBildschirm(QWidget* fenster);
// The size of the window with its frame (estimated as above), the size it is shown in
// when it has not been sized yet.
QSize RahmenGroesse(QWidget* fenster);

// Applies the stored position to the window without showing it, kept on the screens;
// a rectangle that no screen shows any more (a monitor was removed) is not applied. False when the
// profile holds no position under key.
bool StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key);
// Places a window that has no stored position centred over the window the user
// works in (eigner; the active window when null), on the primary screen when there
// is none, kept on the screens.
void ZentriereAuf(QWidget* fenster, const QWidget* eigner = nullptr);
// Stores the window's position (its normal geometry while maximised or minimised);
// the result of writing the record.
int SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key);

} // namespace klav
