/*
 * Moves embedded settings records in and out of the byte images of voice, movement and piece, and
 * prepares those images for saving. Getters return copies, so a changed record takes effect once
 * its setter has written it back. The fuerDatei methods take the counts from the vectors, which
 * makes them a step to run after the last insertion or removal.
 */
#include "score/satz.h"
#include "score/stimme.h"
#include "score/stueck.h"

namespace klav {

namespace {

// The record type R fixes the length, so versatz plus R::Groesse must stay inside the image.
template <class R, class Bild> R ausschnitt(const Bild& bild, std::size_t versatz) {
    R r;
    r.uebernimm(bild.daten() + versatz, R::Groesse);
    return r;
}

template <class R> void einsetzen(uint8_t* ziel, const R& r) {
    std::memcpy(ziel, r.daten(), R::Groesse);
}

} // namespace

DYNAMIK STIMME::dynamics() const {
    return ausschnitt<DYNAMIK>(*this, DynamikVersatz);
}
void STIMME::setDynamics(const DYNAMIK& d) {
    einsetzen(bild_.data() + DynamikVersatz, d);
}
void STIMME::fuerDatei() {
    setU32(AnzahlVersatz, static_cast<uint32_t>(noten.size()));
    // Bytes 411 to 414 follow the count at 407 and end the 415-byte image.
    setU32(411, 0);
}

KANAL_EINST SATZ::channels() const {
    return ausschnitt<KANAL_EINST>(*this, KanaeleVersatz);
}
SYSTEME SATZ::systems() const {
    return ausschnitt<SYSTEME>(*this, SystemeVersatz);
}
DYNAMIK SATZ::dynamics() const {
    return ausschnitt<DYNAMIK>(*this, DynamikVersatz);
}
void SATZ::setChannels(const KANAL_EINST& k) {
    einsetzen(bild_.data() + KanaeleVersatz, k);
}
void SATZ::setSystems(const SYSTEME& s) {
    einsetzen(bild_.data() + SystemeVersatz, s);
}
void SATZ::setDynamics(const DYNAMIK& d) {
    einsetzen(bild_.data() + DynamikVersatz, d);
}
void SATZ::fuerDatei() {
    // The count has one byte here, against four in STIMME, so its range ends at 255.
    setU8(AnzahlVersatz, static_cast<uint8_t>(stimmen.size()));
    setU32(2419, 0);
    setU32(2423, 0);
    setU32(2427, 0);
}

LAYOUT STUECK::layout() const {
    return ausschnitt<LAYOUT>(*this, LayoutVersatz);
}
KANAL_EINST STUECK::channels() const {
    return ausschnitt<KANAL_EINST>(*this, KanaeleVersatz);
}
SYSTEME STUECK::systems() const {
    return ausschnitt<SYSTEME>(*this, SystemeVersatz);
}
DYNAMIK STUECK::dynamics() const {
    return ausschnitt<DYNAMIK>(*this, DynamikVersatz);
}
void STUECK::setLayout(const LAYOUT& l) {
    einsetzen(bild_.data() + LayoutVersatz, l);
}
void STUECK::setChannels(const KANAL_EINST& k) {
    einsetzen(bild_.data() + KanaeleVersatz, k);
}
void STUECK::setSystems(const SYSTEME& s) {
    einsetzen(bild_.data() + SystemeVersatz, s);
}
void STUECK::setDynamics(const DYNAMIK& d) {
    einsetzen(bild_.data() + DynamikVersatz, d);
}
void STUECK::fuerDatei() {
    setU8(AnzahlVersatz, static_cast<uint8_t>(saetze.size()));
    // Clears 2555 to 2558 and stops short of elemskipFixed at 2559, which holds a real setting.
    setU32(2555, 0);
}

} // namespace klav
