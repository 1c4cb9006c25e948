// The resource id a control carries: as its object name (the decimal number) and as
// the property "klavId", so that the tests find a control of a dialog by its id.
#pragma once

#include <QObject>

namespace klav {

void SetzeId(QObject* o, int id);
// The id o carries, or -1.
int IdVon(const QObject* o);

// o with its id set; for building a control in one expression.
template <class O> O* MitId(O* o, int id) {
    SetzeId(o, id);
    return o;
}

// The descendant of in of type T that carries id, or null.
template <class T = QObject> T* FindeId(const QObject* in, int id) {
    for (T* kind : in->findChildren<T*>())
        if (IdVon(kind) == id) return kind;
    return nullptr;
}

} // namespace klav
