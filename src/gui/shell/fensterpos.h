// Window positions in the profile: restoring and storing a window's geometry and
// its maximised or minimised state under a position key.
#pragma once

#include <string>

class QWidget;

namespace klav {

class Oberflaeche;

// The top-level window of w (the frame of a client).
int HoleIniFenster(QWidget* w, const std::string& key, Oberflaeche* ui);
int SchreibeIniFenster(QWidget* w, const std::string& key, Oberflaeche* ui);
// The dialog w itself.
int HoleIniDlg(QWidget* w, const std::string& key, Oberflaeche* ui);
int SchreibeIniDlg(QWidget* w, const std::string& key, Oberflaeche* ui);

} // namespace klav
