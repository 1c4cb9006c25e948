// Restoring and storing a window's position under its profile key.
#pragma once

#include <string>

class QWidget;

namespace klav {

class Oberflaeche;

void StelleFensterlageWieder(QWidget* fenster, Oberflaeche* ui, const std::string& key);
void SichereFensterlage(const QWidget* fenster, Oberflaeche* ui, const std::string& key);

} // namespace klav
