#include "tools/systemablage.h"

#include "tools/fensteroberflaeche.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace klav {

bool SystemZwischenablage::LegeAb(const std::vector<uint8_t>& bild) {
    bool gelegt = false;
    AufGuiThread([&] {
        QClipboard* ablage = QApplication::clipboard();
        if (!ablage) return;
        auto* daten = new QMimeData;
        daten->setData(
            QString::fromLatin1(NotenBlockFormat),
            QByteArray(reinterpret_cast<const char*>(bild.data()), static_cast<int>(bild.size())));
        ablage->setMimeData(daten);
        gelegt = true;
    });
    return gelegt;
}

std::optional<std::vector<uint8_t>> SystemZwischenablage::Hole() const {
    std::optional<std::vector<uint8_t>> ergebnis;
    AufGuiThread([&] {
        QClipboard* ablage = QApplication::clipboard();
        const QMimeData* daten = ablage ? ablage->mimeData() : nullptr;
        const QString format = QString::fromLatin1(NotenBlockFormat);
        if (!daten || !daten->hasFormat(format)) return;
        QByteArray b = daten->data(format);
        ergebnis = std::vector<uint8_t>(b.begin(), b.end());
    });
    return ergebnis;
}

} // namespace klav
