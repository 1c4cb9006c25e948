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
// The window's frame rectangle; before the window manager has framed the window, its
// frame is taken to be that of a window already shown.
QRect Rahmen(const QWidget* fenster);
// The size of the frame; a window not sized yet is first given the size it is shown in.
QSize RahmenGroesse(QWidget* fenster);
// Gives the window the frame rectangle, moved and, where it must, shrunk onto the
// screens' available areas (AufDieFlaeche).
void LegeAufDenBildschirm(QWidget* fenster, const QRect& rahmen);
// The same for the window where it stands.
void HalteAufDemBildschirm(QWidget* fenster);

// Applies the stored position to the window without showing it, kept on the screens;
// a rectangle that no screen shows any more (a monitor was removed) is not applied. False when the
// profile holds no position under key.
bool StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key);
// Places a window that has no stored position centred over the window the user
// works in (eigner; the active window when null or not shown yet), on the primary
// screen when there is none, kept on the screens.
void ZentriereAuf(QWidget* fenster, const QWidget* eigner = nullptr);
// From now on every window (a dialog, a message box, a tool window) is placed as it
// first shows, at its final size: one that has no place yet centred on its owner
// (ZentriereAuf), every one fully on the screen. Once per program; more calls do
// nothing.
void PlatziereFensterBeimZeigen();
// Stores the window's position (its normal geometry while maximised or minimised);
// the result of writing the record.
int SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key);

} // namespace klav
