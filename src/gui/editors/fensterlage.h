// Restoring and storing a window's position under its profile key.
#pragma once

#include <QString>

#include <string>

class QWidget;

namespace klav {

class Oberflaeche;

void StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key);
void SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key);

// A text of the string table with "~" as the mnemonic, for Qt ("&").
QString Beschriftung(const char* text);

} // namespace klav
