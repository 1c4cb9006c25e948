/*
 * Sets the application's name, Qt's German texts and the window placement.
 */
#include "common/anwendung.h"

#include "common/fensterlage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace klav {

void RichteAnwendungEin(QApplication& app) {
    app.setApplicationName(QStringLiteral("Klavaro"));
    // The application owns the translator; if loading fails, it is not installed and start-up
    // continues.
    auto* qtTexte = new QTranslator(&app);
    if (qtTexte->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTexte);
    PlatziereFensterBeimZeigen();
}

} // namespace klav
