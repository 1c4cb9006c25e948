/*
 * Carries note blocks through the system clipboard as raw bytes under one private format, so that
 * Hole gives back the bytes LegeAb stored.
 */
#include "editors/qtzwischenablage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace klav {

bool QtZwischenablage::LegeAb(const std::vector<uint8_t>& bild) {
    QClipboard* ablage = QGuiApplication::clipboard();
    if (!ablage) return false;
    auto* daten = new QMimeData;
    daten->setData(NotenBlockFormat, QByteArray(reinterpret_cast<const char*>(bild.data()),
                                                static_cast<qsizetype>(bild.size())));
    ablage->setMimeData(daten); // the clipboard owns the record from here on
    return true;
}

// The clipboard keeps its record, so the bytes are copied out. No clipboard or a foreign format
// gives nullopt.
std::optional<std::vector<uint8_t>> QtZwischenablage::Hole() const {
    QClipboard* ablage = QGuiApplication::clipboard();
    const QMimeData* daten = ablage ? ablage->mimeData() : nullptr;
    if (!daten || !daten->hasFormat(NotenBlockFormat)) return std::nullopt;
    QByteArray bytes = daten->data(NotenBlockFormat);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace klav
