/*
 * Puts bytes on the system clipboard and fetches them under one MIME format. Each method does its
 * clipboard access inside ImGuiThread, so a caller on a worker blocks until the GUI thread has
 * done it.
 */
#include "common/systemablage.h"

#include "common/guithread.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace klav {

bool SystemZwischenablage::LegeAb(const std::vector<uint8_t>& bild) {
    // Capturing bild by reference is enough, because the call returns only after the lambda has
    // run.
    return ImGuiThread([&] {
        QClipboard* ablage = QGuiApplication::clipboard();
        if (!ablage) return false;
        auto* daten = new QMimeData;
        daten->setData(NotenBlockFormat, QByteArray(reinterpret_cast<const char*>(bild.data()),
                                                    static_cast<qsizetype>(bild.size())));
        ablage->setMimeData(daten); // the clipboard owns the data from here on
        return true;
    });
}

std::optional<std::vector<uint8_t>> SystemZwischenablage::Hole() const {
    // The return type is spelled out because the branches return nullopt and a vector, from which
    // no common type can be deduced.
    return ImGuiThread([]() -> std::optional<std::vector<uint8_t>> {
        QClipboard* ablage = QGuiApplication::clipboard();
        const QMimeData* daten = ablage ? ablage->mimeData() : nullptr;
        if (!daten || !daten->hasFormat(NotenBlockFormat)) return std::nullopt;
        const QByteArray bytes = daten->data(NotenBlockFormat);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    });
}

bool SystemZwischenablage::Vorhanden() {
    return ImGuiThread([] { return QGuiApplication::clipboard() != nullptr; });
}

} // namespace klav
