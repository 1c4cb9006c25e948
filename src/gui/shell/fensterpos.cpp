/*
 * Restores and stores window positions through two shared helpers; the Fenster pair first goes
 * from w up to its top-level window, passing null on as null, while the Dlg pair takes w as it is.
 */
#include "shell/fensterpos.h"

#include "common/fensterlage.h"

#include <QWidget>

namespace klav {

namespace {

int hole(QWidget* w, const std::string& key, Oberflaeche* ui) {
    if (!StelleFensterlageWieder(w, ui, key)) return 0;
    // Shown only after a successful restore; on 0 showing the window is left to the caller.
    w->show();
    return 1;
}

int schreibe(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return SichereFensterlage(w, ui, key);
}

} // namespace

int HoleIniFenster(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return hole(w ? w->window() : nullptr, key, ui);
}

int SchreibeIniFenster(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return schreibe(w ? w->window() : nullptr, key, ui);
}

int HoleIniDlg(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return hole(w, key, ui);
}

int SchreibeIniDlg(QWidget* w, const std::string& key, Oberflaeche* ui) {
    return schreibe(w, key, ui);
}

} // namespace klav
